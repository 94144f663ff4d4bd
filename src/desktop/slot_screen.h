// SPDX-License-Identifier: MIT
#pragma once
// The save/load screen: every slot of the story with its thumbnail, time and
// first line. セーブ writes the chosen numbered slot; ロード loads the chosen
// slot and closes the screen. Each widget is named for tests: SlotScreen,
// SlotList, SlotSave, SlotLoad, SlotNote.

#include <QCoreApplication>
#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

#include "reader/save_slots.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace tsuzuri::desktop {

struct SlotScreenCalls {
  std::function<std::vector<reader::SlotSummary>()> list;
  std::function<QString(reader::Slot)> save;  // the note for the reader
  // True when the save went in; note: what the reader is told either way.
  std::function<bool(reader::Slot, QString& note)> load;
};

class SlotScreen : public QDialog {
  Q_DECLARE_TR_FUNCTIONS(SlotScreen)

 public:
  SlotScreen(QWidget* parent, SlotScreenCalls calls);

  // The row of slot in the list, as tests pick it.
  int RowOf(reader::Slot slot) const;

 private:
  void Refresh();
  void Chosen();
  void SaveChosen();
  void LoadChosen();
  QString Label(const reader::SlotSummary& summary) const;

  SlotScreenCalls calls_;
  std::vector<reader::SlotSummary> slots_;
  QListWidget* list_;
  QPushButton* save_;
  QPushButton* load_;
  QLabel* note_;
};

// The slot's name as the reader sees it: "スロット 3", "クイック", "オート".
QString SlotTitle(reader::Slot slot);

}  // namespace tsuzuri::desktop
