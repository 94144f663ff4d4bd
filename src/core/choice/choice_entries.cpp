// SPDX-License-Identifier: MIT
#include "core/choice/choice_entries.h"

namespace tsuzuri::choice {

namespace {

// Appends c to the current entry's text, or notes that it has no cell.
void Store(EntryList& list, Text BlockEntry::*part, char16_t c) {
  if (list.count <= kMaxEntries) {
    list.entries.back().*part += c;
  } else {
    list.text_past_cells = true;
  }
}

// Counting goes on past the cells but storing stops there, so Store can tell from count alone
// whether entries.back() is the current entry. Only the first surplus start is recorded.
void StartEntry(EntryList& list, size_t at) {
  if (++list.count <= kMaxEntries) {
    list.entries.push_back(BlockEntry{{}, {}, at});
  } else if (!list.too_many) {
    list.too_many = true;
    list.too_many_at = at;
  }
}

}  // namespace

// Walks the block once, switching between condition and caption. For "a%x,%y@" it yields the
// entries "a"/"x" and ""/"y", the second starting at 4, with count 2 and close 6.
EntryList ScanEntries(TextView block) {
  EntryList list;
  list.entries.emplace_back();
  bool in_caption = false;
  size_t p = 0;
  for (; p < block.size() && block[p] != u'@'; ++p) {
    char16_t c = block[p];
    if (!in_caption) {
      if (c == u'%') {
        in_caption = true;
      } else {
        // A "," met before the "%" lands here as part of the condition; it separates entries only
        // inside a caption.
        Store(list, &BlockEntry::cond, c);
      }
    } else if (c == u',') {
      StartEntry(list, p + 1);
      in_caption = false;
    } else {
      Store(list, &BlockEntry::caption, c);
    }
  }
  list.close = p;
  return list;
}

}  // namespace tsuzuri::choice
