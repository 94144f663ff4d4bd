// SPDX-License-Identifier: MIT
#pragma once
// The list of files export-web wrote into a site, kept in the site as
// .tsuzuri-site.json, so that a later export knows the folder for its own and
// knows that nobody has changed or added a file since.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace tsuzuri::webexport {

inline constexpr char kManifestName[] = ".tsuzuri-site.json";

struct WrittenFile {
  uint64_t size = 0;
  std::string hash;  // FileHash of its bytes
};

// Relative path ("story/bgm.mid", "/"-separated) -> what was written there.
using Manifest = std::map<std::string, WrittenFile>;

// A 64-bit FNV-1a digest of bytes fed in pieces: enough to notice an edited
// file, not meant to resist one forged on purpose.
class FileDigest {
 public:
  void Add(const void* bytes, size_t size);
  WrittenFile Result() const;

 private:
  uint64_t hash_ = 0xcbf29ce484222325ULL;
  uint64_t size_ = 0;
};

// The FileDigest of a file, not followed through a symlink; false with a
// reason when it cannot be read.
bool HashFile(const std::filesystem::path& path, WrittenFile& file, std::string& reason);

// The manifest as written into a site.
std::string ManifestText(const Manifest& manifest);

// Reads site's manifest; false with a reason when it is missing, is not a
// regular file, or is not a list of plain relative paths.
bool ReadManifest(const std::filesystem::path& site, Manifest& manifest, std::string& reason);

// True for a relative "/"-separated path without "", "." or ".." parts.
bool IsPlainRelativePath(const std::string& path);

}  // namespace tsuzuri::webexport
