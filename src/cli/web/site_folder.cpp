// SPDX-License-Identifier: MIT
#include "cli/web/site_folder.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <system_error>

#include "cli/web/site_manifest.h"

namespace tsuzuri::webexport {

namespace fs = std::filesystem;

namespace {

// Decides whether a folder may be replaced by a new site, and carries out the replacement.
// MakeBuildFolder makes a marked folder beside the site, and once it is filled SwapIn takes the
// marker away and puts the folder in the site's place; an old site then goes through RemoveOld.
// ReplaceRefusal is the gate for deleting: it holds a folder against its own manifest, and an
// empty string means permission. The marker carries the process id of the export, which lets
// RemoveStaleBuilds tell a running build from an interrupted one.
constexpr char kBuildSuffix[] = ".tmp-";
constexpr size_t kUniqueChars = 6;  // mkdtemp's XXXXXX

// Compares whole path parts, not characters: head is a prefix when all its parts were matched
// before a difference came up. A trailing slash counts as an empty last part, so paths should come
// without one.
bool StartsWith(const fs::path& whole, const fs::path& head) {
  auto [w, h] = std::mismatch(whole.begin(), whole.end(), head.begin(), head.end());
  return h == head.end();
}

// Every folder that holds a listed file, "story" and "story/music" for
// "story/music/a.mid".
std::set<std::string> ListedFolders(const Manifest& manifest) {
  std::set<std::string> folders;
  for (const auto& [path, file] : manifest) {
    for (size_t slash = path.find('/'); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
      folders.insert(path.substr(0, slash));
    }
  }
  return folders;
}

// Why the entry may not go with the site; "" when export-web wrote it as it is.
std::string EntryRefusal(const fs::path& site, const fs::directory_entry& entry,
                         const Manifest& manifest, const std::set<std::string>& folders) {
  std::string name = entry.path().lexically_relative(site).generic_string();
  std::error_code ec;
  // The entry itself is examined, not what a link points at, so a symlink counts as unlisted even
  // under a listed name.
  fs::file_status status = entry.symlink_status(ec);
  std::string unlisted = site.string() + " holds " + name + ", which export-web did not write";
  if (ec) return site.string() + "/" + name + " cannot be examined: " + ec.message();
  // A folder is known only through the files listed below it, so an added empty folder is enough
  // for a refusal.
  if (fs::is_directory(status)) return folders.contains(name) ? "" : unlisted;
  auto listed = manifest.find(name);
  if (!fs::is_regular_file(status) || listed == manifest.end()) return unlisted;
  WrittenFile now;
  std::string reason;
  if (!HashFile(entry.path(), now, reason)) {
    return site.string() + "/" + name + " cannot be read: " + reason;
  }
  if (now.size != listed->second.size || now.hash != listed->second.hash) {
    return site.string() + "/" + name + " was changed after export-web wrote it";
  }
  return "";
}

std::string SiteRefusal(const fs::path& site) {
  Manifest manifest;
  std::string reason;
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(site / kManifestName, ec))) {
    return site.string() + " is not empty and holds no site that export-web wrote (no " +
           kManifestName + ")";
  }
  if (!ReadManifest(site, manifest, reason)) {
    return site.string() + "/" + kManifestName + " cannot be read: " + reason;
  }
  std::set<std::string> folders = ListedFolders(manifest);
  // The walk covers what is on disk and does not enter symlinked folders. A listed file that has
  // since been deleted is therefore no reason to refuse.
  fs::recursive_directory_iterator it(site, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // The manifest does not list itself, so it would otherwise be refused as a foreign file.
    if (it->path().lexically_relative(site) == kManifestName) continue;
    std::string refusal = EntryRefusal(site, *it, manifest, folders);
    if (!refusal.empty()) return refusal;
  }
  return ec ? site.string() + " cannot be listed: " + ec.message() : "";
}

// A build whose export is no longer running: its marker names a process
// that is gone, or it cannot be read at all.
bool AbandonedBuild(const fs::path& folder) {
  fs::path marker = folder / kBuildingMarker;
  std::error_code ec;
  if (!fs::is_regular_file(fs::symlink_status(marker, ec))) return false;
  // At most 31 of the 32 bytes are read, which leaves a zero at the end for strtol.
  std::string text(32, '\0');
  int fd = ::open(marker.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  ssize_t n = fd < 0 ? -1 : ::read(fd, text.data(), text.size() - 1);
  if (fd >= 0) ::close(fd);
  long pid = n > 0 ? std::strtol(text.c_str(), nullptr, 10) : 0;
  // Signal 0 only asks whether the process exists. Any error but ESRCH, such as EPERM for another
  // user's process, counts as still running. Ids of 0 or less are caught first, because kill would
  // take them for process groups.
  return pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
}

// For the site "story" the prefix is "story.tmp-", 10 characters, so a build name has exactly 16.
// The last six are not looked at.
bool IsBuildName(const std::string& name, const std::string& site_name) {
  std::string prefix = site_name + kBuildSuffix;
  return name.size() == prefix.size() + kUniqueChars && name.rfind(prefix, 0) == 0;
}

bool WriteMarker(const fs::path& build, std::string& reason) {
  fs::path marker = build / kBuildingMarker;
  int fd = ::open(marker.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  std::string pid = std::to_string(::getpid()) + "\n";
  // A short write counts as a failure, since a cut-off number could name a different process.
  bool ok = fd >= 0 && ::write(fd, pid.data(), pid.size()) == static_cast<ssize_t>(pid.size());
  if (!ok) reason = "cannot write " + marker.string() + ": " + std::strerror(errno);
  // close can report a write error that came late; an earlier reason is kept.
  if (fd >= 0 && ::close(fd) != 0 && ok) {
    reason = "cannot write " + marker.string() + ": " + std::strerror(errno);
    ok = false;
  }
  return ok;
}

// mkdtemp makes folders with mode 0700, so SwapIn needs the mode the site should have: that of the
// existing site, or what a plain mkdir would give, 0755 under a umask of 022. The umask can only
// be read by setting it, hence the call that puts it back at once.
mode_t FolderMode(const fs::path& site) {
  struct stat st;
  if (::stat(site.c_str(), &st) == 0) return st.st_mode & 07777;
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0777 & ~mask;
}

// Checked once more now that it is out of SITE's place: a file added to it
// while the new site was built is kept, with the folder around it.
std::string RemoveOld(const fs::path& old) {
  std::string refusal = ReplaceRefusal(old);
  if (!refusal.empty()) return "the old site was set aside and kept: " + refusal;
  std::error_code ec;
  fs::remove_all(old, ec);
  return ec ? "the old site, set aside as " + old.string() +
                  ", could not be removed: " + ec.message()
            : "";
}

}  // namespace

Overlap FolderOverlap(const fs::path& story, const fs::path& site) {
  // Equal paths start with each other, so this test must come first; otherwise they would be
  // reported as kSiteInsideStory.
  if (StartsWith(story, site) && StartsWith(site, story)) return Overlap::kSame;
  if (StartsWith(site, story)) return Overlap::kSiteInsideStory;
  if (StartsWith(story, site)) return Overlap::kStoryInsideSite;
  return Overlap::kNone;
}

std::string ReplaceRefusal(const fs::path& site) {
  std::error_code ec;
  fs::file_status status = fs::symlink_status(site, ec);
  // Tested before ec, because a missing path may set ec as well, and an absent site is fine to
  // replace.
  if (status.type() == fs::file_type::not_found) return "";
  if (ec) return site.string() + " cannot be examined: " + ec.message();
  if (!fs::is_directory(status)) return site.string() + " is not a folder";
  bool empty = fs::is_empty(site, ec);
  if (ec) return site.string() + " cannot be listed: " + ec.message();
  return empty ? "" : SiteRefusal(site);
}

int RemoveStaleBuilds(const fs::path& site) {
  int removed = 0;
  std::error_code ec;
  fs::directory_iterator it(site.parent_path(), ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code status_error;
    if (!IsBuildName(it->path().filename().string(), site.filename().string()) ||
        !fs::is_directory(it->symlink_status(status_error))) {
      continue;
    }
    // Two kinds of leftover go. A folder with a marker is removed whatever it holds, once its
    // process is gone. A folder without one is an old site set aside or a build past its last
    // step, and must pass the same check as any site to be replaced. A build still running fails
    // both tests.
    bool ours = AbandonedBuild(it->path()) ||
                (!fs::exists(it->path() / kBuildingMarker) && ReplaceRefusal(it->path()).empty());
    std::error_code remove_error;
    // remove_all returns -1 converted to uintmax_t on failure, so only complete removals are
    // counted.
    if (ours && fs::remove_all(it->path(), remove_error) != static_cast<std::uintmax_t>(-1)) {
      ++removed;
    }
  }
  return removed;
}

bool MakeBuildFolder(const fs::path& site, fs::path& build, std::string& reason) {
  std::error_code ec;
  fs::create_directories(site.parent_path(), ec);
  if (ec) {
    reason = "cannot make " + site.parent_path().string() + ": " + ec.message();
    return false;
  }
  // The build lies beside the site so that both are normally on one file system, which rename
  // needs. mkdtemp writes the final name over the X's in pattern.
  std::string pattern = site.string() + kBuildSuffix + "XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    reason = "cannot make a folder beside " + site.string() + ": " + std::strerror(errno);
    return false;
  }
  build = pattern;
  return WriteMarker(build, reason);
}

bool SwapInByRenames(const fs::path& build, const fs::path& site, std::string& reason,
                     std::string& warning) {
  // mkdtemp reserves a free name by making an empty folder there, and rename may put a folder in
  // the place of an empty one.
  std::string aside = site.string() + kBuildSuffix + "XXXXXX";
  bool made = ::mkdtemp(aside.data()) != nullptr;
  if (!made || ::rename(site.c_str(), aside.c_str()) != 0) {
    reason = "cannot move the old site aside: " + std::string(std::strerror(errno));
    if (made) ::rmdir(aside.c_str());
    return false;
  }
  // Between the two renames nothing stands at site's path, which is why SwapIn tries the exchange
  // first.
  if (::rename(build.c_str(), site.c_str()) != 0) {
    reason = "cannot move the new site into place: " + std::string(std::strerror(errno));
    ::rename(aside.c_str(), site.c_str());
    return false;
  }
  warning = RemoveOld(aside);
  return true;
}

bool SwapIn(const fs::path& build, const fs::path& site, std::string& reason,
            std::string& warning) {
  // The mode is read while the old site is still in its place. The marker goes before the swap
  // because the manifest does not list it: left in, it would make the next ReplaceRefusal turn the
  // site down.
  if (::chmod(build.c_str(), FolderMode(site)) != 0 ||
      ::unlink((build / kBuildingMarker).c_str()) != 0) {
    reason = "cannot finish " + build.string() + ": " + std::strerror(errno);
    return false;
  }
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(site, ec))) {
    if (::rename(build.c_str(), site.c_str()) == 0) return true;
    reason = "cannot move the new site into place: " + std::string(std::strerror(errno));
    return false;
  }
  // After the exchange the path build names the old site, so that is what RemoveOld gets.
  if (::renameat2(AT_FDCWD, build.c_str(), AT_FDCWD, site.c_str(), RENAME_EXCHANGE) == 0) {
    warning = RemoveOld(build);
    return true;
  }
  // These errors mean that the kernel or file system does not support the exchange; others are
  // real failures and are reported below.
  if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
    return SwapInByRenames(build, site, reason, warning);
  }
  reason = "cannot swap the new site into place: " + std::string(std::strerror(errno));
  return false;
}

}  // namespace tsuzuri::webexport
