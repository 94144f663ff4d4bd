// SPDX-License-Identifier: MIT
#include "audio/medium_gate.h"

#include "audio/command_word.h"
#include "core/error.h"

namespace tsuzuri::audio {

// Stops an open with a FatalError when its non-empty path names a refused file; SendCommand tests
// the name SetFileName last kept.
void CheckOpen(Channel channel, const Text& word, const Text& path) {
  if (ParseCommandWord(word) != CommandWord::kOpen || path.empty()) return;
  if (std::optional<Text> box = RefusedMediumBox(channel, path)) throw FatalError(*box);
}

void MediumGate::SetFileName(const Text& path) {
  file_name_ = path;
  device_.SetFileName(path);
}

void MediumGate::SendCommand(const Text& word) {
  // A throw here skips the forwarding below.
  CheckOpen(channel_, word, file_name_);
  device_.SendCommand(word);
}

}  // namespace tsuzuri::audio
