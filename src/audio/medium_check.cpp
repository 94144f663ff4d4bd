// SPDX-License-Identifier: MIT
#include "audio/medium_check.h"

#include "audio/midi_timing.h"
#include "audio/wav_header.h"
#include "core/media/medium_box.h"
#include "core/store/lookup.h"

namespace tsuzuri::audio {

namespace {

// Judges a music or sound file by its first bytes and its full size, giving the reason to refuse
// it or nullopt. RefusedMediumBox asks RefusedMediumReason, which reads the head by the story's
// lookup and hands it to RefusalReason; the channel then picks the MIDI size check or the WAV
// header checks. No state is kept between calls.
constexpr int kMixerRate = 44100;
constexpr int kMixerChannels = 2;

// Rounded up, so a file just over a limit does not read as the limit.
Text MiB(uint64_t bytes) {
  // One byte over 4 MiB gives (4194305 + 1048575) >> 20 = 5, while exactly 4 MiB stays 4.
  return DecimalText(static_cast<int64_t>((bytes + (1 << 20) - 1) >> 20));
}

std::optional<Text> SoundReason(std::span<const uint8_t> head, uint64_t file_size) {
  bool past_head = false;
  std::optional<WavHeader> header = ReadWavHeader(head, file_size, &past_head);
  // Chunks that push the header this far are a way around the check.
  if (past_head) {
    return u"WAV の fmt チャンクが先頭 " + DecimalText(int64_t{kCheckedHeadBytes >> 10}) +
           u" KiB の中にありません。";
  }
  if (!header) return std::nullopt;  // not a WAV file the check can read: the mixer decides
  // Both bounds are themselves allowed.
  if (header->rate < kMinSoundRate || header->rate > kMaxSoundRate) {
    return u"WAV の標本化周波数が " + DecimalText(header->rate) + u" Hz です（開けるのは " +
           DecimalText(kMinSoundRate) + u"～" + DecimalText(kMaxSoundRate) + u" Hz）。";
  }
  uint64_t decoded = DecodedBytes(*header, kMixerRate, kMixerChannels);
  if (decoded > kMaxDecodedSoundMiB << 20) {
    return u"効果音が長すぎます（展開すると " + MiB(decoded) + u" MiB、上限は " +
           DecimalText(static_cast<int64_t>(kMaxDecodedSoundMiB)) + u" MiB）。";
  }
  return std::nullopt;
}

std::optional<Text> MusicReason(std::span<const uint8_t> head, uint64_t file_size) {
  // Compares the whole file's size, since head may hold just its first 64 KiB; a file of exactly
  // kMaxMidiBytes passes.
  if (!LooksLikeMidi(head) || file_size <= kMaxMidiBytes) return std::nullopt;
  return u"MIDI ファイルが大きすぎます（" + MiB(file_size) + u" MiB、上限は " +
         DecimalText(static_cast<int64_t>(kMaxMidiMiB)) + u" MiB）。";
}

}  // namespace

std::optional<Text> RefusalReason(Channel channel, std::span<const uint8_t> head,
                                  uint64_t file_size) {
  return channel == Channel::kMusic ? MusicReason(head, file_size) : SoundReason(head, file_size);
}

std::optional<Text> RefusedMediumReason(Channel channel, const Text& path) {
  store::StoryFile file = store::ReadStoryFileHead(ToUtf8(path), kCheckedHeadBytes);
  // A file that cannot be read is not refused here, so the device's own open gets to report it.
  if (file.fault != store::FileFault::kNone) return std::nullopt;
  return RefusalReason(channel, file.bytes, file.size);
}

std::optional<Text> RefusedMediumBox(Channel channel, const Text& path) {
  std::optional<Text> reason = RefusedMediumReason(channel, path);
  if (!reason) return std::nullopt;
  TextView message = channel == Channel::kMusic ? kMusicRefusedMessage : kSoundRefusedMessage;
  return media::MediumBox(message, path, *reason);
}

}  // namespace tsuzuri::audio
