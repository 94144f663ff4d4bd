// SPDX-License-Identifier: MIT
#pragma once
// The system calls of a write, with one of them failing as a full disk, a
// broken disk or a lying driver would make it fail.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "core/os/replace_file.h"

namespace tsuzuri::testing {

enum class Failing {
  kNothing,
  kWrite,           // the first write fails
  kWriteAfterSome,  // a few bytes go through, then the write fails
  kWriteZero,       // the write takes nothing and says no error
  kWriteLies,       // the write says all went through; nothing did
  kWriteGarbles,    // every byte goes down, the very last one changed
  kSync,
  kClose,
  kRename,
};

class FailingCalls : public os::WriteCalls {
 public:
  FailingCalls(Failing failing, int error) : failing_(failing), error_(error) {}

  ssize_t Write(int fd, const char* data, size_t size) override {
    switch (failing_) {
      case Failing::kWrite:
        return Fail();
      case Failing::kWriteAfterSome:
        if (first_) {
          first_ = false;
          return ::write(fd, data, std::min<size_t>(size, 7));
        }
        return Fail();
      case Failing::kWriteZero:
        return 0;
      case Failing::kWriteLies:
        return static_cast<ssize_t>(size);
      case Failing::kWriteGarbles: {
        std::string garbled(data, size);
        if (!garbled.empty()) garbled.back() ^= 1;
        return ::write(fd, garbled.data(), garbled.size());
      }
      default:
        return ::write(fd, data, size);
    }
  }
  int Sync(int fd) override { return failing_ == Failing::kSync ? Fail() : ::fsync(fd); }
  int Close(int fd) override {
    int closed = ::close(fd);
    return failing_ == Failing::kClose ? Fail() : closed;
  }
  int Rename(const char* from, const char* to) override {
    return failing_ == Failing::kRename ? Fail() : ::rename(from, to);
  }

 private:
  int Fail() const {
    errno = error_;
    return -1;
  }

  Failing failing_;
  int error_;
  bool first_ = true;
};

}  // namespace tsuzuri::testing
