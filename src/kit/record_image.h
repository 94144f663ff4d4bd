// SPDX-License-Identifier: MIT
#pragma once
// A whole record file read as raw bytes: the kit checks and rewrites stories
// without going through the player's reader, which stops at the first
// damaged record.

#include <cstdint>
#include <string>
#include <vector>

#include "core/store/record_file.h"

namespace tsuzuri::kit {

inline constexpr int kRecordSize = store::kRecLen;
using store::kMaxRecords;
using store::kMaxTextBytes;

enum class Damage {
  kNone,
  kLengthPastRecord,  // the length field claims more than 254 bytes
  kTruncated,         // the file ends inside the record
};

struct RawRecord {
  int number = 0;          // 1-based
  int length_field = 0;    // as stored (0 when the file holds less than two bytes)
  std::string text;        // the text bytes that are really there, at most 254
  int held = kRecordSize;  // bytes of the record the file holds (fewer only in the last)
  Damage damage = Damage::kNone;
};

// The records of a file image; the last one may be truncated.
std::vector<RawRecord> SplitRecords(const std::string& image);

// The file image of the given texts (record i + 1 at index i), unused bytes zero.
std::string JoinRecords(const std::vector<std::string>& texts);

// A one-line description of a damaged record, for reports.
std::string DamageText(const RawRecord& record);

}  // namespace tsuzuri::kit
