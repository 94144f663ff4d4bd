// SPDX-License-Identifier: MIT
#pragma once
// The Japanese font of the page, cut down to the characters a site shows, as
// WOFF2 (fontTools' subsetter, run without a shell).

#include <set>
#include <string>

namespace tsuzuri::webexport {

// Writes font cut down to chars as WOFF2 at out. False, with the reason on
// err, when the subsetter cannot run or fails.
bool SubsetFont(const std::string& font, const std::set<char32_t>& chars, const std::string& out,
                std::string& err);

}  // namespace tsuzuri::webexport
