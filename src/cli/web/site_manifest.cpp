// SPDX-License-Identifier: MIT
#include "cli/web/site_manifest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

namespace tsuzuri::webexport {

namespace {

// Keeps a site's record of its own files as JSON and checks that record when it is read back.
// FileDigest gathers the size and hash of bytes, whether they are fed while a file is written or
// by HashFile reading it from disk, so the two results can be compared. ManifestText and
// ReadManifest are the two directions of the format. Reading accepts only a file with the exact
// kWrittenBy text whose entries all pass ReadEntry.
constexpr char kWrittenBy[] = "tsuzuri-cli export-web";
// A manifest lists a few thousand files at most; anything larger is not ours.
constexpr size_t kMaxManifestBytes = size_t{16} << 20;

// Together with the starting value in FileDigest this fixes the hashes stored in existing sites; a
// change to either would make their files look edited.
constexpr uint64_t kFnvPrime = 0x100000001b3ULL;

std::string Hex(uint64_t value) {
  // Sixteen digits and the closing zero. Leading zeros are kept, so 255 becomes "00000000000000ff"
  // and hashes compare as plain text.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// Reads a regular file that is not a symlink, whole, up to max_bytes.
bool ReadPlainFile(const std::filesystem::path& path, size_t max_bytes, std::string& contents,
                   std::string& reason) {
  // O_NOFOLLOW makes a symlink fail here, and O_NONBLOCK keeps the open from waiting on a named
  // pipe before fstat can reject it.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    reason = std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return false;
  }
  bool ok = S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) <= max_bytes;
  reason = ok ? "" : "not a regular file of a manifest's size";
  char buffer[1 << 16];
  for (ssize_t n; ok && (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) reason = std::strerror(errno);
    // The limit is checked again while reading, since the file may grow after fstat.
    ok = n > 0 && contents.size() + static_cast<size_t>(n) <= max_bytes;
    if (ok) contents.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return ok;
}

bool ReadEntry(const nlohmann::json& entry, Manifest& manifest) {
  if (!entry.is_object() || !entry.contains("path") || !entry.contains("size") ||
      !entry.contains("fnv1a64")) {
    return false;
  }
  const auto& path = entry["path"];
  const auto& size = entry["size"];
  const auto& hash = entry["fnv1a64"];
  if (!path.is_string() || !size.is_number_unsigned() || !hash.is_string()) return false;
  // Keeps paths such as "../x" or "/x" out of the manifest, so each entry names something below
  // the site folder.
  if (!IsPlainRelativePath(path.get<std::string>())) return false;
  manifest[path.get<std::string>()] = {size.get<uint64_t>(), hash.get<std::string>()};
  return true;
}

}  // namespace

bool IsPlainRelativePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  size_t start = 0;
  // For "a/b" start goes 0, 2, 4 and the loop ends past size 3. For "a//b" the second part is
  // empty and the path is refused.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == ".." || part.find('\0') != std::string::npos) {
      return false;
    }
    start = end + 1;
  }
  return true;
}

void FileDigest::Add(const void* bytes, size_t size) {
  const auto* at = static_cast<const unsigned char*>(bytes);
  // FNV-1a takes the exclusive or first and multiplies after, wrapping at 64 bits. The state
  // carries over between calls, so the way the bytes are split into pieces does not change the
  // result.
  for (size_t i = 0; i < size; ++i) hash_ = (hash_ ^ at[i]) * kFnvPrime;
  size_ += size;
}

WrittenFile FileDigest::Result() const { return {size_, Hex(hash_)}; }

bool HashFile(const std::filesystem::path& path, WrittenFile& file, std::string& reason) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  FileDigest digest;
  char buffer[1 << 16];
  bool ok = true;
  for (ssize_t n; ok && (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) digest.Add(buffer, static_cast<size_t>(n));
  }
  // errno is read before close, which could overwrite it.
  if (!ok) reason = std::strerror(errno);
  ::close(fd);
  file = digest.Result();
  return ok;
}

std::string ManifestText(const Manifest& manifest) {
  nlohmann::json files = nlohmann::json::array();
  for (const auto& [path, file] : manifest) {
    files.push_back({{"path", path}, {"size", file.size}, {"fnv1a64", file.hash}});
  }
  nlohmann::json all = {{"written_by", kWrittenBy}, {"files", files}};
  return all.dump(1) + '\n';
}

bool ReadManifest(const std::filesystem::path& site, Manifest& manifest, std::string& reason) {
  std::string text;
  if (!ReadPlainFile(site / kManifestName, kMaxManifestBytes, text, reason)) return false;
  // With exceptions off, bad JSON gives a discarded value, which is_object turns down below.
  nlohmann::json all = nlohmann::json::parse(text, nullptr, false);
  // Set ahead for the failures that follow and cleared at the end. Entries are stored as they are
  // read, so after a failure manifest may hold some of them.
  reason = "not a list of the files export-web wrote";
  bool ours = all.is_object() && all.contains("written_by") && all["written_by"] == kWrittenBy;
  if (!ours || !all.contains("files") || !all["files"].is_array()) {
    return false;
  }
  for (const auto& entry : all["files"]) {
    if (!ReadEntry(entry, manifest)) return false;
  }
  reason.clear();
  return true;
}

}  // namespace tsuzuri::webexport
