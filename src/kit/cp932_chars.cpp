// SPDX-License-Identifier: MIT
#include "kit/cp932_chars.h"

#include <array>
#include <memory>

#include "core/store/codepage.h"

namespace tsuzuri::kit {

namespace {

struct Entry {
  char16_t ch = 0;
  bool decodable = false;
  bool exact = false;
};

struct Stored {
  uint8_t size = 0;  // 0: not storable
  std::array<uint8_t, 2> bytes{};
};

bool IsLead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

class Tables {
 public:
  Tables() {
    for (int b = 0; b < 256; ++b) {
      if (!IsLead(b)) Fill(single_[b], std::string(1, static_cast<char>(b)));
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (!IsLead(lead)) continue;
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
        Fill(pairs_[(lead << 8) | trail], pair);
      }
    }
  }

  const Entry& Single(uint8_t b) const { return single_[b]; }
  const Entry& Pair(uint8_t lead, uint8_t trail) const { return pairs_[(lead << 8) | trail]; }
  const Stored& Store(char16_t ch) const { return stored_[ch]; }

 private:
  // A pair whose decoding is not one character is not a pair at all: the
  // decoder then gives up on its first byte alone.
  void Fill(Entry& entry, const std::string& bytes) {
    Text decoded = store::DecodeCp932(bytes);
    if (decoded.size() != 1) return;
    if (decoded[0] == store::kUndecodable && bytes != "\x81\x45") return;
    entry.ch = decoded[0];
    entry.decodable = true;
    store::EncodeResult back = store::EncodeCp932(decoded);
    entry.exact = !back.bad_char && back.bytes == bytes;
    if (!entry.exact) return;
    Stored& s = stored_[entry.ch];
    s.size = static_cast<uint8_t>(bytes.size());
    s.bytes[0] = static_cast<uint8_t>(bytes[0]);
    if (bytes.size() > 1) s.bytes[1] = static_cast<uint8_t>(bytes[1]);
  }

  std::array<Entry, 256> single_{};
  std::vector<Entry> pairs_ = std::vector<Entry>(65536);
  std::vector<Stored> stored_ = std::vector<Stored>(65536);
};

const Tables& GetTables() {
  static const Tables tables;
  return tables;
}

}  // namespace

std::vector<Cp932Char> SplitCp932(std::string_view bytes) {
  const Tables& tables = GetTables();
  std::vector<Cp932Char> out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    uint8_t b = static_cast<uint8_t>(bytes[i]);
    Cp932Char c;
    c.offset = static_cast<uint32_t>(i);
    const Entry* entry = nullptr;
    if (IsLead(b) && i + 1 < bytes.size()) {
      const Entry& pair = tables.Pair(b, static_cast<uint8_t>(bytes[i + 1]));
      if (pair.decodable) {
        entry = &pair;
        c.size = 2;
      }
    } else if (!IsLead(b)) {
      entry = &tables.Single(b);
    }
    if (entry != nullptr && entry->decodable) {
      c.ch = entry->ch;
      c.decodable = true;
      c.exact = entry->exact;
    } else {
      c.ch = store::kUndecodable;
      c.size = 1;
    }
    i += c.size;
    out.push_back(c);
  }
  return out;
}

std::string_view EncodeCp932Char(char32_t ch) {
  if (ch > 0xFFFF) return {};
  const Stored& s = GetTables().Store(static_cast<char16_t>(ch));
  return std::string_view(reinterpret_cast<const char*>(s.bytes.data()), s.size);
}

}  // namespace tsuzuri::kit
