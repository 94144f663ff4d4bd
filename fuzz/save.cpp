// SPDX-License-Identifier: MIT
// The save reader on fuzzed bytes: a text must be read or refused
// with a reason, never crash; a save read must write out and read back the
// same; and its state must be checked against a story without fault.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "core/text.h"
#include "reader/save_check.h"
#include "reader/save_format.h"

namespace {

namespace reader = tsuzuri::reader;

[[noreturn]] void Finding(const char* what) {
  std::fprintf(stderr, "fuzz finding: %s\n", what);
  std::abort();
}

const reader::StoryTexts& Story() {
  static const reader::StoryTexts story = {
      u"始め\\P\\!AB=1,\\/森.bmp/左\\P残り,右\\P\\#3",
      u"\\?%行く@(道\\P(先))@\\MPbgm.mid/",
      u"終わり\\WPse.wav/",
  };
  return story;
}

bool Same(const reader::SaveData& a, const reader::SaveData& b) {
  return a.story == b.story && a.saved_ns == b.saved_ns && a.first_line == b.first_line &&
         a.thumbnail == b.thumbnail && a.core.vars.cells == b.core.vars.cells &&
         a.core.MSG == b.core.MSG && a.core.TBuf == b.core.TBuf &&
         a.core.tbuf_visible == b.core.tbuf_visible && a.core.CurMidi == b.core.CurMidi &&
         a.core.CurWave == b.core.CurWave && a.core.watch_shown == b.core.watch_shown &&
         a.core.record == b.core.record && a.picture == b.picture && a.music == b.music &&
         a.probes == b.probes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto read = reader::ReadSave(bytes);
  if (auto* why = std::get_if<std::string>(&read)) {
    if (why->empty()) Finding("a save refused without a reason");
    return 0;
  }
  reader::SaveData save = std::get<reader::SaveData>(read);
  // A first version's save is written back as the current one, with the record the check finds.
  if (save.core.record == 0) save.core.record = 1;
  auto again = reader::ReadSave(reader::WriteSave(save));
  if (!std::holds_alternative<reader::SaveData>(again))
    Finding("a save written does not read back");
  if (!Same(save, std::get<reader::SaveData>(again))) Finding("a save read back differs");
  reader::SaveData checked = std::get<reader::SaveData>(read);
  if (!reader::CheckSave(checked, Story())) {
    if (checked.core.record < 1 || static_cast<size_t>(checked.core.record) > Story().size()) {
      Finding("a save accepted at a record the story lacks");
    }
  }
  return 0;
}
