// SPDX-License-Identifier: MIT
#include "core/choice/choice_entries.h"

namespace tsuzuri::choice {

// Splits the text before the first "@" into entries in one pass, with a flag telling whether a
// condition or a caption is being filled. A comma separates entries only after a "%"; before it,
// it belongs to the condition.
EntryList ScanEntries(TextView block) {
  EntryList list;
  list.entries.emplace_back();
  bool in_caption = false;
  size_t p = 0;
  for (; p < block.size() && block[p] != u'@'; ++p) {
    char16_t c = block[p];
    BlockEntry& entry = list.entries.back();
    if (!in_caption) {
      if (c == u'%') {
        in_caption = true;
      } else {
        entry.cond += c;
      }
    } else if (c == u',') {
      // The list is full, so close stays at this comma, not at an "@".
      if (static_cast<int>(list.entries.size()) == kMaxEntries) {
        list.too_many = true;
        list.too_many_at = p + 1;
        break;
      }
      list.entries.push_back(BlockEntry{{}, {}, p + 1});
      in_caption = false;
    } else {
      entry.caption += c;
    }
  }
  list.close = p;
  return list;
}

}  // namespace tsuzuri::choice
