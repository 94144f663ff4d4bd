// SPDX-License-Identifier: MIT
#include "reader/read_text.h"

#include <algorithm>
#include <vector>

namespace tsuzuri::reader {

namespace {

// Keeps the set of read pages and turns it into a compact byte string and back. Serialised sorts
// the keys and writes the gap from each to the next, and Parse adds the gaps up again, giving
// nothing unless the whole input fits. Both rely on the same number coding, so PutNumber and
// TakeNumber must change together.
constexpr std::string_view kMagic = "tsuzuri-read-text 1\n";

// Takes the low byte of each UTF-16 unit first by shifting, so the digest does not depend on the
// machine's byte order.
uint32_t Fnv1a(TextView text) {
  uint32_t hash = 2166136261u;
  for (char16_t c : text) {
    for (uint32_t byte : {uint32_t(c & 0xFF), uint32_t(c >> 8)}) {
      hash ^= byte;
      hash *= 16777619u;
    }
  }
  return hash;
}

// Lowest seven bits first, the top bit set while more follow: 300 becomes AC 02. The do loop gives
// 0 its one byte.
void PutNumber(std::string& out, uint64_t value) {
  do {
    uint8_t byte = value & 0x7F;
    value >>= 7;
    if (value) byte |= 0x80;
    out.push_back(static_cast<char>(byte));
  } while (value);
}

// Fails when the input ends inside a number or ten bytes all ask for more; the bytes read are gone
// from in either way.
std::optional<uint64_t> TakeNumber(std::string_view& in) {
  uint64_t value = 0;
  for (int shift = 0; shift < 64 && !in.empty(); shift += 7) {
    const auto byte = static_cast<uint8_t>(in.front());
    in.remove_prefix(1);
    value |= uint64_t(byte & 0x7F) << shift;
    if (!(byte & 0x80)) return value;
  }
  return std::nullopt;
}

}  // namespace

// The cast to uint16_t keeps a negative record from spreading its sign over the upper bits.
PageKey KeyOfPage(int16_t record, TextView page) {
  return uint64_t(uint16_t(record)) << 32 | Fnv1a(page);
}

void ReadText::MarkRead(PageKey page) {
  if (pages_.size() >= kMaxPages) return;
  // The insert stands left of the || so that it runs even when changed_ is already set.
  changed_ = pages_.insert(page).second || changed_;
}

size_t ReadText::Bytes() const {
  // A node per key (the key, the next pointer, the cached hash) and a bucket pointer.
  return sizeof(*this) + place_.capacity() + pages_.size() * (3 * sizeof(void*)) +
         pages_.bucket_count() * sizeof(void*);
}

std::string ReadText::Serialised() const {
  std::vector<PageKey> keys(pages_.begin(), pages_.end());
  // The set has no order of its own; sorted keys make every delta non-negative and the bytes equal
  // for equal sets.
  std::sort(keys.begin(), keys.end());
  std::string out(kMagic);
  PutNumber(out, place_.size());
  out += place_;
  PutNumber(out, keys.size());
  PageKey last = 0;
  for (PageKey key : keys) {
    PutNumber(out, key - last);
    last = key;
  }
  return out;
}

std::optional<ReadText> ReadText::Parse(std::string_view in, const std::string& place) {
  if (!in.starts_with(kMagic)) return std::nullopt;
  in.remove_prefix(kMagic.size());
  const auto place_size = TakeNumber(in);
  if (!place_size || *place_size > in.size() || in.substr(0, *place_size) != place)
    return std::nullopt;
  in.remove_prefix(*place_size);
  const auto count = TakeNumber(in);
  // Each key takes a byte at least: a count beyond the bytes left is damage.
  if (!count || *count > in.size() || *count > kMaxPages) return std::nullopt;
  ReadText read(place);
  read.pages_.reserve(*count);
  PageKey key = 0;
  for (uint64_t i = 0; i < *count; ++i) {
    const auto delta = TakeNumber(in);
    // Only the first key can be 0; a later zero delta would repeat a key, which Serialised cannot
    // write.
    if (!delta || (i > 0 && *delta == 0)) return std::nullopt;
    key += *delta;
    read.pages_.insert(key);
  }
  if (!in.empty()) return std::nullopt;
  return read;
}

}  // namespace tsuzuri::reader
