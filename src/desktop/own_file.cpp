// SPDX-License-Identifier: MIT
#include "desktop/own_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/os/file.h"
#include "core/os/replace_file.h"
#include "reader/words.h"

namespace tsuzuri::desktop {

using reader::WithValue;
using reader::Words;

namespace {

// Reads and writes whole files under a byte cap, with each outcome given as a FileStatus that
// ProblemText turns into words for the reader. A read looks at the name first, opens it, then
// checks the opened file again before taking its bytes. A write checks the size and leaves the
// rest to os::ReplaceFile, whose result StatusOf translates. Only kSystem carries an errno, and it
// is stored at once because a later call could overwrite it.
FileStatus Failed(int error) { return {FileProblem::kSystem, error}; }
FileStatus Problem(FileProblem problem) { return {problem, 0}; }

// The system fault leaves the switch for the shared return at the end, so it alone takes
// error_number along.
FileStatus StatusOf(const os::WriteResult& written) {
  switch (written.fault) {
    case os::WriteFault::kNone:
      return {};
    case os::WriteFault::kNotRegular:
      return Problem(FileProblem::kNotRegular);
    case os::WriteFault::kNotKept:
      return Problem(FileProblem::kNotKept);
    case os::WriteFault::kSystem:
      break;
  }
  return Failed(written.error_number);
}

// What lies at the name itself, a symlink not followed.
FileStatus CheckEntry(const std::string& path, struct stat& st, bool& exists) {
  exists = false;
  if (::lstat(path.c_str(), &st) != 0) {
    // A missing name is no failure here: the status is Ok with exists false, and st must not be
    // used then.
    return errno == ENOENT ? FileStatus{} : Failed(errno);
  }
  exists = true;
  // A symlink passes as well, so that ReadOwnFile can report it as kLink rather than as a file of
  // the wrong kind.
  if (S_ISLNK(st.st_mode) || S_ISREG(st.st_mode)) return {};
  return Problem(FileProblem::kNotRegular);
}

// Reads up to max_bytes + 1 bytes, so that a file grown past the cap is told.
FileStatus ReadUpTo(int fd, size_t max_bytes, std::string& bytes) {
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal may interrupt the read before any byte came; nothing is lost, so it is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Failed(errno);
    if (n == 0) return {};
    // Checked before the append, so bytes never holds more than max_bytes. With a cap of 100000, a
    // first chunk of 65536 is kept and a second of 40000 makes 105536 and is refused.
    if (bytes.size() + static_cast<size_t>(n) > max_bytes) return Problem(FileProblem::kTooLarge);
    bytes.append(buffer, static_cast<size_t>(n));
  }
}

// Gives the words for errors a reader can act on, or nullptr for the rest, which ProblemText then
// describes with strerror.
const char* ErrnoText(int error) {
  switch (error) {
    case ENOSPC:
      return TSUZURI_WORDS("OwnFile", "ディスクに空きがありません");
    case EDQUOT:
      return TSUZURI_WORDS("OwnFile", "ディスクの割り当てを使い切りました");
    case EACCES:
    case EPERM:
      return TSUZURI_WORDS("OwnFile", "書き込みが許されていません");
    case EROFS:
      return TSUZURI_WORDS("OwnFile", "読み出し専用の場所です");
    case EIO:
      return TSUZURI_WORDS("OwnFile", "ディスクの読み書きに失敗しました");
    case ENOENT:
    case ENOTDIR:
      return TSUZURI_WORDS("OwnFile", "保存先のフォルダがありません");
    case EISDIR:
      return TSUZURI_WORDS("OwnFile", "同じ名前のフォルダがあります");
    case ENAMETOOLONG:
      return TSUZURI_WORDS("OwnFile", "ファイル名が長すぎます");
    case EMFILE:
    case ENFILE:
      return TSUZURI_WORDS("OwnFile", "開いているファイルが多すぎます");
    case ENOMEM:
      return TSUZURI_WORDS("OwnFile", "メモリが足りません");
    default:
      return nullptr;
  }
}

}  // namespace

// The bytes count only when the status is Ok; on each failure they come back empty. An empty file
// is a success with no bytes.
FileRead ReadOwnFile(const std::string& path, size_t max_bytes) {
  FileRead read;
  struct stat st;
  bool exists = false;
  read.status = CheckEntry(path, st, exists);
  if (!read.status.Ok()) return read;
  if (!exists) return {Problem(FileProblem::kMissing), {}};
  if (S_ISLNK(st.st_mode)) return {Problem(FileProblem::kLink), {}};
  // The name may have changed since the look: the open itself refuses again.
  os::File in(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!in.IsOpen()) {
    // O_NOFOLLOW makes the open fail with ELOOP when a symlink has taken the name since lstat.
    if (errno == ELOOP) return {Problem(FileProblem::kLink), {}};
    return {errno == ENOENT ? Problem(FileProblem::kMissing) : Failed(errno), {}};
  }
  // fstat asks about the file actually opened, which may not be the one lstat saw. O_NONBLOCK lets
  // the open of a FIFO return without a writer, so that it can be refused here.
  if (::fstat(in.Fd(), &st) != 0) return {Failed(errno), {}};
  if (!S_ISREG(st.st_mode)) return {Problem(FileProblem::kNotRegular), {}};
  // Spares reading a file already too large; ReadUpTo still counts, as the file may grow after
  // this.
  if (static_cast<uintmax_t>(st.st_size) > max_bytes) return {Problem(FileProblem::kTooLarge), {}};
  read.status = ReadUpTo(in.Fd(), max_bytes, read.bytes);
  // A failure midway leaves the earlier chunks behind; they are dropped so that no caller takes
  // part of a file for the whole.
  if (!read.status.Ok()) read.bytes.clear();
  return read;
}

FileStatus WriteOwnFile(const std::string& path, std::string_view bytes, size_t max_bytes,
                        os::WriteCalls& calls) {
  // Refused before ReplaceFile is called, so whatever lies at path stays as it is. Exactly
  // max_bytes is still allowed.
  if (bytes.size() > max_bytes) return Problem(FileProblem::kTooLarge);
  os::ReplaceOptions options;
  // A new save (or one replacing a link) is the reader's alone.
  options.new_file_mode = os::NewFileMode::kOwnerOnly;
  options.calls = &calls;
  return StatusOf(os::ReplaceFile(path, bytes, options));
}

// max_bytes is used only in the kTooLarge text, and should be the cap given to the call that
// failed.
std::string ProblemText(const FileStatus& status, size_t max_bytes) {
  switch (status.problem) {
    case FileProblem::kNone:
      return "";
    case FileProblem::kMissing:
      return Words("OwnFile", "ファイルがありません");
    case FileProblem::kLink:
      return Words("OwnFile", "シンボリックリンクは開きません");
    case FileProblem::kNotRegular:
      return Words("OwnFile", "通常のファイルではありません");
    case FileProblem::kTooLarge:
      return WithValue(Words("OwnFile", "大きすぎます（上限 %1 バイト）"),
                       std::to_string(max_bytes));
    case FileProblem::kNotKept:
      return Words("OwnFile", "書いた内容を読み返せませんでした");
    case FileProblem::kSystem:
      break;
  }
  if (const char* text = ErrnoText(status.error)) return Words("OwnFile", text);
  return WithValue(Words("OwnFile", "システムのエラー：%1"), std::strerror(status.error));
}

}  // namespace tsuzuri::desktop
