// SPDX-License-Identifier: MIT
// The first page of a story that plays music on it is shown while the audio
// is still opening; the music starts once it is open.

#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "core/shell/player.h"
#include "desktop/controls.h"
#include "desktop/main_window.h"
#include "desktop/qt_host.h"
#include "desktop_fixture.h"
#include "modules/deferred_audio.h"
#include "support/held_audio.h"

namespace tsuzuri::desktop {
namespace {

TEST(DeferredAudio, TheFirstPageDoesNotWaitForTheMusic) {
  tsuzuri::testing::HeldOpener opener;
  modules::DeferredAudio audio(opener.Opener());
  testing::MemoryRecords records({{1, u"\\MPtheme.mid/夕暮れの港\\P"}});
  HostOptions options;
  options.screen = {12000, 9000};
  options.first_paint = [&audio] { audio.StartOpening(); };
  bool ended = false;
  options.end = [&ended](platform::ExitWhy, int) { ended = true; };
  QtHost host(audio.Music(), audio.Sound(), std::move(options));
  shell::Player player(host, records);
  host.SetPlayer(&player);
  host.Start();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return host.Form1()->Msg().Caption() == QStringLiteral("夕暮れの港"); }, 3000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return opener.Started(); }, 3000));
  EXPECT_TRUE(opener.Log().Entries().empty());
  opener.Release();
  const std::vector<std::string>& play = tsuzuri::testing::kPlayThemeCalls;
  EXPECT_TRUE(QTest::qWaitFor([&] { return opener.Log().Entries().size() >= play.size(); }, 3000));
  EXPECT_EQ(tsuzuri::testing::LastEntries(opener.Log().Entries(), play.size()), play);
}

}  // namespace
}  // namespace tsuzuri::desktop
