// SPDX-License-Identifier: MIT
#include "desktop/story_list.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <system_error>

#include "modules/module_path.h"
#include "script/player_args.h"

namespace tsuzuri::desktop {

namespace {

namespace fs = std::filesystem;

// Decides which paths count as stories and builds the lists of them. The file checks use the
// error_code forms of the filesystem calls, so a path that is missing or unreadable counts as a no
// instead of throwing. InstalledStories walks the shelves it is given, keeps the folders that pass
// HoldsStoryFiles and compares resolved paths to drop repeats. The recent list is handled as a
// plain value: WithRecent and StillThere return a new list and store nothing.
bool RegularFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

bool OneLine(const std::string& path) {
  if (path.empty() || path.front() != '/') return false;
  if (path.back() == ' ' || path.back() == '\t') return false;
  // The cast matters where char is signed: bytes of UTF-8 text from 0x80 up would be negative
  // there and pass for control characters.
  return std::none_of(path.begin(), path.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// The folders directly under shelf, by name.
std::vector<fs::path> FoldersUnder(const fs::path& shelf) {
  std::vector<fs::path> folders;
  std::error_code error;
  // An error ends the loop instead of throwing: a shelf that cannot be opened gives no folders,
  // and a failure midway keeps those found so far.
  for (fs::directory_iterator it(shelf, error), end; !error && it != end; it.increment(error)) {
    std::error_code type_error;
    if (it->is_directory(type_error)) folders.push_back(it->path());
  }
  // Directory iteration has no set order, so the sort is what makes the list come out the same
  // each time.
  std::sort(folders.begin(), folders.end());
  return folders;
}

// The same folder however it was reached; the path itself when it cannot be resolved.
std::string Identity(const fs::path& path) {
  std::error_code error;
  fs::path canonical = fs::canonical(path, error);
  return error ? path.string() : canonical.string();
}

}  // namespace

std::string AbsoluteStoryPath(const std::string& path) {
  std::error_code error;
  const fs::path full = fs::absolute(path, error);
  if (error) return path;
  // /s/a/../b/ becomes /s/b/ here and then loses its slash; the size check below keeps the root as
  // /.
  std::string normal = full.lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

bool LooksLikeStory(const std::string& path) {
  std::error_code error;
  if (fs::is_directory(path, error)) return true;
  const fs::path file(path);
  if (!RegularFile(file)) return false;
  return script::IsMsgFileName(file.filename().string()) || file.extension() == ".src";
}

bool HoldsMsgTxt(const std::string& dir) {
  std::error_code error;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    if (script::IsMsgFileName(it->path().filename().string()) && RegularFile(it->path()))
      return true;
  }
  return false;
}

bool HoldsStoryFiles(const std::string& dir) {
  std::error_code error;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    const fs::path& file = it->path();
    const bool named =
        script::IsMsgFileName(file.filename().string()) || file.extension() == ".src";
    if (named && RegularFile(file)) return true;
  }
  return false;
}

std::vector<std::string> StoryShelves() {
  std::vector<std::string> shelves;
  const char* data_home = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // An empty or relative value is passed over, as the XDG rules have it, and HOME is tried
  // instead.
  if (data_home && data_home[0] == '/') {
    shelves.push_back(std::string(data_home) + "/tsuzuri/stories");
  } else if (home && home[0] == '/') {
    shelves.push_back(std::string(home) + "/.local/share/tsuzuri/stories");
  }
  const std::string bin = modules::ExecutableDir();
  if (!bin.empty()) {
    // A program folder of /usr/bin gives /usr/share/tsuzuri/stories.
    shelves.push_back((fs::path(bin).parent_path() / "share" / "tsuzuri" / "stories").string());
  }
  return shelves;
}

std::vector<std::string> InstalledStories(const std::vector<std::string>& shelves,
                                          const std::string& demo) {
  std::vector<std::string> stories;
  std::set<std::string> seen;
  auto add = [&](const fs::path& folder) {
    // The story check runs first, so only folders that are kept enter seen. insert reports false
    // for a folder already there, and the path it was first found by stays.
    if (!HoldsStoryFiles(folder.string()) || !seen.insert(Identity(folder)).second) return;
    stories.push_back(folder.string());
  };
  for (const std::string& shelf : shelves) {
    for (const fs::path& folder : FoldersUnder(shelf)) add(folder);
  }
  if (!demo.empty()) add(demo);
  return stories;
}

std::vector<std::string> WithRecent(std::vector<std::string> recent, const std::string& path) {
  if (!OneLine(path)) return recent;
  // Compares text, so the same story spelled two ways would be two entries; AbsoluteStoryPath
  // gives one spelling. Erasing before the insert means a repeat in a full list of ten moves to
  // the front and pushes nothing off the end.
  std::erase(recent, path);
  recent.insert(recent.begin(), path);
  if (recent.size() > kMaxRecentStories) recent.resize(kMaxRecentStories);
  return recent;
}

std::vector<std::string> StillThere(const std::vector<std::string>& recent) {
  std::vector<std::string> there;
  std::copy_if(recent.begin(), recent.end(), std::back_inserter(there), LooksLikeStory);
  return there;
}

}  // namespace tsuzuri::desktop
