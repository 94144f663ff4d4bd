// SPDX-License-Identifier: MIT
#include "desktop/read_text_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "desktop/own_file.h"

namespace tsuzuri::desktop {

namespace {

uint64_t PlaceHash(const std::string& place) {
  uint64_t hash = 14695981039346656037ull;
  // The hash is the whole of the file's name, so a change here would lose sight of the files
  // already kept.
  for (unsigned char c : place) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

}  // namespace

std::string ReadTextFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // Only an absolute path is taken; unset, empty or relative values fall back to the home folder.
  std::string folder = data && data[0] == '/' ? data : "";
  if (folder.empty()) {
    const char* home = std::getenv("HOME");
    folder = std::string(home ? home : "") + "/.local/share";
  }
  return folder + "/tsuzuri/read";
}

std::string ReadTextFileFor(const std::string& place) {
  char name[32];
  // 16 hex digits, ".read" and the closing null make 22 bytes, within the 32.
  std::snprintf(name, sizeof name, "%016llx.read",
                static_cast<unsigned long long>(PlaceHash(place)));
  return ReadTextFolder() + '/' + name;
}

reader::ReadText LoadReadText(const std::string& place) {
  const FileRead file = ReadOwnFile(ReadTextFileFor(place), kMaxReadTextBytes);
  // A failed read and a failed parse both end in a fresh record for the place, so the caller gets
  // no error.
  if (!file.status.Ok()) return reader::ReadText(place);
  std::optional<reader::ReadText> read = reader::ReadText::Parse(file.bytes, place);
  return read ? std::move(*read) : reader::ReadText(place);
}

std::optional<std::string> StoreReadText(reader::ReadText& read) {
  if (!read.Changed()) return std::nullopt;
  std::error_code error;
  // The error is not looked at: the write below reports its own failure.
  std::filesystem::create_directories(ReadTextFolder(), error);
  const FileStatus written =
      WriteOwnFile(ReadTextFileFor(read.Place()), read.Serialised(), kMaxReadTextBytes);
  if (written.Ok()) {
    // Marked only after a good write, so a failed one is not taken as stored.
    read.Stored();
    return std::nullopt;
  }
  return ProblemText(written, kMaxReadTextBytes);
}

}  // namespace tsuzuri::desktop
