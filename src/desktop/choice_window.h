// SPDX-License-Identifier: MIT
#pragma once
// SelectForm: the heading, the combo box SelectF and the decide button. It
// keeps no choice state of its own: the items come from the player, and the
// entry numbers and the block stay in the core.

#include <QCoreApplication>
#include <QDialog>

#include "desktop/window_events.h"

class QComboBox;
class QPushButton;

namespace tsuzuri::desktop {

class ChoiceWindow : public QDialog {
  Q_DECLARE_TR_FUNCTIONS(ChoiceWindow)

 public:
  ChoiceWindow(QWidget* owner, WindowEvents& events);

  void AddItem(const QString& item);
  // The item picked from the list, or -1 when none is, or when the reader has
  // typed into the box since.
  int SelectedIndex() const;
  void OpenList();
  // After a zoom: an open list is laid out again at the list's new size and font.
  void RelayList();
  // Picks item row as a click in the list would, and closes the list.
  void Pick(int row);
  void FocusDecide();
  // Ends the modal wait and hides the window.
  void Close();
  // Back to how a new window starts: no items, nothing typed, at its design
  // place, the list focused once shown.
  void Reset();

  QComboBox& SelectF() { return *select_f_; }
  QPushButton& Command1() { return *command1_; }

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;  // no control box: Escape does nothing

 private:
  void AddLabel();
  void AddList();
  void AddDecideButton();

  WindowEvents& events_;
  QComboBox* select_f_ = nullptr;
  QPushButton* command1_ = nullptr;
  bool edited_ = false;
  bool closing_ = false;
};

}  // namespace tsuzuri::desktop
