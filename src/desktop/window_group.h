// SPDX-License-Identifier: MIT
#pragma once
// The story's own windows (Form1, SelectForm, DebugForm) minimise together
// and come back together: a window manager minimises one window (and perhaps
// its dialogs), which would leave the others, or only the backdrop, behind.
// The backdrop is not one of them: it stays over the screen.

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QWidget;

namespace tsuzuri::desktop {

class WindowGroup : public QObject {
 public:
  // restored: called once the windows are back from a minimise, to bring
  // the one that waits for the reader to the front.
  explicit WindowGroup(std::function<void()> restored);

  void Add(QWidget* window);  // again for the same window: nothing
  bool Minimised() const { return minimised_; }
  // Brings every minimised window of the group back.
  void RestoreAll();

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void MinimiseAll();

  std::function<void()> restored_;
  std::vector<QPointer<QWidget>> windows_;
  bool minimised_ = false;
};

}  // namespace tsuzuri::desktop
