// SPDX-License-Identifier: MIT
#pragma once
// What the windows report. The windows are passive views: each event goes
// to the host, which hands it to the player.

namespace tsuzuri::desktop {

class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  virtual void BackActivated() = 0;
  virtual void MainActivated() = 0;
  virtual void MainClosing() = 0;  // the reader asked to close Form1
  virtual void PageButtonClicked() = 0;
  virtual void ChoiceActivated() = 0;
  virtual void ChoiceEdited() = 0;
  virtual void ChoiceDecided() = 0;
  virtual void WatchTicked() = 0;
};

}  // namespace tsuzuri::desktop
