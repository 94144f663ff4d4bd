// SPDX-License-Identifier: MIT
#include "audio/cut_soundfont.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "audio/sf2_cut.h"
#include "audio/sf2_layout.h"

namespace tsuzuri::audio {

// Presents a shortened SoundFont as one run of bytes in three pieces: a 12-byte header built in
// memory, the real file's bytes up to its preset data, and the cut preset data. Make prepares the
// pieces once; Read then serves a range by walking across them.
std::shared_ptr<const CutSoundFont> CutSoundFont::Make(const std::string& path,
                                                       const ProgramSet& keep) {
  std::optional<Sf2Layout> layout = ReadSf2Layout(path);
  if (!layout) return nullptr;
  std::optional<std::vector<uint8_t>> presets = CutPresetData(*layout, keep);
  if (!presets) return nullptr;
  std::shared_ptr<CutSoundFont> cut(new CutSoundFont());
  cut->path_ = path;
  cut->programs_ = keep;
  cut->real_size_ = layout->file_size;
  cut->kept_end_ = layout->presets_at;
  cut->presets_ = std::move(*presets);
  // RIFF's size leaves out its own first 8 bytes. Size() adds kept_end_ and presets_, so both must
  // be set before this.
  uint64_t riff_size = cut->Size() - 8;
  std::memcpy(cut->head_.data(), "RIFF", 4);
  for (int i = 0; i < 4; ++i) cut->head_[4 + i] = static_cast<uint8_t>(riff_size >> (8 * i));
  std::memcpy(cut->head_.data() + 8, "sfbk", 4);
  return cut;
}

bool CutSoundFont::Read(int fd, uint64_t at, uint8_t* out, uint64_t count) const {
  // Subtracting instead of adding count to at keeps a huge count from wrapping around.
  if (at > Size() || count > Size() - at) return false;
  while (count > 0) {
    uint64_t part = 0;
    if (at < head_.size()) {
      part = std::min<uint64_t>(count, head_.size() - at);
      std::memcpy(out, head_.data() + at, part);
    } else if (at < kept_end_) {
      part = std::min<uint64_t>(count, kept_end_ - at);
      ssize_t got = ::pread(fd, out, part, static_cast<off_t>(at));
      if (got <= 0) return false;
      // pread may give fewer bytes than asked; the loop then fetches the rest.
      part = static_cast<uint64_t>(got);
    } else {
      part = count;
      std::memcpy(out, presets_.data() + (at - kept_end_), part);
    }
    out += part;
    at += part;
    count -= part;
  }
  return true;
}

}  // namespace tsuzuri::audio
