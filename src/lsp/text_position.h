// SPDX-License-Identifier: MIT
#pragma once
// Positions as the protocol counts them (0-based lines, UTF-16 units) against
// the kit's (1-based lines, 1-based characters), and file URIs.

#include <string>
#include <string_view>
#include <vector>

namespace tsuzuri::lsp {

struct Position {
  int line = 0;       // 0-based
  int character = 0;  // UTF-16 units from the line's start

  bool operator==(const Position&) const = default;
};

struct Range {
  Position start;
  Position end;
};

// The lines of a text, without their line feeds (a CR before one is kept).
std::vector<std::string_view> SplitLines(std::string_view text);

// UTF-16 units of the first chars characters of line (0-based count).
int Utf16Units(std::string_view line, int chars);
// The characters before the UTF-16 unit offset units.
int CharsAt(std::string_view line, int units);
// The byte offset of character chars (0-based) of a UTF-8 line.
size_t ByteOfChar(std::string_view line, int chars);

// "file:///a%20b" -> "/a b"; "" for a URI of another scheme.
std::string PathFromUri(std::string_view uri);
std::string UriFromPath(std::string_view path);

}  // namespace tsuzuri::lsp
