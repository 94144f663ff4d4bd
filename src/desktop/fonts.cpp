#include "desktop/fonts.h"

#include <QStringList>

namespace tsuzuri::desktop {

void InstallFontSubstitutes() {
  QFont::insertSubstitutions(QString::fromUtf8(kGothicFamily),
                             {"MS Gothic", "IPAGothic", "Noto Sans Mono CJK JP"});
}

QFont GothicBold(double point_size) {
  QFont font(QString::fromUtf8(kGothicFamily));
  font.setPointSizeF(point_size);
  font.setBold(true);
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

}  // namespace tsuzuri::desktop
