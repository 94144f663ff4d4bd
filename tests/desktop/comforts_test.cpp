// SPDX-License-Identifier: MIT
// The reader's comforts on the real windows: backlog, skip, auto, quick
// saves, screenshot, volume, the menu and the help box.

#include <fcntl.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <optional>

#include "core/shell/player.h"
#include "core/store/codepage.h"
#include "desktop/backlog_view.h"
#include "desktop/choice_window.h"
#include "desktop/comforts.h"
#include "desktop/controls.h"
#include "desktop/layout.h"
#include "desktop/main_window.h"
#include "desktop/page_history.h"
#include "desktop/qt_text.h"
#include "desktop/quick_save.h"
#include "desktop/reader_note.h"
#include "desktop/skip_auto.h"
#include "desktop/slot_screen.h"
#include "desktop/watch_window.h"
#include "desktop_fixture.h"
#include "kit/record_image.h"
#include "support/failing_calls.h"
#include "support/temp_dir.h"

namespace tsuzuri::desktop::testing {
namespace {

using reader::kMaxSaveBytes;
using reader::ReadSave;
using tsuzuri::testing::Failing;
using tsuzuri::testing::FailingCalls;

QString U(const char* text) { return QString::fromUtf8(text); }

// Sets a file's modification time, in nanoseconds since 1970.
void SetModifiedNs(const std::string& path, int64_t ns) {
  // Splits ns into whole seconds and the rest: 1798632000123456789 becomes 1798632000 s and
  // 123456789 ns. A negative ns would give a negative remainder, so callers pass times from 1970
  // on. UTIME_OMIT leaves the access time as it is.
  const struct timespec times[2] = {{0, UTIME_OMIT}, {ns / 1'000'000'000, ns % 1'000'000'000}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Puts a Comforts on the fixture's host with a story file of its own. The mixer and the Ctrl key
// are replaced by members: the volume callbacks write volume_ and volumes_, and ctrl_held_ answers
// whether Ctrl is down, whatever key events were sent.
class ComfortsTest : public DesktopTest {
 public:
  void SetUp() override {
    // Settings stored by an earlier test would change volumes, zoom and skip here, so each test
    // begins without the file.
    std::filesystem::remove(SettingsFile());
    ASSERT_TRUE(story_dir_.isValid());
    story_path_ = (story_dir_.path() + "/msg.txt").toStdString();
    WriteStoryFile("first");
  }
  // Members are destroyed in reverse order of declaration, so ctrl_held_, volume_ and volumes_
  // would go before comforts_, whose callbacks refer to them. Resetting it first keeps their
  // targets alive until it is gone.
  ~ComfortsTest() override { comforts_.reset(); }

  // The temporary stream is closed at the end of the statement, so the bytes are in the file when
  // this returns.
  void WriteStoryFile(const std::string& bytes) { std::ofstream(story_path_) << bytes; }

  // The msg.txt of the records played, as a save's load reads it.
  static std::string StoryImage(const std::map<int16_t, Text>& records) {
    // Records are numbered from 1 and the map is sorted, so its last key gives the length. Numbers
    // that are skipped stay as empty texts: records 1 and 3 make three texts, the second one
    // empty. A key below 1 would index outside the vector.
    std::vector<std::string> texts(records.empty() ? 0
                                                   : static_cast<size_t>(records.rbegin()->first));
    for (const auto& [n, text] : records)
      texts[static_cast<size_t>(n - 1)] = store::EncodeCp932(text).bytes;
    return kit::JoinRecords(texts);
  }

  // The story image is made and written before Start, which takes the records by move, and before
  // Comforts is built with the path of that file. The file therefore matches the records being
  // played when a save identifies the story.
  void StartWithComforts(std::map<int16_t, Text> records) {
    story_image_ = StoryImage(records);
    WriteStoryFile(story_image_);
    Start(std::move(records));
    ComfortOptions options;
    options.story_path = story_path_;
    options.set_volume = [this](float level) { volume_ = level; };
    options.set_volumes = [this](float music, float sound) { volumes_ = {music, sound}; };
    options.ctrl_held = [this] { return ctrl_held_; };
    comforts_.emplace(*host_, std::move(options));
  }

  // The reader's setting that lets a skip turn unread pages too.
  void SetSkipAll() {
    // Replaces the whole settings file. The tests that need it call it before StartWithComforts,
    // so the new Comforts finds the setting when it is built.
    std::filesystem::create_directories(std::filesystem::path(SettingsFile()).parent_path());
    std::ofstream(SettingsFile()) << "[skip]\nall=true\n";
  }
  // The player quits and starts the same story again, as a reader's next run.
  void StartAgain(std::map<int16_t, Text> records) {
    // comforts_ was built on *host_, so it goes before the host does. The settings and the files
    // written so far are left in place, since SetUp does not run again; that is what makes this a
    // second run for the same reader.
    comforts_.reset();
    player_.reset();
    host_.reset();
    activations_ = 0;
    StartWithComforts(std::move(records));
  }

  QString Page() { return host_->Form1()->Msg().Caption(); }
  MainWindow& Form1() { return *host_->Form1(); }
  BacklogView& Backlog() { return comforts_->Backlog(); }
  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // The key goes to the NextPage button, a child of the main window, and is handled before this
    // returns. A key that opens a modal box therefore returns after the box has closed.
    QTest::keyClick(&Form1().NextPage(), static_cast<Qt::Key>(key), mods);
  }
  void Wheel(QWidget& widget, int delta) {
    // delta is the vertical angle in eighths of a degree, so 120 is one notch up and -120 one
    // notch down. The pixel delta is left empty, as with an ordinary wheel mouse, and sendEvent
    // delivers the event before it returns.
    QWheelEvent wheel(QPointF(10, 10), widget.mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &wheel);
  }
  void RightClick(QWidget& widget) { QTest::mouseClick(&widget, Qt::RightButton); }

  QTemporaryDir story_dir_;
  std::string story_path_;
  std::string story_image_;
  // Optional so that a test can take the comforts down and build them again, on the same host or
  // on a new one.
  std::optional<Comforts> comforts_;
  bool ctrl_held_ = false;
  // Empty until the comforts first report a volume, so a test can tell that the start itself set
  // one.
  std::optional<float> volume_;
  std::optional<std::pair<float, float>> volumes_;  // music, sound
};

// --- backlog ---

const std::map<int16_t, Text> kThreePages = {{1, u"一頁\\P\\C二頁\\P\\C三頁\\P\\C四頁"}};

TEST_F(ComfortsTest, BacklogShowsEveryPageNewestLastAndTurnsNoPage) {
  StartWithComforts(kThreePages);
  ClickNextPage();
  ClickNextPage();
  // Guards the checks below: two clicks must have brought the third page, or the order in the
  // backlog would say nothing.
  ASSERT_EQ(Page(), U("三頁"));
  Key(Qt::Key_PageUp);
  ASSERT_TRUE(Backlog().IsOpen());
  const QString text = Backlog().toPlainText();
  EXPECT_LT(text.indexOf(U("一頁")), text.indexOf(U("二頁")));
  EXPECT_TRUE(text.endsWith(U("三頁")));
  EXPECT_EQ(Backlog().font(), Form1().Msg().font());
  EXPECT_TRUE(Backlog().isReadOnly());
  // Keys and clicks that turn pages do nothing while it is open.
  QTest::keyClick(&Backlog(), Qt::Key_Space);
  // Space, Return and the clicks come while the view is at its end. If one of them reached the
  // page keys, the caption checked last would be 四頁 and not 三頁.
  QTest::keyClick(&Backlog(), Qt::Key_Return);
  QTest::mouseClick(Backlog().viewport(), Qt::LeftButton);
  QTest::mouseClick(Backlog().verticalScrollBar(), Qt::LeftButton);
  Wheel(*Backlog().viewport(), -120);  // at the end already: closes it
  EXPECT_FALSE(Backlog().IsOpen());
  EXPECT_EQ(Page(), U("三頁"));
}

TEST_F(ComfortsTest, BacklogOpensAndClosesEveryWay) {
  struct Way {
    const char* why;
    std::function<void(ComfortsTest&)> open;
    std::function<void(ComfortsTest&)> close;
  };
  // The ways run one after another on the same windows, so each opens a backlog that the way
  // before it closed. One page is turned before the loop, and the caption must stay 二頁 through all
  // of them.
  const Way ways[] = {
      {"Page Up, Escape", [](ComfortsTest& t) { t.Key(Qt::Key_PageUp); },
       [](ComfortsTest& t) { QTest::keyClick(&t.Backlog(), Qt::Key_Escape); }},
      {"wheel up, Page Down at the end", [](ComfortsTest& t) { t.Wheel(t.Form1().Msg(), 120); },
       [](ComfortsTest& t) { QTest::keyClick(&t.Backlog(), Qt::Key_PageDown); }},
      {"wheel up, wheel down at the end", [](ComfortsTest& t) { t.Wheel(t.Form1(), 120); },
       [](ComfortsTest& t) { t.Wheel(*t.Backlog().viewport(), -120); }},
      {"Page Up, right-click", [](ComfortsTest& t) { t.Key(Qt::Key_PageUp); },
       [](ComfortsTest& t) { t.RightClick(*t.Backlog().viewport()); }},
  };
  StartWithComforts(kThreePages);
  ClickNextPage();
  for (const Way& way : ways) {
    way.open(*this);
    EXPECT_TRUE(Backlog().IsOpen()) << way.why;
    way.close(*this);
    EXPECT_FALSE(Backlog().IsOpen()) << way.why;
    EXPECT_EQ(Page(), U("二頁")) << way.why;
  }
  // Closed, the wheel down turns no page here (that is the page keys' table).
  EXPECT_FALSE(QApplication::activePopupWidget());
}

// The same page forty times: each clear makes a page of its own.
TEST_F(ComfortsTest, BacklogScrolledUpTakesPageDownAsScrolling) {
  // Each round adds one page and its clear, so 39 clicks after the first page reach the fortieth.
  // The history must then count 40 pages, the current one included, although their texts are
  // equal.
  Text story;
  for (int i = 0; i < 40; ++i) story += u"とても長い頁の文です。\\P\\C";
  StartWithComforts({{1, story}});
  for (int i = 0; i < 39; ++i) ClickNextPage();
  Key(Qt::Key_PageUp);
  ASSERT_TRUE(Backlog().IsOpen());
  QScrollBar* bar = Backlog().verticalScrollBar();
  // Without something to scroll, the first Page Up could not move the bar and the checks after it
  // would mean nothing.
  ASSERT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), bar->maximum());
  QTest::keyClick(&Backlog(), Qt::Key_PageUp);
  EXPECT_LT(bar->value(), bar->maximum());
  EXPECT_EQ(comforts_->History().Pages(), 40u);
  // At the end of the text Page Down closes the backlog. Here the Page Up before it has moved the
  // view off the end, so the same key must scroll and leave it open.
  QTest::keyClick(&Backlog(), Qt::Key_PageDown);
  EXPECT_TRUE(Backlog().IsOpen());
}

// Opened again, it shows what the history holds then: the pages cleared
// since added, the grown current page, the pages past the cap gone.
TEST(BacklogViewTest, EachOpenShowsTheHistoryAsItStandsThen) {
  struct Step {
    const char* why;
    int pages;  // cleared pages shown before this open
    const char* current;
  };
  // The steps add up on one history and one view. The pages cleared before each open come to 3, 3,
  // 3, 4, 1000, 1007 and 2207, so the view is taken from a first fill through small additions to a
  // history that shares no finished page with the last open.
  const Step steps[] = {
      {"the first open", 3, "今"},
      {"nothing new", 0, "今"},
      {"the current page grew", 0, "今も"},
      {"one page cleared", 1, "次"},
      {"up to the cap", 996, "末"},
      {"past the cap by a few", 7, "先"},
      {"more than the cap since the last open", 1200, "後"},
  };
  QWidget form1;
  form1.resize(405, 300);
  BacklogView view(form1);
  PageHistory history;
  int shown = 0;
  for (const Step& step : steps) {
    for (int i = 0; i < step.pages; ++i) {
      const QString n = QString::number(++shown);
      // The number makes every page different, so a page lost, doubled or out of order changes the
      // joined text. The line break inside the page matters for the block count below.
      history.Shown(n + U("頁\n") + n);
      history.Cleared();
    }
    history.Shown(U(step.current));
    view.Open(history, form1.font());
    EXPECT_EQ(view.toPlainText(), history.Joined()) << step.why;
    // One text block for each finished page and one for the current page. The finished pages have
    // a line break inside, so the count also shows that such a break does not start a new block.
    EXPECT_EQ(view.document()->blockCount(), static_cast<int>(history.Finished().size()) + 1)
        << step.why;
    view.Close();
  }
  EXPECT_EQ(history.Pages(), PageHistory::kMaxPages);
}

// Built soon after the start, it takes each page as it is cleared, closed.
TEST_F(ComfortsTest, BacklogBuiltSoonAfterTheStartFollowsThePagesClosed) {
  StartWithComforts(kThreePages);
  // Nothing here opens the backlog before this wait, so the child can only appear because the
  // comforts built it by themselves. findChild gives null until then.
  ASSERT_TRUE(WaitFor([this] { return Form1().findChild<BacklogView*>("Backlog") != nullptr; }));
  ClickNextPage();
  ClickNextPage();
  EXPECT_FALSE(Backlog().IsOpen());
  EXPECT_EQ(Backlog().document()->blockCount(), 3);  // two pages cleared, then the current one
  Key(Qt::Key_PageUp);
  EXPECT_EQ(Backlog().toPlainText(), comforts_->History().Joined());
}

// A zoom after the backlog was first opened: it opens again in MSG's new font.
TEST_F(ComfortsTest, BacklogFollowsTheZoom) {
  StartWithComforts(kThreePages);
  ClickNextPage();
  comforts_->OpenBacklog();
  // The font is copied before the zoom. Comparing with MSG's font alone would also pass if the
  // zoom had changed neither of them.
  const QFont unzoomed = Backlog().font();
  comforts_->CloseBacklog();
  host_->SetZoom(2);
  comforts_->OpenBacklog();
  EXPECT_NE(Backlog().font(), unzoomed);
  EXPECT_EQ(Backlog().font(), Form1().Msg().font());
  EXPECT_EQ(Backlog().geometry(), Form1().rect());
}

// --- skip and auto ---

const std::map<int16_t, Text> kPagesThenChoice = {
    {1, u"一\\P二\\P三\\P四\\P\\?%右,%左@(右へ)@(左へ)@"}};

TEST_F(ComfortsTest, SkipTurnsPagesWhileCtrlIsHeldAndStopsAtTheChoice) {
  SetSkipAll();  // pages not read before
  StartWithComforts(kPagesThenChoice);
  ctrl_held_ = true;
  // Runs with the choice list open. All four pages must have been turned by then, and row 1 is 左,
  // so the page ends as 一二三四左へ.
  choice_answers_.push_back([this] {
    EXPECT_EQ(Page(), U("一二三四"));
    EXPECT_FALSE(comforts_->Turns().Auto());
    host_->SelectForm()->SelectF().setCurrentIndex(1);
    host_->SelectForm()->Command1().click();
  });
  // Key sends a press and a release, but the skip asks the ctrl_held callback, which still says
  // that Ctrl is down.
  Key(Qt::Key_Control);
  ASSERT_TRUE(WaitFor([this] { return Page() == U("一二三四左へ"); }));
  EXPECT_FALSE(comforts_->Turns().Skipping());
  EXPECT_EQ(lists_opened_, 1);
}

// By default a skip turns only what was read: nothing of a fresh story, and
// on the next run the pages read, up to the first one that was not.
TEST_F(ComfortsTest, SkipTurnsOnlyReadPagesAndStopsAtTheFirstUnreadOne) {
  StartWithComforts(kPagesThenChoice);
  ctrl_held_ = true;
  Key(Qt::Key_Control);
  // Waits 300 ms longer than kSkipHoldMs, so a skip that was going to begin would have turned a
  // page by now.
  QTest::qWait(kSkipHoldMs + 300);
  EXPECT_FALSE(comforts_->Turns().Skipping());
  EXPECT_EQ(Page(), U("一")) << "a fresh story does not skip";
  // Let go before the clicks, so the next two pages are turned by hand and not by a skip.
  ctrl_held_ = false;
  ClickNextPage();
  ClickNextPage();
  ASSERT_EQ(Page(), U("一二三"));
  // Three pages were shown but two were turned, so the count is 2: a page counts as read when the
  // reader leaves it. 三 is therefore the first unread page, and the second run has to stop there.
  EXPECT_EQ(comforts_->Read().Count(), 2u);

  StartAgain(kPagesThenChoice);
  EXPECT_EQ(comforts_->Read().Count(), 2u) << "kept between runs";
  ctrl_held_ = true;
  Key(Qt::Key_Control);
  ASSERT_TRUE(WaitFor([this] { return Page() == U("一二三"); }));
  ASSERT_TRUE(WaitFor([this] { return !comforts_->Turns().Skipping(); }));
  // The skip has already ended; the extra time would let a turn that was still queued show itself.
  QTest::qWait(50);
  EXPECT_EQ(Page(), U("一二三")) << "stopped at the first unread page";
}

TEST_F(ComfortsTest, SkipStopsWhenCtrlIsLetGo) {
  SetSkipAll();  // pages not read before
  StartWithComforts(kPagesThenChoice);
  ctrl_held_ = true;
  comforts_->Skip();
  // Cleared before the event loop runs again. Skip has turned one page by the time it finds Ctrl
  // up, so the caption goes from 一 to 一二 and no further.
  ctrl_held_ = false;
  ASSERT_TRUE(WaitFor([this] { return !comforts_->Turns().Skipping(); }));
  EXPECT_EQ(Page(), U("一二"));
}

// Ctrl pressed with another key is that key's shortcut, never a skip: no
// page turns however long Ctrl stays down afterwards.
struct CtrlChord {
  // One key pressed while Ctrl is down. ends tells whether the chord closes the program, as Ctrl+Q
  // does; the other chords must leave it running.
  const char* name;
  Qt::Key key;
  bool ends;
};

class CtrlChordTest : public ComfortsTest, public ::testing::WithParamInterface<CtrlChord> {};

TEST_P(CtrlChordTest, TurnsNoPage) {
  SetSkipAll();  // so that only the chord keeps the pages from turning
  StartWithComforts(kPagesThenChoice);
  bool reached_choice = false;
  // Not expected to run. If a skip did get as far as the choice, this decides it, so the test
  // fails on reached_choice and does not hang in the open window.
  choice_answers_.push_back([this, &reached_choice] {
    reached_choice = true;
    host_->SelectForm()->Pick(0);
    host_->SelectForm()->Command1().click();
  });
  ctrl_held_ = true;
  // Ctrl is pressed without a release and the other key follows with the Ctrl modifier, the order
  // in which a hand makes the chord. ctrl_held_ stays true afterwards, so the wait below gives a
  // skip every chance to begin.
  QTest::keyPress(&Form1().NextPage(), Qt::Key_Control);
  QTest::keyClick(&Form1().NextPage(), GetParam().key, Qt::ControlModifier);
  if (!host_->Ended()) QTest::qWait(kSkipHoldMs + 300);  // Ctrl still held
  EXPECT_FALSE(reached_choice);
  EXPECT_FALSE(comforts_->Turns().Skipping());
  EXPECT_EQ(Page(), U("一"));
  EXPECT_EQ(host_->Ended(), GetParam().ends);
}

// The last argument names each case after its chord. GoogleTest needs these names to be unique and
// made of letters and digits, which is why they are spelled out and not taken from the key itself.
INSTANTIATE_TEST_SUITE_P(Chords, CtrlChordTest,
                         ::testing::Values(CtrlChord{"CtrlPlus", Qt::Key_Plus, false},
                                           CtrlChord{"CtrlMinus", Qt::Key_Minus, false},
                                           CtrlChord{"CtrlZero", Qt::Key_0, false},
                                           CtrlChord{"CtrlQ", Qt::Key_Q, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComfortsTest, CtrlQEndsASkipUnderWayAtItsFirstPress) {
  SetSkipAll();                            // pages not read before
  // The jump back to record 1 at the end of the page gives the skip something to turn for as long
  // as it runs, so it is surely still under way when Ctrl+Q arrives.
  StartWithComforts({{1, u"頁\\P\\#1"}});  // pages without end
  ctrl_held_ = true;
  QTest::keyPress(&Form1().NextPage(), Qt::Key_Control);
  ASSERT_TRUE(WaitFor([this] { return comforts_->Turns().Skipping(); }));
  QTest::keyClick(&Form1().NextPage(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_TRUE(host_->Ended());
  // The whole log is compared, so a second ending, or anything logged by a page turned after the
  // key, would fail here too.
  EXPECT_EQ(log_, (std::vector<std::string>{"MIDIPlay.Command=close", "WavePlay.Command=CLOSE",
                                            "end close 0"}));
}

TEST_F(ComfortsTest, AutoTurnsPagesAfterTheirDelayAndStopsAtTheChoice) {
  // The delay is the base plus a share for each character: 1500 + 4 * 50 = 1700 ms.
  EXPECT_EQ((AutoDelay{1500, 50}.For(U("一二三四").size())), 1700);
  StartWithComforts(kPagesThenChoice);
  // Cuts the delay to 10 ms and 1 ms a character, so that turning four pages does not slow the
  // test.
  comforts_->Turns().SetDelay({10, 1});
  choice_answers_.push_back([this] {
    host_->SelectForm()->SelectF().setCurrentIndex(0);
    host_->SelectForm()->Command1().click();
  });
  Key(Qt::Key_A);
  EXPECT_TRUE(comforts_->Turns().Auto());
  ASSERT_TRUE(WaitFor([this] { return Page() == U("一二三四右へ"); }));
  // The choice has been decided and the story goes on, yet auto stays off: stopping at a choice is
  // not a pause.
  EXPECT_FALSE(comforts_->Turns().Auto());
  Key(Qt::Key_A);
  Key(Qt::Key_A);  // on and off again: it waits for nothing
  EXPECT_FALSE(comforts_->Turns().Auto());
}

// --- quick saves ---

const std::map<int16_t, Text> kSaveStory = {
    {1, u"\\=\\/pic.bmp/\\[5=AB]始め\\P\\[1+AB]次\\P\\C\\[1+AB]三\\P\\C\\//四"}};

// What is compared after each turned page: the caption, the text still to be played and the
// variable AB. The defaulted comparison lets whole vectors of these be checked at once.
struct Seen {
  QString page;
  Text pending;
  int32_t ab;
  bool operator==(const Seen&) const = default;
};

TEST_F(ComfortsTest, LoadGoesOnAsThePlayDidAfterTheSave) {
  // The story names the picture by a relative path, so the file is made in the current directory
  // before the story starts, and removed at the end.
  QImage picture(4, 3, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save("pic.bmp"));
  StartWithComforts(kSaveStory);
  host_->DebugForm()->SetNameBox(2, "AB");
  comforts_->QuickSaveNow();
  EXPECT_EQ(comforts_->Note().text(), U(kSavedNote));
  ASSERT_TRUE(QFile::exists(comforts_->Saves().File()));
  EXPECT_TRUE(comforts_->Saves().File().startsWith(qEnvironmentVariable("XDG_DATA_HOME")));
  // Turns three pages and notes the state after each. From the save AB goes from 5 to 6 and 7 and
  // then stays at 7, since the last page adds nothing.
  auto play_on = [this] {
    std::vector<Seen> seen;
    for (int i = 0; i < 3; ++i) {
      ClickNextPage();
      seen.push_back({Page(), player_->Pending(), player_->Vars()[1]});
    }
    return seen;
  };
  const std::vector<Seen> after_save = play_on();
  // Changed after the save, so that finding AB in the box again shows that the load brought it
  // back.
  host_->DebugForm()->SetNameBox(2, "ZZ");
  EXPECT_EQ(comforts_->Saves().Load(), U(kLoadedNote));
  EXPECT_EQ(Page(), U("始め"));
  EXPECT_EQ(host_->PicturePath(), u"pic.bmp");
  EXPECT_EQ(host_->DebugForm()->NameBox(2), QString("AB"));
  EXPECT_EQ(play_on(), after_save);
  QFile::remove("pic.bmp");
}

TEST_F(ComfortsTest, RefusedLoadsChangeNothing) {
  StartWithComforts({{1, u"\\[5=AB]始め\\P\\[1+AB]次\\P三"}});
  ASSERT_EQ(comforts_->Saves().Load(), U(kNoSaveNote));
  ASSERT_EQ(comforts_->Saves().Save(), U(kSavedNote));
  QFile file(comforts_->Saves().File());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray good = file.readAll();
  file.close();
  struct Case {
    const char* why;
    std::function<void()> spoil;
    const char* note;
  };
  const std::string other_story = "\"/elsewhere/msg.txt\"";
  // The quotes are part of the search text, so the replacement exchanges the complete path value
  // in the save and leaves the rest of the file as it was.
  const QByteArray quoted_path = QByteArray("\"") + story_path_.c_str() + "\"";
  const Case cases[] = {
      {"damaged",
       [&] {
         QFile f(file.fileName());
         f.open(QIODevice::WriteOnly);
         f.write("{\"format\":");
       },
       kDamagedNote},
      {"another story's",
       [&] {
         QFile f(file.fileName());
         f.open(QIODevice::WriteOnly);
         f.write(QByteArray(good).replace(quoted_path, other_story.c_str()));
       },
       kForeignNote},
      {"the story changed", [&] { WriteStoryFile(story_image_ + story_image_); }, kChangedNote},
  };
  // Moves the play on from the saved point: the caption is now 始め次 and AB is 6, where the save
  // holds 始め and 5. A load that went through in spite of its note would show in the checks below.
  ClickNextPage();
  const QString page = Page();
  const Text pending = player_->Pending();
  const int32_t ab = player_->Vars()[1];
  for (const Case& c : cases) {
    {
      // Each round starts from the good save, and this block closes the file so that the bytes are
      // written before the case spoils them.
      QFile f(file.fileName());
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(good);
    }
    WriteStoryFile(story_image_);
    // Writing the story again gave it a new modification time. The time recorded in the save is
    // put back, so what spoil does is the one difference the load can object to.
    SetModifiedNs(story_path_, std::get<SaveData>(ReadSave(good.toStdString())).story.modified_ns);
    c.spoil();
    EXPECT_TRUE(comforts_->Saves().Load().startsWith(U(c.note))) << c.why;
    EXPECT_EQ(Page(), page) << c.why;
    EXPECT_EQ(player_->Pending(), pending) << c.why;
    EXPECT_EQ(player_->Vars()[1], ab) << c.why;
  }
}

// A save waits for the reader: at a page, or at a choice while its window
// waits for the decision.
TEST_F(ComfortsTest, SavesAtAChoiceAsAtAPage) {
  StartWithComforts({{1, u"一\\P\\?%右@(右へ)@"}});
  choice_answers_.push_back([this] {
    EXPECT_EQ(comforts_->Saves().Save(), U(kSavedNote));
    host_->SelectForm()->SelectF().setCurrentIndex(0);
    host_->SelectForm()->Command1().click();
  });
  ClickNextPage();
  EXPECT_TRUE(QFile::exists(comforts_->Saves().File()));
}

// Gives empty bytes when the file cannot be opened, so a save that has vanished compares unequal
// to the old one and the test goes on. An empty file and a missing file look the same here.
QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(ComfortsTest, AFailedSaveKeepsTheOldSaveAndSaysWhy) {
  StartWithComforts({{1, u"\\[5=AB]始め\\P\\[1+AB]次\\P三"}});
  comforts_->QuickSaveNow();
  ASSERT_EQ(comforts_->Note().text(), U(kSavedNote));
  const QByteArray old_save = FileBytes(comforts_->Saves().File());
  // Lists hidden files as well, so a temporary file left by a failed save is noticed even if its
  // name begins with a dot.
  auto SavesHeld = [this] {
    return QDir(QFileInfo(comforts_->Saves().File()).path()).entryList(QDir::Files | QDir::Hidden);
  };
  const QStringList saves_held = SavesHeld();
  // After the turn a new save would differ from the old one in its page and in AB. Equal bytes
  // below therefore show that the old save was kept, not that the same save was written twice.
  ClickNextPage();
  struct Case {
    const char* why;
    Failing failing;
    int error;
    const char* says;
  };
  // error is the errno the failing call reports. It is 0 for the write that lies, because no call
  // fails there; the loss is found when the written bytes are read back.
  const Case cases[] = {
      {"a full disk", Failing::kWrite, ENOSPC, "ディスクに空きがありません"},
      {"a disk that fills midway", Failing::kWriteAfterSome, ENOSPC, "ディスクに空きがありません"},
      {"a write that says it wrote", Failing::kWriteLies, 0, "書いた内容を読み返せませんでした"},
      {"a flush that fails", Failing::kSync, EIO, "ディスクの読み書きに失敗しました"},
  };
  for (const Case& c : cases) {
    FailingCalls calls(c.failing, c.error);
    comforts_->Saves().SetFileCalls(calls);
    comforts_->QuickSaveNow();
    // calls lives for one round, so the system's own calls are put back before it is destroyed.
    // The checks and the load after the loop then use the real disk.
    comforts_->Saves().SetFileCalls(os::SystemWriteCalls());
    EXPECT_EQ(comforts_->Note().text(), U(kCannotWriteNote) + U("（") + U(c.says) + U("）"))
        << c.why;
    EXPECT_EQ(FileBytes(comforts_->Saves().File()), old_save) << c.why;
    EXPECT_EQ(SavesHeld(), saves_held) << c.why << ": nothing left beside the save";
  }
  EXPECT_EQ(comforts_->Saves().Load(), U(kLoadedNote));
  EXPECT_EQ(Page(), U("始め")) << "the old save still loads";
}

TEST_F(ComfortsTest, SavesNeverGoThroughALinkOrIntoASpecialFileAndNeverWait) {
  StartWithComforts({{1, u"始め\\P次"}});
  const std::string save = comforts_->Saves().File().toStdString();
  // Nothing has been saved yet in this test, so the folder may be missing and the link below could
  // not be made.
  std::filesystem::create_directories(std::filesystem::path(save).parent_path());
  tsuzuri::testing::TempDir dir;
  dir.Write("target", "the target's own bytes");
  std::filesystem::create_symlink(dir.Path("target"), save);
  EXPECT_EQ(comforts_->Saves().Save(), U(kSavedNote));
  EXPECT_EQ(dir.Read("target"), "the target's own bytes");
  // symlink_status does not follow a link, so this shows that the save took the place of the link.
  // The target keeping its bytes shows that nothing was written through it.
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(save)));
  EXPECT_EQ(comforts_->Saves().Load(), U(kLoadedNote));

  struct Case {
    const char* why;
    std::function<void()> make;
    const char* load_says;
    const char* save_says;  // nullptr: the save is not tried on it
  };
  // Each case puts something other than a normal save at the save's path. Opening a FIFO in the
  // plain way waits for its other end, and /dev/zero has no end to read to, so a load without
  // these checks would hang and not merely fail.
  const Case cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(save.c_str(), 0600), 0); },
       "通常のファイルではありません", "通常のファイルではありません"},
      {"a link to an endless device", [&] { std::filesystem::create_symlink("/dev/zero", save); },
       "シンボリックリンクは開きません", nullptr},
      {"a link to a save",
       [&] {
         // The target is a copy of a good save, so its contents give no reason to refuse it; what
         // is refused is the link.
         dir.Write("a save", FileBytes(QString::fromStdString(save + ".good")).toStdString());
         std::filesystem::create_symlink(dir.Path("a save"), save);
       },
       "シンボリックリンクは開きません", nullptr},
      {"a file over the cap",
       [&] { tsuzuri::testing::WriteBytes(save, std::string(kMaxSaveBytes + 1, ' ')); },
       "大きすぎます", nullptr},
  };
  // The loop removes the file at the save's path in every round, so the good bytes are kept beside
  // it for the case that needs them.
  std::filesystem::copy_file(save, save + ".good");
  for (const Case& c : cases) {
    // Removes the link or the FIFO itself; the target of a link stays.
    std::filesystem::remove(save);
    c.make();
    EXPECT_TRUE(comforts_->Saves().Load().startsWith(U(kUnreadableNote) + U("（") + U(c.load_says)))
        << c.why;
    EXPECT_EQ(Page(), U("始め")) << c.why;
    if (c.save_says) {
      EXPECT_EQ(comforts_->Saves().Save(), U(kCannotWriteNote) + U("（") + U(c.save_says) + U("）"))
          << c.why;
      // A refused save must leave the FIFO where it is. This differs from the link at the top of
      // the test, which a save replaces with a regular file.
      EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status(save)))
          << c.why;
    }
  }
  std::filesystem::remove(save);
  std::filesystem::remove(save + ".good");
}

TEST_F(ComfortsTest, ATamperedSaveIsRefusedBeforeAnythingRuns) {
  StartWithComforts({{1, u"一\\P二\\P三"}});
  ASSERT_EQ(comforts_->Saves().Save(), U(kSavedNote));
  const QString file = comforts_->Saves().File();
  const QByteArray good = FileBytes(file);
  // The cases replace exactly this text. If the save were written in another form, the replacement
  // would find nothing and the untouched save would load, so the form is checked first. The file
  // holds the backslash doubled, as JSON requires.
  ASSERT_TRUE(good.contains("\"TBuf\": \"二\\\\P三\""));
  struct Case {
    const char* why;
    QByteArray from, to;
    const char* says;
  };
  // Each case changes one value and leaves valid JSON, so the refusal has to come from comparing
  // the save with the story. says is the start of the reason given in brackets after the note.
  const Case cases[] = {
      {"a jump to record 0", "\"TBuf\": \"二\\\\P三\"", "\"TBuf\": \"\\\\#0\"", "続きのテキスト"},
      {"text the story never had", "\"TBuf\": \"二\\\\P三\"", "\"TBuf\": \"\\\\E\"",
       "続きのテキスト"},
      {"a record past the story", "\"record\": 1", "\"record\": 99", "レコード 99"},
      {"a picture the story never shows", "\"picture\": \"\"", "\"picture\": \"秘密.png\"", "画像"},
  };
  for (const Case& c : cases) {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QByteArray(good).replace(c.from, c.to));
    out.close();
    const QString note = comforts_->Saves().Load();
    EXPECT_TRUE(note.startsWith(U(kImpossibleNote) + U("（") + U(c.says))) << c.why << ": " << note;
  }
  // Had the changed text been played, the jump to record 0 could have brought up a message box and
  // the \E could have ended the program. Neither happened, and the next click goes on from the
  // page shown before.
  EXPECT_TRUE(boxes_.isEmpty());
  EXPECT_FALSE(host_->Ended());
  ClickNextPage();
  EXPECT_EQ(Page(), U("一二")) << "the story goes on as before the refused loads";
}

TEST_F(ComfortsTest, TheSaveHoldsTheStorysTimeInNanosecondsSince1970) {
  StartWithComforts({{1, u"一\\P二"}});
  const int64_t modified_ns = 1798632000123456789;  // 2026-12-30 12:00:00.123456789 UTC
  // Set after the start, because StartWithComforts writes the story file and so gives it the
  // current time.
  SetModifiedNs(story_path_, modified_ns);
  std::optional<StoryIdentity> story = IdentifyStory(story_path_);
  ASSERT_TRUE(story.has_value());
  EXPECT_EQ(story->modified_ns, modified_ns);
  ASSERT_EQ(comforts_->Saves().Save(), U(kSavedNote));
  // The number is above 2^53 and odd, and doubles of this size lie 256 apart. Passing it through a
  // double on the way to the file would change its last digits, so the text is checked digit by
  // digit.
  EXPECT_TRUE(
      FileBytes(comforts_->Saves().File()).contains("\"modified_ns\": 1798632000123456789"));
}

TEST_F(ComfortsTest, TheSettingsFileFollowsTheSameRules) {
  StartWithComforts({{1, u"音"}});
  const std::string file = SettingsFile();
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  tsuzuri::testing::TempDir dir;
  dir.Write("target", "[General]\nvolume=30\n");
  std::filesystem::create_symlink(dir.Path("target"), file);
  EXPECT_EQ(ReaderSettings::Load().volume, 100) << "a link is not read";
  // The comforts were started without a settings file, so their volume is 100 and one step down
  // makes it 90. Storing that replaces the link with a regular file, and the target keeps its 30.
  Key(Qt::Key_Minus);
  EXPECT_EQ(dir.Read("target"), "[General]\nvolume=30\n") << "nor written through";
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
  EXPECT_EQ(ReaderSettings::Load().volume, 90);

  std::filesystem::remove(file);
  // Reading this to its end would not finish. The default volume coming back shows that the link
  // was refused.
  std::filesystem::create_symlink("/dev/zero", file);
  EXPECT_EQ(ReaderSettings::Load().volume, 100);
  std::filesystem::remove(file);
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  EXPECT_EQ(ReaderSettings::Load().volume, 100);
  // The mute itself takes effect and the note reports it; the second line adds that the setting
  // could not be stored. The FIFO must still be there afterwards.
  Key(Qt::Key_M);
  EXPECT_EQ(comforts_->Note().text(),
            U("ミュート\n設定を保存できません（通常のファイルではありません）"));
  EXPECT_EQ(std::filesystem::symlink_status(file).type(), std::filesystem::file_type::fifo);
  std::filesystem::remove(file);
}

TEST(ReaderSettingsTest, ReadsWhatQtsSettingsWroteAndPassesOverBadValues) {
  {
    // The inner block matters: QSettings writes its changes at the latest when it is destroyed, so
    // the file is complete before it is loaded below.
    QSettings qt(QSettings::IniFormat, QSettings::UserScope, "tsuzuri", "tsuzuri");
    qt.clear();
    qt.setValue("zoom", 1.75);
    qt.setValue("auto/base_ms", 900);
    qt.setValue("auto/per_char_ms", 20);
    qt.setValue("volume", 40);
    qt.setValue("muted", true);
  }
  // Both sides must mean the same file. Otherwise the values read next could come from somewhere
  // else.
  ASSERT_EQ(QSettings(QSettings::IniFormat, QSettings::UserScope, "tsuzuri", "tsuzuri")
                .fileName()
                .toStdString(),
            SettingsFile());
  ReaderSettings read = ReaderSettings::Load();
  EXPECT_EQ(read.zoom, 1.75);
  EXPECT_EQ(read.auto_delay.base_ms, 900);
  EXPECT_EQ(read.auto_delay.per_char_ms, 20);
  EXPECT_EQ(read.volume, 40);
  EXPECT_TRUE(read.muted);
  std::filesystem::remove(SettingsFile());
  // Writes the settings as text, reads them back and writes them again. Equal texts show that no
  // stored value is lost or altered on the way, without naming each field.
  ReaderSettings back = ParseSettings(SettingsText(read));
  EXPECT_EQ(SettingsText(back), SettingsText(read));

  struct Case {
    const char* text;
    double zoom;
    int volume;
  };
  // Values that are not numbers fall back to the defaults of 1.0 and 100, and numbers out of range
  // go to the nearest limit: zoom 99 becomes 4.0 and volume -5 becomes 0. Keys before any section
  // heading count as [General], while the same keys under [other] are passed over.
  const Case cases[] = {
      {"", 1.0, 100},
      {"[General]\r\nzoom=2.5\r\nvolume=7\r\n", 2.5, 7},
      {"zoom=nan\nvolume=seven\n", 1.0, 100},
      {"zoom=99\nvolume=-5\n", 4.0, 0},
      {"[other]\nzoom=2\nvolume=5\n", 1.0, 100},
      {"zoom 2\n=\n[\n", 1.0, 100},
  };
  for (const Case& c : cases) {
    ReaderSettings parsed = ParseSettings(c.text);
    EXPECT_EQ(parsed.zoom, c.zoom) << c.text;
    EXPECT_EQ(parsed.volume, c.volume) << c.text;
  }
}

// --- screenshot, volume, menu, help ---

TEST_F(ComfortsTest, ScreenshotWritesTheWindowAndANoteThatLeavesThePageAlone) {
  StartWithComforts({{1, u"画面の頁"}});
  const QString folder = qEnvironmentVariable("XDG_PICTURES_DIR");
  // Starts without the folder, so the count below is exact and the screenshot has to make the
  // folder itself.
  QDir(folder).removeRecursively();
  // Puts a note on the window before the key is pressed, so the picture has to leave out an old
  // note as well as its own.
  comforts_->Note().Show("an earlier note");
  Key(Qt::Key_F12);
  const QStringList shots = QDir(folder).entryList({"*.png"});
  ASSERT_EQ(shots.size(), 1);
  EXPECT_TRUE(shots[0].startsWith(comforts_->StoryName() + '-'));
  QImage shot(folder + '/' + shots[0]);
  // The window's size is in logical pixels and the picture's in device pixels, so at scale 2 the
  // picture is twice as wide and twice as high.
  EXPECT_EQ(shot.size(), Form1().size() * Form1().devicePixelRatioF());
  ReaderNote& note = comforts_->Note();
  EXPECT_TRUE(note.isVisible());
  EXPECT_EQ(note.text(), U("スクリーンショットを保存しました\n") + QDir::toNativeSeparators(folder))
      << "the note says where the file went";
  EXPECT_TRUE(ToPixels(form1::kMainCG).contains(note.geometry())) << "inside the picture";
  // Hidden for the comparison, so that the grab below shows the window as the screenshot should
  // have caught it.
  note.hide();
  // Both images are brought to one pixel format first, so a format changed by writing and reading
  // the PNG does not count as a difference.
  EXPECT_EQ(shot.convertToFormat(QImage::Format_RGB32),
            Form1().grab().toImage().convertToFormat(QImage::Format_RGB32))
      << "no note in the picture";
  note.show();
  EXPECT_EQ(Page(), U("画面の頁"));
  Key(Qt::Key_F12);
  // Two screenshots in quick succession must get different names; with equal names the second
  // would replace the first and the count would stay at 1.
  EXPECT_EQ(QDir(folder).entryList({"*.png"}).size(), 2);
  EXPECT_TRUE(WaitFor([&note] { return !note.isVisible(); }));
}

TEST_F(ComfortsTest, VolumeKeysGoToTheMixerAndStay) {
  StartWithComforts({{1, u"音"}});
  ASSERT_EQ(volume_, 1.0f);
  Key(Qt::Key_Minus);
  Key(Qt::Key_Minus);
  // A press is a step of 10 out of 100: two steps down give 80, which reaches the mixer as 0.8,
  // and one step up gives 90.
  EXPECT_FLOAT_EQ(*volume_, 0.8f);
  Key(Qt::Key_Plus);
  EXPECT_FLOAT_EQ(*volume_, 0.9f);
  Key(Qt::Key_M);
  EXPECT_EQ(*volume_, 0.0f);
  // Muting sends 0 to the mixer but keeps the volume of 90 in the settings, and that is how the
  // second M finds its way back to 0.9.
  ReaderSettings stored = ReaderSettings::Load();
  EXPECT_EQ(stored.volume, 90);
  EXPECT_TRUE(stored.muted);
  Key(Qt::Key_M);
  EXPECT_FLOAT_EQ(*volume_, 0.9f);
  // The = key raises the volume as + does. Twenty steps from 90 would pass the limit by far, so
  // the stored value shows that it stops at 100.
  for (int i = 0; i < 20; ++i) Key(Qt::Key_Equal);
  EXPECT_EQ(ReaderSettings::Load().volume, 100);
}

// Music and sound each have their keys; the volume of everything scales both.
TEST_F(ComfortsTest, MusicAndSoundVolumesAreEachTheirOwn) {
  StartWithComforts({{1, u"音"}});
  ASSERT_TRUE(volumes_.has_value());
  EXPECT_EQ(*volumes_, (std::pair{1.0f, 1.0f}));
  struct Step {
    int key;
    float music, sound;
  };
  // The presses add up. The minus lowers the volume of everything to 90, so the mixer gets 0.8 *
  // 0.9 = 0.72 for music and 1.0 * 0.9 = 0.9 for sound. Raising music to 90 then gives 0.9 * 0.9 =
  // 0.81.
  const Step steps[] = {
      {Qt::Key_BracketLeft, 0.9f, 1.0f}, {Qt::Key_BracketLeft, 0.8f, 1.0f},
      {Qt::Key_Comma, 0.8f, 0.9f},       {Qt::Key_Period, 0.8f, 1.0f},
      {Qt::Key_Minus, 0.72f, 0.9f},      {Qt::Key_BracketRight, 0.81f, 0.9f},
  };
  for (const Step& step : steps) {
    Key(step.key);
    EXPECT_FLOAT_EQ(volumes_->first, step.music) << step.key;
    EXPECT_FLOAT_EQ(volumes_->second, step.sound) << step.key;
  }
  Key(Qt::Key_M);
  EXPECT_EQ(*volumes_, (std::pair{0.0f, 0.0f}));
  const ReaderSettings stored = ReaderSettings::Load();
  // The settings keep the three volumes apart, not their products, and the mute leaves them as
  // they were.
  EXPECT_EQ(stored.music_volume, 90);
  EXPECT_EQ(stored.sound_volume, 100);
  EXPECT_EQ(stored.volume, 90);
}

// The settings box sets the volumes and the skip's scope, and they are kept.
TEST_F(ComfortsTest, SettingsBoxSetsTheVolumesAndTheSkip) {
  StartWithComforts({{1, u"音"}});
  // ShowSettings returns after the box has closed, so the answer has to be queued before the call.
  // The timer fires in the box's own event loop, fills it in by object name and presses OK.
  QTimer::singleShot(0, [] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    box->findChild<QSpinBox*>("music_volume")->setValue(30);
    box->findChild<QSpinBox*>("sound_volume")->setValue(60);
    box->findChild<QCheckBox*>("skip_all")->setChecked(true);
    box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  comforts_->ShowSettings();
  // The volume of everything is still 100, so the values of 30 and 60 reach the mixer unscaled.
  EXPECT_FLOAT_EQ(volumes_->first, 0.3f);
  EXPECT_FLOAT_EQ(volumes_->second, 0.6f);
  const ReaderSettings stored = ReaderSettings::Load();
  EXPECT_EQ(stored.music_volume, 30);
  EXPECT_EQ(stored.sound_volume, 60);
  EXPECT_EQ(stored.skip, reader::SkipScope::kAll);
}

TEST_F(ComfortsTest, MenuAndHelpListEveryComfortWithItsKey) {
  StartWithComforts({{1, u"頁"}});
  RightClick(Form1().Msg());
  // The menu is a popup that does not hold up the click, so it can be looked at directly, without
  // the timer that the modal boxes need.
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  QStringList entries;
  for (QAction* action : menu->actions()) entries << action->text();
  const QString all = entries.join('\n');
  // Each entry has its key after a tab, the place where a Qt menu shows the shortcut. 設定 is
  // checked by its name alone.
  for (const char* word :
       {"バックログ\tPage Up", "オート\tA", "拡大\tCtrl++", "全画面\tF11", "クイックセーブ\tF5",
        "クイックロード\tF9", "セーブ・ロード\tF2", "スクリーンショット\tF12", "音量を下げる\t-",
        "音量を上げる\t+", "ミュート\tM", "設定", "終了\tCtrl+Q"}) {
    EXPECT_TRUE(all.contains(U(word))) << word;
  }
  // The menu's entries run the comforts.
  for (QAction* action : menu->actions()) {
    if (action->text().startsWith(U("オート"))) action->trigger();
  }
  EXPECT_TRUE(comforts_->Turns().Auto());
  menu->close();
  QString help;
  // Queued before F1, since that key press returns after the box is accepted. If no such box comes
  // up, help stays empty and the checks below fail.
  QTimer::singleShot(0, [&help] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      help = box->text();
      box->accept();
    }
  });
  Key(Qt::Key_F1);
  EXPECT_TRUE(help.contains(U("スキップ\tCtrl")));
  EXPECT_TRUE(help.contains(U("操作一覧\tF1")));
}

// --- save slots ---

const std::map<int16_t, Text> kChoiceStory = {{1, u"一\\P\\[1+AB]\\?%右,%左@(右へ)@(左へ)@"}};

// Picks entry row of the open choice and decides, as the reader's click does.
void Decide(QtHost& host, int row) {
  // Needs an open choice, because SelectForm() gives null when there is none. It is therefore
  // called from within the choice answers.
  host.SelectForm()->SelectF().setCurrentIndex(row);
  host.SelectForm()->Command1().click();
}

TEST_F(ComfortsTest, ASlotSavedAtAChoiceShowsThatChoiceAgainWhenLoaded) {
  StartWithComforts(kChoiceStory);
  // Saves while the choice waits and then takes 右, so the story has moved past the choice when the
  // slot is loaded. The step before the choice has raised AB from 0 to 1.
  choice_answers_.push_back([this] {
    EXPECT_EQ(comforts_->Saves().Save(reader::NumberedSlot(3)), U("スロット 3 にセーブしました"));
    Decide(*host_, 0);
  });
  ClickNextPage();
  ASSERT_TRUE(WaitFor([this] { return Page() == U("一右へ"); }));
  ASSERT_EQ(player_->Vars()[1], 1);
  QString listed;
  // Queued before the load, because the load opens the choice again and the answer must be ready
  // for it. AB is 1 and not 2 there, which shows that the addition before the choice is not played
  // a second time.
  choice_answers_.push_back([this, &listed] {
    listed = host_->SelectForm()->SelectF().itemText(1);
    EXPECT_EQ(player_->Vars()[1], 1) << "the variables as they were at the choice";
    Decide(*host_, 1);
  });
  bool loaded = false;
  EXPECT_EQ(comforts_->Saves().Load(reader::NumberedSlot(3), nullptr, &loaded),
            U("スロット 3 をロードしました"));
  EXPECT_TRUE(loaded);
  ASSERT_TRUE(WaitFor([this] { return Page() == U("一左へ"); }));
  EXPECT_EQ(listed, U("(2):左"));
  EXPECT_EQ(player_->Vars()[1], 1);
}

TEST_F(ComfortsTest, TheAutosaveIsWrittenAtEachChoiceAndAsTheMainWindowCloses) {
  StartWithComforts(kChoiceStory);
  EXPECT_FALSE(comforts_->Saves().Holds(reader::kAutoSlot));
  // By the time the reader can decide, the autosave is already in its file, marked as taken at a
  // choice and holding a thumbnail.
  choice_answers_.push_back([this] {
    auto read =
        reader::ReadSave(FileBytes(comforts_->Saves().File(reader::kAutoSlot)).toStdString());
    ASSERT_TRUE(std::holds_alternative<SaveData>(read));
    EXPECT_TRUE(std::get<SaveData>(read).core.AtChoice());
    EXPECT_FALSE(std::get<SaveData>(read).thumbnail.empty());
    Decide(*host_, 0);
  });
  ClickNextPage();
  ASSERT_TRUE(WaitFor([this] { return Page() == U("一右へ"); }));
  Form1().close();
  // Read again after the window has closed. The file now holds the page after the choice, so the
  // closing save has replaced the one made at the choice.
  auto read = reader::ReadSave(FileBytes(comforts_->Saves().File(reader::kAutoSlot)).toStdString());
  ASSERT_TRUE(std::holds_alternative<SaveData>(read));
  EXPECT_FALSE(std::get<SaveData>(read).core.AtChoice());
  EXPECT_EQ(std::get<SaveData>(read).core.MSG, u"一右へ");
}

TEST_F(ComfortsTest, AStoryWithAnAutosaveOffersToGoOnFromIt) {
  struct Case {
    const char* why;
    bool offer;
    bool go_on;
    const char* page;  // after the start
    bool asked;
  };
  // The story stands at 三頁 when each case begins and the autosave holds 二頁, so the caption alone
  // tells whether the autosave was loaded. The last case would say yes, but it must not be asked.
  const Case cases[] = {
      {"続きから", true, true, "二頁", true},
      {"はじめから", true, false, "三頁", true},
      {"not offered", false, true, "三頁", false},
  };
  StartWithComforts(kThreePages);
  ClickNextPage();
  ASSERT_EQ(comforts_->Saves().Save(reader::kAutoSlot), U(kSavedNote));
  ClickNextPage();
  for (const Case& c : cases) {
    ASSERT_EQ(Page(), U("三頁")) << c.why;
    // The old comforts go before new ones are built on the same host. The host and its page stay,
    // so this stands for a new start without playing the story again.
    comforts_.reset();
    bool asked = false;
    ComfortOptions options;
    options.story_path = story_path_;
    options.offer_continue = c.offer;
    options.ask_continue = [&] {
      asked = true;
      return c.go_on;
    };
    comforts_.emplace(*host_, std::move(options));
    // Gives an offer made from the event loop time to arrive, and in the last case gives an
    // unwanted one time to show itself.
    QTest::qWait(50);
    EXPECT_EQ(asked, c.asked) << c.why;
    EXPECT_EQ(Page(), U(c.page)) << c.why;
    // The first case goes back to 二頁; one click brings 三頁 again, where the next case expects to
    // begin.
    if (Page() != U("三頁")) ClickNextPage();
  }
}

TEST_F(ComfortsTest, TheSaveScreenShowsTheSlotsAndSavesAndLoadsThem) {
  StartWithComforts(kThreePages);
  struct Look {
    QString label;
    bool icon = false;
    bool can_save = false;
    bool can_load = false;
    QString note;
  };
  // Opens the screen with F2 and does act on it before it closes.
  auto on_screen = [this](const std::function<void(SlotScreen&)>& act) {
    bool opened = false;
    // F2 opens a modal screen and the key press returns after it has closed, so the work on the
    // screen is queued first. opened stays false if no such screen appears, and the check after
    // the key reports that.
    QTimer::singleShot(0, [&] {
      auto* screen = dynamic_cast<SlotScreen*>(QApplication::activeModalWidget());
      if (!screen) return;
      opened = true;
      act(*screen);
      // A load closes the screen by itself. In the other cases it is closed here, or the F2 press
      // would not return.
      if (screen->isVisible()) screen->reject();
    });
    Key(Qt::Key_F2);
    EXPECT_TRUE(opened);
  };
  auto look = [this](SlotScreen& screen, reader::Slot slot) {
    auto* list = Find<QListWidget>(&screen, "SlotList");
    // The buttons show what can be done with the current row, so the slot is selected before they
    // are read.
    list->setCurrentRow(screen.RowOf(slot));
    Look seen;
    seen.label = list->currentItem()->text();
    seen.icon = !list->currentItem()->icon().isNull();
    seen.can_save = Find<QPushButton>(&screen, "SlotSave")->isEnabled();
    seen.can_load = Find<QPushButton>(&screen, "SlotLoad")->isEnabled();
    seen.note = Find<QLabel>(&screen, "SlotNote")->text();
    return seen;
  };
  on_screen([&](SlotScreen& screen) {
    // An empty slot can be saved to but not loaded. After the save the same slot shows its number
    // on the first line, the page's text on the last, and a picture.
    Look empty = look(screen, reader::NumberedSlot(3));
    EXPECT_TRUE(empty.label.contains(U("（空き）")));
    EXPECT_TRUE(empty.can_save);
    EXPECT_FALSE(empty.can_load);
    Find<QPushButton>(&screen, "SlotSave")->click();
    Look saved = look(screen, reader::NumberedSlot(3));
    EXPECT_EQ(saved.note, U("スロット 3 にセーブしました"));
    EXPECT_TRUE(saved.label.startsWith(U("スロット 3\n"))) << saved.label.toStdString();
    EXPECT_TRUE(saved.label.endsWith(U("\n一頁"))) << saved.label.toStdString();
    EXPECT_TRUE(saved.icon);
    EXPECT_TRUE(saved.can_load);
    Look quick = look(screen, reader::kQuickSlot);
    EXPECT_FALSE(quick.can_save) << "the quick slot takes F5";
  });
  ClickNextPage();
  ClickNextPage();
  ASSERT_EQ(Page(), U("三頁"));
  bool closed = false;
  on_screen([&](SlotScreen& screen) {
    look(screen, reader::NumberedSlot(3));
    Find<QPushButton>(&screen, "SlotLoad")->click();
    // Read inside act, while the screen is still there to be asked.
    closed = !screen.isVisible();
  });
  EXPECT_TRUE(closed) << "a load closes the screen";
  EXPECT_EQ(Page(), U("一頁"));
}

// Over a waiting choice the screen opens from the choice window; a page's
// save loaded there leaves the choice, and the story waits at that page.
TEST_F(ComfortsTest, ThePagesSaveLoadedFromTheScreenOverAChoiceLeavesTheChoice) {
  StartWithComforts(kChoiceStory);
  // Taken at the page before the choice, when AB is still 0.
  ASSERT_EQ(comforts_->Saves().Save(reader::NumberedSlot(1)), U("スロット 1 にセーブしました"));
  bool loaded_on_screen = false;
  choice_answers_.push_back([this, &loaded_on_screen] {
    // Queued from within the choice's answer, because the F2 sent below opens a second modal
    // window on top of the choice and returns after that one has closed.
    QTimer::singleShot(0, [this, &loaded_on_screen] {
      auto* screen = dynamic_cast<SlotScreen*>(QApplication::activeModalWidget());
      if (!screen) return;
      Find<QListWidget>(screen, "SlotList")->setCurrentRow(screen->RowOf(reader::NumberedSlot(1)));
      Find<QPushButton>(screen, "SlotLoad")->click();
      loaded_on_screen = !screen->isVisible();
      if (screen->isVisible()) screen->reject();
    });
    QTest::keyClick(host_->SelectForm(), Qt::Key_F2);
  });
  ClickNextPage();
  // Closing the screen and leaving the choice are separate steps, so both are waited for before
  // the page is checked.
  ASSERT_TRUE(WaitFor([&] { return loaded_on_screen && !player_->ChoiceOpen(); }));
  EXPECT_EQ(Page(), U("一"));
  // The addition before the choice had made AB 1, so 0 shows that the variables went back to the
  // saved page along with its text.
  EXPECT_EQ(player_->Vars()[1], 0);
  EXPECT_TRUE(WaitFor([this] { return Form1().NextPage().isVisible(); }));
  // The story goes on from the page again, to the same choice.
  choice_answers_.push_back([this] { Decide(*host_, 1); });
  // Plays the addition and the choice a second time. Row 1 is 左 this time, so the caption shows
  // that the new answer was the one used.
  ClickNextPage();
  EXPECT_TRUE(WaitFor([this] { return Page() == U("一左へ"); }));
}

}  // namespace
}  // namespace tsuzuri::desktop::testing
