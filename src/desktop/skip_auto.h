// SPDX-License-Identifier: MIT
#pragma once
// Skip and auto-advance: both press the page button for the reader, and
// both stop at a choice and at any message box. Skip turns pages at once for
// as long as Ctrl is held, once it has been held alone for kSkipHoldMs (Ctrl
// with any other key, as in Ctrl+Q or Ctrl+Plus, never skips); auto presses the button once a page
// has been on the screen for a delay that grows with its length. Nothing runs while neither is on.

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

namespace tsuzuri::desktop {

class QtHost;

inline constexpr int kSkipHoldMs = 400;  // Ctrl held alone this long starts a skip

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

  void CtrlPressed();  // Ctrl went down: a skip starts if it stays held alone
  // Another key or a button went down: the Ctrl held now starts no skip, and
  // a skip under way stops.
  void OtherInput();
  void StartSkip();  // at once, if the story waits at a page
  bool Skipping() const { return skipping_; }
  void SetAuto(bool on);
  bool Auto() const { return auto_; }
  void SetDelay(AutoDelay delay) { delay_ = delay; }
  // Form1 was given this caption: auto waits afresh from now.
  void PageShown(const QString& caption);
  bool AtPage() const;  // waits at a page, with nothing over it

 private:
  void SkipStep();
  void StopSkip();
  void AutoStep();
  // Presses the page button; false when the run met a choice or a box, or
  // changed nothing.
  bool PressPage();

  QtHost& host_;
  std::function<bool()> held_;
  std::function<bool()> blocked_;
  AutoDelay delay_;
  QTimer hold_timer_;
  QTimer skip_timer_;
  bool ctrl_alone_ = false;  // since Ctrl last went down, no other key has
  QTimer auto_timer_;
  bool skipping_ = false;
  bool auto_ = false;
};

}  // namespace tsuzuri::desktop
