// SPDX-License-Identifier: MIT
// Going back on the desktop: Backspace, the mouse's back button and the
// backlog's "このページに戻る" put back an earlier page or choice, and the
// reader may then choose differently or read on the same way.

#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <optional>

#include "core/calc/scan.h"
#include "core/shell/player.h"
#include "desktop/backlog_view.h"
#include "desktop/choice_window.h"
#include "desktop/comforts.h"
#include "desktop/controls.h"
#include "desktop/going_back.h"
#include "desktop/main_window.h"
#include "desktop_fixture.h"
#include "support/temp_dir.h"

namespace tsuzuri::desktop::testing {
namespace {

// Two pages, then a choice whose entries set AB and lead to pages of their own.
const std::map<int16_t, Text> kFork = {
    {1, u"一\\P二\\P\\?%東,%西@(\\[1=AB]東へ\\P東の先)@(\\[2=AB]西へ\\P西の先)@"}};

class GoingBackTest : public DesktopTest {
 public:
  ~GoingBackTest() override { comforts_.reset(); }

  void StartWithComforts(std::map<int16_t, Text> records) {
    comforts_.reset();  // a second start replaces the host the old comforts watch
    Start(std::move(records));
    ComfortOptions options;
    options.story_path = story_.Path("msg.txt");
    comforts_.emplace(*host_, std::move(options));
  }
  QString Page() { return host_->Form1()->Msg().Caption(); }
  int32_t AB() { return player_->Vars()[calc::VarIndex(u"AB")]; }
  void Backspace(QWidget& widget) { QTest::keyClick(&widget, Qt::Key_Backspace); }
  void BackButton(QWidget& widget) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), widget.mapToGlobal(QPointF(5, 5)),
                      Qt::BackButton, Qt::BackButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5),
                        widget.mapToGlobal(QPointF(5, 5)), Qt::BackButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QApplication::sendEvent(&widget, &release);
  }
  // Answers the next choice with item `index`.
  void AnswerWith(int index) {
    choice_answers_.push_back([this, index] {
      host_->SelectForm()->Pick(index);
      host_->SelectForm()->Command1().click();
    });
  }
  void ReadToTheChoiceAndTake(int index) {
    AnswerWith(index);
    ClickNextPage();  // 二
    ClickNextPage();  // the choice
    ASSERT_TRUE(WaitFor([this] { return !player_->ChoiceOpen() && !host_->Busy(); }));
  }

  tsuzuri::testing::TempDir story_;
  std::optional<Comforts> comforts_;
};

// Both ways back from the page after the choice show the choice again; the
// other entry then gives its own page and variables.
TEST_F(GoingBackTest, BackBeforeAChoiceTakesTheOtherEntry) {
  const struct {
    const char* name;
    void (GoingBackTest::*back)(QWidget&);
  } ways[] = {{"Backspace", &GoingBackTest::Backspace},
              {"back button", &GoingBackTest::BackButton}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    StartWithComforts(kFork);
    ReadToTheChoiceAndTake(0);
    ASSERT_EQ(Page(), QString::fromUtf8("一二東へ"));
    ASSERT_EQ(AB(), 1);
    AnswerWith(1);
    const int lists_before = lists_opened_;
    (this->*way.back)(host_->Form1()->NextPage());
    ASSERT_TRUE(WaitFor([this] { return !player_->ChoiceOpen() && !host_->Busy(); }));
    EXPECT_EQ(lists_opened_, lists_before + 1);
    EXPECT_EQ(Page(), QString::fromUtf8("一二西へ"));
    EXPECT_EQ(AB(), 2);
    ClickNextPage();
    EXPECT_EQ(Page(), QString::fromUtf8("一二西へ西の先"));
  }
}

// Backspace while the choice waits goes back to the page before it; reading
// on the same way then replays the same pages and the same choice.
TEST_F(GoingBackTest, BackFromTheChoiceWindowAndOnTheSameWay) {
  StartWithComforts(kFork);
  choice_answers_.push_back([this] { Backspace(*host_->SelectForm()); });
  ClickNextPage();  // 二
  ClickNextPage();  // the choice, left by the Backspace
  ASSERT_TRUE(WaitFor([this] { return !player_->ChoiceOpen() && !host_->Busy(); }));
  EXPECT_EQ(Page(), QString::fromUtf8("一二"));
  EXPECT_TRUE(host_->Form1()->NextPage().isVisible());
  AnswerWith(0);
  ClickNextPage();
  ASSERT_TRUE(WaitFor([this] { return !player_->ChoiceOpen() && !host_->Busy(); }));
  EXPECT_EQ(Page(), QString::fromUtf8("一二東へ"));
  EXPECT_EQ(AB(), 1);
  // The steps gone back over were read again the same way: they are kept.
  EXPECT_EQ(comforts_->Rollback().History().StepsBehind(), 3u);
}

TEST_F(GoingBackTest, NothingBehindTheFirstPageSaysSo) {
  StartWithComforts(kFork);
  Backspace(host_->Form1()->NextPage());
  EXPECT_EQ(Page(), QString::fromUtf8("一"));
  EXPECT_FALSE(host_->Ended());
}

// The backlog's button goes back to the page its cursor stands in.
TEST_F(GoingBackTest, BacklogGoesBackToThePageAtItsCursor) {
  StartWithComforts({{1, u"一\\P\\C二\\P\\C三\\P\\C四"}});
  for (int i = 0; i < 3; ++i) ClickNextPage();
  ASSERT_EQ(Page(), QString::fromUtf8("四"));
  comforts_->OpenBacklog();
  BacklogView& backlog = comforts_->Backlog();
  ASSERT_TRUE(backlog.IsOpen());
  QTextCursor second(backlog.document()->findBlockByNumber(1));
  backlog.setTextCursor(second);
  backlog.GoBackButton().click();
  ASSERT_TRUE(WaitFor([&] { return !backlog.IsOpen() && Page() == QString::fromUtf8("二"); }));
  ClickNextPage();
  EXPECT_EQ(Page(), QString::fromUtf8("三"));
}

}  // namespace
}  // namespace tsuzuri::desktop::testing
