// SPDX-License-Identifier: MIT
#pragma once
// Which pages of a story the reader has seen, kept between runs per story
// place (PlaceKey). A page is the stop where the story waits for the reader
// to turn it: its key is the record being read then and a 32-bit FNV-1a
// digest of the page's text as shown, so it stays the same between runs,
// whichever way the story came to it, and a loop that shows the same page
// again finds it read. A page's text that depends on variables is a page
// of its own for each text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "core/text.h"

namespace tsuzuri::reader {

using PageKey = uint64_t;

PageKey KeyOfPage(int16_t record, TextView page);

class ReadText {
 public:
  // The most pages kept for one story; past it nothing more is added.
  static constexpr size_t kMaxPages = 1u << 20;

  explicit ReadText(std::string place = {}) : place_(std::move(place)) {}
  const std::string& Place() const { return place_; }

  void MarkRead(PageKey page);
  bool IsRead(PageKey page) const { return pages_.contains(page); }
  size_t Count() const { return pages_.size(); }
  bool Changed() const { return changed_; }  // since read or last stored
  void Stored() { changed_ = false; }        // the Serialised() bytes are kept
  // Bytes held, the table's own included (an estimate for the benchmark).
  size_t Bytes() const;

  // "tsuzuri-read-text 1", the place, the count, then the sorted keys as
  // LEB128 deltas.
  std::string Serialised() const;
  // Nothing for damaged data, another version, or another place's data.
  static std::optional<ReadText> Parse(std::string_view bytes, const std::string& place);

 private:
  std::string place_;
  std::unordered_set<PageKey> pages_;
  bool changed_ = false;
};

}  // namespace tsuzuri::reader
