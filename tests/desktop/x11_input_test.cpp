// SPDX-License-Identifier: MIT
// The reader's keys on a real X server, pressed through XTEST so that the
// server itself holds them (run_on_xvfb.sh runs these under openbox and under
// no window manager): a held Ctrl skips only alone, and an Enter meant for
// the page before decides no choice.

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <optional>
#include <string>

#include <filesystem>
#include <fstream>

#include "desktop/choice_window.h"
#include "desktop/comforts.h"
#include "desktop/controls.h"
#include "desktop/main_window.h"
#include "desktop/reader_input.h"
#include "desktop/reader_settings.h"
#include "desktop/skip_auto.h"
#include "desktop/zoom.h"
#include "desktop_fixture.h"
#include "support/temp_dir.h"
#include "x11_client.h"

namespace tsuzuri::desktop::testing {
namespace {

class X11InputTest : public DesktopTest {
 public:
  void SetUp() override {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "not on X11";
    if (!x_.Connected() || !XClient::CanFakeKeys()) GTEST_SKIP() << "no XTEST";
  }
  void TearDown() override { LetGo(); }
  ~X11InputTest() override { comforts_.reset(); }

  // Nothing stays held for the next case.
  void LetGo() {
    for (uint32_t key : {kKeysymControl, kKeysymReturn}) x_.FakeKey(key, false);
    QTest::qWait(50);
  }
  void Press(uint32_t keysym) {
    x_.FakeKey(keysym, true);
    x_.FakeKey(keysym, false);
  }
  // A fresh player on the story, Form1 holding the keyboard.
  void StartFocused(std::map<int16_t, Text> records, bool comforts) {
    comforts_.reset();
    player_.reset();
    host_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    log_.clear();
    activations_ = 0;
    lists_opened_ = 0;
    choice_answers_.clear();
    Start(std::move(records));
    if (comforts) {
      // Skip turns unread pages too: these pages are new to the reader.
      std::filesystem::create_directories(std::filesystem::path(SettingsFile()).parent_path());
      std::ofstream(SettingsFile()) << "[skip]\nall=true\n";
      ComfortOptions options;
      options.story_path = story_.Path("msg.txt");
      comforts_.emplace(*host_, std::move(options));
    }
    host_->Form1()->activateWindow();
    ASSERT_TRUE(WaitFor(
        [this] { return QGuiApplication::focusWindow() == host_->Form1()->windowHandle(); }));
  }
  QString Page() { return host_->Form1()->Msg().Caption(); }

  XClient x_;
  tsuzuri::testing::TempDir story_;
  std::optional<Comforts> comforts_;
};

const std::map<int16_t, Text> kPagesThenChoice = {
    {1, u"一\\P二\\P三\\P四\\P\\?%右,%左@(右へ)@(左へ)@"}};

TEST_F(X11InputTest, CtrlWithAnotherKeyTurnsNoPage) {
  const struct {
    const char* name;
    uint32_t key;
    bool ends;
  } chords[] = {{"Ctrl+Minus", kKeysymMinus, false},
                {"Ctrl+Equal", kKeysymEqual, false},
                {"Ctrl+Q", kKeysymQ, true}};
  for (const auto& chord : chords) {
    SCOPED_TRACE(chord.name);
    StartFocused(kPagesThenChoice, true);
    bool reached_choice = false;
    choice_answers_.push_back([this, &reached_choice] {
      reached_choice = true;
      host_->SelectForm()->Pick(0);
      host_->SelectForm()->Command1().click();
    });
    x_.FakeKey(kKeysymControl, true);
    Press(chord.key);
    // Ctrl stays down well past the time that starts a skip when it is alone.
    (void)QTest::qWaitFor([this] { return host_->Ended(); }, kSkipHoldMs + 400);
    x_.FakeKey(kKeysymControl, false);
    QTest::qWait(50);
    EXPECT_FALSE(reached_choice);
    EXPECT_EQ(Page(), QString::fromUtf8("一"));
    EXPECT_EQ(host_->Ended(), chord.ends);
    SetZoom(1.0);
  }
}

TEST_F(X11InputTest, CtrlHeldAloneSkipsToTheChoice) {
  StartFocused(kPagesThenChoice, true);
  bool reached_choice = false;
  choice_answers_.push_back([this, &reached_choice] {
    reached_choice = true;
    x_.FakeKey(kKeysymControl, false);
    host_->SelectForm()->Pick(1);
    host_->SelectForm()->Command1().click();
  });
  x_.FakeKey(kKeysymControl, true);
  EXPECT_TRUE(WaitFor([&] { return reached_choice; }));
  EXPECT_EQ(Page(), QString::fromUtf8("一二三四左へ"));
}

// The first Enter turns the page onto a choice; what comes next, a second
// Enter as the list opens or the first held down, decides nothing. After
// the guard time a click decides entry (2).
TEST_F(X11InputTest, AnEnterMeantForThePageDecidesNoChoice) {
  const struct {
    const char* name;
    std::function<void(X11InputTest&)> first;          // on the page
    std::function<void(X11InputTest&)> as_list_opens;  // in the choice window
    int hold_ms;                                       // before the late click
  } cases[] = {
      {"EnterEnter", [](X11InputTest& t) { t.Press(kKeysymReturn); },
       [](X11InputTest& t) { t.Press(kKeysymReturn); }, 300},
      {"EnterHeld", [](X11InputTest& t) { t.x_.FakeKey(kKeysymReturn, true); },
       [](X11InputTest&) {}, 1500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    choice_guard_ms_ = kChoiceGuardMs;
    clock_ms_ = 10000;  // stands still: the guard time never ends by itself
    StartFocused({{1, u"1\\P\\?%a,%b@(A)@(B)@"}}, false);
    choice_answers_.push_back([this, &c] {
      c.as_list_opens(*this);
      QTimer::singleShot(c.hold_ms, host_->Form1(), [this] {
        x_.FakeKey(kKeysymReturn, false);
        QTest::qWait(50);
        if (!host_->SelectForm()) return;  // decided already
        clock_ms_ += kChoiceGuardMs;
        host_->SelectForm()->Pick(1);
        QTest::mouseClick(&host_->SelectForm()->Command1(), Qt::LeftButton);
      });
    });
    c.first(*this);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Page() != "1"; }, c.hold_ms + 3000));
    EXPECT_EQ(Page(), "1B");
    EXPECT_EQ(lists_opened_, 1);
    LetGo();
  }
}

}  // namespace
}  // namespace tsuzuri::desktop::testing
