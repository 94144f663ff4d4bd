// SPDX-License-Identifier: MIT
#pragma once
// Script text to and from Qt strings: both are UTF-16, one unit a character.

#include <QString>

#include "core/text.h"

namespace tsuzuri::desktop {

inline QString ToQString(TextView text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline Text FromQString(const QString& text) {
  return Text(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

// A caption as a label draws it: a carriage return, alone or before a line
// feed, starts a new line, and so does a lone line feed.
QString CaptionLines(TextView caption);

}  // namespace tsuzuri::desktop
