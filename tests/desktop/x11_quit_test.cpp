// SPDX-License-Identifier: MIT
// Ending the player on a real X server (run_on_xvfb.sh runs these under
// openbox and under no window manager): Ctrl+Q and the window manager's
// close, sent by another client as the reader's hands and the close button
// would, end a run that never stops and a wait that a modal window holds.

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "core/store/record_file.h"
#include "desktop/choice_window.h"
#include "desktop/main_window.h"
#include "desktop_fixture.h"
#include "support/run_process.h"
#include "support/temp_dir.h"
#include "x11_client.h"

namespace tsuzuri::desktop::testing {
namespace {

using Clock = std::chrono::steady_clock;
using tsuzuri::testing::ProcessOptions;
using tsuzuri::testing::ProcessResult;
using tsuzuri::testing::RunProcess;
using tsuzuri::testing::TempDir;

// Another build's player to measure beside this one (bench/desktop_quit.sh).
std::string PlayerBinary() {
  const char* other = std::getenv("TSUZURI_QUIT_BINARY");
  return other && *other ? other : TSUZURI_DESKTOP_BINARY;
}

// How the reader ends the player, on one window.
struct Ending {
  const char* name;
  std::function<void(XClient&, uint32_t window)> send;
};

const Ending kEndings[] = {
    {"CtrlQ", [](XClient& x, uint32_t w) { x.SendKey(w, kKeysymQ, kControlMask); }},
    {"CloseButton", [](XClient& x, uint32_t w) { x.AskToClose(w); }},
};

// --- a run that never stops, in the player's own process ---

struct Loop {
  const char* name;
  std::vector<std::pair<int16_t, std::u16string>> records;
};

const Loop kLoops[] = {
    {"JumpToItself", {{1, u"\\#1"}}},
    {"CalculationsAndJumps", {{1, u"\\[1+AA]\\!AA?1000,\\#2,\\#1,"}, {2, u"\\[1+AB]\\#1"}}},
};

class X11QuitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OnX11()) GTEST_SKIP() << "not on X11";
    if (!x_.Connected()) GTEST_SKIP() << "no X connection";
  }
  XClient x_;
};

// The player's Form1, once it is mapped (a first page that never stops
// shows the windows after a moment).
uint32_t WaitForForm1(XClient& x, const std::atomic<bool>& ended) {
  const auto give_up = Clock::now() + std::chrono::seconds(30);
  while (!ended && Clock::now() < give_up) {
    std::vector<uint32_t> found = x.FindWindows("tsuzuri", "   ");
    if (!found.empty()) return found.front();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return 0;
}

TEST_F(X11QuitTest, EachEndingStopsARunThatNeverWaits) {
  for (const Loop& loop : kLoops) {
    for (const Ending& ending : kEndings) {
      SCOPED_TRACE(std::string(loop.name) + " " + ending.name);
      TempDir story;
      for (const auto& [number, text] : loop.records) {
        store::WriteRec(story.Path("msg.txt"), text, number);
      }
      ProcessResult result;
      std::atomic<bool> ended{false};
      Clock::time_point ended_at;
      std::thread player([&] {
        result = RunProcess({PlayerBinary(), "--no-audio", story.Path()},
                            ProcessOptions{.limit = std::chrono::seconds(40)});
        ended_at = Clock::now();
        ended = true;
      });
      const uint32_t form1 = WaitForForm1(x_, ended);
      // Well inside the loop by now: the windows show only once it has run a while.
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      const Clock::time_point sent_at = Clock::now();
      if (form1 != 0) ending.send(x_, form1);
      player.join();
      ASSERT_NE(form1, 0u) << "Form1 never showed: " << result.err;
      EXPECT_FALSE(result.timed_out) << "the player went on running";
      EXPECT_EQ(result.status, 0) << result.err;
      const auto latency =
          std::chrono::duration_cast<std::chrono::milliseconds>(ended_at - sent_at).count();
      std::cout << "[ latency ] " << loop.name << " " << ending.name << ": the process ended "
                << latency << " ms after the input was sent\n";
    }
  }
}

// --- a modal wait, on the test's own windows ---

// While the main window waits under a choice or a message box, the reader
// ends the player from outside; a late answer lets a player that ignored it
// go on, so that the test fails instead of hanging.
class X11ModalQuitTest : public DesktopTest {
 protected:
  void SetUp() override {
    if (!OnX11()) GTEST_SKIP() << "not on X11";
    if (!x_.Connected()) GTEST_SKIP() << "no X connection";
  }
  void MessageBoxShown(QWidget& box) override {
    if (!in_box_) return DesktopTest::MessageBoxShown(box);
    QTimer::singleShot(100, &box, [this] { Send(); });
    QTimer::singleShot(5000, &box, [this, &box] {
      late_ = true;
      box.close();
    });
  }
  void Send() { ending_->send(x_, static_cast<uint32_t>(host_->Form1()->winId())); }
  void AnswerLate() {
    QTimer::singleShot(100, host_->SelectForm(), [this] { Send(); });
    QTimer::singleShot(5000, host_->SelectForm(), [this] {
      late_ = true;
      host_->SelectForm()->Pick(0);
      host_->SelectForm()->Command1().click();
    });
  }

  XClient x_;
  const Ending* ending_ = nullptr;
  bool in_box_ = false;
  bool late_ = false;
};

struct ModalWait {
  const char* name;
  std::u16string story;
  bool box;
};

const ModalWait kWaits[] = {
    {"Choice", u"1\\P\\?%a,%b@(A)@(B)@", false},
    {"TraceBox", u"1\\P\\ﾃ2", true},
};

TEST_F(X11ModalQuitTest, EachEndingEndsThePlayerWhileAModalWindowWaits) {
  for (const ModalWait& wait : kWaits) {
    for (const Ending& ending : kEndings) {
      SCOPED_TRACE(std::string(wait.name) + " " + ending.name);
      ending_ = &ending;
      in_box_ = false;
      late_ = false;
      log_.clear();
      activations_ = 0;
      choice_answers_.clear();
      Start({{1, wait.story}});
      ASSERT_FALSE(host_->Ended());
      in_box_ = wait.box;
      if (!wait.box) choice_answers_.push_back([this] { AnswerLate(); });
      ClickNextPage();
      EXPECT_TRUE(WaitFor([this] { return host_->Ended(); }));
      EXPECT_FALSE(late_) << "the player waited on";
      const std::vector<std::string> unloaded{"MIDIPlay.Command=close", "WavePlay.Command=CLOSE",
                                              "end close 0"};
      EXPECT_EQ(log_, unloaded);
      player_.reset();
      host_.reset();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
}

}  // namespace
}  // namespace tsuzuri::desktop::testing
