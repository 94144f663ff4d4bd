// SPDX-License-Identifier: MIT
#include "desktop/at_page.h"

#include <QApplication>

#include "core/shell/player.h"
#include "desktop/main_window.h"
#include "desktop/qt_host.h"

namespace tsuzuri::desktop {

bool WaitsAtPage(QtHost& host, const QWidget* over) {
  const shell::Player* player = host.Player();
  const MainWindow* form1 = host.Form1();
  return player && form1 && !host.Busy() && !host.Ended() && form1->isVisible() &&
         player->NextPageVisible() && !player->ChoiceOpen() &&
         (!QApplication::activeModalWidget() || QApplication::activeModalWidget() == over);
}

}  // namespace tsuzuri::desktop
