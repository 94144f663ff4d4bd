// SPDX-License-Identifier: MIT
#pragma once
// Small text helpers of the story map's SVG and HTML.

#include <string>

#include "kit/story_map.h"

namespace tsuzuri::kit {

// Text escaped for XML and HTML content and attribute values.
std::string Xml(const std::string& text);
// A number of pixels with at most one decimal.
std::string Num(double value);
// At most max_chars characters (UTF-8 aware), "…" when cut.
std::string Shortened(const std::string& text, size_t max_chars);
// The tooltip of a node: its number, words, source line and findings.
std::string NodeTitle(const MapNode& node);

}  // namespace tsuzuri::kit
