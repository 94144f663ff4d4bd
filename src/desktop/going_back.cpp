// SPDX-License-Identifier: MIT
#include "desktop/going_back.h"

#include <QApplication>

#include "core/shell/player.h"
#include "desktop/at_page.h"
#include "desktop/choice_window.h"
#include "desktop/qt_host.h"

namespace tsuzuri::desktop {

GoingBack::GoingBack(QtHost& host, std::function<uint64_t()> page_number)
    : host_(host), page_number_(std::move(page_number)) {}

void GoingBack::Stopped() {
  const shell::Player* player = host_.Player();
  if (!player || host_.Ended()) return;
  rollback_.Keep(player->TakeSnapshot(), page_number_ ? page_number_() : 0);
}

bool GoingBack::CanGoBack() const {
  if (!host_.Player() || host_.Ended()) return false;
  if (WaitsAtPage(host_)) return true;
  // The choice window's own modal wait, with no box over it.
  return host_.Player()->ChoiceOpen() && host_.SelectForm() &&
         QApplication::activeModalWidget() == host_.SelectForm();
}

bool GoingBack::Back(size_t steps) {
  if (!CanGoBack() || rollback_.StepsBehind() < steps) return false;
  std::optional<shell::Snapshot> back = rollback_.Back(steps);
  return back && Restore(*back);
}

bool GoingBack::BackToPage(uint64_t page) {
  if (!CanGoBack()) return false;
  std::optional<shell::Snapshot> back = rollback_.BackToMark(page);
  return back && Restore(*back);
}

// Through the host as a window event, so an end or a fault is handled as
// every event's is. At a page, a restored choice waits inside this call;
// while a choice waits, the player restores once that wait is left.
bool GoingBack::Restore(const shell::Snapshot& snapshot) {
  bool restored = false;
  host_.Run([&](shell::Player& player) { restored = player.Restore(snapshot); });
  return restored;
}

}  // namespace tsuzuri::desktop
