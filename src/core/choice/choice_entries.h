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

struct EntryList {
  std::vector<BlockEntry> entries;  // at least one
  size_t close = 0;                 // index of the closing "@"; the block's length when none
  bool too_many = false;            // a 16th entry starts at too_many_at; the scan stops there
  size_t too_many_at = 0;
};

EntryList ScanEntries(TextView block);

}  // namespace tsuzuri::choice
