// SPDX-License-Identifier: MIT
#pragma once
// The licences a site carries beside a file it takes from this machine (the
// SoundFont, the font): the licence file, and the full licence texts it points
// at on this machine, which the site's readers do not have.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cli/web/site_writer.h"

namespace tsuzuri::webexport {

struct LicencePlaces {
  // Where a licence file's "/usr/share/common-licenses/NAME" is read from.
  std::filesystem::path common_licences = "/usr/share/common-licenses";
  // Where a Debian package's copyright file is: <package_docs>/<package>/copyright.
  std::filesystem::path package_docs = "/usr/share/doc";
  // The package that installed a file, or empty when none did.
  std::function<std::string(const std::filesystem::path&)> package_of;
};

// This machine's places; a package is asked of dpkg-query.
LicencePlaces SystemLicencePlaces();

// The package name in dpkg-query -S's answer for one file, or empty.
std::string PackageOfDpkgAnswer(const std::string& answer);

// The licence of file (a real path, links followed): a file beside it named
// after it (NAME.license, STEM.licence, STEM.license.txt, ...), else the
// folder's LICENSE, LICENCE or COPYING (.txt, .md), or copyright, any of them
// in any letter case; else the copyright file of the package that installed
// it. Empty when there is none.
std::filesystem::path FindLicence(const std::filesystem::path& file, const LicencePlaces& places);

// The names of the full texts a licence names as /usr/share/common-licenses/NAME,
// each once, in the order named, that places.common_licences holds.
std::vector<std::string> NamedLicenceTexts(const std::string& licence, const LicencePlaces& places);

// Copies licence to <folder>/LICENSE.txt in the site, and each full text it
// names to <folder>/<NAME>.txt. False with the reason when a copy fails.
bool WriteLicence(const std::filesystem::path& licence, const std::string& folder,
                  const LicencePlaces& places, SiteWriter& writer, std::string& reason);

}  // namespace tsuzuri::webexport
