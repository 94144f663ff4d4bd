// SPDX-License-Identifier: MIT
// Going back through a choice on a real X server, Backspace pressed through
// XTEST so that the server itself holds it (run_on_xvfb.sh runs this under
// openbox and under no window manager): entry 1 taken, a step back shows the
// choice again, and entry 2 then gives its own page and variables.

#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <optional>

#include "core/calc/scan.h"
#include "core/shell/player.h"
#include "desktop/choice_window.h"
#include "desktop/comforts.h"
#include "desktop/controls.h"
#include "desktop/main_window.h"
#include "desktop_fixture.h"
#include "support/temp_dir.h"
#include "x11_client.h"

namespace tsuzuri::desktop::testing {
namespace {

inline constexpr uint32_t kKeysymBackSpace = 0xff08;  // XK_BackSpace

class X11RollbackTest : public DesktopTest {
 public:
  void SetUp() override {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "not on X11";
    if (!x_.Connected() || !XClient::CanFakeKeys()) GTEST_SKIP() << "no XTEST";
  }
  ~X11RollbackTest() override { comforts_.reset(); }

  void Press(uint32_t keysym) {
    x_.FakeKey(keysym, true);
    x_.FakeKey(keysym, false);
  }
  bool MainFocused() { return QGuiApplication::focusWindow() == host_->Form1()->windowHandle(); }
  QString Page() { return host_->Form1()->Msg().Caption(); }
  int32_t AB() { return player_->Vars()[calc::VarIndex(u"AB")]; }

  XClient x_;
  tsuzuri::testing::TempDir story_;
  std::optional<Comforts> comforts_;
};

TEST_F(X11RollbackTest, BackThroughAChoiceTakesTheOtherEntry) {
  Start({{1, u"前\\P\\?%一,%二@(\\[1=AB]一の道)@(\\[2=AB]二の道)@"}});
  ComfortOptions options;
  options.story_path = story_.Path("msg.txt");
  comforts_.emplace(*host_, std::move(options));
  for (int entry : {0, 1}) {
    choice_answers_.push_back([this, entry] {
      host_->SelectForm()->Pick(entry);
      QTest::mouseClick(&host_->SelectForm()->Command1(), Qt::LeftButton);
    });
  }
  host_->Form1()->activateWindow();
  ASSERT_TRUE(WaitFor([this] { return MainFocused(); }));
  ClickNextPage();
  ASSERT_TRUE(
      WaitFor([this] { return Page() == QString::fromUtf8("前一の道") && !host_->Busy(); }));
  EXPECT_EQ(AB(), 1);
  ASSERT_TRUE(WaitFor([this] { return MainFocused(); }));
  Press(kKeysymBackSpace);
  ASSERT_TRUE(
      WaitFor([this] { return Page() == QString::fromUtf8("前二の道") && !host_->Busy(); }));
  EXPECT_EQ(AB(), 2);
  EXPECT_EQ(lists_opened_, 2);
  EXPECT_FALSE(host_->Ended());
}

}  // namespace
}  // namespace tsuzuri::desktop::testing
