// SPDX-License-Identifier: MIT
#pragma once
// Going back on the desktop: the player's state is kept at every stop (each
// page shown and each choice that waits) in the reader's rollback history,
// and a step back restores it, from a page or while the choice waits. Each
// step is marked with the page's number in the page history, so the backlog
// can go back to one of its pages.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "reader/rollback.h"

namespace tsuzuri::desktop {

class QtHost;

class GoingBack {
 public:
  // page_number: the page history's number of the page now shown.
  GoingBack(QtHost& host, std::function<uint64_t()> page_number);

  // A page is shown or a choice waits: keeps the player's state.
  void Stopped();
  // False when nothing lies behind, or when the player waits on anything but
  // a page or its choice window (a message box).
  bool Back(size_t steps = 1);
  // Back to the newest step behind shown on the history's page `page`.
  bool BackToPage(uint64_t page);

  const reader::Rollback& History() const { return rollback_; }

 private:
  bool CanGoBack() const;
  bool Restore(const shell::Snapshot& snapshot);

  QtHost& host_;
  std::function<uint64_t()> page_number_;
  reader::Rollback rollback_;
};

}  // namespace tsuzuri::desktop
