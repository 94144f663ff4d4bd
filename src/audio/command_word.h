// SPDX-License-Identifier: MIT
#pragma once
// The command words a device control takes, in any letter case.

#include "core/text.h"

namespace tsuzuri::audio {

enum class CommandWord { kOpen, kPlay, kStop, kClose, kPause, kResume, kUnknown };

CommandWord ParseCommandWord(const Text& word);

}  // namespace tsuzuri::audio
