// SPDX-License-Identifier: MIT
// The checks before a music or sound file is opened, on fuzzed bytes taken as
// the head of files of several sizes: the WAV header walk and the decoded size
// never fault, and a sound the check lets through never decodes beyond the limit.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>

#include "audio/medium_check.h"
#include "audio/wav_header.h"

namespace {

namespace audio = tsuzuri::audio;

[[noreturn]] void Finding(const char* what) {
  std::fprintf(stderr, "fuzz finding: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> head(data, size);
  for (uint64_t file_size : {uint64_t{size}, uint64_t{size} + 1000000, uint64_t{1} << 32}) {
    for (audio::Channel channel : {audio::Channel::kMusic, audio::Channel::kSound}) {
      (void)audio::RefusalReason(channel, head, file_size);
    }
    if (audio::RefusalReason(audio::Channel::kSound, head, file_size)) continue;
    std::optional<audio::WavHeader> header = audio::ReadWavHeader(head, file_size);
    if (header && audio::DecodedBytes(*header, 44100, 2) > audio::kMaxDecodedSoundMiB << 20) {
      Finding("a sound let through decodes beyond the limit");
    }
  }
  return 0;
}
