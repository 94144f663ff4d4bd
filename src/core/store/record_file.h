// SPDX-License-Identifier: MIT
#pragma once
// Fixed-size record files: msg.txt (256-byte records) and the query file
// (9999-byte records). Every function call opens and closes its file; only the
// player's FileRecords keeps what it read.
// Errors are thrown as FatalError with a Japanese box text.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/os/file.h"
#include "core/text.h"

namespace tsuzuri::store {

inline constexpr char kDefaultMsgPath[] = "msg.txt";
inline constexpr char kQueryPath[] = "クエリー.txt";  // UTF-8 file name on Linux
inline constexpr int kRecLen = 256;
inline constexpr int kLengthBytes = 2;  // a record starts with its text length, little-endian
inline constexpr int kMaxTextBytes = kRecLen - kLengthBytes;
inline constexpr int kMaxRecords = 32767;  // record numbers are 16-bit
inline constexpr int kQueryRecLen = 9999;
inline constexpr char16_t kEndMarker[] = u"--- This End Of REC. --- By Q-VORN!";

// Box texts of the store's reports, kept stable for tools that read them. Each is
// followed by a carriage return and "<" the culprit ">": the record number, the file
// name as given, or the character that cannot be stored. The file reports put the
// detail between the message and the carriage return: "(No such file or directory)",
// "(レコード 4)", "(レコード 4、300 バイト)".
inline constexpr char16_t kBadRecordNumberMessage[] = u"レコード番号が不正です。";
inline constexpr char16_t kOpenFailedMessage[] = u"ファイルを開けません。";
inline constexpr char16_t kReadFailedMessage[] = u"ファイルを読めません。";
inline constexpr char16_t kWriteFailedMessage[] = u"ファイルに書き込めません。";
inline constexpr char16_t kDamagedRecordMessage[] = u"ファイルが壊れています。";
inline constexpr char16_t kTextTooLongMessage[] = u"テキストが長すぎてレコードに入りません。";
inline constexpr char16_t kUnencodableMessage[] = u"レコードに書けない文字があります。";

// Record n (1-based) of the file at path (UTF-8, looked up as a story names it);
// the empty text for a record wholly past the end of the file. Throws FatalError
// for n < 1, a file that is missing or not a regular file, and a damaged record
// (its length field too big for it, or the file holding it only in part).
Text ReadRec(const std::string& path, int16_t n);
// Stores text as record n, creating the file when missing. The unused bytes are
// zero, records skipped past the old end read as empty, the others stay as they
// were. A text over 254 bytes in CP932, or with a character CP932 lacks, is
// refused with FatalError before anything is written.
void WriteRec(const std::string& path, TextView text, int16_t n);
// Records before the first end-marker record (all records when none). Every
// record is read anew, each with its own open and close. Throws the overflow
// report when neither the marker nor the end of the file comes by record 32767.
int16_t CountRecs(const std::string& path);
// As ReadRec, with the query file's 9999-byte records.
Text ReadQuery(const std::string& path, int32_t n);

// Where the runner gets its records; tests feed them from memory.
class RecordSource {
 public:
  virtual ~RecordSource() = default;
  virtual Text ReadRec(const std::string& msg_path, int16_t n) = 0;
};

// Hears of changes to the record files FileRecords holds. The core watches
// nothing itself: a native player gives it one (kit/inotify_watch.h).
class ChangeWatch {
 public:
  virtual ~ChangeWatch() = default;
  // Starts watching file, just opened as opened_path, and every folder on the
  // way to it; false when a change to it could go unheard, so it is not held.
  virtual bool Watch(const std::string& opened_path, const os::File& file) = 0;
  // True when anything watched may have changed since the last call.
  virtual bool Changed() = 0;
};

// The player's records, read as ReadRec reads them, with each record file
// held in memory from its first read until it changes: the watch hears of
// changes to the file and every folder on its path, and is asked before a
// read once kChangeCheckIntervalMs has passed since the last look, so a change
// is seen by every read starting that long after it (a record written by this
// process, at once). Any change heard drops every file held.
// The refusals and reports are those of ReadRec: a file that cannot be held
// (no watch, one that refuses it, over kMaxCachedBytes) is read anew each
// time. Paths are taken as the player's working folder, which does not change
// while it plays, resolves them.
class FileRecords : public RecordSource {
 public:
  static constexpr int kChangeCheckIntervalMs = 1;
  static constexpr int64_t kMaxCachedBytes = int64_t{kMaxRecords} * kRecLen * 2;

  explicit FileRecords(std::unique_ptr<ChangeWatch> watch);
  ~FileRecords() override;
  FileRecords(const FileRecords&) = delete;
  FileRecords& operator=(const FileRecords&) = delete;

  Text ReadRec(const std::string& msg_path, int16_t n) override;

 private:
  class Cache;
  std::unique_ptr<Cache> cache_;
};

// The player's records for a host whose files change only by the player's own
// writes (the browser page): each record file is read whole on its first read
// and held, until this process writes a record file. The refusals and reports
// are those of ReadRec; a file over FileRecords::kMaxCachedBytes is read anew
// each time.
class HeldRecords : public RecordSource {
 public:
  Text ReadRec(const std::string& msg_path, int16_t n) override;

 private:
  uint64_t written_seen_ = 0;
  std::unordered_map<std::string, std::string> files_;
};

// Tells every FileRecords and HeldRecords that this process has written a record file.
void NoteRecordWritten();

}  // namespace tsuzuri::store
