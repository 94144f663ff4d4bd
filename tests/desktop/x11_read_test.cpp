// SPDX-License-Identifier: MIT
// The pages read are kept when the reader quits: the player ends at once on
// Ctrl+Q, without the comforts' destructor, and must write them first.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/store/record_file.h"
#include "reader/read_text.h"
#include "reader/story_identity.h"
#include "support/run_process.h"
#include "support/temp_dir.h"
#include "x11_client.h"

namespace tsuzuri::desktop::testing {
namespace {

using tsuzuri::testing::ProcessOptions;
using tsuzuri::testing::ProcessResult;
using tsuzuri::testing::ReadBytes;
using tsuzuri::testing::RunProcess;
using tsuzuri::testing::TempDir;

constexpr uint32_t kKeysymSpace = 0x20;  // XK_space

// How long a step may take before the test gives up on it.
constexpr std::chrono::seconds kReadStepLimit{30};

TEST(X11ReadTextTest, CtrlQKeepsThePagesRead) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "not on X11";
  XClient x;
  if (!x.Connected()) GTEST_SKIP() << "no X connection";
  TempDir story;
  TempDir home;
  // Three pages, so after one turn the second is showing and the third is still unread when the
  // player is told to quit.
  store::WriteRec(story.Path("msg.txt"), u"一頁\\P二頁\\P三頁", 1);
  const std::string events = home.Path("events.jsonl");
  ProcessResult result;
  std::atomic<bool> ended{false};
  // RunProcess holds its thread until the player exits, so it runs here while the test thread
  // sends the keys.
  std::thread player([&] {
    result = RunProcess(
        {TSUZURI_DESKTOP_BINARY, "--no-audio", "--events", events, story.Path()},
        ProcessOptions{.env = {"HOME=" + home.Path(), "XDG_CONFIG_HOME=" + home.Path("config"),
                               "XDG_DATA_HOME=" + home.Path("data")},
                       .limit = std::chrono::seconds(40)});
    // Set once the player has exited, so that the waits below need not run to their limit if it
    // ends early.
    ended = true;
  });
  uint32_t form1 = 0;
  // Both the window and the first page's text in the events are awaited; a Space sent on the
  // window alone could come before there is a page to turn.
  WaitWhileRunning(ended, kReadStepLimit, [&] {
    std::vector<uint32_t> found = x.FindWindows("tsuzuri", "   ");
    form1 = found.empty() ? 0 : found.front();
    return form1 != 0 && ReadBytes(events).find("一頁") != std::string::npos;
  });
  if (form1 != 0) x.SendKey(form1, kKeysymSpace, 0);
  // Ctrl+Q must not overtake the turn, or the count of 1 below would not be settled.
  const bool turned = WaitWhileRunning(
      ended, kReadStepLimit, [&] { return ReadBytes(events).find("二頁") != std::string::npos; });
  if (form1 != 0) x.SendKey(form1, kKeysymQ, kControlMask);
  // Joined before the first ASSERT: a failed one returns from the test, and destroying a joinable
  // thread calls std::terminate. The join also makes result ready to read.
  player.join();
  ASSERT_NE(form1, 0u) << result.err;
  ASSERT_TRUE(turned) << result.err;
  EXPECT_EQ(result.status, 0) << result.err;

  const std::filesystem::path read_folder = home.Path("data/tsuzuri/read");
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // With the error code, a missing folder gives an empty range instead of an exception, and the
  // size check below reports it.
  for (const auto& entry : std::filesystem::directory_iterator(read_folder, error))
    files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u) << "no read text was written";
  const std::string place =
      reader::PlaceKey({(std::filesystem::canonical(story.Path()) / "msg.txt").string()});
  auto read = reader::ReadText::Parse(ReadBytes(files.front()), place);
  ASSERT_TRUE(read.has_value());
  // The second page was shown but not turned, so it does not count.
  EXPECT_EQ(read->Count(), 1u) << "the first page, turned once";
}

}  // namespace
}  // namespace tsuzuri::desktop::testing
