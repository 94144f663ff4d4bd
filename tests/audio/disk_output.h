// SPDX-License-Identifier: MIT
#pragma once
// What SDL's disk audio driver writes: the mixed output as raw signed 16-bit
// stereo samples, in real time. Positions are in frames of that file, so the
// checks count samples rather than wall-clock time.

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio_system.h"

namespace tsuzuri::audio::testing {

inline constexpr int kFrameBytes = 2 * kOutputChannels;

inline int64_t FramesIn(int ms) { return int64_t{ms} * kOutputRate / 1000; }

class DiskOutput {
 public:
  // Points SDL at the disk driver writing to path; set before AudioSystem::Open.
  explicit DiskOutput(std::string path) : path_(std::move(path)) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
  }

  // Frames written so far.
  int64_t Frames() const {
    struct stat st;
    return ::stat(path_.c_str(), &st) == 0 ? st.st_size / kFrameBytes : 0;
  }

  // Waits (generously: a loaded machine may run behind) until frame `until`
  // has been written; false if it never is.
  bool WaitFor(int64_t until) const {
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (Frames() < until) {
      if (std::chrono::steady_clock::now() > give_up) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

  // The largest absolute sample in frames [from, to), after waiting for them.
  int Peak(int64_t from, int64_t to) const {
    if (!WaitFor(to)) return -1;
    std::ifstream in(path_, std::ios::binary);
    in.seekg(from * kFrameBytes);
    std::vector<int16_t> samples((to - from) * kOutputChannels);
    in.read(reinterpret_cast<char*>(samples.data()),
            static_cast<std::streamsize>(samples.size() * sizeof(int16_t)));
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(int{s}));
    return peak;
  }

 private:
  std::string path_;
};

}  // namespace tsuzuri::audio::testing
