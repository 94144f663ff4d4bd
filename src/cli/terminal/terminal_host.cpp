// SPDX-License-Identifier: MIT
#include "cli/terminal/terminal_host.h"

#include <cstdlib>
#include <iostream>

#include "cli/terminal/page_layout.h"
#include "modules/picture_client.h"
#include "script/actions.h"
#include "script/player_args.h"

namespace tsuzuri::terminal {

namespace {

// An 800 x 600 pixel screen.

constexpr char kHelp[] = "(Enter: next page   q: quit   :w I NAME: watch variable NAME in box I)";

// ":w I NAME": box I (0-6) and the name after one space, verbatim.
std::optional<std::pair<int, std::string>> ParseWatchLine(const std::string& line) {
  if (line.size() < 4 || line.compare(0, 3, ":w ") != 0) return std::nullopt;
  // The size check above makes index 3 valid. In ":w 3 NAME" the box is at 3, the space at 4 and
  // the name from 5 on; ":w 3" alone gives an empty name, which clears the box.
  char box = line[3];
  if (box < '0' || box > '6' || (line.size() > 4 && line[4] != ' ')) return std::nullopt;
  return std::make_pair(box - '0', line.size() > 5 ? line.substr(5) : std::string());
}

}  // namespace

TerminalHost::TerminalHost(std::istream& in, std::ostream& out, modules::DeferredAudio& audio,
                           TerminalOptions options)
    : in_(in), out_(out), audio_(audio), options_(options) {
  // A full-width character takes two columns, so at width 1 WrapPage would start a new line before
  // each and still overflow it.
  if (options_.width < 2) options_.width = 2;
}

// player_ is set before the first callback because host methods the player may call back into,
// such as ShowChoiceModal, use it.
void TerminalHost::Start(shell::Player& player) {
  player_ = &player;
  player.OnMainLoad();
  player.OnBackActivate();
  if (main_shown_) player.OnMainActivate();
  audio_.StartOpening();
}

void TerminalHost::Run(shell::Player& player) {
  Start(player);
  for (;;) {
    std::optional<std::string> line = ReadLine("▼ ");
    // Close does not return, so line holds a value from here on.
    if (!line || *line == "q") Close();
    if (line->empty()) {
      player.OnPageButtonClick();
    } else if (!WatchCommand(*line)) {
      out_ << kHelp << '\n';
    }
    Tick();
  }
}

std::optional<std::string> TerminalHost::ReadLine(const char* prompt) {
  out_ << prompt << std::flush;
  // A box shown before the first page is on the screen too.
  audio_.StartOpening();
  std::string line;
  script::LineRead read = script::ReadActionLine(in_, line);
  if (read == script::LineRead::kTooLong) {
    std::cerr << "\ntsuzuri-cli play: an input line is longer than " << script::kMaxActionLine
              << " bytes (1 MB), the most a line may be\n";
    Exit(script::kUsageStatus);
  }
  if (read == script::LineRead::kEnd) {
    out_ << '\n';
    return std::nullopt;
  }
  // Input with CRLF line ends would otherwise give "q\r", which matches no command, and an Enter
  // that is not empty.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (options_.echo_input) out_ << line << '\n';
  return line;
}

// True means the line is used up, even when the window is closed and nothing was set; Run then
// prints no help and the choice loop makes no decision.
bool TerminalHost::WatchCommand(const std::string& line) {
  std::optional<std::pair<int, std::string>> watch = ParseWatchLine(line);
  if (!watch) return false;
  if (!watch_shown_) {
    out_ << "(the watch window is not open)\n";
    return true;
  }
  name_boxes_[watch->first] = FromUtf8(watch->second);
  return true;
}

void TerminalHost::Tick() {
  // A tick's own error box reads a line too; that read must not tick again.
  if (!watch_shown_ || ticking_) return;
  ticking_ = true;
  player_->OnWatchTick();
  ticking_ = false;
  // Printed after the tick has returned, so values it stored through SetValueBox show at once.
  PrintProbes();
}

void TerminalHost::PrintProbes() {
  // Three probes a line, as the watch window stands them.
  for (int i = 0; i < debug::kProbes; ++i) {
    // Probes 0 to 2 share the first row as Debug1 to Debug3, and probe 3 starts the next. The last
    // probe ends its row even when that row is short.
    out_ << (i % 3 == 0 ? "watch " : "  ") << "Debug" << (i + 1) << ": " << ToUtf8(value_boxes_[i]);
    if (!name_boxes_[i].empty()) out_ << " (" << ToUtf8(name_boxes_[i]) << ')';
    if (i % 3 == 2 || i == debug::kProbes - 1) out_ << '\n';
  }
}

void TerminalHost::Print(TextView text) {
  for (const Text& line : WrapPage(text, options_.width)) out_ << ToUtf8(line) << '\n';
}

void TerminalHost::Reactivate() {
  if (main_shown_) player_->OnMainActivate();
}

void TerminalHost::Close() {
  // The Unload steps end the program; a box they raise must not close again.
  if (closing_) Exit(0);
  closing_ = true;
  // The player may end the program in here through EndProgram with its own code; the Exit(0) below
  // serves when it returns.
  player_->OnMainUnload();
  Exit(0);
}

// The page under a box or the choice list, drawn when it has changed since.
void TerminalHost::ShowPage(const Text& caption) {
  // drawn_ starts without a value, which differs from any caption, so even an empty first page is
  // drawn.
  if (drawn_ != caption) DrawPage(caption);
}

void TerminalHost::Refresh(const Text& caption, const Text&) { DrawPage(caption); }

void TerminalHost::DrawPage(const Text& caption) {
  drawn_ = caption;
  if (options_.clear_screen) {
    out_ << "\x1b[2J\x1b[H";
  } else {
    // The rule is at most 40 dashes: width 80 gives 40, width 30 gives 30.
    out_ << std::string(options_.width < 40 ? options_.width : 40, '-') << '\n';
  }
  if (!picture_.empty()) Print(u"〔" + picture_ + u"〕");
  Print(caption);
  out_ << std::flush;
}

platform::Size TerminalHost::ScreenSize() { return platform::kStandInScreen; }

void TerminalHost::ShowMessageBox(const Text& text) {
  out_ << "+--\n";
  Print(text);
  out_ << "+--\n";
  // The answer is ignored: any line, "q" included, or the end of input dismisses the box. After an
  // end of input, the next prompt that checks for it closes the program.
  ReadLine("[OK] ");
  Tick();
  Reactivate();
}

void TerminalHost::EndProgram(platform::ExitWhy, int code) { Exit(code); }

// std::exit does not unwind the stack, so destructors of local objects in the callers do not run;
// the flush and the closing of the audio have to happen here.
void TerminalHost::Exit(int code) {
  out_ << std::flush;
  audio_.Close();
  std::exit(code);
}

void TerminalHost::LoadChoice() {
  items_.clear();
  selected_ = -1;
}

// Blocks in its own input loop until CloseChoice clears choice_open_, which has to happen inside
// one of the player's callbacks. Reaching the end of input ends the program instead of leaving the
// loop.
void TerminalHost::ShowChoiceModal() {
  choice_open_ = true;
  player_->OnChoiceActivate();
  while (choice_open_) {
    std::optional<std::string> line = ReadLine("選択> ");
    if (!line || *line == "q") Close();
    if (!WatchCommand(*line)) {
      // Reset for each answer, so an earlier match cannot stand in for one that matches nothing.
      selected_ = -1;
      const std::vector<Text>& entries = player_->NoList();
      for (size_t i = 0; i < entries.size(); ++i) {
        // Compares text, not numbers: "02" does not pick entry "2". Without a break, the last of
        // several equal entries wins.
        if (ToUtf8(entries[i]) == *line) selected_ = static_cast<int>(i);
      }
      player_->OnChoiceDecide();
    }
    Tick();
  }
  Reactivate();
}

void TerminalHost::OpenChoiceList() {
  out_ << "選 択 肢  (type the number in brackets)\n";
  for (const Text& item : items_) Print(u"  " + item);
}

void TerminalHost::CloseChoice() {
  choice_open_ = false;
  items_.clear();
  selected_ = -1;
}

void TerminalHost::ShowWatch() {
  if (!watch_shown_) out_ << "(watch window open: \":w I NAME\" sets name box I, 0-6)\n";
  watch_shown_ = true;
}

Text TerminalHost::NameBox(int probe) { return name_boxes_.at(probe); }

void TerminalHost::SetValueBox(int probe, const Text& value) { value_boxes_.at(probe) = value; }

std::optional<Text> TerminalHost::LoadPicture(const Text& path) {
  modules::PictureCheck loaded = modules::CheckPicture(path);
  // Returns before picture_ changes, so after a failed load the page still names the previous
  // picture.
  if (loaded.error) return loaded.error;
  picture_ = path.empty()
                 ? Text()
                 : path + u" " + DecimalText(loaded.width) + u"x" + DecimalText(loaded.height);
  return std::nullopt;
}

}  // namespace tsuzuri::terminal
