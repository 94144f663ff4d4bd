// SPDX-License-Identifier: MIT
#include "audio/media_device.h"

#include "audio/command_word.h"
#include "audio/warn.h"
#include "core/store/lookup.h"

namespace tsuzuri::audio {

// Turns command words into calls on the media hooks that a derived class supplies. Open reads and
// checks the named file, and open_ becomes true only once OpenMedia accepts it; until then play,
// stop, pause and resume do nothing.
void MediaDevice::SendCommand(const Text& word) {
  switch (ParseCommandWord(word)) {
    case CommandWord::kOpen:
      Open();
      break;
    case CommandWord::kClose:
      Close();
      break;
    case CommandWord::kPlay:
      if (open_) PlayMedia(from_, to_);
      break;
    case CommandWord::kStop:
      if (open_) StopMedia();
      break;
    case CommandWord::kPause:
      if (open_) PauseMedia();
      break;
    case CommandWord::kResume:
      if (open_) ResumeMedia();
      break;
    case CommandWord::kUnknown:
      Warn(kind_, "unknown command \"" + ToUtf8(word) + "\"");
      break;
  }
  // Cleared after every command, even an ignored or unknown one, so a range set before open is
  // gone by the time play runs.
  from_.reset();
  to_.reset();
}

// A file that cannot be played leaves the device closed, after one warning;
// the commands that follow then do nothing.
void MediaDevice::Open() {
  Close();
  std::string name = ToUtf8(file_name_);
  store::StoryFile file = store::ReadStoryFile(name, kMaxMediaBytes);
  if (file.fault != store::FileFault::kNone) {
    WarnFile(kind_, name, store::FaultText(file));
    return;
  }
  if (file.bytes.empty()) {
    WarnFile(kind_, name, "empty file");
    return;
  }
  // The players refuse these before they get here; a file changed since is refused the same.
  if (auto refused = RefusalReason(channel_, file.bytes, file.bytes.size())) {
    WarnFile(kind_, name, ToUtf8(*refused));
    return;
  }
  int32_t length_ms = 0;
  if (auto why = OpenMedia(std::move(file.bytes), &length_ms)) {
    WarnFile(kind_, name, *why);
    return;
  }
  open_ = true;
  length_ms_ = length_ms;
}

void MediaDevice::Close() {
  if (!open_) return;
  CloseMedia();
  open_ = false;
  length_ms_ = 0;
}

}  // namespace tsuzuri::audio
