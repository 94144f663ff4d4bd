// SPDX-License-Identifier: MIT
#pragma once
// The files of a new site, written into its build folder: each one new (never
// through a link, never over a file), each write checked, each listed in the
// manifest that goes in last.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cli/web/site_manifest.h"

namespace tsuzuri::webexport {

class SiteWriter {
 public:
  explicit SiteWriter(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // name is a plain relative path in the site ("story/bgm.mid"); its folders
  // are made as needed. Each call is false with the reason on a failure.
  bool Write(const std::string& name, std::string_view bytes, std::string& reason);
  bool Copy(const std::filesystem::path& from, const std::string& name, std::string& reason);
  // A file another program wrote at Path(name): listed as it now is.
  bool Adopt(const std::string& name, std::string& reason);
  // Writes the manifest of everything written so far.
  bool WriteManifest(std::string& reason);

  // Where name goes; its folders made, for a program that writes it itself.
  bool Prepare(const std::string& name, std::filesystem::path& path, std::string& reason);
  size_t Count() const { return manifest_.size(); }
  // Every name written so far, in order of name.
  std::vector<std::string> Names() const;
  // The build folder the names are written into.
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  Manifest manifest_;
};

}  // namespace tsuzuri::webexport
