// SPDX-License-Identifier: MIT
#pragma once
// A story as the kit checks it: every record's text decoded as the player
// decodes it, with the byte offset of each character, so findings can point
// back into the record file or its source.

#include <string>
#include <vector>

#include "core/text.h"
#include "kit/record_image.h"
#include "kit/source_format.h"

namespace tsuzuri::kit {

struct StoryRecord {
  int number = 0;
  Text text;
  std::vector<uint32_t> offsets;      // byte offset of each character of text
  size_t bytes = 0;                   // the text's length in CP932 bytes
  std::vector<uint32_t> undecodable;  // 0-based characters the player shows as U+30FB
  Damage damage = Damage::kNone;
  std::string damage_text;
};

struct Story {
  std::vector<StoryRecord> records;  // record n at index n - 1
  int end_marker = 0;                // the first end-marker record, 0 when none

  int Count() const { return static_cast<int>(records.size()); }
  // The records a reader can reach, as count and stats give them: those
  // before the end marker, or all when there is none.
  int StoryRecords() const { return end_marker > 0 ? end_marker - 1 : Count(); }
};

Story StoryFromRecords(const std::vector<RawRecord>& raw);
Story StoryFromSource(const ParsedSource& source);

}  // namespace tsuzuri::kit
