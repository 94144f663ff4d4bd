// SPDX-License-Identifier: MIT
#include "web/web_device.h"

#include "core/store/lookup.h"
#include "web/page_bridge.h"

namespace tsuzuri::web {

// Logs the command with the file name as the story gave it, then sends the page the resolved path.
void WebDevice::SendCommand(const Text& word) {
  log_.Device(name_, word, file_);
  std::string file = file_.empty() ? std::string() : store::ResolveStoryPath(ToUtf8(file_));
  PageDeviceCommand(name_, ToUtf8(word), file);
}

}  // namespace tsuzuri::web
