// SPDX-License-Identifier: MIT
#pragma once
// The entry list of a choice block: "condition%caption" entries separated by
// ",", closed by "@". Positions are 0-based indexes into the block (the text
// after the "?").

#include <cstddef>
#include <vector>

#include "core/choice/choice_state.h"
#include "core/text.h"

namespace tsuzuri::choice {

struct BlockEntry {
  Text cond;  // empty: always offered
  Text caption;
  size_t cond_at = 0;  // where the entry starts
};

// The scan always runs to the closing "@": entries past the tables' cells are
// counted, never stored. A player stops on them at once only when one of them
// holds a character (there was nowhere to put it); an empty one stops it only
// when its turn comes, after the conditions of the entries before it.
struct EntryList {
  std::vector<BlockEntry> entries;  // at least one, at most kMaxEntries
  int count = 1;                    // entries in the list, the ones past the cells too
  size_t close = 0;                 // index of the closing "@"; the block's length when none
  bool too_many = false;  // count > kMaxEntries; entry kMaxEntries + 1 starts at too_many_at
  size_t too_many_at = 0;
  bool text_past_cells = false;  // an entry past the cells holds a character
};

EntryList ScanEntries(TextView block);

}  // namespace tsuzuri::choice
