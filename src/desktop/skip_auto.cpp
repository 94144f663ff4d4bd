// SPDX-License-Identifier: MIT
#include "desktop/skip_auto.h"

#include <QApplication>
#include <QPushButton>

#include "core/shell/player.h"
#include "desktop/at_page.h"
#include "desktop/controls.h"
#include "desktop/main_window.h"
#include "desktop/qt_host.h"

namespace tsuzuri::desktop {

int AutoDelay::For(const QString& page) const {
  return base_ms + per_char_ms * static_cast<int>(page.size());
}

SkipAuto::SkipAuto(QtHost& host, std::function<bool()> held, std::function<bool()> blocked)
    : host_(host), held_(std::move(held)), blocked_(std::move(blocked)) {
  hold_timer_.setSingleShot(true);
  hold_timer_.setInterval(kSkipHoldMs);
  connect(&hold_timer_, &QTimer::timeout, this, [this] {
    if (ctrl_alone_ && held_()) StartSkip();
  });
  skip_timer_.setInterval(0);
  connect(&skip_timer_, &QTimer::timeout, this, [this] { SkipStep(); });
  auto_timer_.setSingleShot(true);
  connect(&auto_timer_, &QTimer::timeout, this, [this] { AutoStep(); });
}

bool SkipAuto::AtPage() const { return WaitsAtPage(host_) && !blocked_(); }

void SkipAuto::CtrlPressed() {
  ctrl_alone_ = true;
  hold_timer_.start();
}

void SkipAuto::OtherInput() {
  ctrl_alone_ = false;
  hold_timer_.stop();
  StopSkip();
}

void SkipAuto::StopSkip() {
  skipping_ = false;
  skip_timer_.stop();
}

void SkipAuto::StartSkip() {
  if (skipping_ || !AtPage()) return;
  skipping_ = true;
  SkipStep();
  if (skipping_) skip_timer_.start();
}

// Between presses the event loop runs once, so each page is painted and the
// reader's keys (Ctrl let go) are seen.
void SkipAuto::SkipStep() {
  if (!held_() || !AtPage() || !PressPage()) StopSkip();
}

void SkipAuto::SetAuto(bool on) {
  auto_ = on;
  if (!on) {
    auto_timer_.stop();
    return;
  }
  if (host_.Form1()) auto_timer_.start(delay_.For(host_.Form1()->Msg().Caption()));
}

void SkipAuto::PageShown(const QString& caption) {
  if (auto_) auto_timer_.start(delay_.For(caption));
}

// A choice or a box still open when the time is up stops auto too.
void SkipAuto::AutoStep() {
  if (!auto_) return;
  if (!AtPage()) {
    if (host_.Busy() || QApplication::activeModalWidget()) SetAuto(false);
    return;
  }
  if (!PressPage()) SetAuto(false);
}

// A press that leaves the page as it was has reached the story's end.
bool SkipAuto::PressPage() {
  const int waits = host_.ModalWaits();
  const Text page = host_.Player()->Page();
  host_.Form1()->NextPage().click();
  return host_.ModalWaits() == waits && !host_.Ended() && host_.Player()->Page() != page;
}

}  // namespace tsuzuri::desktop
