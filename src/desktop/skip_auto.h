// SPDX-License-Identifier: MIT
#pragma once
// Skip and auto-advance: both press the page button for the reader, and
// both stop at a choice and at any message box. The rules are the reader
// library's (reader/skip_policy.h, reader/auto_timing.h): skip turns pages
// at once for as long as Ctrl is held, once it has been held alone for
// kSkipHold (Ctrl with any other key, as in Ctrl+Q or Ctrl+Plus, never
// skips), and only pages already read unless the settings say all; auto
// presses the button once a page has been on the screen for a delay that
// grows with its length. Nothing runs while neither is on.

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>

#include "reader/auto_timing.h"
#include "reader/read_text.h"
#include "reader/skip_policy.h"

namespace tsuzuri::desktop {

class QtHost;

inline constexpr int kSkipHoldMs = static_cast<int>(reader::kSkipHold.count());
using AutoDelay = reader::AutoDelay;

// The page the story waits at now, as read text keys it.
reader::PageKey PageHere(const QtHost& host);

class SkipAuto : public QObject {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  // held: whether Ctrl is held now; blocked: whether a view of the reader's
  // (the backlog) stands over the page; read: the pages read (may be null:
  // none is).
  SkipAuto(QtHost& host, std::function<bool()> held, std::function<bool()> blocked,
           const reader::ReadText* read = nullptr);

  void CtrlPressed();  // Ctrl went down: a skip starts if it stays held alone
  // Another key or a button went down: the Ctrl held now starts no skip, and
  // a skip under way stops.
  void OtherInput();
  void StartSkip();  // at once, if the story waits at a page the policy turns
  bool Skipping() const { return skipping_; }
  void SetAuto(bool on);
  bool Auto() const { return auto_; }
  void SetDelay(AutoDelay delay) { delay_ = delay; }
  void SetPolicy(reader::SkipPolicy policy) { policy_ = policy; }
  void SetClock(Clock clock) { clock_ = std::move(clock); }
  // Form1 was given this caption: auto waits afresh from now.
  void PageShown(const QString& caption);
  bool AtPage() const;  // waits at a page, with nothing over it

 private:
  void HoldTimedOut();
  void SkipStep();
  void StopSkip();
  bool MayTurnHere() const;
  void AutoStep();
  // Presses the page button; false when the run met a choice or a box, or
  // changed nothing.
  bool PressPage();

  QtHost& host_;
  std::function<bool()> held_;
  std::function<bool()> blocked_;
  const reader::ReadText* read_;
  AutoDelay delay_;
  reader::SkipPolicy policy_;
  reader::CtrlHold hold_;
  Clock clock_ = [] { return std::chrono::steady_clock::now(); };
  QTimer hold_timer_;
  QTimer skip_timer_;
  QTimer auto_timer_;
  bool skipping_ = false;
  bool auto_ = false;
};

}  // namespace tsuzuri::desktop
