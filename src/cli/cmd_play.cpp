// SPDX-License-Identifier: MIT
// tsuzuri-cli play: the terminal player, for readers without a desktop (over
// SSH, on a console), with real audio. Works with standard input a pipe too.

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "args/command.h"
#include "args/player_options.h"
#include "cli/commands.h"
#include "cli/terminal/terminal_host.h"
#include "core/shell/player.h"
#include "core/store/record_file.h"
#include "kit/playable.h"
#include "modules/deferred_audio.h"
#include "script/player_args.h"

namespace tsuzuri::cli {

namespace {

constexpr char kPlayProgram[] = "tsuzuri-cli play";

constexpr char kPlayFooter[] = R"(
Keys (each answer is a line):
  Enter         next page (the "▼" button)
  q             close the player; end of input does the same
  N             in the choice list: take the choice numbered (N)
  :w I NAME     watch the variable NAME in box I (0-6) once the story opens
                its watch window
While the watch window is open, every line read is one tick of its timer and
the seven boxes are printed. The page wraps to the terminal's width.)";

struct PlayArgs {
  script::PlayerArgs player;
  bool no_audio = false;
  std::string soundfont;
};

int TerminalWidth() {
  winsize size{};
  if (::isatty(STDOUT_FILENO) && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&
      size.ws_col > 0) {
    return size.ws_col;
  }
  if (const char* columns = std::getenv("COLUMNS")) {
    int n = std::atoi(columns);
    if (n > 0) return n;
  }
  return 80;
}

[[noreturn]] void Play(PlayArgs args) {
  // The SoundFont is named from where the command was given, not the story folder.
  if (!args.soundfont.empty()) args.soundfont = std::filesystem::absolute(args.soundfont).string();
  std::unique_ptr<store::RecordSource> records =
      kit::OpenPlayable(args.player.dir, kPlayProgram, std::cerr);
  if (!records) std::exit(1);
  if (!script::EnterStoryDir(args.player, kPlayProgram)) std::exit(2);
  terminal::TerminalOptions options;
  options.width = TerminalWidth();
  options.clear_screen = ::isatty(STDOUT_FILENO) != 0;
  options.echo_input = ::isatty(STDIN_FILENO) == 0;
  // Opened once the first page is printed, and only for a story that plays.
  modules::DeferredAudio audio(!args.no_audio, args.soundfont, kPlayProgram);
  terminal::TerminalHost host(std::cin, std::cout, audio, options);
  shell::Player player(host, *records, script::MakeStartOptions(args.player));
  host.Run(player);
}

}  // namespace

void AddPlayCommand(args::Command app, int& status) {
  auto args = std::make_shared<PlayArgs>();
  args::Command cmd = app.AddSubcommand("play", "Play a story on the terminal, with sound");
  args::AddPlayerOptions(cmd, args->player);
  cmd.AddFlag("--no-audio", args->no_audio, "Play no music or sound");
  cmd.AddOption("--soundfont", args->soundfont, "SoundFont for MIDI music")
      .Check(args::ExistingFile())
      .OptionText("FILE");
  cmd.Footer(kPlayFooter);
  cmd.Callback([args, &status] {
    status = 0;
    Play(*args);
  });
}

}  // namespace tsuzuri::cli
