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

reader::PageKey PageHere(const QtHost& host) {
  const shell::Player* player = host.Player();
  return player ? reader::KeyOfPage(player->Record(), player->Page()) : 0;
}

SkipAuto::SkipAuto(QtHost& host, std::function<bool()> held, std::function<bool()> blocked,
                   const reader::ReadText* read)
    : host_(host), held_(std::move(held)), blocked_(std::move(blocked)), read_(read) {
  hold_timer_.setSingleShot(true);
  hold_timer_.setTimerType(Qt::PreciseTimer);
  connect(&hold_timer_, &QTimer::timeout, this, [this] { HoldTimedOut(); });
  skip_timer_.setInterval(0);
  connect(&skip_timer_, &QTimer::timeout, this, [this] { SkipStep(); });
  auto_timer_.setSingleShot(true);
  connect(&auto_timer_, &QTimer::timeout, this, [this] { AutoStep(); });
}

bool SkipAuto::AtPage() const { return WaitsAtPage(host_) && !blocked_(); }

void SkipAuto::CtrlPressed() {
  hold_.CtrlUp();  // a press of its own: the key was let go unseen since
  hold_.CtrlDown(clock_());
  hold_timer_.start(kSkipHoldMs);
}

void SkipAuto::OtherInput() {
  hold_.OtherInput();
  hold_timer_.stop();
  StopSkip();
}

void SkipAuto::HoldTimedOut() {
  const auto now = clock_();
  if (hold_.StartsSkip(now, held_())) {
    StartSkip();
  } else if (auto left = hold_.Left(now); left && held_()) {
    hold_timer_.start(static_cast<int>(left->count()) + 1);  // the timer fired early
  }
}

bool SkipAuto::MayTurnHere() const {
  const bool read = read_ && read_->IsRead(PageHere(host_));
  return policy_.MayTurn(host_.Player() && host_.Player()->ChoiceOpen(), read);
}

void SkipAuto::StopSkip() {
  skipping_ = false;
  skip_timer_.stop();
}

void SkipAuto::StartSkip() {
  if (skipping_ || !AtPage() || !MayTurnHere()) return;
  skipping_ = true;
  SkipStep();
  if (skipping_) skip_timer_.start();
}

// Between presses the event loop runs once, so each page is painted and the
// reader's keys (Ctrl let go) are seen.
void SkipAuto::SkipStep() {
  if (!held_() || !AtPage() || !MayTurnHere() || !PressPage()) StopSkip();
}

void SkipAuto::SetAuto(bool on) {
  auto_ = on;
  if (!on) {
    auto_timer_.stop();
    return;
  }
  if (host_.Form1())
    auto_timer_.start(delay_.For(static_cast<size_t>(host_.Form1()->Msg().Caption().size())));
}

void SkipAuto::PageShown(const QString& caption) {
  if (auto_) auto_timer_.start(delay_.For(static_cast<size_t>(caption.size())));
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
