// SPDX-License-Identifier: MIT
#include "audio/sf2_layout.h"

#include <cstring>

#include "audio/riff_bytes.h"
#include "core/os/read_file.h"

namespace tsuzuri::audio {
namespace {

// Far more than any General MIDI font's preset data (TimGM6mb: 200 KB).
constexpr uint64_t kMaxPresetBytes = uint64_t{64} << 20;

bool IsId(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

class FontFile {
 public:
  explicit FontFile(const std::string& path) : opened_(os::OpenRegularFile(path, os::Head(0))) {}

  std::optional<uint64_t> RegularSize() const {
    if (opened_.fault != os::ReadFault::kNone) return std::nullopt;
    return opened_.size;
  }
  // A short read counts as a failure, so callers never use a partly filled buffer.
  bool Read(uint64_t at, uint8_t* out, size_t count) const {
    os::Transfer got =
        os::ReadAt(opened_.file, reinterpret_cast<char*>(out), count, static_cast<int64_t>(at));
    return got.bytes == count;
  }

 private:
  os::CheckedFile opened_;
};

// A list chunk's header at `at`: "LIST", its size, its type.
struct ListHeader {
  // As stored in the file: it counts the four bytes of the type but not the 8 before them.
  uint64_t size = 0;
  bool ok = false;
};

ListHeader ReadList(const FontFile& file, uint64_t at, uint64_t file_size, const char* type) {
  uint8_t head[12];
  if (at + sizeof head > file_size || !file.Read(at, head, sizeof head)) return {};
  uint64_t size = Le32(head + 4);
  if (!IsId(head, "LIST") || !IsId(head + 8, type) || size < 4) return {};
  // The first check put at + 12 within the file, so this subtraction cannot wrap. At 100 in a file
  // of 1000, the size may be 892 at most.
  if (size > file_size - at - 8) return {};
  return {size, true};
}

// Expects a body of at least the four type bytes, which ReadList has ensured. Tables are accepted
// only in the order of kSf2TableIds, and bytes left over after the last one fail the split.
bool SplitTables(const std::vector<uint8_t>& body, Sf2Layout* layout) {
  size_t at = 4;  // after "pdta"
  for (size_t t = 0; t < kTables; ++t) {
    if (body.size() - at < 8 || !IsId(body.data() + at, kSf2TableIds[t])) return false;
    uint64_t size = Le32(body.data() + at + 4);
    // An empty table is refused too, since each must hold at least its terminal record.
    if (size > body.size() - at - 8 || size % kSf2RecordBytes[t] != 0 || size == 0) return false;
    const uint8_t* data = body.data() + at + 8;
    layout->tables[t].assign(data, data + size);
    at += 8 + size;
  }
  return at == body.size();
}

}  // namespace

std::optional<Sf2Layout> ReadSf2Layout(const std::string& path) {
  FontFile file(path);
  std::optional<uint64_t> file_size = file.RegularSize();
  uint8_t riff[12];
  if (!file_size || *file_size < sizeof riff || !file.Read(0, riff, sizeof riff))
    return std::nullopt;
  // Added in 64 bits, so a size near the 32-bit limit does not wrap round to match a small file.
  if (!IsId(riff, "RIFF") || !IsId(riff + 8, "sfbk") ||
      Le32(riff + 4) + uint64_t{8} != *file_size) {
    return std::nullopt;
  }
  uint64_t at = 12;
  for (const char* type : {"INFO", "sdta"}) {
    ListHeader list = ReadList(file, at, *file_size, type);
    if (!list.ok) return std::nullopt;
    // Steps over the list's header, body and pad byte: a size of 101 moves on by 110.
    at += 8 + list.size + (list.size & 1);
  }
  ListHeader presets = ReadList(file, at, *file_size, "pdta");
  // The preset list must end exactly at the file's end. Its size is capped before the buffer below
  // is allocated.
  if (!presets.ok || at + 8 + presets.size != *file_size || presets.size > kMaxPresetBytes) {
    return std::nullopt;
  }
  std::vector<uint8_t> body(presets.size);
  if (!file.Read(at + 8, body.data(), body.size())) return std::nullopt;
  Sf2Layout layout;
  layout.file_size = *file_size;
  layout.presets_at = at;
  if (!SplitTables(body, &layout)) return std::nullopt;
  return layout;
}

}  // namespace tsuzuri::audio
