// SPDX-License-Identifier: MIT
#pragma once
// What a headless run reaches, for test --coverage: appended to a file line
// by line as it happens, since the player ends its process without
// unwinding. "record N" the first time record N is read, "entry R N" for each
// entry N chosen while record R runs.

#include <set>
#include <string>

#include "core/store/record_file.h"

namespace tsuzuri::cli {

class CoverageLog {
 public:
  CoverageLog() = default;
  ~CoverageLog();
  CoverageLog(const CoverageLog&) = delete;
  CoverageLog& operator=(const CoverageLog&) = delete;

  // Opens path for appending (made when missing); false with a reason.
  bool Open(const std::string& path, std::string& reason);
  void Record(int n);
  void Entry(int record, int entry);

 private:
  void Line(const std::string& line);

  int fd_ = -1;
  std::set<int> records_;
};

// The records the player reads, each read told to the log first.
class LoggedRecords : public store::RecordSource {
 public:
  LoggedRecords(store::RecordSource& records, CoverageLog& log) : records_(records), log_(log) {}
  Text ReadRec(const std::string& msg_path, int16_t n) override {
    log_.Record(n);
    return records_.ReadRec(msg_path, n);
  }

 private:
  store::RecordSource& records_;
  CoverageLog& log_;
};

}  // namespace tsuzuri::cli
