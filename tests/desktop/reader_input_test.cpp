// SPDX-License-Identifier: MIT
// The reader's keys, clicks and wheel on the real windows: each stands for a
// click of a control, so it gives the same page or decision as the click.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <functional>

#include "desktop/choice_window.h"
#include "desktop/controls.h"
#include "desktop/main_window.h"
#include "desktop/watch_window.h"
#include "desktop_fixture.h"

namespace tsuzuri::desktop::testing {
namespace {

// Runs very short stories through the fixture's host, sends input to the real widgets, and checks
// the caption that results or the log written when the player ends. Most suites pair a struct
// holding a name and a callback with a table of cases; the callback receives the fixture, so it
// can reach the windows of the running story. Starting a story or turning a page can block while a
// choice window, box or endless run is active. Answers are therefore queued in choice_answers_, or
// posted with a timer, before the call that blocks.
void Wheel(QWidget* widget, int turn) {
  QPointF at(widget->width() / 2.0, widget->height() / 2.0);
  // The turn is in eighths of a degree, so 120 is one notch of a common wheel; a negative value
  // turns it towards the reader, which is down. The pixel delta is left empty, as for a plain
  // mouse wheel.
  QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, turn), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget, &event);
}

// The cases' tables drive the fixture from outside.
class InputTest : public DesktopTest {
 public:
  using DesktopTest::choice_answers_;
  using DesktopTest::ClickNextPage;
  using DesktopTest::clock_ms_;
  using DesktopTest::host_;
  QString Page() { return host_->Form1()->Msg().Caption(); }
  QWidget* Control(const char* name) {
    // A null name stands for Form1 itself, for input that goes to the window and not to a control
    // on it.
    return name ? Find<QWidget>(host_->Form1(), name) : host_->Form1();
  }
  QComboBox& SelectF() { return host_->SelectForm()->SelectF(); }
  QAbstractItemView* List() { return SelectF().view(); }
  // Sent to whichever widget has the focus, as a real key press would be, so the shortcut has to
  // work from there.
  void Quit() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier); }
  // The log of an ordinary end: both devices are closed first, then the player ends with code 0.
  // An end through an error logs "end error 1" instead.
  const std::vector<std::string> kUnloaded{"MIDIPlay.Command=close", "WavePlay.Command=CLOSE",
                                           "end close 0"};
};

struct PageInput {
  const char* name;
  std::function<void(InputTest&)> press;
  // Whether the input should act as the page button or leave the page as it stands.
  bool turns;
};

class PageInputTest : public InputTest, public ::testing::WithParamInterface<PageInput> {};

// \P makes the story wait for the page button, so it starts at "1". One turn gives "12"; an input
// that acted twice would give "123" and fail, as would one that did nothing where a turn is
// expected.
TEST_P(PageInputTest, ActsAsThePageButtonWhileItIsShown) {
  Start({{1, u"1\\P2\\P3"}});
  GetParam().press(*this);
  EXPECT_EQ(Page(), GetParam().turns ? "12" : "1");
  EXPECT_FALSE(host_->Ended());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PageInputTest,
    ::testing::Values(
        PageInput{"Space", [](InputTest& t) { QTest::keyClick(t.Control(nullptr), Qt::Key_Space); },
                  true},
        PageInput{"Return",
                  [](InputTest& t) { QTest::keyClick(t.Control("NextPage"), Qt::Key_Return); },
                  true},
        PageInput{"KeypadEnter",
                  [](InputTest& t) {
                    // The keypad's Enter is a key code of its own, Key_Enter, and carries the
                    // keypad modifier, so it is tested apart from Key_Return.
                    QTest::keyClick(t.Control("NextPage"), Qt::Key_Enter, Qt::KeypadModifier);
                  },
                  true},
        PageInput{"ClickOnThePage",
                  [](InputTest& t) { QTest::mouseClick(t.Control("MSG"), Qt::LeftButton); }, true},
        PageInput{"ClickOnThePicture",
                  [](InputTest& t) { QTest::mouseClick(t.Control("MainCG"), Qt::LeftButton); },
                  true},
        PageInput{"ClickOnTheWindow",
                  [](InputTest& t) {
                    // Without a point QTest clicks the middle of the widget; this one lies near
                    // the window's corner.
                    QTest::mouseClick(t.Control(nullptr), Qt::LeftButton, {}, QPoint(2, 2));
                  },
                  true},
        PageInput{"WheelDown", [](InputTest& t) { Wheel(t.Control("MSG"), -120); }, true},
        PageInput{"WheelUp", [](InputTest& t) { Wheel(t.Control("MSG"), 120); }, false},
        PageInput{"RightClick",
                  [](InputTest& t) { QTest::mouseClick(t.Control("MSG"), Qt::RightButton); },
                  false},
        PageInput{"Escape",
                  [](InputTest& t) { QTest::keyClick(t.Control("NextPage"), Qt::Key_Escape); },
                  false},
        PageInput{"AltEnter",
                  [](InputTest& t) {
                    // Enter with Alt held must not count as a plain Enter, even on the page button
                    // itself.
                    QTest::keyClick(t.Control("NextPage"), Qt::Key_Return, Qt::AltModifier);
                  },
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, KeysDoNothingWhileThePageButtonIsHidden) {
  // The trace box waits inside the run that the page button started.
  Start({{1, u"1\\P\\ﾃ2"}});
  // Posted before the click because ClickNextPage does not return while the box is open; the box's
  // own event loop then delivers the key.
  QTimer::singleShot(0, host_->Form1(),
                     [this] { QTest::keyClick(&host_->Form1()->NextPage(), Qt::Key_Return); });
  ClickNextPage();
  EXPECT_EQ(Page(), "12");  // a second run would have added another 2
}

// Entry 3 is hidden: the list holds (1), (2) and (4).
constexpr char16_t kFour[] = u"\\?%はい,%いいえ,AA?1%隠す,%四番@(A)@(B)@(C)@(D)@";

struct ChoiceInput {
  const char* name;
  std::function<void(InputTest&)> answer;  // run once the list stands open
  // The letter of the branch taken. "A" is the mark of an input that decided nothing, since the
  // fallback answer picks entry 1.
  const char* page;
};

class ChoiceInputTest : public InputTest, public ::testing::WithParamInterface<ChoiceInput> {};

TEST_P(ChoiceInputTest, DecidesTheEntryAsTheDecideButtonWould) {
  // One answer is used for each opening of the list. If the case's input decides, the story goes
  // on and the fallback is not needed. If it does not, the list opens again and the fallback
  // clicks its way to "A", so the test ends instead of waiting for a decision.
  choice_answers_.push_back([this] { GetParam().answer(*this); });
  // A reader who gets nothing decided ends up picking entry 1 with a click.
  choice_answers_.push_back([this] {
    host_->SelectForm()->Pick(0);
    QTest::mouseClick(&host_->SelectForm()->Command1(), Qt::LeftButton);
  });
  Start({{1, kFour}});
  EXPECT_EQ(Page(), GetParam().page);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ChoiceInputTest,
    ::testing::Values(
        // The open list starts on its first item.
        ChoiceInput{"DownDownUpEnterInTheOpenList",
                    [](InputTest& t) {
                      // Rows 0, 1, 2 and back to 1, which is entry 2, hence "B".
                      QTest::keyClick(t.List(), Qt::Key_Down);
                      QTest::keyClick(t.List(), Qt::Key_Down);
                      QTest::keyClick(t.List(), Qt::Key_Up);
                      QTest::keyClick(t.List(), Qt::Key_Return);
                    },
                    "B"},
        ChoiceInput{"KeypadEnterInTheOpenList",
                    [](InputTest& t) {
                      // Row 2 is the third listed item. With entry 3 hidden that is entry 4, so
                      // the page is "D" and not "C": the decision must go by entry, not by row.
                      t.List()->setCurrentIndex(t.SelectF().model()->index(2, 0));
                      QTest::keyClick(t.List(), Qt::Key_Enter, Qt::KeypadModifier);
                    },
                    "D"},
        ChoiceInput{"DigitThenEnterOnTheClosedList",
                    [](InputTest& t) {
                      // A digit names the entry's own number, not its row: 4 picks the item at row
                      // 2.
                      QTest::keyClick(t.List(), Qt::Key_4);
                      QTest::keyClick(t.SelectF().lineEdit(), Qt::Key_Return);
                    },
                    "D"},
        ChoiceInput{"DigitThenEnterOnDecide",
                    [](InputTest& t) {
                      QTest::keyClick(t.List(), Qt::Key_2);
                      // The focus moves from the list to the button, so Return arrives there as it
                      // would for a reader who had tabbed to it.
                      t.host_->SelectForm()->Command1().setFocus();
                      QTest::keyClick(&t.host_->SelectForm()->Command1(), Qt::Key_Return);
                    },
                    "B"},
        // Not listed: typed into the box, so nothing stays picked and the
        // decision reopens the list.
        ChoiceInput{"UnlistedDigitPicksNothing",
                    [](InputTest& t) {
                      // The list is closed first so that the digit goes into the text box. Entry 3
                      // exists in the story but is hidden, and typing its number must not reach
                      // it.
                      t.SelectF().hidePopup();
                      QTest::keyClick(t.SelectF().lineEdit(), Qt::Key_3);
                      QTest::keyClick(&t.host_->SelectForm()->Command1(), Qt::Key_Return);
                    },
                    "A"},
        ChoiceInput{"EnterWithNothingPicked",
                    [](InputTest& t) {
                      t.SelectF().hidePopup();
                      QTest::keyClick(t.SelectF().lineEdit(), Qt::Key_Return);
                    },
                    "A"},
        ChoiceInput{"DoubleClickOnAnItem",
                    [](InputTest& t) {
                      QAbstractItemView* view = t.SelectF().view();
                      QPoint at = view->visualRect(t.SelectF().model()->index(1, 0)).center();
                      // Two separate clicks instead of one double-click event, because the first
                      // one closes the list and the second no longer reaches it.
                      QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
                      // The list closed on the first click; the second lands
                      // on whatever lies under it.
                      QPoint global = view->viewport()->mapToGlobal(at);
                      ChoiceWindow* window = t.host_->SelectForm();
                      QPoint local = window->mapFromGlobal(global);
                      QWidget* under = window->childAt(local);
                      // childAt returns null where no child lies under the point; the click then
                      // goes to the window itself.
                      if (!under) under = window;
                      QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFromGlobal(global));
                    },
                    "B"},
        ChoiceInput{"EscapeInTheOpenList",
                    [](InputTest& t) {
                      // Escape is sent to the list and then to the window. Neither may pick an
                      // entry or decide, so the Return on the button finds nothing picked and the
                      // list opens again.
                      QTest::keyClick(t.List(), Qt::Key_Escape);
                      QTest::keyClick(t.host_->SelectForm(), Qt::Key_Escape);
                      QTest::keyClick(&t.host_->SelectForm()->Command1(), Qt::Key_Return);
                    },
                    "A"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, OneClickInTheListPicksWithoutDeciding) {
  choice_answers_.push_back([this] {
    QAbstractItemView* view = SelectF().view();
    QPoint at = view->visualRect(SelectF().model()->index(2, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    // Waits a little longer than a double-click can take, so that a decision delayed until that
    // time has passed would show up. The window is the timer's context object, so the callback is
    // dropped if the window is destroyed first.
    QTimer::singleShot(QApplication::doubleClickInterval() + 50, host_->SelectForm(), [this] {
      EXPECT_EQ(host_->Form1()->Msg().Caption(), QString());  // still waiting
      // The click left row 2 picked, which is entry 4, so the button then leads to "D".
      EXPECT_EQ(SelectF().currentIndex(), 2);
      QTest::mouseClick(&host_->SelectForm()->Command1(), Qt::LeftButton);
    });
  });
  Start({{1, kFour}});
  EXPECT_EQ(Page(), "D");
}

struct QuitState {
  const char* name;
  std::u16string story;
  // Does nothing for the story that opens with a choice, as its quit is already queued before the
  // start.
  std::function<void(InputTest&)> after_start;  // brings the player into the state
};

class QuitTest : public InputTest, public ::testing::WithParamInterface<QuitState> {};

TEST_P(QuitTest, CtrlQUnloadsFormOneFromAnyState) {
  // A story that begins with a choice opens the window during the start, so its answer has to be
  // queued beforehand.
  if (GetParam().story.starts_with(u"\\?")) choice_answers_.push_back([this] { Quit(); });
  Start({{1, GetParam().story}}, false);
  // The quit may already have ended the player by now, so the end is accepted as well as an
  // activation, and after_start runs only if the player is still there.
  ASSERT_TRUE(WaitFor([this] { return activations_ > 0 || host_->Ended(); }));
  if (!host_->Ended()) GetParam().after_start(*this);
  ASSERT_TRUE(WaitFor([this] { return host_->Ended(); }));
  EXPECT_EQ(log_, kUnloaded);
}

INSTANTIATE_TEST_SUITE_P(
    States, QuitTest,
    ::testing::Values(QuitState{"AtAPage", u"1\\P2", [](InputTest& t) { t.Quit(); }},
                      QuitState{"ChoiceBeforeTheFirstPage", u"\\?%a,%b@(A)@(B)@",
                                [](InputTest&) {}},
                      QuitState{"ChoiceAfterAPage", u"1\\P\\?%a,%b@(A)@(B)@",
                                [](InputTest& t) {
                                  // Queued before the page is turned, since that click is what
                                  // opens the choice window.
                                  t.choice_answers_.push_back([&t] { t.Quit(); });
                                  t.ClickNextPage();
                                }},
                      QuitState{"InTheWatchWindow", u"\\=1\\P2",
                                [](InputTest& t) {
                                  // The key goes to a line edit in another window, so the shortcut
                                  // has to get past the text box's own key handling.
                                  QTest::keyClick(
                                      t.host_->DebugForm()->findChild<QLineEdit*>("Text2_0"),
                                      Qt::Key_Q, Qt::ControlModifier);
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

// A run that never stops: Ctrl+Q and the close of Form1 still end the
// player. Should neither get through, a late close ends it anyway, so that
// the test fails instead of hanging.
struct NeverStops {
  const char* name;
  // The jumps make the loop: entry 1 jumps to itself, or entry 1 leads to entry 2, which adds to
  // AA and jumps to itself.
  std::map<int16_t, Text> story;
  bool after_a_page;  // the loop starts at the first "▼"; else on the first page
  std::function<void(InputTest&)> end;
};

class NeverStopsTest : public InputTest, public ::testing::WithParamInterface<NeverStops> {};

// Input can get in only if the endless run lets events through, since the test's own call does not
// return until the run is over. The asked-for end comes after 200 ms. If it has no effect, the
// close after 5000 ms sets late, and the test fails on that flag.
TEST_P(NeverStopsTest, EndsTheRunAsTheReaderAsks) {
  QObject timers;  // gone with the test, and every timer it holds
  bool late = false;
  auto schedule = [&] {
    QTimer::singleShot(200, &timers, [this] { GetParam().end(*this); });
    QTimer::singleShot(5000, &timers, [this, &late] {
      late = true;
      host_->Unload();
    });
  };
  // The timers must be set before the call that enters the loop. With a first page, Start returns
  // and the click enters it; without one, Start itself does, so the timers come first.
  if (GetParam().after_a_page) {
    Start(GetParam().story);
    schedule();
    ClickNextPage();
  } else {
    schedule();
    Start(GetParam().story, false);
  }
  ASSERT_TRUE(host_->Ended());
  EXPECT_FALSE(late) << "only the late close ended the run";
  // Ctrl+Q and the window's close must both lead to the ordinary unload, with the same calls in
  // the same order.
  EXPECT_EQ(log_, kUnloaded);
}

void CtrlQOnFormOne(InputTest& t) {
  QTest::keyClick(t.host_->Form1(), Qt::Key_Q, Qt::ControlModifier);
}
void CloseFormOne(InputTest& t) { t.host_->Form1()->close(); }

INSTANTIATE_TEST_SUITE_P(
    Runs, NeverStopsTest,
    ::testing::Values(
        NeverStops{"CtrlQOnTheFirstPage", {{1, u"\\#1"}}, false, CtrlQOnFormOne},
        NeverStops{"CloseOnTheFirstPage", {{1, u"\\#1"}}, false, CloseFormOne},
        NeverStops{
            "CtrlQAfterAPage", {{1, u"1\\P\\#2"}, {2, u"\\[1+AA]\\#2"}}, true, CtrlQOnFormOne},
        NeverStops{
            "CloseAfterAPage", {{1, u"1\\P\\#2"}, {2, u"\\[1+AA]\\#2"}}, true, CloseFormOne}),
    [](const auto& info) { return std::string(info.param.name); });

// Input that reaches the choice window before the reader can have read it
// decides nothing: in its first moments, or a key held down since the page
// before. Once the guard time is over a click decides as usual.
struct EarlyInput {
  const char* name;
  std::function<void(InputTest&)> input;  // sent as the list opens
};

class EarlyInputTest : public InputTest, public ::testing::WithParamInterface<EarlyInput> {};

// Entry 1 stands for a decision made too early and entry 2 for the one made after the guard time.
// "1A" would mean the early input got through; "1B" means it was ignored and the later click
// worked.
TEST_P(EarlyInputTest, DecidesNothing) {
  choice_guard_ms_ = kChoiceGuardMs;
  // The test moves this clock by hand, so the guard time passes when the test says so, however
  // slowly the machine runs.
  clock_ms_ = 10000;
  choice_answers_.push_back([this] {
    GetParam().input(*this);
    QTimer::singleShot(0, host_->Form1(), [this] {
      // No choice window means the early input has decided. Returning here leaves the wrong page
      // in place for the check below to report.
      if (!host_->SelectForm()) return;  // decided already
      clock_ms_ += kChoiceGuardMs;
      host_->SelectForm()->Pick(1);
      QTest::mouseClick(&host_->SelectForm()->Command1(), Qt::LeftButton);
    });
  });
  Start({{1, u"1\\P\\?%a,%b@(A)@(B)@"}});
  ClickNextPage();
  EXPECT_EQ(Page(), "1B");
  // Ignoring the input must also mean not closing and reopening the list; a second opening would
  // count as 2.
  EXPECT_EQ(lists_opened_, 1);
}

void HeldReturn(QWidget* widget) {
  // The last argument marks the press as an auto-repeat, which is how a key held down arrives.
  // QTest::keyClick sends a fresh press and a release, so the event is built by hand.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
  QApplication::sendEvent(widget, &press);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, EarlyInputTest,
    ::testing::Values(
        EarlyInput{"ReturnInTheOpenList",
                   [](InputTest& t) { QTest::keyClick(t.List(), Qt::Key_Return); }},
        EarlyInput{
            "KeypadEnterInTheOpenList",
            [](InputTest& t) { QTest::keyClick(t.List(), Qt::Key_Enter, Qt::KeypadModifier); }},
        EarlyInput{"DigitThenReturn",
                   [](InputTest& t) {
                     QTest::keyClick(t.List(), Qt::Key_1);
                     QTest::keyClick(&t.host_->SelectForm()->Command1(), Qt::Key_Return);
                   }},
        EarlyInput{"ClickOnDecide",
                   [](InputTest& t) {
                     // An entry is picked first so that the click has something to decide. With
                     // nothing picked, the test would not show whether the guard held.
                     t.host_->SelectForm()->Pick(0);
                     QTest::mouseClick(&t.host_->SelectForm()->Command1(), Qt::LeftButton);
                   }},
        EarlyInput{"DoubleClickOnAnItem",
                   [](InputTest& t) {
                     QAbstractItemView* view = t.List();
                     QPoint at = view->visualRect(t.SelectF().model()->index(0, 0)).center();
                     QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
                   }},
        EarlyInput{"ReturnHeldSinceThePage",
                   [](InputTest& t) {
                     t.clock_ms_ += kChoiceGuardMs;  // past the guard time: only the repeat
                     HeldReturn(t.List());
                     // Gives the second held Return a picked entry, so that being a repeat is the
                     // one reason left to ignore it.
                     t.host_->SelectForm()->Pick(0);
                     HeldReturn(&t.host_->SelectForm()->Command1());
                     // Puts the clock back, so the common part of the test moves it past the guard
                     // time once, as in the other cases.
                     t.clock_ms_ -= kChoiceGuardMs;
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// The guard holds back decisions, not the quit: the clock is not moved here, and Ctrl+Q must still
// end the player with the ordinary log.
TEST_F(InputTest, CtrlQQuitsInTheChoiceGuardTime) {
  choice_guard_ms_ = kChoiceGuardMs;
  choice_answers_.push_back([this] { Quit(); });
  Start({{1, u"1\\P\\?%a,%b@(A)@(B)@"}});
  ClickNextPage();
  ASSERT_TRUE(WaitFor([this] { return host_->Ended(); }));
  EXPECT_EQ(log_, kUnloaded);
}

// Ctrl+Q in a box answers it first, so an error's box still ends as an error;
// after a trace box the run unloads before the next box.
struct BoxQuit {
  const char* name;
  std::u16string story;
  // The log expected at the end, which tells an ordinary unload from an end through an error.
  std::vector<std::string> log;
};

class BoxQuitTest : public InputTest, public ::testing::WithParamInterface<BoxQuit> {};

TEST_P(BoxQuitTest, CtrlQAnswersTheBoxFirst) {
  Start({{1, GetParam().story}});
  // The fixture closes each box on its own; this one is quit before that.
  QTimer::singleShot(0, host_->Form1(), [] {
    // Runs inside the box's event loop, since the click below does not return while the box is
    // open. Without a box there is nothing to quit, and the wait for the end then fails the test.
    if (QWidget* box = QApplication::activeModalWidget()) {
      QTest::keyClick(box, Qt::Key_Q, Qt::ControlModifier);
    }
  });
  ClickNextPage();
  ASSERT_TRUE(WaitFor([this] { return host_->Ended(); }));
  EXPECT_EQ(log_, GetParam().log);
}

// The trace case expects the same lines as kUnloaded, written out because that is a member of the
// fixture and the table is built without one. The error case expects its single line and no
// closing of the devices.
INSTANTIATE_TEST_SUITE_P(
    Boxes, BoxQuitTest,
    ::testing::Values(BoxQuit{"Trace",
                              u"1\\P\\ﾃ2",
                              {"MIDIPlay.Command=close", "WavePlay.Command=CLOSE", "end close 0"}},
                      BoxQuit{"Error", u"1\\P\\/no_such_picture.bmp/", {"end error 1"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tsuzuri::desktop::testing
