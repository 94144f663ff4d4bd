// SPDX-License-Identifier: MIT
// The choice window and the watch window on their real widgets.

#include <malloc.h>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPixmapCache>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <set>

#include "desktop/choice_window.h"
#include "desktop/controls.h"
#include "desktop/main_window.h"
#include "desktop/watch_window.h"
#include "desktop_fixture.h"

namespace tsuzuri::desktop::testing {
namespace {

constexpr char16_t kMenu[] =
    u"前\\P\\?%北へ進む,AA?1%小屋に入る,%引き返す@(北の道を進んだ。)@(小屋。)@(森を出た。\\P戻った)"
    u"@続き";

class ChoiceTest : public DesktopTest {
 protected:
  QComboBox& SelectF() { return host_->SelectForm()->SelectF(); }
  QStringList Items() {
    QStringList items;
    for (int i = 0; i < SelectF().count(); ++i) items << SelectF().itemText(i);
    return items;
  }
  // Picks the item at row with the keyboard in the open list.
  void Pick(int row) {
    QAbstractItemView* view = SelectF().view();
    view->setCurrentIndex(SelectF().model()->index(row, 0));
    QTest::keyClick(view, Qt::Key_Return);
  }
  void Decide() { QTest::mouseClick(&host_->SelectForm()->Command1(), Qt::LeftButton); }

  QStringList seen_items_;
  bool popup_open_ = false;
  QPoint choice_place_;
  QPointer<ChoiceWindow> served_;
};

TEST_F(ChoiceTest, ListsOfferedEntriesWithTheirNumbersAndRunsTheChosenBody) {
  Start({{1, kMenu}});
  choice_answers_.push_back([this] {
    seen_items_ = Items();
    popup_open_ = SelectF().view()->isVisible() && host_->SelectForm()->focusWidget() == &SelectF();
    choice_place_ = host_->SelectForm()->pos();
    served_ = host_->SelectForm();
    Pick(1);
    Decide();
  });
  ClickNextPage();
  EXPECT_EQ(seen_items_,
            QStringList({QString::fromUtf8("(1):北へ進む"), QString::fromUtf8("(3):引き返す")}));
  EXPECT_TRUE(popup_open_);
  // Right of Form1's client area by 100 twips, top edges level.
  EXPECT_EQ(choice_place_, host_->Form1()->pos() + QPoint(434 + 7, 0));
  EXPECT_EQ(host_->Form1()->Msg().Caption(), QString::fromUtf8("前森を出た。"));
  EXPECT_EQ(Find<QLineEdit>(host_->Form1(), "TBuf")->text(), QString::fromUtf8("戻った"));
  // Unloaded by the decision: hidden and kept, so the next activation loads it
  // again, empty, instead of making another window.
  ASSERT_FALSE(served_.isNull());
  EXPECT_FALSE(served_->isVisible());
  EXPECT_EQ(host_->SelectForm(), nullptr);
  host_->Form1()->activateWindow();
  ASSERT_TRUE(WaitFor([this] { return host_->SelectForm() != nullptr; }));
  EXPECT_EQ(host_->SelectForm(), served_.data());
  EXPECT_EQ(SelectF().count(), 0);
  EXPECT_EQ(SelectF().currentText(), QString());
}

// The small blocks in use, less the pixmaps the style keeps within its cache's
// limit; large buffers (a window's backing store) come and go with the screen.
size_t HeapInUse() {
  QPixmapCache::clear();
  return mallinfo2().uordblks;
}

// Every choice's window used to leave its own entries in the style's caches:
// the heap grew by kilobytes a choice, without bound. After a warm-up, a
// thousand more choices must leave the heap where it was. The choices follow
// a first page, so the windows are up and painted before the warm-up: a first
// page still running after 1.5 s shows them then, and their backing stores
// (10 MB at scale 2, often taken from the heap's free space) fell between the
// two measures.
TEST_F(ChoiceTest, AThousandChoicesLeaveTheHeapFlat) {
  constexpr int kWarmUp = 200;
  constexpr int kChoices = 1200;
  int answered = 0;
  size_t warm_heap = 0;
  size_t end_heap = 0;
  std::set<ChoiceWindow*> windows;
  std::set<WId> native_windows;
  std::function<void()> answer = [&] {
    windows.insert(host_->SelectForm());
    native_windows.insert(host_->SelectForm()->internalWinId());
    Pick(++answered % 2);
    Decide();
    if (answered == kWarmUp) warm_heap = HeapInUse();
    if (answered == kChoices) end_heap = HeapInUse();
    if (answered < kChoices) choice_answers_.push_back(answer);
  };
  choice_answers_.push_back(answer);
  Start({{1, u"前\\P\\#2"},
         {2, u"\\[1+AA]\\?%進む,%とどまる@(\\#3)@(\\#3)@"},
         {3, u"\\!AA?1200,\\E,\\#2,"}});
  ClickNextPage();
  ASSERT_TRUE(QTest::qWaitFor([&] { return answered == kChoices; }, 120000));
  EXPECT_LE(windows.size(), 2u);
  // A decided window is hidden, not closed: closing destroyed its native
  // window, and the platform kept a record of every one made since.
  EXPECT_LE(native_windows.size(), 2u);
  // The fault grew the heap by over 5 MB here; a loaded machine's queued events
  // alone can hold a few hundred KB at the moment of either measure.
  EXPECT_LT(static_cast<long>(end_heap) - static_cast<long>(warm_heap), 1024L * 1024)
      << "after " << kWarmUp << " choices " << warm_heap << " bytes, after " << kChoices << " "
      << end_heap;
}

TEST_F(ChoiceTest, DecideWithNothingSelectedOrAfterEditingReopensTheList) {
  Start({{1, kMenu}});
  choice_answers_.push_back([this] { Decide(); });
  choice_answers_.push_back([this] {
    SelectF().hidePopup();
    QTest::keyClicks(SelectF().lineEdit(), "x");  // edited: no item stays selected
    popup_open_ = host_->SelectForm()->Command1().hasFocus();
    Decide();
  });
  choice_answers_.push_back([this] {
    Pick(0);
    Decide();
  });
  ClickNextPage();
  EXPECT_EQ(lists_opened_, 3);
  EXPECT_TRUE(popup_open_);  // the edit moved the focus to Command1
  EXPECT_EQ(host_->Form1()->Msg().Caption(), QString::fromUtf8("前北の道を進んだ。"));
}

TEST_F(ChoiceTest, ChoiceOnTheFirstPageOpensBeforeTheMainWindow) {
  bool main_hidden = false;
  choice_answers_.push_back([this, &main_hidden] {
    main_hidden = !host_->Form1()->isVisible();
    Pick(0);
    Decide();
  });
  Start({{1, u"\\?%はい,%いいえ@(A)@(B)@"}});
  EXPECT_TRUE(main_hidden);
  EXPECT_EQ(host_->Form1()->Msg().Caption(), "A");
}

class WatchTest : public ChoiceTest {
 protected:
  QLineEdit* Box(const char* array, int probe) {
    return Find<QLineEdit>(host_->DebugForm(), (array + std::to_string(probe)).c_str());
  }
  QStringList Values() {
    QStringList values;
    for (int i = 0; i < kProbes; ++i) values << Box("Text1_", i)->text();
    return values;
  }
};

TEST_F(WatchTest, TicksShowTheNamedVariablesOnceASecond) {
  Start({{1, u"\\=\\[-7=AB]\\[0=AA]a"}});
  ASSERT_NE(host_->DebugForm(), nullptr);
  EXPECT_EQ(Values(), QStringList(kProbes, QString()));  // empty until the first tick
  QTest::keyClicks(Box("Text2_", 0), "ab");
  QTest::keyClicks(Box("Text2_", 1), "ABC");  // the first two letters count
  QTest::keyClicks(Box("Text2_", 2), "AA");
  QTest::keyClicks(Box("Text1_", 3), "typed");  // overwritten by the tick
  ASSERT_TRUE(WaitFor([this] { return Values()[0] == "-7"; }));
  EXPECT_EQ(Values(), QStringList({"-7", "-7", "0", "SPACE", "SPACE", "SPACE", "SPACE"}));
}

TEST_F(WatchTest, TicksGoOnDuringAModalWaitAndTheWindowStays) {
  Start({{1, u"\\=a\\P\\?%x@(y)@"}});
  QTest::keyClicks(Box("Text2_", 6), "Z");
  bool ticked_while_waiting = false;
  choice_answers_.push_back([this, &ticked_while_waiting] {
    ticked_while_waiting = WaitFor([this] { return Values()[6] == "0"; });
    Pick(0);
    Decide();
  });
  ClickNextPage();
  EXPECT_TRUE(ticked_while_waiting);
  host_->DebugForm()->close();
  EXPECT_TRUE(host_->DebugForm()->isVisible());
  EXPECT_FALSE(host_->Ended());
}

TEST_F(WatchTest, InvalidNameEndsTheProgramAtTheNextTick) {
  Start({{1, u"\\=a"}});
  QTest::keyClicks(Box("Text2_", 4), "3x");
  ASSERT_TRUE(WaitFor([this] { return host_->Ended(); }));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_TRUE(boxes_[0].contains("<3x>"));
  EXPECT_EQ(log_.back(), "end error 1");
}

}  // namespace
}  // namespace tsuzuri::desktop::testing
