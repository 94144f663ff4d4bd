// SPDX-License-Identifier: MIT
#pragma once
// The checks every player makes on a music or sound file before it opens it,
// with the box it gives for a file it refuses: a sound whose decoded samples
// would take too much memory, a MIDI file too large to parse in good time.
// Toolkit-free, so the desktop, the terminal and headless players and the
// browser page refuse the same files in the same words.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/text.h"

namespace tsuzuri::audio {

enum class Channel { kMusic, kSound };

// Sounds are decoded whole into the mixer's format (44100 Hz, two 16-bit
// channels): rates outside these bounds and sounds larger than this decoded
// are refused.
inline constexpr int64_t kMinSoundRate = 4000;
inline constexpr int64_t kMaxSoundRate = 192000;
inline constexpr uint64_t kMaxDecodedSoundMiB = 64;
// The synthesizer parses a MIDI file whole, into many times its size.
inline constexpr uint64_t kMaxMidiMiB = 4;
inline constexpr uint64_t kMaxMidiBytes = kMaxMidiMiB << 20;

// What is read of a file to judge it: enough for a WAV file's fmt chunk after
// the chunks authoring tools put first; a header beyond it is refused.
inline constexpr size_t kCheckedHeadBytes = size_t{64} << 10;

// The first line of the box for a refused file; its path and the reason follow.
inline constexpr char16_t kMusicRefusedMessage[] = u"音楽ファイルを開けません。";
inline constexpr char16_t kSoundRefusedMessage[] = u"効果音ファイルを開けません。";

// Why a file of file_size bytes that begins with head may not be opened on
// channel; nullopt when it may. Only what the head shows is judged: a file
// the device cannot read at all is left to its warning.
std::optional<Text> RefusalReason(Channel channel, std::span<const uint8_t> head,
                                  uint64_t file_size);

// Why channel must refuse the file at path (CGPath and the name as the script
// wrote it), found by the story's lookup rules; nullopt when it may open it.
std::optional<Text> RefusedMediumReason(Channel channel, const Text& path);

// The box for the file at path when channel must refuse it; else nullopt.
std::optional<Text> RefusedMediumBox(Channel channel, const Text& path);

}  // namespace tsuzuri::audio
