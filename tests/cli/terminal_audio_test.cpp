// SPDX-License-Identifier: MIT
// The terminal player prints its first page before the audio system is open,
// and music asked for meanwhile starts once it is; a story without media
// never opens it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <string>

#include "cli/terminal/terminal_host.h"
#include "core/shell/player.h"
#include "modules/deferred_audio.h"
#include "support/held_audio.h"
#include "support/memory_records.h"

namespace tsuzuri::terminal {
namespace {

using testing::EventuallyTrue;
using ::testing::HasSubstr;

TEST(TerminalAudio, TheFirstPageIsPrintedBeforeTheAudioIsOpen) {
  testing::HeldOpener opener;
  modules::DeferredAudio audio(opener.Opener());
  testing::MemoryRecords records({{1, u"\\MPtheme.mid/夕暮れの港\\P"}});
  std::istringstream in;
  std::ostringstream out;
  TerminalHost host(in, out, audio, {});
  shell::Player player(host, records);
  host.Start(player);  // returns with the opener held
  EXPECT_THAT(out.str(), HasSubstr("夕暮れの港\n"));
  ASSERT_TRUE(EventuallyTrue([&] { return opener.Started(); }));
  EXPECT_TRUE(opener.Log().Entries().empty());
  opener.Release();
  const std::vector<std::string>& play = testing::kPlayThemeCalls;
  EXPECT_TRUE(EventuallyTrue([&] { return opener.Log().Entries().size() >= play.size(); }));
  EXPECT_EQ(testing::LastEntries(opener.Log().Entries(), play.size()), play);
}

TEST(TerminalAudio, AStoryWithoutMediaNeverOpensIt) {
  std::atomic<bool> opened = false;
  modules::DeferredAudio audio([&opened]() -> audio::AudioSystem* {
    opened = true;
    return nullptr;
  });
  testing::MemoryRecords records({{1, u"一頁目\\P二頁目\\P"}});
  std::istringstream in;
  std::ostringstream out;
  TerminalHost host(in, out, audio, {});
  shell::Player player(host, records);
  host.Start(player);
  player.OnPageButtonClick();
  EXPECT_THAT(out.str(), HasSubstr("二頁目\n"));
  audio.Close();  // as at the end: waits for any opening
  EXPECT_FALSE(opened);
}

}  // namespace
}  // namespace tsuzuri::terminal
