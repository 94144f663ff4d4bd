// SPDX-License-Identifier: MIT
#pragma once
// The SoundFont in a FluidSynth synthesizer, cut down to the programs a story
// plays where the file allows it, so that the synth holds the structures of
// those presets only; loaded whole where it does not.

#include <fluidsynth.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/midi_timing.h"

namespace tsuzuri::audio {

// FluidSynth's and libinstpatch's words are kept, not printed: the layer says
// what went wrong in its one warning line, with the last error kept here.
void QuietFluidLog();
const std::string& LastFluidError();

class FluidFont {
 public:
  // settings: the synth's own.
  FluidFont(fluid_synth_t* synth, fluid_settings_t* settings)
      : synth_(synth), settings_(settings) {}
  // The synth must be gone first: it may read a cut until then.
  ~FluidFont();
  FluidFont(const FluidFont&) = delete;
  FluidFont& operator=(const FluidFont&) = delete;

  // The synth's first font: path cut to programs (and program 0, which the
  // synth falls back to), or whole when it cannot be cut. False when it cannot
  // be loaded at all (LastFluidError says why).
  bool Load(const std::string& path, const ProgramSet& programs);
  // Before a piece that selects programs: when the cut lacks one, a cut that
  // holds them too (or the whole file) takes its place, so every program
  // sounds as from the whole file.
  void Cover(const ProgramSet& programs);
  // The programs the loaded cut holds; nullopt while the whole file is loaded.
  const std::optional<ProgramSet>& Cut() const { return cut_; }

 private:
  int LoadCut(const ProgramSet& programs);

  fluid_synth_t* synth_;
  fluid_settings_t* settings_;
  std::string path_;
  int id_ = -1;
  std::optional<ProgramSet> cut_;
  bool loader_added_ = false;
  std::vector<std::string> names_;  // the cuts this font registered
};

}  // namespace tsuzuri::audio
