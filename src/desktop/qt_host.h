// SPDX-License-Identifier: MIT
#pragma once
// The desktop platform: real Qt windows behind the core's one interface.
// Window events come in through WindowEvents and go to the player through
// Dispatch, the one place where nothing may escape into Qt.

#include <QElapsedTimer>
#include <QRect>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/platform/host.h"
#include "desktop/reader_input.h"
#include "desktop/window_events.h"

class QMessageBox;

class QWidget;

namespace tsuzuri::shell {
class Player;
}

namespace tsuzuri::desktop {

class BackWindow;
class CloseRequests;
class ReaderCommands;
class ReaderInput;
class ChoiceWindow;
class MainWindow;
class WatchWindow;
class WindowGroup;

// Thrown by EndProgram when the ending function returns (in tests), and
// caught by Dispatch.
struct ProgramEnded {
  platform::ExitWhy why;
  int code;
};

struct HostOptions {
  std::optional<platform::Size> screen;  // twips; default: the primary screen
  // Ends the process; tests give one that returns, and EndProgram then throws
  // ProgramEnded to unwind to the event boundary.
  std::function<void(platform::ExitWhy, int)> end;
  bool watch_timer_runs = true;       // false: Timer1 ticks only when told (TickWatch)
  std::function<void()> first_paint;  // once the first page is on the screen
  // The reader's input: a steady clock in milliseconds (default: the
  // system's) and the time after a choice shows in which nothing decides
  // (0 for scripted input, which decides at once).
  std::function<qint64()> input_clock;
  int choice_guard_ms = kChoiceGuardMs;
};

// Hooks for the scripted player, which answers the waits itself.
class HostObserver {
 public:
  virtual ~HostObserver() = default;
  virtual void MessageBoxShown(QWidget& box) = 0;  // before its modal wait
  virtual void ChoiceListOpened() = 0;             // SelectF's list stands open
  virtual void MainActivated() = 0;                // after the player's Activate
  virtual void RunStopped() {}                     // a run has stopped: the page is shown
  virtual void RunPolled() {}                      // a long run looks at the window events
};

class QtHost : public platform::Host, private WindowEvents {
 public:
  QtHost(platform::Device& midi, platform::Device& wave, HostOptions options = {});
  ~QtHost() override;

  void SetPlayer(shell::Player* player) { player_ = player; }
  shell::Player* Player() const { return player_; }
  void SetObserver(HostObserver* observer) { observer_ = observer; }

  // Back01 loads, loading Form1, whose Load runs the first page; then Back01
  // is shown over the screen. Returns at once when the program has ended.
  void Start();
  bool Ended() const { return ended_.has_value(); }
  // The Unload of Form1, as its close button does, from any state: a modal
  // wait under way ends with the program.
  void Unload();
  // The reader's quit (Ctrl+Q): a message box waiting is answered first, as
  // its OK would be, so an error still ends as one; after any other box the
  // Unload follows, once the run has gone on from it.
  void Quit();
  // Rescales every window and puts them back in their places.
  void SetZoom(double zoom);
  void ToggleFullScreen();
  // True while an event method of the player is under way (a run, a modal
  // wait inside it, or a tick).
  bool Busy() const { return depth_ > 0; }
  std::optional<ProgramEnded> EndedWith() const { return ended_; }
  // Called before each press of the page button reaches the player (the live
  // preview takes in a saved source there).
  void SetBeforePageButton(std::function<void()> hook) { before_page_button_ = std::move(hook); }
  // Called as Form1 begins to close, before the player ends (the autosave).
  void SetBeforeClose(std::function<void()> hook) { before_close_ = std::move(hook); }
  // Called once each choice window is shown and waits for the reader.
  void OnChoiceShown(std::function<void()> listener) { choice_shown_ = std::move(listener); }
  // Runs an event method of the player as a window event would.
  void Run(const std::function<void(shell::Player&)>& event) { Dispatch(event); }

  BackWindow* Back01() const { return back_; }
  MainWindow* Form1() const { return main_; }
  ChoiceWindow* SelectForm() const { return choice_; }
  WatchWindow* DebugForm() const { return watch_; }
  // One tick of Timer1 through the event loop; false when there is no watch
  // window.
  bool TickWatch();

  // For the reader's comforts, which only read: each page caption as Form1
  // is given it, the picture last loaded into MainCG (empty: none), and how
  // many modal waits (boxes, choices) have begun.
  // An empty caption with cleared true: the clear command.
  void OnPageShown(std::function<void(const QString& caption, bool cleared)> listener) {
    page_shown_ = std::move(listener);
  }
  const Text& PicturePath() const { return picture_path_; }
  // Each stop where the reader is waited for: a run has stopped at a page,
  // or a choice is about to wait. For the rollback history.
  void OnStopped(std::function<void()> listener) { stopped_ = std::move(listener); }
  // The reader's step back (Backspace, the mouse's back button); false when
  // there is none to take.
  void OnGoBack(std::function<bool()> go_back) { go_back_ = std::move(go_back); }
  bool GoBack() { return go_back_ && go_back_(); }
  int ModalWaits() const { return modal_waits_; }

  // platform::Host
  void ShowPage(const Text& caption) override;
  void Refresh(const Text& caption, const Text& pending) override;
  void SetPendingVisible(bool visible) override;
  void SetNextPageVisible(bool visible) override;
  platform::Place MainPlace() override;
  void PlaceMain(platform::Place place) override;
  void ShowMain() override;
  void PageCleared() override;
  platform::Size ScreenSize() override;
  void SetBackdropEnabled(bool enabled) override;
  void HideBackdrop() override;
  void ShowMessageBox(const Text& text) override;
  [[noreturn]] void EndProgram(platform::ExitWhy why, int code) override;
  void LoadChoice() override;
  void AddChoiceItem(const Text& item) override;
  void ShowChoiceModal() override;
  int ChoiceSelectedIndex() override;
  void OpenChoiceList() override;
  void FocusDecide() override;
  void PlaceChoice(platform::Place place) override;
  void CloseChoice() override;
  void ShowWatch() override;
  Text NameBox(int probe) override;
  void SetValueBox(int probe, const Text& value) override;
  platform::Device& MidiPlay() override { return midi_; }
  platform::Device& WavePlay() override { return wave_; }
  std::optional<Text> LoadPicture(const Text& path) override;
  void Poll() override;

 private:
  // WindowEvents
  void BackActivated() override;
  void MainActivated() override;
  void MainClosing() override;
  void PageButtonClicked() override;
  void ChoiceActivated() override;
  void ChoiceEdited() override;
  void ChoiceDecided() override;
  void WatchTicked() override;

  void Dispatch(const std::function<void(shell::Player&)>& event);
  void EndUnexpected(std::exception_ptr error);
  // After a modal wait the main window is made active again, so that its
  // Activate comes once on every platform, window manager or none.
  void ReactivateMain();
  void ShowEarly();
  void RaiseWatch();
  void TieWatch();
  // Back from a minimise, or the backdrop came to the front: the windows
  // above it again, and the one that waits for the reader (the choice
  // window when it is open, else Form1) in front and active.
  void RaiseWaiting();
  QRect BackdropRect();
  QPoint OnScreen(const QWidget& window, QPoint place);
  void Retire(ChoiceWindow* window);
  ChoiceWindow* BuiltChoice();  // the loaded window, built if it is not yet
  class RunGate;
  void SetPage(const Text& caption);

  platform::Device& midi_;
  platform::Device& wave_;
  HostOptions options_;
  shell::Player* player_ = nullptr;
  std::function<void()> before_page_button_;
  std::function<void()> before_close_;
  std::function<void()> choice_shown_;
  HostObserver* observer_ = nullptr;
  BackWindow* back_ = nullptr;
  MainWindow* main_ = nullptr;
  ChoiceWindow* choice_ = nullptr;
  // The last closed choice window, kept for the next choice: a window made
  // anew each time leaves its own entries in the style's caches, without end.
  ChoiceWindow* spare_choice_ = nullptr;
  bool choice_due_ = false;                  // loaded, not yet built
  std::vector<ChoiceWindow*> choice_waits_;  // windows whose modal wait runs, innermost last
  WatchWindow* watch_ = nullptr;
  bool back_activated_ = false;
  bool shown_ = false;
  bool choice_closed_ = false;
  int depth_ = 0;  // event methods of the player under way
  std::optional<ProgramEnded> ended_;
  QElapsedTimer since_poll_;
  QElapsedTimer since_start_;
  std::unique_ptr<RunGate> gate_;
  std::unique_ptr<CloseRequests> close_requests_;  // Form1's close while a modal wait blocks it
  std::unique_ptr<ReaderCommands> commands_;
  std::unique_ptr<ReaderInput> input_;
  std::unique_ptr<WindowGroup> group_;  // Form1, SelectForm and DebugForm minimise together
  std::function<void(const QString&, bool)> page_shown_;
  std::function<void()> stopped_;
  std::function<bool()> go_back_;
  Text picture_path_;
  int modal_waits_ = 0;
  QMessageBox* open_box_ = nullptr;
  bool quit_after_box_ = false;  // Quit answered a box: the Unload follows
  bool QuitAfterBox();           // the Unload, when it follows; true if it did
  std::optional<double> zoom_before_full_screen_;
};

}  // namespace tsuzuri::desktop
