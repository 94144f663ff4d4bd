// SPDX-License-Identifier: MIT
#include "cli/web/licence_files.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <map>
#include <string_view>
#include <system_error>

extern char** environ;

namespace tsuzuri::webexport {

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string text) {
  // tolower is undefined for negative values other than EOF, so bytes above 0x7F go through
  // unsigned char.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool IsRegular(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// The names a licence of file may have beside it, lower case, most particular first.
std::vector<std::string> LicenceNames(const fs::path& file) {
  std::vector<std::string> names;
  // For piano.sf2 this gives piano.sf2.license and its variants, then piano.license and its
  // variants; the general names such as license.txt follow.
  for (const std::string& base : {file.filename().string(), file.stem().string()}) {
    for (const char* ending : {".license", ".licence", ".license.txt", ".licence.txt"}) {
      names.push_back(Lower(base) + ending);
    }
  }
  for (const char* word : {"license", "licence", "copying"}) {
    for (const char* ending : {"", ".txt", ".md"}) names.push_back(std::string(word) + ending);
  }
  names.push_back("copyright");
  return names;
}

fs::path LicenceBeside(const fs::path& file) {
  std::map<std::string, fs::path> present;  // by its name in lower case
  std::error_code ec;
  for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& path = it->path();
    if (path.filename() == file.filename() || !IsRegular(path)) continue;
    fs::path& kept = present[Lower(path.filename().string())];
    // LICENSE and License share one key; the smaller path, LICENSE, is kept.
    if (kept.empty() || path < kept) kept = path;  // the same whichever order the folder lists
  }
  // The order of LicenceNames decides, not the folder's: a licence named after the file beats a
  // general one.
  for (const std::string& name : LicenceNames(file)) {
    auto found = present.find(name);
    if (found != present.end()) return found->second;
  }
  return {};
}

fs::path PackageCopyright(const fs::path& file, const LicencePlaces& places) {
  // Calling an empty std::function would throw, so places without a lookup simply have no package.
  if (!places.package_of) return {};
  const std::string package = places.package_of(file);
  if (package.empty()) return {};
  fs::path copyright = places.package_docs / package / "copyright";
  return IsRegular(copyright) ? copyright : fs::path();
}

bool IsPackageName(const std::string& name) {
  // The name becomes one folder in a path: a slash is refused, and so is a leading dot, which
  // rules out "..".
  if (name.size() < 2 || !std::isalnum(static_cast<unsigned char>(name[0]))) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::islower(static_cast<unsigned char>(c)) ||
           std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  });
}

// What argv (its program looked up in PATH) writes on standard output, when it
// succeeds; its input and its errors are /dev/null.
bool ToolOutput(std::vector<std::string> argv, std::string& out) {
  std::vector<char*> args;
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  int fds[2];
  // Close-on-exec keeps the pipe's own descriptors out of the tool; the copy made on descriptor 1
  // does not inherit the flag and stays open.
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  char buffer[4096];
  // End of file comes only because the parent's write end is already closed. Reading finishes
  // before waitpid, since a tool blocked on a full pipe would never exit.
  for (ssize_t n; spawned == 0 && (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
    if (n > 0) out.append(buffer, static_cast<size_t>(n));
    if (n < 0 && errno != EINTR) break;
  }
  ::close(fds[0]);
  int status = 0;
  while (spawned == 0 && ::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return spawned == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string DpkgPackageOf(const fs::path& file) {
  const std::string path = file.string();
  // dpkg-query takes a pattern: an absolute path without wildcards matches only itself.
  if (path.empty() || path[0] != '/' || path.find_first_of("*?[]\\") != std::string::npos) {
    return {};
  }
  std::string answer;
  // Output gathered before a failure is discarded, so a partial answer is never parsed.
  return ToolOutput({"dpkg-query", "-S", path}, answer) ? PackageOfDpkgAnswer(answer)
                                                        : std::string();
}

bool IsLicenceNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '+' || c == '-' ||
         c == '_';
}

// A full text by that name in the folder itself (a link within it is followed).
bool HoldsText(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  // A link such as GPL to GPL-3 in the same folder passes, because the target's parent is
  // compared; one that leads elsewhere does not.
  const fs::path text = fs::canonical(folder / name, ec);
  if (ec || !IsRegular(text)) return false;
  const fs::path real_folder = fs::canonical(folder, ec);
  return !ec && text.parent_path() == real_folder;
}

// The start of a file the site already holds, enough for any licence.
std::string ReadStart(const fs::path& path) {
  constexpr size_t kEnough = 1 << 20;
  std::ifstream in(path, std::ios::binary);
  std::string text(kEnough, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer makes read fail, but gcount still gives the bytes received, so
  // the padding is cut off.
  text.resize(static_cast<size_t>(in.gcount()));
  return text;
}

}  // namespace

LicencePlaces SystemLicencePlaces() {
  LicencePlaces places;
  places.package_of = DpkgPackageOf;
  // Only the lookup is set; the folders keep the defaults of LicencePlaces.
  return places;
}

std::string PackageOfDpkgAnswer(const std::string& answer) {
  // "pkg-a, pkg-b:amd64: /path" per line, after any "diversion by ..." lines.
  size_t line_start = 0;
  while (line_start < answer.size()) {
    size_t line_end = answer.find('\n', line_start);
    if (line_end == std::string::npos) line_end = answer.size();
    const std::string line = answer.substr(line_start, line_end - line_start);
    line_start = line_end + 1;
    const size_t colon = line.find(": ");
    if (line.rfind("diversion by ", 0) == 0 || colon == std::string::npos) continue;
    // For "pkg-a, pkg-b:amd64: /path" the comma comes first and gives pkg-a. For "libc6:amd64:
    // /path" the cut at ": " leaves libc6:amd64, and the next step drops the architecture.
    std::string package = line.substr(0, std::min(colon, line.find(", ")));
    package = package.substr(0, package.find(':'));
    // The first line that is not skipped settles the answer, even when its name is refused.
    return IsPackageName(package) ? package : std::string();
  }
  return {};
}

fs::path FindLicence(const fs::path& file, const LicencePlaces& places) {
  fs::path beside = LicenceBeside(file);
  return beside.empty() ? PackageCopyright(file, places) : beside;
}

std::vector<std::string> NamedLicenceTexts(const std::string& licence,
                                           const LicencePlaces& places) {
  constexpr std::string_view kPrefix = "/usr/share/common-licenses/";
  std::vector<std::string> names;
  for (size_t at = licence.find(kPrefix); at != std::string::npos;
       at = licence.find(kPrefix, at + 1)) {
    size_t end = at + kPrefix.size();
    while (end < licence.size() && IsLicenceNameChar(licence[end])) ++end;
    // From "common-licenses/GPL-3." the scan takes "GPL-3.", and trimming the full stop leaves
    // GPL-3.
    std::string name = licence.substr(at + kPrefix.size(), end - at - kPrefix.size());
    while (!name.empty() && name.back() == '.') name.pop_back();  // a sentence's end
    if (name.empty() || !std::isalnum(static_cast<unsigned char>(name[0])) ||
        Lower(name) == "license" || std::find(names.begin(), names.end(), name) != names.end()) {
      // The name "license" is skipped because its copy would land on the LICENSE.txt that
      // WriteLicence has just written; repeats are skipped so that each text is copied once.
      continue;
    }
    if (HoldsText(places.common_licences, name)) names.push_back(name);
  }
  return names;
}

bool WriteLicence(const fs::path& licence, const std::string& folder, const LicencePlaces& places,
                  SiteWriter& writer, std::string& reason) {
  const std::string copy = folder + "/LICENSE.txt";
  if (!writer.Copy(licence, copy, reason)) return false;
  // Scans the copy in the site, so the copy above has to succeed first.
  for (const std::string& name : NamedLicenceTexts(ReadStart(writer.Folder() / copy), places)) {
    if (!writer.Copy(places.common_licences / name, folder + "/" + name + ".txt", reason)) {
      return false;
    }
  }
  return true;
}

}  // namespace tsuzuri::webexport
