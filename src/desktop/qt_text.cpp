// SPDX-License-Identifier: MIT
#include "desktop/qt_text.h"

namespace tsuzuri::desktop {

// The pairs go first: otherwise the lone-return pass would turn each into two line breaks.
QString CaptionLines(TextView caption) {
  QString lines = ToQString(caption);
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lines.replace(QChar(u'\r'), QChar(u'\n'));
  return lines;
}

}  // namespace tsuzuri::desktop
