#pragma once
// Fixed-size record files: msg.txt (256-byte records) and the query file
// (9999-byte records). Every call opens and closes its file; nothing is cached.
// Errors are thrown as FatalError with a Japanese box text.

#include <cstdint>
#include <string>

#include "core/text.h"

namespace tsuzuri::store {

inline constexpr char kDefaultMsgPath[] = "msg.txt";
inline constexpr char kQueryPath[] = "クエリー.txt";  // UTF-8 file name on Linux
inline constexpr int kRecLen = 256;
inline constexpr int kQueryRecLen = 9999;
inline constexpr char16_t kEndMarker[] = u"--- This End Of REC. --- By Q-VORN!";

// Record n (1-based) of the file at path; empty text past the end of the file.
Text ReadRec(const std::string& path, int16_t n);
void WriteRec(const std::string& path, TextView text, int16_t n);
// Records before the first end-marker record (all records when none).
int16_t CountRecs(const std::string& path);
Text ReadQuery(const std::string& path, int32_t n);

// Where the runner gets its records; tests feed them from memory.
class RecordSource {
 public:
  virtual ~RecordSource() = default;
  virtual Text ReadRec(const std::string& msg_path, int16_t n) = 0;
};

class FileRecords : public RecordSource {
 public:
  Text ReadRec(const std::string& msg_path, int16_t n) override {
    return store::ReadRec(msg_path, n);
  }
};

}  // namespace tsuzuri::store
