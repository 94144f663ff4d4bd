// SPDX-License-Identifier: MIT
#include "kit/map_text.h"

#include <cstdio>

namespace tsuzuri::kit {

// Prepares story text and numbers for SVG and HTML markup. Escaping is separate from composing:
// NodeTitle and Shortened return raw text, so Xml has to come last, or a cut could split an
// entity. Xml leaves apostrophes alone, so attribute values need double quotes, and it keeps the
// newlines NodeTitle puts between findings.
std::string Xml(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        // Control bytes have no place in XML 1.0.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') {
          out += ' ';
        } else {
          out += c;
        }
    }
  }
  return out;
}

std::string Num(double value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", value);
  std::string s = buf;
  // 12.0 prints as "12.0" and becomes "12"; 12.5 stays as it is.
  if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
  return s;
}

std::string Shortened(const std::string& text, size_t max_chars) {
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    // Stops on the lead byte of the first character too many, so no sequence is split: "abcd" with
    // 3 gives "abc…", while "abc" comes back whole.
    if (chars++ == max_chars) return text.substr(0, i) + "…";
  }
  return text;
}

std::string NodeTitle(const MapNode& node) {
  std::string title = "record " + std::to_string(node.record) + ": " + node.words;
  if (node.source_line > 0) title += "\nsource line " + std::to_string(node.source_line);
  for (const Finding* f : node.findings) {
    title += std::string("\n") + SeverityName(f->severity) + std::string(": ") + f->message + " [" +
             f->rule + "]";
  }
  return title;
}

}  // namespace tsuzuri::kit
