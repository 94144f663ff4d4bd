// SPDX-License-Identifier: MIT
#pragma once
// What `test --web` needs to play a story in the browser page: a Chromium,
// Node.js and the playwright-core package that drives the one from the other.

#include <optional>
#include <string>
#include <vector>

namespace tsuzuri::cli {

struct PageTools {
  std::string chromium;    // the browser program
  std::string node;        // the Node.js program
  std::string playwright;  // the playwright-core package folder
};

// Where a program or package is looked for, beside the process's own
// environment, so a test can give its own.
struct PageToolPlaces {
  std::string chromium_variable;               // $CHROMIUM
  std::string path_variable;                   // $PATH
  std::string data_node_modules;               // the npm folder installed beside the program
  std::vector<std::string> chromium_programs;  // tried, in order, before the PATH
  std::vector<std::string> node_programs;      // tried after the PATH
};

// The places of the running program.
PageToolPlaces ProgramPlaces();

// The tools found, or nothing with why naming what is missing and how to get it.
std::optional<PageTools> FindPageTools(const PageToolPlaces& places, std::string& why);

}  // namespace tsuzuri::cli
