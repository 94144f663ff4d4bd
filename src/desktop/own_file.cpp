// SPDX-License-Identifier: MIT
#include "desktop/own_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "reader/words.h"

namespace tsuzuri::desktop {

using reader::WithValue;
using reader::Words;

namespace {

FileStatus Failed(int error) { return {FileProblem::kSystem, error}; }
FileStatus Problem(FileProblem problem) { return {problem, 0}; }

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  int Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// What lies at the name itself, a symlink not followed.
FileStatus CheckEntry(const std::string& path, struct stat& st, bool& exists) {
  exists = false;
  if (::lstat(path.c_str(), &st) != 0) {
    return errno == ENOENT ? FileStatus{} : Failed(errno);
  }
  exists = true;
  if (S_ISLNK(st.st_mode) || S_ISREG(st.st_mode)) return {};
  return Problem(FileProblem::kNotRegular);
}

// Reads up to max_bytes + 1 bytes, so that a file grown past the cap is told.
FileStatus ReadUpTo(int fd, size_t max_bytes, std::string& bytes) {
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Failed(errno);
    if (n == 0) return {};
    if (bytes.size() + static_cast<size_t>(n) > max_bytes) return Problem(FileProblem::kTooLarge);
    bytes.append(buffer, static_cast<size_t>(n));
  }
}

FileStatus WriteAll(FileCalls& calls, int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = calls.Write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Failed(errno);
    if (n == 0) return Failed(ENOSPC);  // no progress: the disk took nothing more
    done += static_cast<size_t>(n);
  }
  return {};
}

// The new file, read back through its own descriptor, holds exactly bytes.
FileStatus CheckKept(int fd, std::string_view bytes) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return Failed(errno);
  if (static_cast<size_t>(st.st_size) != bytes.size()) return Problem(FileProblem::kNotKept);
  std::string back(bytes.size(), '\0');
  size_t done = 0;
  while (done < back.size()) {
    ssize_t n = ::pread(fd, back.data() + done, back.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Failed(errno);
    if (n == 0) return Problem(FileProblem::kNotKept);
    done += static_cast<size_t>(n);
  }
  return back == bytes ? FileStatus{} : Problem(FileProblem::kNotKept);
}

FileStatus WriteAndCheck(FileCalls& calls, int fd, std::string_view bytes) {
  FileStatus status = WriteAll(calls, fd, bytes);
  if (status.Ok() && calls.Sync(fd) != 0) status = Failed(errno);
  if (status.Ok()) status = CheckKept(fd, bytes);
  return status;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename itself made durable; the new file is already in place, so a
// failure here is not the save's.
void SyncFolder(const std::string& path) {
  Descriptor folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() >= 0) ::fsync(folder.Get());
}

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

ssize_t FileCalls::Write(int fd, const char* data, size_t size) { return ::write(fd, data, size); }
int FileCalls::Sync(int fd) { return ::fsync(fd); }
int FileCalls::Close(int fd) { return ::close(fd); }
int FileCalls::Rename(const char* from, const char* to) { return ::rename(from, to); }

FileCalls& SystemFileCalls() {
  static FileCalls calls;
  return calls;
}

FileRead ReadOwnFile(const std::string& path, size_t max_bytes) {
  FileRead read;
  struct stat st;
  bool exists = false;
  read.status = CheckEntry(path, st, exists);
  if (!read.status.Ok()) return read;
  if (!exists) return {Problem(FileProblem::kMissing), {}};
  if (S_ISLNK(st.st_mode)) return {Problem(FileProblem::kLink), {}};
  // The name may have changed since the look: the open itself refuses again.
  Descriptor in(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (in.Get() < 0) {
    if (errno == ELOOP) return {Problem(FileProblem::kLink), {}};
    return {errno == ENOENT ? Problem(FileProblem::kMissing) : Failed(errno), {}};
  }
  if (::fstat(in.Get(), &st) != 0) return {Failed(errno), {}};
  if (!S_ISREG(st.st_mode)) return {Problem(FileProblem::kNotRegular), {}};
  if (static_cast<uintmax_t>(st.st_size) > max_bytes) return {Problem(FileProblem::kTooLarge), {}};
  read.status = ReadUpTo(in.Get(), max_bytes, read.bytes);
  if (!read.status.Ok()) read.bytes.clear();
  return read;
}

FileStatus WriteOwnFile(const std::string& path, std::string_view bytes, size_t max_bytes,
                        FileCalls& calls) {
  if (bytes.size() > max_bytes) return Problem(FileProblem::kTooLarge);
  struct stat st;
  bool exists = false;
  FileStatus status = CheckEntry(path, st, exists);
  if (!status.Ok()) return status;
  // A regular file keeps its permissions; a new one (or one replacing a link) is the reader's
  // alone.
  const mode_t mode = exists && S_ISREG(st.st_mode) ? (st.st_mode & 0777) : 0600;
  std::string temp = FolderOf(path) + "/.tsuzuri-new-XXXXXX";
  Descriptor out(::mkostemp(temp.data(), O_CLOEXEC));
  if (out.Get() < 0) return Failed(errno);
  if (::fchmod(out.Get(), mode) != 0) status = Failed(errno);
  if (status.Ok()) status = WriteAndCheck(calls, out.Get(), bytes);
  if (calls.Close(out.Release()) != 0 && status.Ok()) status = Failed(errno);
  if (status.Ok() && calls.Rename(temp.c_str(), path.c_str()) != 0) status = Failed(errno);
  if (!status.Ok()) {
    ::unlink(temp.c_str());
    return status;
  }
  SyncFolder(path);
  return {};
}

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
