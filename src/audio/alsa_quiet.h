// SPDX-License-Identifier: MIT
#pragma once
// ALSA's library writes its own lines on stderr (eight on a machine without a
// sound card) before SDL reports the failure. They are silenced here and
// counted, so the layer's one warning can sum them up.

#include <string>

namespace tsuzuri::audio {

// Call before SDL opens its audio; does nothing where libasound is absent.
void QuietAlsa();

// "" when ALSA said nothing; else its last message and the count, as
// " (ALSA: Unknown PCM default; 43 library messages silenced)".
std::string AlsaSummary();

}  // namespace tsuzuri::audio
