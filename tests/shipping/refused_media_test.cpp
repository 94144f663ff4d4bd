// SPDX-License-Identifier: MIT
// A story's sound or music that would take the player's memory or its quit
// (a WAV claiming 1 Hz, a MIDI file of many MiB) is refused with the same
// box by every native player, under a memory limit the old decoding broke
// through; the same story with files that may be opened plays to its end.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/media_writers.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using tsuzuri::audio::testing::Bytes;
using tsuzuri::testing::ProcessResult;

// Far below what decoding the 1 Hz sound took (over 700 MB), far above what a
// player needs for a story with a short sound and a short piece.
constexpr uint64_t kDataLimit = uint64_t{256} << 20;

struct Medium {
  const char* why;
  const char* script;  // record 1
  const char* name;
  Bytes bytes;
  const char* box;  // the box's first line and its reason; nullptr: plays
};

const Medium kMedia[] = {
    {"a 2 KB sound claiming 1 Hz", "\\WPslow.wav/音\\P終", "slow.wav",
     tsuzuri::audio::testing::ClaimedWav({.rate = 1, .data_claim = 2048, .data_held = 2048}),
     "効果音ファイルを開けません。\r<slow.wav>\r"
     "WAV の標本化周波数が 1 Hz です（開けるのは 4000～192000 Hz）。"},
    {"a MIDI file just over 4 MiB", "\\MPlong.mid/曲\\P終", "long.mid",
     tsuzuri::audio::testing::LargeSmf((size_t{4} << 20) + 1),
     "音楽ファイルを開けません。\r<long.mid>\rMIDI ファイルが大きすぎます（5 MiB、上限は 4 "
     "MiB）。"},
    {"a short sound at 8000 Hz", "\\WPknock.wav/音\\P終", "knock.wav",
     tsuzuri::audio::testing::ClaimedWav({.rate = 8000, .data_claim = 800, .data_held = 800}),
     nullptr},
    {"a short piece", "\\MPtheme.mid/曲\\P終", "theme.mid", tsuzuri::audio::testing::OrganNote(200),
     nullptr},
};

struct Player {
  const char* name;
  std::vector<std::string> before_story;  // the program and its options
  std::string input;
  bool events;  // writes JSON Lines (box texts escaped), else the terminal's page
};

std::vector<Player> Players(const fs::path& actions) {
  std::vector<Player> players = {
      {"play", {TSUZURI_CLI, "play"}, "\n\n\n", false},
      {"run", {TSUZURI_CLI, "run", "--actions", actions.string()}, "", true},
  };
#ifdef TSUZURI_DESKTOP
  players.push_back(
      {"desktop", {TSUZURI_DESKTOP, "--events", "-", "--actions", actions.string()}, "", true});
#endif
  return players;
}

// As the player shows it: JSON escapes the box's carriage returns.
std::string Shown(std::string box, bool events) {
  std::string out;
  for (char c : box) out += c != '\r' ? std::string(1, c) : events ? "\\r" : "\n";
  return out;
}

TEST(RefusedMedia, EveryPlayerGivesTheSameBoxWithinAMemoryLimit) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a data limit leaves AddressSanitizer no room for its shadow memory";
#endif
  for (const Medium& medium : kMedia) {
    tsuzuri::testing::TempDir scratch;
    const fs::path story = scratch.Root() / "story";
    fs::create_directories(story);
    std::ofstream(story / "story.src") << medium.script << "\n";
    std::ofstream(story / medium.name, std::ios::binary)
        .write(reinterpret_cast<const char*>(medium.bytes.data()),
               static_cast<std::streamsize>(medium.bytes.size()));
    std::ofstream(scratch.Root() / "actions") << "next\nnext\n";
    for (const Player& player : Players(scratch.Root() / "actions")) {
      std::vector<std::string> args = player.before_story;
      args.push_back((story / "story.src").string());
      ProcessResult result = tsuzuri::testing::RunProcess(
          args, {.input = player.input,
                 .env = {"SDL_AUDIODRIVER=dummy", "QT_QPA_PLATFORM=offscreen"},
                 .data_limit = kDataLimit});
      SCOPED_TRACE(std::string(medium.why) + ", " + player.name + "\n" + result.err);
      if (medium.box) {
        EXPECT_EQ(result.status, 1);
        EXPECT_THAT(result.out, ::testing::HasSubstr(Shown(medium.box, player.events)));
      } else {
        EXPECT_EQ(result.status, 0);
        EXPECT_THAT(result.out, ::testing::HasSubstr("終"));
      }
    }
  }
}

}  // namespace
