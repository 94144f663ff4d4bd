// SPDX-License-Identifier: MIT
// Opening a story on a real X server (run_on_xvfb.sh): the open dialog takes
// a story folder, msg.txt in any case or a source and enters other folders;
// the player started with no story shows the start screen, and Enter there
// plays the story chosen, which is then the first of the recent ones.

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "core/store/record_file.h"
#include "desktop/reader_settings.h"
#include "desktop/story_open.h"
#include "support/run_process.h"
#include "support/temp_dir.h"
#include "x11_client.h"

namespace tsuzuri::desktop::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using tsuzuri::testing::ProcessOptions;
using tsuzuri::testing::ProcessResult;
using tsuzuri::testing::RunProcess;
using tsuzuri::testing::TempDir;

TEST(X11OpenDialog, TakesAStoryAndEntersAnyOtherFolder) {
  if (!OnX11()) GTEST_SKIP() << "not on X11";
  TempDir dir;
  for (const char* folder : {"upper", "sourced", "plain", "plain/inner"}) {
    fs::create_directory(dir.Root() / folder);
  }
  dir.Write("upper/MSG.TXT", "");
  dir.Write("sourced/tale.src", "");
  dir.Write("plain/notes.txt", "");
  struct Case {
    const char* typed;
    const char* chosen;   // empty: none
    const char* entered;  // the folder the dialog shows after, when it stays
  };
  const Case kCases[] = {
      {"upper", "upper", nullptr},     {"upper/MSG.TXT", "upper/MSG.TXT", nullptr},
      {"sourced", "sourced", nullptr}, {"sourced/tale.src", "sourced/tale.src", nullptr},
      {"plain", "", "plain"},          {"plain/notes.txt", "", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.typed);
    StoryDialog dialog(nullptr, QString::fromStdString(dir.Path()));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(QString::fromStdString(dir.Path(c.typed)));
    QTest::keyClick(name, Qt::Key_Return);
    QTest::qWait(50);
    const bool chosen = *c.chosen != '\0';
    EXPECT_EQ(dialog.isVisible(), !chosen);
    EXPECT_EQ(dialog.Chosen(), chosen ? dir.Path(c.chosen) : "");
    if (c.entered) {
      EXPECT_EQ(dialog.directory().absolutePath().toStdString(),
                *c.entered ? dir.Path(c.entered) : dir.Path());
    }
    dialog.reject();
  }
}

// The window of the given title that the player shows, once it is mapped.
uint32_t WaitForWindow(XClient& x, const char* title, const std::atomic<bool>& ended) {
  const auto give_up = Clock::now() + std::chrono::seconds(30);
  while (!ended && Clock::now() < give_up) {
    std::vector<uint32_t> found = x.FindWindows("tsuzuri", title);
    if (!found.empty()) return found.front();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return 0;
}

TEST(X11StartScreen, EnterPlaysTheStoryChosenWhichIsThenTheFirstRecent) {
  if (!OnX11()) GTEST_SKIP() << "not on X11";
  XClient x;
  if (!x.Connected()) GTEST_SKIP() << "no X connection";
  struct Case {
    const char* name;
    bool recent;  // the story is a recent one, else an installed one
  };
  const Case kCases[] = {{"a recent story", true}, {"an installed story", false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir home;
    const fs::path shelf = home.Root() / "data" / "tsuzuri" / "stories";
    const fs::path story = c.recent ? home.Root() / "downloads" / "tale" : shelf / "tale";
    fs::create_directories(story);
    fs::create_directories(home.Root() / "config" / "tsuzuri");
    fs::create_directories(home.Root() / "empty");
    store::WriteRec((story / "msg.txt").string(), u"一\\P二\\P", 1);
    if (c.recent) {
      home.Write("config/tsuzuri/tsuzuri.ini",
                 "[recent]\n1=" + story.string() + "\n2=" + home.Path("gone") + "\n");
    }
    ProcessResult result;
    std::atomic<bool> ended{false};
    std::thread player([&] {
      result = RunProcess(
          {TSUZURI_DESKTOP_BINARY, "--no-audio"},
          ProcessOptions{.cwd = home.Path("empty"),
                         .env = {"HOME=" + home.Path(), "XDG_CONFIG_HOME=" + home.Path("config"),
                                 "XDG_DATA_HOME=" + home.Path("data")},
                         .limit = std::chrono::seconds(40)});
      ended = true;
    });
    const uint32_t screen = WaitForWindow(x, "tsuzuri", ended);
    if (screen != 0) x.SendKey(screen, kKeysymReturn, 0);
    const uint32_t form1 = screen != 0 ? WaitForWindow(x, "   ", ended) : 0;
    if (form1 != 0) x.AskToClose(form1);
    player.join();
    ASSERT_NE(screen, 0u) << "no start screen: " << result.err;
    ASSERT_NE(form1, 0u) << "the story did not play: " << result.err;
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string settings = home.Read("config/tsuzuri/tsuzuri.ini");
    EXPECT_NE(settings.find("[recent]\n1=" + story.string() + "\n"), std::string::npos) << settings;
  }
}

constexpr uint32_t kKeysymB = 0x62;  // XK_b
constexpr uint32_t kKeysymO = 0x6f;  // XK_o

// While a story plays, Ctrl+O and a folder's name in the dialog end it and
// start the player anew on the folder: the new run keeps it as the newest.
TEST(X11OpenDialog, CtrlOEndsTheStoryAndPlaysTheOneChosen) {
  if (!OnX11()) GTEST_SKIP() << "not on X11";
  XClient x;
  if (!x.Connected()) GTEST_SKIP() << "no X connection";
  TempDir home;
  fs::create_directories(home.Root() / "a" / "b");
  store::WriteRec(home.Path("a/msg.txt"), u"一\\P二\\P", 1);
  store::WriteRec(home.Path("a/b/MSG.TXT"), u"三\\P四\\P", 1);
  ProcessResult result;
  std::atomic<bool> ended{false};
  std::thread player([&] {
    result = RunProcess({TSUZURI_DESKTOP_BINARY, "--no-audio", home.Path("a")},
                        ProcessOptions{.env = {"XDG_CONFIG_HOME=" + home.Path("config")},
                                       .limit = std::chrono::seconds(40)});
    ended = true;
  });
  const uint32_t first = WaitForWindow(x, "   ", ended);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // at its first page
  if (first != 0) x.SendKey(first, kKeysymO, kControlMask);
  const uint32_t dialog = first != 0 ? WaitForWindow(x, "物語を開く", ended) : 0;
  if (dialog != 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // its folder is listed
    x.SendKey(dialog, kKeysymB, 0);
    x.SendKey(dialog, kKeysymReturn, 0);
  }
  // The new run keeps its story first as it starts; its Form1 may reuse the old one's id.
  const std::vector<std::string> both = {home.Path("a/b"), home.Path("a")};
  bool second = false;
  const auto give_up = Clock::now() + std::chrono::seconds(30);
  while (dialog != 0 && !ended && !second && Clock::now() < give_up) {
    second = ParseSettings(home.Read("config/tsuzuri/tsuzuri.ini")).recent == both;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const uint32_t form1 = second ? WaitForWindow(x, "   ", ended) : 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  if (form1 != 0) x.AskToClose(form1);
  player.join();
  ASSERT_NE(first, 0u) << result.err;
  ASSERT_NE(dialog, 0u) << "no open dialog: " << result.err;
  ASSERT_TRUE(second) << "the story chosen did not start: " << result.err;
  ASSERT_NE(form1, 0u) << "the story chosen did not show: " << result.err;
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.status, 0) << result.err;
}

}  // namespace
}  // namespace tsuzuri::desktop::testing
