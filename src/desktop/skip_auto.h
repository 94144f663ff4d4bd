// SPDX-License-Identifier: MIT
#pragma once
// Skip and auto-advance: both press the page button for the reader, and
// both stop at a choice and at any message box. Skip turns pages at once for
// as long as Ctrl is held; auto presses the button once a page has been on
// the screen for a delay that grows with its length. Nothing runs while
// neither is on.

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

namespace tsuzuri::desktop {

class QtHost;

struct AutoDelay {
  int base_ms = 1500;
  int per_char_ms = 50;
  int For(const QString& page) const;
};

class SkipAuto : public QObject {
 public:
  // held: whether Ctrl is held now; blocked: whether a view of the reader's
  // (the backlog) stands over the page.
  SkipAuto(QtHost& host, std::function<bool()> held, std::function<bool()> blocked);

  void StartSkip();  // Ctrl went down
  bool Skipping() const { return skipping_; }
  void SetAuto(bool on);
  bool Auto() const { return auto_; }
  void SetDelay(AutoDelay delay) { delay_ = delay; }
  // Form1 was given this caption: auto waits afresh from now.
  void PageShown(const QString& caption);
  bool AtPage() const;  // waits at a page, with nothing over it

 private:
  void SkipStep();
  void AutoStep();
  // Presses the page button; false when the run met a choice or a box, or
  // changed nothing.
  bool PressPage();

  QtHost& host_;
  std::function<bool()> held_;
  std::function<bool()> blocked_;
  AutoDelay delay_;
  QTimer skip_timer_;
  QTimer auto_timer_;
  bool skipping_ = false;
  bool auto_ = false;
};

}  // namespace tsuzuri::desktop
