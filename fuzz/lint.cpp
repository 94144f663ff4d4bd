// SPDX-License-Identifier: MIT
// The story checker on fuzzed record files: it must never crash, and it must
// never report a stop that the player would not hit. That claim is checked
// where it is cheap: a story without choices or conditionals has one path, so
// when the player runs it to its end command without an error, lint must not
// report an error that stops the player. And when the player stops on a
// damaged record, lint must have called that record damaged.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/store/codepage.h"
#include "fuzz_host.h"
#include "kit/lint.h"
#include "kit/record_image.h"
#include "kit/story.h"

namespace {

namespace kit = tsuzuri::kit;
using tsuzuri::Text;

// Agrees with FuzzHost::LoadPicture: a picture whose name has odd length fails.
class FuzzMedia : public kit::MediaChecker {
 public:
  std::optional<kit::MediaProblem> Check(kit::MediaKind kind, const Text& name) override {
    if (kind == kit::MediaKind::kPicture && name.size() % 2 == 1) {
      return kit::MediaProblem{true, "fuzz: this picture cannot be loaded"};
    }
    return std::nullopt;
  }
};

bool HasCommand(const Text& text, char16_t letter) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == u'\\' && text[i + 1] == letter) return true;
  }
  return false;
}

// A story whose path does not depend on the reader or on variables.
bool OnePath(const std::vector<Text>& texts) {
  for (const Text& text : texts) {
    if (HasCommand(text, u'?') || HasCommand(text, u'!')) return false;
  }
  return true;
}

// Errors that claim the player stops; the others say the player would only
// guess (a missing terminator, an unbalanced body). A damaged record is a
// fault of the file wherever it stands, and a claim only where lint says the
// player gets to it.
bool ClaimsAStop(const kit::Finding& f, const kit::LintResult& result) {
  if (f.severity != kit::Severity::kError) return false;
  if (f.message.find("damaged") != std::string::npos) {
    size_t index = f.record - 1;
    return index < result.reached.size() && result.reached[index];
  }
  return f.message.find("stop") != std::string::npos ||
         f.message.find("cannot be loaded") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string image(reinterpret_cast<const char*>(data), size);
  std::vector<kit::RawRecord> raw = kit::SplitRecords(image);
  if (raw.size() > 64) return 0;
  kit::Story story = kit::StoryFromRecords(raw);
  FuzzMedia media;
  kit::LintResult result = kit::LintStory(story, media);

  // The records as the store reads them, damage judged the store's way.
  tsuzuri::fuzz::MemoryRecords records;
  for (const kit::RawRecord& rec : raw) {
    records.records.push_back(tsuzuri::store::DecodeCp932(rec.text));
    size_t end_of_record = static_cast<size_t>(rec.number) * tsuzuri::store::kRecLen;
    records.damaged.push_back(end_of_record > image.size() ||
                              rec.length_field > tsuzuri::store::kRecLen - 2);
  }
  tsuzuri::fuzz::ProgramEnded end =
      tsuzuri::fuzz::PlayStory(records, tsuzuri::fuzz::ActionBytes(data, size), 400, 100);
  if (end.last_box.starts_with(tsuzuri::store::kDamagedRecordMessage)) {
    bool called_damaged = false;
    for (const kit::Finding& f : result.findings) {
      called_damaged |=
          f.severity == kit::Severity::kError && f.message.find("damaged") != std::string::npos;
    }
    if (!called_damaged) tsuzuri::fuzz::Finding("the player stops on a record lint calls sound");
  }
  if (!OnePath(records.records) || end.why != tsuzuri::platform::ExitWhy::kEnd) return 0;
  for (const kit::Finding& f : result.findings) {
    if (!ClaimsAStop(f, result)) continue;
    std::fprintf(stderr, "lint: record %d column %d: %s\n", f.record, f.column, f.message.c_str());
    tsuzuri::fuzz::Finding("lint reports a stop on a story the player ends cleanly");
  }
  return 0;
}
