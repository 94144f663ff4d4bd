// SPDX-License-Identifier: MIT
#include "cli/coverage_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tsuzuri::cli {

CoverageLog::~CoverageLog() {
  if (fd_ >= 0) ::close(fd_);
}

bool CoverageLog::Open(const std::string& path, std::string& reason) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ >= 0) return true;
  reason = std::strerror(errno);
  return false;
}

void CoverageLog::Record(int n) {
  if (records_.insert(n).second) Line("record " + std::to_string(n) + "\n");
}

void CoverageLog::Entry(int record, int entry) {
  Line("entry " + std::to_string(record) + " " + std::to_string(entry) + "\n");
}

// One write a line: with O_APPEND it lands whole even when the process ends next.
void CoverageLog::Line(const std::string& line) {
  if (fd_ < 0) return;
  ssize_t ignored = ::write(fd_, line.data(), line.size());
  (void)ignored;
}

}  // namespace tsuzuri::cli
