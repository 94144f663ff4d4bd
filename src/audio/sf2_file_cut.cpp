// SPDX-License-Identifier: MIT
#include "audio/sf2_file_cut.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include "audio/riff_bytes.h"
#include "audio/sf2_cut.h"
#include "audio/sf2_layout.h"

namespace tsuzuri::audio {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kPadPoints = 46;  // zero points after each sample, for interpolation
// Offsets in a sample header.
constexpr size_t kStartAt = 20;
constexpr size_t kEndAt = 24;
constexpr size_t kLoopStartAt = 28;
constexpr size_t kLoopEndAt = 32;
constexpr size_t kLinkAt = 42;
constexpr size_t kTypeAt = 44;
constexpr uint16_t kRomSample = 0x8000;
constexpr uint16_t kMonoSample = 1;

void AppendLe32(Bytes& out, uint64_t value) {
  out.resize(out.size() + 4);
  PutLe32(out.data() + out.size() - 4, value);
}
// Writes no pad byte, so a body must have an even length. Those passed here do: points take two
// bytes each and every table's record size is even.
void AppendChunk(Bytes& out, const char* id, const Bytes& body) {
  out.insert(out.end(), id, id + 4);
  AppendLe32(out, body.size());
  out.insert(out.end(), body.begin(), body.end());
}

// The nine tables of a "LIST" "pdta" chunk that CutPresetData wrote.
std::array<Bytes, kTables> SplitPresetChunk(const Bytes& chunk) {
  std::array<Bytes, kTables> tables;
  // Skips "LIST", the list's size and "pdta"; each table then has its own 8-byte header.
  size_t at = 12;
  for (size_t t = 0; t < kTables; ++t) {
    uint32_t size = Le32(chunk.data() + at + 4);
    tables[t].assign(chunk.begin() + static_cast<long>(at + 8),
                     chunk.begin() + static_cast<long>(at + 8 + size));
    at += 8 + size;
  }
  return tables;
}

// The "smpl" points of the sample data list at `at`; nullopt for 24-bit data
// or a list that is not one "smpl" chunk.
std::optional<Bytes> SamplePoints(const Bytes& file, size_t at) {
  uint32_t list_size = Le32(file.data() + at + 4);
  size_t body = at + 12;
  if (list_size < 12 || std::memcmp(file.data() + body, "smpl", 4) != 0) return std::nullopt;
  uint32_t size = Le32(file.data() + body + 4);
  if (size + 12 > list_size || size % 2 != 0) return std::nullopt;
  // What remains after the type, the chunk header and the points: a list of 1012 with 1000 bytes
  // of points leaves 0. Eight bytes or more could hold another chunk's header.
  if (list_size - 4 - 8 - size >= 8) return std::nullopt;  // "sm24" follows
  return Bytes(file.begin() + static_cast<long>(body + 8),
               file.begin() + static_cast<long>(body + 8 + size));
}

// Picks the sample headers and points that the cut instruments need, editing the tables in place.
// MarkUsed must run first and return true: Write relies on the ranges and links it has checked,
// and copies only what it marked.
class SampleCut {
 public:
  SampleCut(std::array<Bytes, kTables>& tables, const Bytes& points)
      : tables_(tables), points_(points) {}

  // The samples the instruments play and those they are linked to.
  bool MarkUsed() {
    const Bytes& gens = tables_[kIgen];
    size_t samples = Samples();
    for (size_t g = 0; g + 4 <= gens.size(); g += 4) {
      // CutPresetData does not check the closing generator record against the sample count, so the
      // bound is tested here before Mark reads a header.
      if (Le16(&gens[g]) == kSampleGenerator && Le16(&gens[g + 2]) < samples)
        Mark(Le16(&gens[g + 2]));
    }
    return ok_;
  }
  // Copies the used samples' points and rewrites the headers and zones.
  Bytes Write() {
    Bytes points;
    Bytes headers;
    std::vector<size_t> remap(Samples(), 0);
    size_t next = 0;
    // used_ is sorted, so kept samples stay in order and are numbered without gaps: with 2 and 5
    // used, 2 becomes 0 and 5 becomes 1.
    for (size_t s : used_) remap[s] = next++;
    for (size_t s : used_) {
      const uint8_t* header = Header(s);
      uint32_t start = Le32(header + kStartAt);
      uint32_t end = Le32(header + kEndAt);
      // The points around the sample go with it: the synth's interpolation
      // reads a few beyond either end, and must read what it read before.
      uint32_t from = start - std::min<uint32_t>(start, kPadPoints);
      // Stops at the end of the data: with end 1000 and 1010 points in all, to is 1010 and the
      // resize below adds the 36 zeros still owed.
      uint32_t to = static_cast<uint32_t>(std::min<uint64_t>(end + kPadPoints, points_.size() / 2));
      // Where the sample's own start lands in the new data. With 300 points written and start 100,
      // from is 54, so 46 points lead in and moved is 346.
      uint64_t moved = points.size() / 2 + (start - from);
      points.insert(points.end(), points_.begin() + from * 2, points_.begin() + to * 2);
      points.resize(points.size() + (end + kPadPoints - to) * 2, 0);
      headers.insert(headers.end(), header, header + kSf2RecordBytes[kShdr]);
      uint8_t* out = headers.data() + headers.size() - kSf2RecordBytes[kShdr];
      PutLe32(out + kStartAt, moved);
      PutLe32(out + kEndAt, moved + (end - start));
      // Loop points keep their distance from the start: 150 in a sample moved from 100 to 346
      // becomes 396.
      for (size_t at : {kLoopStartAt, kLoopEndAt})
        PutLe32(out + at, moved + Le32(header + at) - start);
      // Mark has followed the link of each sample that is not mono, so its partner has a new
      // number. A mono sample's link is left as it was.
      if (!(Le16(header + kTypeAt) & kMonoSample))
        PutLe16(out + kLinkAt, remap[Le16(header + kLinkAt)]);
    }
    const uint8_t* terminal = Header(Samples());
    headers.insert(headers.end(), terminal, terminal + kSf2RecordBytes[kShdr]);
    Bytes& gens = tables_[kIgen];
    for (size_t g = 0; g + 4 <= gens.size(); g += 4) {
      if (Le16(&gens[g]) == kSampleGenerator && Le16(&gens[g + 2]) < Samples())
        PutLe16(&gens[g + 2], remap[Le16(&gens[g + 2])]);
    }
    // Replaced only now: Samples() and Header() read the old headers throughout the steps above.
    tables_[kShdr] = std::move(headers);
    return points;
  }

 private:
  // Leaves out the terminal record, which describes no sample.
  size_t Samples() const { return tables_[kShdr].size() / kSf2RecordBytes[kShdr] - 1; }
  const uint8_t* Header(size_t s) const {
    return tables_[kShdr].data() + s * kSf2RecordBytes[kShdr];
  }
  // Follows links from sample to sample until a mono one or one already marked, so a stereo pair
  // that links back to itself ends the loop. s must be below Samples(); a link that is not clears
  // ok_, which stops the loop before its header is read.
  void Mark(size_t s) {
    while (ok_ && used_.insert(s).second) {
      const uint8_t* header = Header(s);
      uint32_t start = Le32(header + kStartAt);
      uint32_t end = Le32(header + kEndAt);
      uint32_t loop_start = Le32(header + kLoopStartAt);
      uint32_t loop_end = Le32(header + kLoopEndAt);
      uint16_t type = Le16(header + kTypeAt);
      // Start, loop start, loop end and end must come in that order within the data, so that the
      // subtractions in Write cannot go below zero. ROM samples are refused because their points
      // are not in the file.
      ok_ = !(type & kRomSample) && start <= end && end <= points_.size() / 2 &&
            start <= loop_start && loop_start <= loop_end && loop_end <= end;
      if (type & kMonoSample) return;
      s = Le16(header + kLinkAt);
      ok_ = ok_ && s < Samples();
    }
  }

  std::array<Bytes, kTables>& tables_;
  const Bytes& points_;
  std::set<size_t> used_;
  bool ok_ = true;
};

// A file that cannot be opened gives no bytes, which the caller's size comparison then refuses.
Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::optional<Bytes> CutSoundFontFile(const std::string& path, const ProgramSet& keep) {
  std::optional<Sf2Layout> layout = ReadSf2Layout(path);
  if (!layout) return std::nullopt;
  ProgramSet programs = keep;
  programs.set(0);  // what every channel plays until a piece selects another
  std::optional<Bytes> presets = CutPresetData(*layout, programs);
  if (!presets) return std::nullopt;
  Bytes file = ReadAll(path);
  if (file.size() != layout->file_size) return std::nullopt;  // changed while read
  // ReadSf2Layout has checked the lists: INFO at 12, then sdta, then pdta.
  size_t info_end = 12 + 8 + Le32(file.data() + 16);
  // A RIFF chunk of odd size is followed by a pad byte: an INFO size of 101 ends at 121, so the
  // next list starts at 122.
  info_end += info_end & 1;
  std::optional<Bytes> points = SamplePoints(file, info_end);
  if (!points) return std::nullopt;
  std::array<Bytes, kTables> tables = SplitPresetChunk(*presets);
  SampleCut cut(tables, *points);
  if (!cut.MarkUsed()) return std::nullopt;
  Bytes kept_points = cut.Write();
  // Takes the RIFF header along with INFO; its size is still the old file's until the last step.
  Bytes out(file.begin(), file.begin() + static_cast<long>(info_end));
  Bytes sample_list = {'s', 'd', 't', 'a'};
  AppendChunk(sample_list, "smpl", kept_points);
  AppendChunk(out, "LIST", sample_list);
  Bytes preset_list = {'p', 'd', 't', 'a'};
  for (size_t t = 0; t < kTables; ++t) AppendChunk(preset_list, kSf2TableIds[t], tables[t]);
  AppendChunk(out, "LIST", preset_list);
  // The RIFF size leaves out the tag and the size field itself, 8 bytes, and is known only once
  // both lists are in place.
  PutLe32(out.data() + 4, out.size() - 8);
  return out;
}

}  // namespace tsuzuri::audio
