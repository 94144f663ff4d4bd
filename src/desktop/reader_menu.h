// SPDX-License-Identifier: MIT
#pragma once
// Every comfort with its key, once: the right-click menu of Form1 and the
// help box (F1) are both built from this table, itself made from the
// reader's key map (reader/key_map.h).

#include <QString>
#include <functional>
#include <vector>

class QMenu;
class QWidget;

namespace tsuzuri::desktop {

struct Comfort {
  QString label;  // in the reader's language
  QString keys;
  std::function<void()> run;  // empty: shown in the help box only
  QString help;               // the menu entry's tip
};

// The menu, to be shown at the pointer; its actions run the comforts.
QMenu* BuildReaderMenu(QWidget* parent, const std::vector<Comfort>& comforts);
// The help box's text: one line a comfort, its keys beside it.
QString ReaderHelpText(const std::vector<Comfort>& comforts);

}  // namespace tsuzuri::desktop
