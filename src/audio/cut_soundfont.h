// SPDX-License-Identifier: MIT
#pragma once
// A SoundFont file cut down to the programs a story plays, as a file the
// synthesizer reads in place of the real one: the real file's bytes up to its
// preset data (its sample data among them, read where it lies, when the synth
// asks for it), then the cut's preset data. The synth then builds the
// structures of those presets only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/midi_timing.h"

namespace tsuzuri::audio {

class CutSoundFont {
 public:
  // nullptr when the file cannot be cut (it is then loaded whole).
  static std::shared_ptr<const CutSoundFont> Make(const std::string& path, const ProgramSet& keep);

  const std::string& Path() const { return path_; }
  const ProgramSet& Programs() const { return programs_; }
  uint64_t Size() const { return kept_end_ + presets_.size(); }
  // The real file's size when cut; a file of another size has changed since.
  uint64_t RealSize() const { return real_size_; }
  // count bytes from `at`, the real file's through fd (opened on Path());
  // false when they run past the end or the file cannot be read.
  bool Read(int fd, uint64_t at, uint8_t* out, uint64_t count) const;

 private:
  CutSoundFont() = default;

  std::string path_;
  ProgramSet programs_;
  uint64_t real_size_ = 0;
  std::array<uint8_t, 12> head_{};  // "RIFF", the cut's size, "sfbk"
  uint64_t kept_end_ = 0;           // bytes 12 to here come from the real file
  std::vector<uint8_t> presets_;
};

}  // namespace tsuzuri::audio
