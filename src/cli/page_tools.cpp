// SPDX-License-Identifier: MIT
#include "cli/page_tools.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "modules/data_path.h"

namespace tsuzuri::cli {

namespace {

namespace fs = std::filesystem;

// Looks for the programs and the package folder on disk without running them. ProgramPlaces reads
// the environment once, and FindPageTools searches only the places it is given, so the two can be
// used apart. Throughout, an empty string means "not found", and IsProgram refuses it, so lists of
// candidates may hold empty entries. The search stops at the first missing tool, and why then
// names that one alone.
bool IsProgram(const std::string& path) {
  std::error_code error;
  // The regular-file test is needed because access with X_OK also succeeds on a folder that can be
  // entered.
  return !path.empty() && fs::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

// The first folder of a PATH-style list that holds an executable name.
std::string InPath(const std::string& path_list, const std::string& name) {
  size_t start = 0;
  // For "/a:/b", of size 5, the pieces start at 0 and 3; the next start is 6 and ends the loop.
  // Empty pieces are skipped, so the current folder is not searched for them.
  while (start <= path_list.size()) {
    size_t end = path_list.find(':', start);
    if (end == std::string::npos) end = path_list.size();
    const std::string dir = path_list.substr(start, end - start);
    if (!dir.empty() && IsProgram(dir + "/" + name)) return dir + "/" + name;
    start = end + 1;
  }
  return "";
}

std::string FirstProgram(const std::vector<std::string>& candidates) {
  for (const std::string& candidate : candidates)
    if (IsProgram(candidate)) return candidate;
  return "";
}

// Unset and empty variables look the same to the callers, so an empty CHROMIUM leads to the
// ordinary search and not to the "is not a program" message.
std::string EnvOr(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

PageToolPlaces ProgramPlaces() {
  return {EnvOr("CHROMIUM"),
          EnvOr("PATH"),
          modules::DataPath("node_modules"),
          {"/usr/bin/chromium", "/usr/bin/chromium-browser"},
          {"/usr/bin/node"}};
}

std::optional<PageTools> FindPageTools(const PageToolPlaces& places, std::string& why) {
  PageTools tools;
  // A $CHROMIUM that names no program is a mistake to say, not to pass over.
  if (!places.chromium_variable.empty()) {
    if (!IsProgram(places.chromium_variable)) {
      why = "CHROMIUM=" + places.chromium_variable + " is not a program";
      return std::nullopt;
    }
    tools.chromium = places.chromium_variable;
  } else {
    std::vector<std::string> candidates = places.chromium_programs;
    candidates.push_back(InPath(places.path_variable, "chromium"));
    tools.chromium = FirstProgram(candidates);
  }
  if (tools.chromium.empty()) {
    why = "no Chromium found: install chromium, or set CHROMIUM=...";
    return std::nullopt;
  }
  std::vector<std::string> nodes{InPath(places.path_variable, "node")};
  nodes.insert(nodes.end(), places.node_programs.begin(), places.node_programs.end());
  tools.node = FirstProgram(nodes);
  if (tools.node.empty()) {
    why = "no Node.js found: install nodejs";
    return std::nullopt;
  }
  std::error_code error;
  const fs::path package = fs::path(places.data_node_modules) / "playwright-core";
  // An empty folder name must be refused first: joined with "playwright-core" it would give a
  // relative path, looked up in the current folder.
  if (places.data_node_modules.empty() || !fs::is_regular_file(package / "package.json", error)) {
    why =
        "no playwright-core found beside this program (share/tsuzuri/node_modules): "
        "install it there with npm install playwright-core";
    return std::nullopt;
  }
  tools.playwright = package.string();
  return tools;
}

}  // namespace tsuzuri::cli
