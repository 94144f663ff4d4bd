// SPDX-License-Identifier: MIT
// The whole core on fuzzed stories: records and the reader's actions.
// Input: records 1, 2, ... as CP932 bytes, each ended by a zero byte; the
// bytes after the last zero are the actions (see ActionBytes). Each record is
// cut to the 254 bytes a record of msg.txt can hold.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_host.h"

namespace {

using tsuzuri::fuzz::ActionBytes;
using tsuzuri::fuzz::MemoryRecords;

constexpr size_t kRecordRoom = 254;
constexpr size_t kMaxRecords = 64;

// Splits the input into records and returns where the actions begin.
size_t ReadRecords(std::string_view input, MemoryRecords& records) {
  size_t pos = 0;
  while (records.records.size() < kMaxRecords) {
    size_t end = input.find('\0', pos);
    if (end == std::string_view::npos) break;
    std::string_view bytes = input.substr(pos, std::min(end - pos, kRecordRoom));
    records.records.push_back(tsuzuri::store::DecodeCp932(bytes));
    pos = end + 1;
  }
  if (records.records.empty()) {
    // No zero byte: the whole input is record 1 and nothing else is known.
    records.records.push_back(tsuzuri::store::DecodeCp932(input.substr(0, kRecordRoom)));
    return input.size();
  }
  return pos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  MemoryRecords records;
  size_t actions_at = ReadRecords(input, records);
  tsuzuri::fuzz::PlayStory(records, ActionBytes(data + actions_at, size - actions_at));
  return 0;
}
