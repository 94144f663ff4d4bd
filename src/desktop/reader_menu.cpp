// SPDX-License-Identifier: MIT
#include "desktop/reader_menu.h"

#include <QMenu>

namespace tsuzuri::desktop {

// Turns the table of comforts into a menu, which leaves out entries without a command, and into
// help text, which lists them all.
QMenu* BuildReaderMenu(QWidget* parent, const std::vector<Comfort>& comforts) {
  auto* menu = new QMenu(parent);
  menu->setObjectName("ReaderMenu");
  menu->setToolTipsVisible(true);
  for (const Comfort& comfort : comforts) {
    if (!comfort.run) continue;
    // After the tab Qt shows the keys right-aligned, as a shortcut column.
    QAction* action = menu->addAction(comfort.label + '\t' + comfort.keys);
    action->setToolTip(comfort.help);
    action->setStatusTip(comfort.help);
    // The connection keeps its own copy of the command, so the table may go away before the menu
    // does.
    QObject::connect(action, &QAction::triggered, menu, comfort.run);
  }
  return menu;
}

QString ReaderHelpText(const std::vector<Comfort>& comforts) {
  QString text;
  for (const Comfort& comfort : comforts) {
    text += QStringLiteral("%1\t%2\n").arg(comfort.label, comfort.keys);
  }
  return text.trimmed();
}

}  // namespace tsuzuri::desktop
