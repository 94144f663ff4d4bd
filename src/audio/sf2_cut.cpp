// SPDX-License-Identifier: MIT
#include "audio/sf2_cut.h"

#include <cstring>

#include "audio/riff_bytes.h"

namespace tsuzuri::audio {
namespace {

constexpr size_t kPresetProgramAt = 20;  // in a preset header, after its name
constexpr size_t kPresetBagAt = 24;
constexpr size_t kInstrumentBagAt = 20;
void PushBackLe32(std::vector<uint8_t>* out, size_t value) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// One level of the font: presets or instruments, each a run of zones (bags),
// each zone a run of generators and of modulators.
struct Level {
  Sf2Table headers, bags, mods, gens;
  size_t bag_at;  // where a header holds the index of its first zone
};
constexpr Level kPresets{kPhdr, kPbag, kPmod, kPgen, kPresetBagAt};
constexpr Level kInstruments{kInst, kIbag, kImod, kIgen, kInstrumentBagAt};

class Tables {
 public:
  explicit Tables(const Sf2Layout& layout) : in_(layout.tables) {}
  size_t Count(Sf2Table t) const { return in_[t].size() / kSf2RecordBytes[t]; }
  const uint8_t* Record(Sf2Table t, size_t i) const {
    return in_[t].data() + i * kSf2RecordBytes[t];
  }
  // Field at `at` of record i: an index into the next table down.
  size_t Index(Sf2Table t, size_t i, size_t at) const { return Le16(Record(t, i) + at); }

  // Every header's and every zone's first index leads forwards, and the
  // tables end together.
  bool HangsTogether(const Level& level) const {
    return Rising(level.headers, level.bag_at, Count(level.bags)) &&
           Rising(level.bags, 0, Count(level.gens)) && Rising(level.bags, 2, Count(level.mods));
  }

 private:
  // The last record is the terminal one: its index ends the run before it,
  // at the next table's own terminal record.
  bool Rising(Sf2Table t, size_t at, size_t next_count) const {
    size_t count = Count(t);
    if (count < 1) return false;
    for (size_t i = 1; i < count; ++i) {
      if (Index(t, i, at) < Index(t, i - 1, at)) return false;
    }
    return Index(t, count - 1, at) + 1 == next_count;
  }

  const std::array<std::vector<uint8_t>, kTables>& in_;
};

class CutWriter {
 public:
  explicit CutWriter(const Tables& in) : in_(in) {}

  // Copies the headers marked in keep with their zones; the instrument of a
  // preset zone becomes remap[instrument] when remap is given.
  void CopyLevel(const Level& level, const std::vector<bool>& keep,
                 const std::vector<size_t>* remap) {
    for (size_t i = 0; i + 1 < in_.Count(level.headers); ++i) {
      if (!keep[i]) continue;
      size_t header = Append(level.headers, i);
      PutLe16(At(level.headers, header) + level.bag_at, Count(level.bags));
      for (size_t b = in_.Index(level.headers, i, level.bag_at);
           b < in_.Index(level.headers, i + 1, level.bag_at); ++b) {
        CopyZone(level, b, remap);
      }
    }
    size_t end = Append(level.headers, in_.Count(level.headers) - 1);
    PutLe16(At(level.headers, end) + level.bag_at, Count(level.bags));
    size_t bag = Append(level.bags, in_.Count(level.bags) - 1);
    PutLe16(At(level.bags, bag), Count(level.gens));
    PutLe16(At(level.bags, bag) + 2, Count(level.mods));
    Append(level.gens, in_.Count(level.gens) - 1);
    Append(level.mods, in_.Count(level.mods) - 1);
  }
  void CopyAll(Sf2Table t) {
    const uint8_t* first = in_.Record(t, 0);
    out_[t].assign(first, first + in_.Count(t) * kSf2RecordBytes[t]);
  }

  std::vector<uint8_t> Chunk() const {
    std::vector<uint8_t> chunk = {'L', 'I', 'S', 'T', 0, 0, 0, 0, 'p', 'd', 't', 'a'};
    for (size_t t = 0; t < kTables; ++t) {
      chunk.insert(chunk.end(), kSf2TableIds[t], kSf2TableIds[t] + 4);
      PushBackLe32(&chunk, out_[t].size());
      chunk.insert(chunk.end(), out_[t].begin(), out_[t].end());
    }
    std::vector<uint8_t> size;
    PushBackLe32(&size, chunk.size() - 8);
    std::memcpy(chunk.data() + 4, size.data(), 4);
    return chunk;
  }

 private:
  void CopyZone(const Level& level, size_t b, const std::vector<size_t>* remap) {
    size_t bag = Append(level.bags, b);
    PutLe16(At(level.bags, bag), Count(level.gens));
    PutLe16(At(level.bags, bag) + 2, Count(level.mods));
    for (size_t g = in_.Index(level.bags, b, 0); g < in_.Index(level.bags, b + 1, 0); ++g) {
      size_t gen = Append(level.gens, g);
      uint8_t* record = At(level.gens, gen);
      if (remap && Le16(record) == kInstrumentGenerator)
        PutLe16(record + 2, (*remap)[Le16(record + 2)]);
    }
    for (size_t m = in_.Index(level.bags, b, 2); m < in_.Index(level.bags, b + 1, 2); ++m) {
      Append(level.mods, m);
    }
  }
  size_t Append(Sf2Table t, size_t i) {
    const uint8_t* record = in_.Record(t, i);
    out_[t].insert(out_[t].end(), record, record + kSf2RecordBytes[t]);
    return Count(t) - 1;
  }
  size_t Count(Sf2Table t) const { return out_[t].size() / kSf2RecordBytes[t]; }
  uint8_t* At(Sf2Table t, size_t i) { return out_[t].data() + i * kSf2RecordBytes[t]; }

  const Tables& in_;
  std::array<std::vector<uint8_t>, kTables> out_;
};

std::vector<bool> PresetsToKeep(const Tables& in, const ProgramSet& keep) {
  std::vector<bool> kept(in.Count(kPhdr) - 1);
  for (size_t i = 0; i < kept.size(); ++i) {
    size_t program = in.Index(kPhdr, i, kPresetProgramAt);
    kept[i] = program < keep.size() && keep.test(program);
  }
  return kept;
}

// Every instrument and sample a zone names exists, in the presets and
// instruments cut away too: a file the synth would refuse whole is refused.
bool ReferencesHold(const Tables& in) {
  auto all_below = [&in](Sf2Table gens, uint16_t generator, size_t count) {
    for (size_t g = 0; g + 1 < in.Count(gens); ++g) {
      const uint8_t* gen = in.Record(gens, g);
      if (Le16(gen) == generator && Le16(gen + 2) >= count) return false;
    }
    return true;
  };
  return all_below(kPgen, kInstrumentGenerator, in.Count(kInst) - 1) &&
         all_below(kIgen, kSampleGenerator, in.Count(kShdr) - 1);
}

// The instruments the kept presets' zones name.
std::vector<bool> InstrumentsUsed(const Tables& in, const std::vector<bool>& presets) {
  std::vector<bool> used(in.Count(kInst) - 1, false);
  for (size_t i = 0; i < presets.size(); ++i) {
    if (!presets[i]) continue;
    for (size_t b = in.Index(kPhdr, i, kPresetBagAt); b < in.Index(kPhdr, i + 1, kPresetBagAt);
         ++b) {
      for (size_t g = in.Index(kPbag, b, 0); g < in.Index(kPbag, b + 1, 0); ++g) {
        const uint8_t* gen = in.Record(kPgen, g);
        if (Le16(gen) == kInstrumentGenerator) used[Le16(gen + 2)] = true;
      }
    }
  }
  return used;
}

}  // namespace

std::optional<std::vector<uint8_t>> CutPresetData(const Sf2Layout& layout, const ProgramSet& keep) {
  Tables in(layout);
  if (in.Count(kPhdr) < 1 || in.Count(kInst) < 1 || in.Count(kShdr) < 1 ||
      !in.HangsTogether(kPresets) || !in.HangsTogether(kInstruments) || !ReferencesHold(in)) {
    return std::nullopt;
  }
  std::vector<bool> presets = PresetsToKeep(in, keep);
  std::vector<bool> instruments = InstrumentsUsed(in, presets);
  std::vector<size_t> remap(instruments.size());
  for (size_t i = 0, next = 0; i < instruments.size(); ++i) {
    if (instruments[i]) remap[i] = next++;
  }
  CutWriter out(in);
  out.CopyLevel(kPresets, presets, &remap);
  out.CopyLevel(kInstruments, instruments, nullptr);
  out.CopyAll(kShdr);
  return out.Chunk();
}

}  // namespace tsuzuri::audio
