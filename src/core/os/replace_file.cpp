// SPDX-License-Identifier: MIT
#include "core/os/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "core/os/file.h"
#include "core/os/temp_file.h"

namespace tsuzuri::os {

namespace {

constexpr size_t kCompareChunk = 64 * 1024;

WriteResult Failed(int error_number) {
  return {WriteFault::kSystem, error_number != 0 ? error_number : EIO};
}
WriteResult Fault(WriteFault fault) { return {fault, 0}; }

// What stands at the name, a symlink not followed: nothing, a link, or the
// regular file whose attributes the new one takes.
struct Target {
  std::optional<struct stat> regular;
};

WriteResult LookAt(const std::string& path, Target& target) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? WriteResult{} : Failed(errno);
  if (S_ISREG(st.st_mode)) target.regular = st;
  if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) return {};
  return Fault(WriteFault::kNotRegular);
}

mode_t UmaskMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A failed chmod fails only a file meant for its owner alone: elsewhere (a
// file system that keeps no modes) the file is still the one asked for.
WriteResult TakeAttributes(int fd, const Target& target, NewFileMode new_file_mode) {
  const bool owner_only = new_file_mode == NewFileMode::kOwnerOnly;
  mode_t mode = owner_only ? 0600 : UmaskMode();
  if (target.regular) {
    const struct stat& old = *target.regular;
    mode = old.st_mode & 07777;
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
      // A set-id bit is kept only with the owner it was given for.
      if (::fchown(fd, old.st_uid, old.st_gid) != 0) mode &= 0777;
    }
  }
  if (::fchmod(fd, mode) != 0 && owner_only) return Failed(errno);
  return {};
}

WriteResult WriteAll(WriteCalls& calls, int fd, std::string_view bytes) {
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

// The new file, read back through its own descriptor a chunk at a time, holds exactly bytes.
WriteResult CheckKept(const File& file, std::string_view bytes) {
  int error_number = 0;
  std::optional<FileInfo> info = Stat(file, error_number);
  if (!info) return Failed(error_number);
  if (info->size != bytes.size()) return Fault(WriteFault::kNotKept);
  std::string back(std::min(kCompareChunk, bytes.size()), '\0');
  for (size_t done = 0; done < bytes.size();) {
    const size_t want = std::min(back.size(), bytes.size() - done);
    Transfer got = ReadAt(file, back.data(), want, static_cast<int64_t>(done));
    if (got.error_number != 0) return Failed(got.error_number);
    if (got.bytes != want || bytes.compare(done, want, back.data(), want) != 0)
      return Fault(WriteFault::kNotKept);
    done += want;
  }
  return {};
}

WriteResult Fill(const TempFile& temp, std::string_view bytes, const Target& target,
                 const ReplaceOptions& options) {
  const int fd = temp.file.Fd();
  WriteResult result = TakeAttributes(fd, target, options.new_file_mode);
  if (result.Ok()) result = WriteAll(*options.calls, fd, bytes);
  if (result.Ok() && options.calls->Sync(fd) != 0) result = Failed(errno);
  if (result.Ok()) result = CheckKept(temp.file, bytes);
  return result;
}

// The rename itself made durable; the new file is already in place, so a
// failure here is not the write's.
void SyncFolder(const std::string& path) {
  File folder{::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (folder.IsOpen()) ::fsync(folder.Fd());
}

// The close is checked before the rename (it reports a late write error); a
// duplicate keeps the lock meanwhile, so that no cleaner takes the file.
WriteResult CloseAndRename(TempFile& temp, const std::string& path, WriteCalls& calls) {
  File lock{::dup(temp.file.Fd())};
  if (!lock.IsOpen()) return Failed(errno);
  // Linux frees the descriptor even when close is interrupted.
  if (calls.Close(temp.file.Release()) != 0 && errno != EINTR) return Failed(errno);
  if (calls.Rename(temp.name.c_str(), path.c_str()) != 0) return Failed(errno);
  temp.renamed = true;
  SyncFolder(path);
  return {};
}

WriteResult ReplaceThroughNamed(const std::string& path, std::string_view bytes,
                                const Target& target, const ReplaceOptions& options) {
  TempFile temp;
  if (!OpenNamed(path, temp)) return Failed(errno);
  WriteResult result = Fill(temp, bytes, target, options);
  return result.Ok() ? CloseAndRename(temp, path, *options.calls) : result;
}

}  // namespace

ssize_t WriteCalls::Write(int fd, const char* data, size_t size) { return ::write(fd, data, size); }
int WriteCalls::Sync(int fd) { return ::fsync(fd); }
int WriteCalls::Close(int fd) { return ::close(fd); }
int WriteCalls::Rename(const char* from, const char* to) { return ::rename(from, to); }

WriteCalls& SystemWriteCalls() {
  static WriteCalls calls;
  return calls;
}

WriteResult ReplaceFile(const std::string& path, std::string_view bytes,
                        const ReplaceOptions& options) {
  Target target;
  WriteResult result = LookAt(path, target);
  if (!result.Ok()) return result;
  RemoveStaleTemps(path);
  if (options.temp == TempKind::kNamed) return ReplaceThroughNamed(path, bytes, target, options);
  TempFile temp;
  if (!OpenUnnamed(path, temp)) return ReplaceThroughNamed(path, bytes, target, options);
  result = Fill(temp, bytes, target, options);
  if (!result.Ok()) return result;
  // Linking needs /proc or privilege; without them the named way still works.
  if (!LinkUnnamed(path, temp)) return ReplaceThroughNamed(path, bytes, target, options);
  return CloseAndRename(temp, path, *options.calls);
}

std::string WriteFaultText(const WriteResult& result) {
  switch (result.fault) {
    case WriteFault::kNone:
      return "no fault";
    case WriteFault::kNotRegular:
      return "not a regular file (a folder, a FIFO or a device)";
    case WriteFault::kNotKept:
      return "the file read back did not hold what was written";
    case WriteFault::kSystem:
      break;
  }
  return std::strerror(result.error_number != 0 ? result.error_number : EIO);
}

}  // namespace tsuzuri::os
