// SPDX-License-Identifier: MIT
#pragma once
// Records fed from memory, for a player run without a story file; numbers
// without a record give the empty text, as past the end of a file. A number
// of 0 or below is refused as the store refuses it.

#include <map>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/store/record_file.h"
#include "core/text.h"

namespace tsuzuri::testing {

class MemoryRecords : public store::RecordSource {
 public:
  MemoryRecords() = default;
  explicit MemoryRecords(std::map<int16_t, Text> given) : records(std::move(given)) {}

  Text ReadRec(const std::string& msg_path, int16_t n) override {
    reads.push_back(msg_path + "#" + std::to_string(n));
    if (n <= 0) throw FatalError(u"bad record number " + DecimalText(n));
    auto found = records.find(n);
    return found == records.end() ? Text() : found->second;
  }

  std::map<int16_t, Text> records;
  std::vector<std::string> reads;  // "msg.txt#5"
};

}  // namespace tsuzuri::testing
