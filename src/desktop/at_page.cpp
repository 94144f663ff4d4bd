// SPDX-License-Identifier: MIT
#include "desktop/at_page.h"

#include <QApplication>

#include "core/shell/player.h"
#include "desktop/choice_window.h"
#include "desktop/main_window.h"
#include "desktop/qt_host.h"

namespace tsuzuri::desktop {

// With no modal window up, over does not matter; with one up, it must be over itself. The null
// checks come first because the later terms use both pointers.
bool WaitsAtPage(QtHost& host, const QWidget* over) {
  const shell::Player* player = host.Player();
  const MainWindow* form1 = host.Form1();
  return player && form1 && !host.Busy() && !host.Ended() && form1->isVisible() &&
         player->NextPageVisible() && !player->ChoiceOpen() &&
         (!QApplication::activeModalWidget() || QApplication::activeModalWidget() == over);
}

bool WaitsAtChoice(QtHost& host, const QWidget* over) {
  const shell::Player* player = host.Player();
  const ChoiceWindow* choice = host.SelectForm();
  const QWidget* modal = QApplication::activeModalWidget();
  // Unlike at a page, some modal window must be up. Without the test of over, a null over would
  // equal a null modal and pass.
  return player && choice && !host.Ended() && player->ChoiceOpen() && choice->isVisible() &&
         (modal == choice || (over && modal == over));
}

}  // namespace tsuzuri::desktop
