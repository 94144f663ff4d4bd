// SPDX-License-Identifier: MIT
#include "web/web_device.h"

#include "audio/command_word.h"
#include "audio/medium_gate.h"
#include "core/store/lookup.h"
#include "web/page_bridge.h"

namespace tsuzuri::web {

void WebDevice::SendCommand(const Text& word) {
  std::string file = file_.empty() ? std::string() : store::ResolveStoryPath(ToUtf8(file_));
  // The page's audio never sees a file the players refuse: the box ends the run first.
  if (!file.empty() && audio::ParseCommandWord(word) == audio::CommandWord::kOpen) {
    PageStoryFile(file);
    audio::CheckOpen(channel_, word, file_);
  }
  PageDeviceCommand(name_, ToUtf8(word), file);
}

}  // namespace tsuzuri::web
