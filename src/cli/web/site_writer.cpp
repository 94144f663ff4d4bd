// SPDX-License-Identifier: MIT
#include "cli/web/site_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace tsuzuri::webexport {

namespace fs = std::filesystem;

namespace {

// Writes files into the site folder and records the size and hash of each in the manifest. Write
// and Copy pass through Prepare, which vets the name and makes the parent folders, and then
// CreateNew; the entry is added only after the file has closed without error. Adopt records a file
// that is already in the folder. WriteManifest belongs last: files added later would be missing
// from the manifest on disk, and a second call fails because the file exists.
std::string ErrnoText() { return std::strerror(errno); }

// Closes the descriptor when it goes out of scope; Close reports a failed close.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  bool Close() {
    int f = fd;
    // Cleared before closing, so the destructor does not close the same number again, even when
    // close fails.
    fd = -1;
    return ::close(f) == 0;
  }
};

bool WriteAll(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    // write may take fewer bytes than asked, so the loop moves on by n until nothing is left.
    ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// A new file only: never one already there, never through a symlink.
int CreateNew(const fs::path& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

}  // namespace

bool SiteWriter::Prepare(const std::string& name, fs::path& path, std::string& reason) {
  // The manifest's own name is reserved for WriteManifest, and a name already recorded cannot be
  // written twice.
  if (!IsPlainRelativePath(name) || name == kManifestName || manifest_.contains(name)) {
    reason = "cannot write " + name + ": not a new name in the site";
    return false;
  }
  path = folder_ / name;
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (ec) reason = "cannot make the folder of " + name + ": " + ec.message();
  return !ec;
}

bool SiteWriter::Write(const std::string& name, std::string_view bytes, std::string& reason) {
  fs::path path;
  if (!Prepare(name, path, reason)) return false;
  Fd out{CreateNew(path)};
  if (out.fd < 0 || !WriteAll(out.fd, bytes.data(), bytes.size()) || !out.Close()) {
    reason = "cannot write " + name + ": " + ErrnoText();
    return false;
  }
  FileDigest digest;
  digest.Add(bytes.data(), bytes.size());
  manifest_[name] = digest.Result();
  return true;
}

bool SiteWriter::Copy(const fs::path& from, const std::string& name, std::string& reason) {
  // Links are followed here, unlike in HashFile. The source is opened and checked before Prepare,
  // so an unreadable one leaves no new folders in the site.
  Fd in{::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  struct stat st;
  if (in.fd < 0 || ::fstat(in.fd, &st) != 0) {
    reason = "cannot read " + from.string() + ": " + ErrnoText();
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    reason = "cannot read " + from.string() + ": not a regular file";
    return false;
  }
  fs::path path;
  if (!Prepare(name, path, reason)) return false;
  Fd out{CreateNew(path)};
  if (out.fd < 0) {
    reason = "cannot write " + name + ": " + ErrnoText();
    return false;
  }
  FileDigest digest;
  char buffer[1 << 16];
  for (ssize_t n; (n = ::read(in.fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      reason = "cannot read " + from.string() + ": " + ErrnoText();
      return false;
    }
    if (!WriteAll(out.fd, buffer, static_cast<size_t>(n))) {
      reason = "cannot write " + name + ": " + ErrnoText();
      return false;
    }
    // Hashes the very bytes just written, so the entry fits the copy even if the source changes
    // later.
    digest.Add(buffer, static_cast<size_t>(n));
  }
  if (!out.Close()) {
    reason = "cannot write " + name + ": " + ErrnoText();
    return false;
  }
  manifest_[name] = digest.Result();
  return true;
}

bool SiteWriter::Adopt(const std::string& name, std::string& reason) {
  WrittenFile file;
  if (!IsPlainRelativePath(name) || !HashFile(folder_ / name, file, reason)) {
    reason = "cannot read " + name + " back: " + reason;
    return false;
  }
  // Unlike Prepare, this accepts a name already recorded and replaces its entry with what is on
  // disk now.
  manifest_[name] = file;
  return true;
}

std::vector<std::string> SiteWriter::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, file] : manifest_) names.push_back(name);
  return names;
}

bool SiteWriter::WriteManifest(std::string& reason) {
  std::string text = ManifestText(manifest_);
  fs::path path = folder_ / kManifestName;
  // Goes straight to CreateNew because Prepare refuses this name, and adds no entry for the
  // manifest itself.
  Fd out{CreateNew(path)};
  if (out.fd < 0 || !WriteAll(out.fd, text.data(), text.size()) || !out.Close()) {
    reason = "cannot write " + std::string(kManifestName) + ": " + ErrnoText();
    return false;
  }
  return true;
}

}  // namespace tsuzuri::webexport
