// SPDX-License-Identifier: MIT
#pragma once
// The terminal player's platform: the page printed on a character terminal (or
// any output stream), the reader's answers read line by line, real audio
// that opens beside the first page (modules/deferred_audio.h).
//   Enter        the page button ("▼")
//   q            close the main window (end of input does the same)
//   N            in the choice window: decide for entry N; anything else is a
//                decide with nothing selected, which lists the choices again
//   :w I NAME    set name box I (0-6) of the watch window to NAME
// While the watch window is open, each line read is one tick of its timer,
// after the line has been dealt with, and the probes are printed.

#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "core/debug/watch.h"
#include "core/platform/host.h"
#include "core/platform/window_sizes.h"
#include "core/shell/player.h"
#include "modules/deferred_audio.h"

namespace tsuzuri::terminal {

struct TerminalOptions {
  int width = 80;             // columns the page wraps to
  bool clear_screen = false;  // redraw each page on a cleared screen (a real terminal)
  bool echo_input = false;    // input is not a terminal: repeat each line read after its prompt
};

class TerminalHost : public platform::Host {
 public:
  // audio gives the devices; it is closed when the program ends.
  TerminalHost(std::istream& in, std::ostream& out, modules::DeferredAudio& audio,
               TerminalOptions options);

  // Start-up, then the reader's lines until the program ends. Never returns.
  [[noreturn]] void Run(shell::Player& player);
  // Start-up alone: the first page printed, then the audio may open.
  void Start(shell::Player& player);

  void ShowPage(const Text& caption) override;
  void Refresh(const Text& caption, const Text& pending) override;
  void SetPendingVisible(bool) override {}
  void SetNextPageVisible(bool) override {}
  platform::Place MainPlace() override { return main_place_; }
  void PlaceMain(platform::Place place) override { main_place_ = place; }
  void ShowMain() override { main_shown_ = true; }

  platform::Size ScreenSize() override;
  void SetBackdropEnabled(bool) override {}
  void HideBackdrop() override {}

  void ShowMessageBox(const Text& text) override;
  [[noreturn]] void EndProgram(platform::ExitWhy why, int code) override;

  void LoadChoice() override;
  void AddChoiceItem(const Text& item) override { items_.push_back(item); }
  void ShowChoiceModal() override;
  int ChoiceSelectedIndex() override { return selected_; }
  void OpenChoiceList() override;
  void FocusDecide() override {}
  void PlaceChoice(platform::Place) override {}
  void CloseChoice() override;

  void ShowWatch() override;
  Text NameBox(int probe) override;
  void SetValueBox(int probe, const Text& value) override;

  platform::Device& MidiPlay() override { return audio_.Music(); }
  platform::Device& WavePlay() override { return audio_.Sound(); }
  std::optional<Text> LoadPicture(const Text& path) override;

 private:
  // The next line of input, with the watch tick that follows each read;
  // nullopt at the end of input.
  std::optional<std::string> ReadLine(const char* prompt);
  // A line for the watch window; false when it is not one.
  bool WatchCommand(const std::string& line);
  void Tick();
  void PrintProbes();
  void Print(TextView text);
  void DrawPage(const Text& caption);
  void Reactivate();
  [[noreturn]] void Close();
  [[noreturn]] void Exit(int code);

  std::istream& in_;
  std::ostream& out_;
  modules::DeferredAudio& audio_;
  TerminalOptions options_;
  shell::Player* player_ = nullptr;
  platform::Place main_place_ = platform::kMainDesignPlace;
  bool main_shown_ = false;
  std::vector<Text> items_;
  int selected_ = -1;
  bool choice_open_ = false;
  bool watch_shown_ = false;
  bool ticking_ = false;
  bool closing_ = false;
  Text picture_;               // the file shown in MainCG, empty for none
  std::optional<Text> drawn_;  // the page as last drawn
  std::array<Text, debug::kProbes> name_boxes_;
  std::array<Text, debug::kProbes> value_boxes_;
};

}  // namespace tsuzuri::terminal
