// SPDX-License-Identifier: MIT
#pragma once
// The structure of a SoundFont 2 file, as far as cutting it down needs: where
// its preset data (the "pdta" list, the last part of the file) starts, and the
// nine tables in it. The sample data is never read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tsuzuri::audio {

// The preset data's tables, in the order the file holds them.
enum Sf2Table : size_t { kPhdr, kPbag, kPmod, kPgen, kInst, kIbag, kImod, kIgen, kShdr, kTables };
inline constexpr std::array<const char*, kTables> kSf2TableIds = {
    "phdr", "pbag", "pmod", "pgen", "inst", "ibag", "imod", "igen", "shdr"};
inline constexpr std::array<size_t, kTables> kSf2RecordBytes = {38, 4, 10, 4, 22, 4, 10, 4, 46};
// The generators whose amount is the index of an instrument, of a sample.
inline constexpr uint16_t kInstrumentGenerator = 41;
inline constexpr uint16_t kSampleGenerator = 53;

struct Sf2Layout {
  uint64_t file_size = 0;
  uint64_t presets_at = 0;  // the preset data's "LIST"; before it lie INFO and the samples
  std::array<std::vector<uint8_t>, kTables> tables;
};

// nullopt when the file is not, whole and exactly, RIFF "sfbk" holding the
// lists INFO, sdta and pdta in that order, the last holding the nine tables
// in order, each a whole number of records.
std::optional<Sf2Layout> ReadSf2Layout(const std::string& path);

}  // namespace tsuzuri::audio
