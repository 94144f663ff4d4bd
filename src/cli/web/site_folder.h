// SPDX-License-Identifier: MIT
#pragma once
// The folder a site goes into: which folders export-web may replace, and the
// replacing itself, done so that nothing it did not write is lost and an
// interrupted export leaves the old site whole.

#include <filesystem>
#include <string>

namespace tsuzuri::webexport {

enum class Overlap { kNone, kSame, kSiteInsideStory, kStoryInsideSite };

// How two real (canonical) folders lie: compared part by part, so "story2"
// is not inside "story".
Overlap FolderOverlap(const std::filesystem::path& story, const std::filesystem::path& site);

// Why export-web may not replace site; "" when it may: site is absent, an
// empty folder, or a site whose manifest lists every file in it, unchanged.
std::string ReplaceRefusal(const std::filesystem::path& site);

// The temporary folders beside site that an earlier, interrupted export left:
// "NAME.tmp-XXXXXX", holding a site being built or an old site set aside.
// They are removed when they are ours; the count removed.
int RemoveStaleBuilds(const std::filesystem::path& site);

// A file in a folder being built; it goes before the swap, so a folder that
// still holds it is a build that never finished.
inline constexpr char kBuildingMarker[] = ".tsuzuri-building";

// Makes a new, empty build folder beside site (its parent made as needed).
bool MakeBuildFolder(const std::filesystem::path& site, std::filesystem::path& build,
                     std::string& reason);

// Puts the finished build in site's place in one rename (an exchange when
// site exists), then removes the old site. False with a reason when site is
// left as it was; a failure to remove the old site only adds a warning.
bool SwapIn(const std::filesystem::path& build, const std::filesystem::path& site,
            std::string& reason, std::string& warning);

// What SwapIn does where the file system cannot exchange two names: the old
// site is renamed aside first, and back again when the new one does not go in.
bool SwapInByRenames(const std::filesystem::path& build, const std::filesystem::path& site,
                     std::string& reason, std::string& warning);

}  // namespace tsuzuri::webexport
