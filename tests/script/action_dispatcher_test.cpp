// SPDX-License-Identifier: MIT
#include "script/action_dispatcher.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/fake_host.h"

namespace tsuzuri::script {
namespace {

using tsuzuri::testing::FakeHost;
using tsuzuri::testing::ProgramEnded;

// Records what each action did, as "next", "choose 0" (the item's index) ...
class RecordingHands : public ReaderHands {
 public:
  void ClickNextPage() override { calls.push_back("next"); }
  void CloseMain() override { calls.push_back("close"); }
  // The index is the item's place in the list, counted from 0, and not the entry number that the
  // action line names.
  void ChooseItem(int index) override { calls.push_back("choose " + std::to_string(index)); }
  void DecideNothing() override { calls.push_back("decide"); }
  void TypeName(int box, const Text& text) override {
    calls.push_back("type " + std::to_string(box) + " " + ToUtf8(text));
  }
  void TickWatch() override { calls.push_back("tick"); }
  bool WatchShown() const override { return watch_shown; }
  const std::vector<Text>& ChoiceEntries() const override { return entries; }
  const shell::Player& Story() const override { return *story; }

  std::vector<std::string> calls;
  // Rig sets this in its constructor. Story() dereferences it, so hands used without a Rig need it
  // set first.
  const shell::Player* story = nullptr;
  bool watch_shown = true;
  // The numbers have gaps so that entry number and index differ: entry 12 stands at index 2.
  std::vector<Text> entries{u"1", u"3", u"12"};
};

// Holds a dispatcher with all it works on. Members are built in the order they are declared, and
// each stands below what it is given: stream reads from in, story takes host and records, and
// dispatcher takes stream, hands and host. Moving one up would hand over an object not yet built.
struct Rig {
  explicit Rig(const std::string& lines) : in(lines), stream(in) { hands.story = &story; }
  std::istringstream in;
  ActionStream stream;
  RecordingHands hands;
  FakeHost host;
  testing::MemoryRecords records;
  shell::Player story{host, records};
  ActionDispatcher dispatcher{stream, hands, host, "prog"};

  // The story's record 1, loaded as at start-up.
  void Load(const Text& record) {
    // The record must be in place before OnMainLoad, which starts the story from it.
    records.records[1] = record;
    story.OnMainLoad();  // a choice window waits undecided: the host has no player
  }
};

// One action line, the window it is applied in, and the one call that the hands should then have
// recorded.
struct Applies {
  const char* name;
  Where where;
  const char* line;
  const char* call;
};

// The choose lines name an entry and the calls name its index: among the entries 1, 3 and 12,
// "choose 12" becomes "choose 2".
const Applies kApplies[] = {
    {"NextOnMain", Where::kMain, "next", "next"},
    {"CloseOnMain", Where::kMain, "close", "close"},
    {"TickOnMain", Where::kMain, "tick", "tick"},
    {"TypeOnMain", Where::kMain, "type 2 ab", "type 2 ab"},
    {"ChooseTakesTheItemOfTheEntry", Where::kChoice, "choose 12", "choose 2"},
    {"ChooseFirstEntry", Where::kChoice, "choose 1", "choose 0"},
    {"DecideInChoice", Where::kChoice, "decide", "decide"},
    {"TickInChoice", Where::kChoice, "tick", "tick"},
    {"TypeInChoice", Where::kChoice, "type 6 あ", "type 6 あ"},
};

TEST(ActionDispatcherTest, AppliesEachActionWhereItStands) {
  for (const Applies& c : kApplies) {
    SCOPED_TRACE(c.name);
    Rig rig(c.line);
    rig.dispatcher.Step(c.where);
    // The whole list is compared, so a second call or a missing one fails as well.
    EXPECT_EQ(rig.hands.calls, std::vector<std::string>{c.call});
  }
}

struct Refused {
  const char* name;
  Where where;
  const char* lines;
  const char* message;  // a regular expression on stderr
};

const Refused kRefused[] = {
    {"ChooseOnMain", Where::kMain, "choose 1",
     "prog: actions line 1: the choice window is not open"},
    {"DecideOnMain", Where::kMain, "# note\ndecide", "line 2: the choice window is not open"},
    {"NextInChoice", Where::kChoice, "next", "line 1: the choice window is open: choose or decide"},
    {"CloseInChoice", Where::kChoice, "close",
     "line 1: the choice window is open: choose or decide"},
    {"EntryNotOffered", Where::kChoice, "choose 2", "line 1: entry 2 is not in the choice list"},
    {"Malformed", Where::kMain, "\nfly", "prog: actions line 2: unknown action \"fly\""},
};

TEST(ActionDispatcherDeathTest, RefusesWhatCannotApplyWithStatus2) {
  for (const Refused& c : kRefused) {
    SCOPED_TRACE(c.name);
    // The block runs in a child process, so the exit ends that process and not the test run. The
    // Rig is built inside the block to belong to it.
    EXPECT_EXIT(
        {
          Rig rig(c.lines);
          rig.dispatcher.Step(c.where);
        },
        ::testing::ExitedWithCode(kUsageStatus), c.message);
  }
}

TEST(ActionDispatcherDeathTest, TypeNeedsTheWatchWindow) {
  // The rule holds in both windows, although type itself is allowed in both once the watch window
  // is shown.
  for (Where where : {Where::kMain, Where::kChoice}) {
    EXPECT_EXIT(
        {
          Rig rig("type 0 AB");
          rig.hands.watch_shown = false;
          rig.dispatcher.Step(where);
        },
        ::testing::ExitedWithCode(kUsageStatus), "line 1: the watch window was never shown");
  }
}

// The end of the actions ends the program through the player's host.
TEST(ActionDispatcherTest, EndOfActionsEndsWithEof) {
  for (Where where : {Where::kMain, Where::kChoice}) {
    Rig rig("next\n");
    // The first step is taken on the main window in both rounds, since next is refused while a
    // choice is open. It uses up the only action, so the second step meets the end.
    rig.dispatcher.Step(Where::kMain);
    try {
      rig.dispatcher.Step(where);
      // This line is reached only if Step returns; the fake host reports the end of the program by
      // throwing ProgramEnded.
      FAIL() << "no end";
    } catch (const ProgramEnded& ended) {
      EXPECT_EQ(ended.why, platform::ExitWhy::kEof);
      EXPECT_EQ(ended.code, 0);
    }
    EXPECT_EQ(rig.hands.calls, std::vector<std::string>{"next"});
  }
}

// A runaway time that has passed: the next action comes inside the run.
constexpr double kPassed = 1e-9;

TEST(ActionDispatcherTest, RunInTimeTakesNoAction) {
  // A setting of 0 means no limit, as the run would otherwise be past it at once; 3600 seconds are
  // simply not over yet. In both cases the close stays unread in the stream.
  for (double seconds : {0.0, 3600.0}) {
    Rig rig("close\n");
    rig.dispatcher.SetRunawaySeconds(seconds);
    // False lets the run go on.
    EXPECT_FALSE(rig.dispatcher.PollRun());
    EXPECT_TRUE(rig.hands.calls.empty());
  }
}

TEST(ActionDispatcherTest, RunawayRunTakesClose) {
  Rig rig("close\n");
  rig.dispatcher.SetRunawaySeconds(kPassed);
  // True reports that a close was taken during the run.
  EXPECT_TRUE(rig.dispatcher.PollRun());
  EXPECT_EQ(rig.hands.calls, std::vector<std::string>{"close"});
}

TEST(ActionDispatcherTest, RunawayRunAtTheEndOfActionsEndsWithEof) {
  Rig rig("");
  rig.dispatcher.SetRunawaySeconds(kPassed);
  try {
    rig.dispatcher.PollRun();
    FAIL() << "no end";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.why, platform::ExitWhy::kEof);
  }
}

TEST(ActionDispatcherDeathTest, RunawayRunRefusesAllButClose) {
  // Even actions that apply on the main window are refused here, as a run that never stops does
  // not come back to wait for them.
  for (const char* line : {"next", "tick", "choose 1"}) {
    SCOPED_TRACE(line);
    EXPECT_EXIT(
        {
          Rig rig(line);
          rig.dispatcher.SetRunawaySeconds(kPassed);
          rig.dispatcher.PollRun();
        },
        ::testing::ExitedWithCode(kUsageStatus),
        "line 1: the run never stops: only close applies while it goes on");
  }
}

TEST(ActionDispatcherTest, FailOnEofEndsWithStatus1) {
  Rig rig("");
  // The reason given to the host stays kEof; only the exit code changes, from 0 to 1.
  rig.dispatcher.SetFailOnEof(true);
  try {
    rig.dispatcher.Step(Where::kMain);
    FAIL() << "no end";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.why, platform::ExitWhy::kEof);
    EXPECT_EQ(ended.code, 1);
  }
}

// The story of the expectations: AB is 7, the page shows 初めの頁.
constexpr char16_t kStory[] = u"\\[7=AB]初めの頁\\P";

TEST(ActionDispatcherTest, ExpectationsThatHoldAreCheckedAndSkipped) {
  // One Step passes over the expectations that hold and goes on to next. Variable names match in
  // either case, a variable never set counts as 0, and the page need only contain the quoted text.
  Rig rig("expect AB=7\nexpect ab=7\nexpect Z=0\nexpect page \"めの\"\nexpect record 1\nnext\n");
  rig.Load(kStory);
  rig.dispatcher.Step(Where::kMain);
  EXPECT_EQ(rig.hands.calls, std::vector<std::string>{"next"});
}

TEST(ActionDispatcherDeathTest, AnExpectationThatFailsEndsWithStatus1) {
  struct Case {
    const char* line;
    const char* message;
  };
  // The messages are regular expressions, so the brackets around the 2 are escaped. The record
  // name far is turned into its number through the map given to SetRecordNames, and the message
  // shows both.
  const Case kCases[] = {
      {"expect AB=8", "prog: actions line 1: expected AB=8, but AB is 7"},
      {"expect page \"終わり\"",
       "line 1: expected the page to show \"終わり\", but it shows \"初めの頁\""},
      {"expect record 2", "line 1: expected record 2, but record 1 is running"},
      {"expect record far", "line 1: expected record far \\(2\\), but record 1 is running"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EXIT(
        {
          Rig rig(c.line);
          rig.dispatcher.SetRecordNames([] { return std::map<std::string, int>{{"far", 2}}; });
          rig.Load(kStory);
          rig.dispatcher.Step(Where::kMain);
        },
        ::testing::ExitedWithCode(kExpectFailedStatus), c.message);
  }
}

// An unknown name is a mistake in the action lines, so it ends with the usage status and not with
// the one for an expectation that failed.
TEST(ActionDispatcherDeathTest, ARecordNameTheSourceDoesNotGiveIsAUsageError) {
  EXPECT_EXIT(
      {
        Rig rig("expect record nowhere\n");
        rig.dispatcher.SetRecordNames([] { return std::map<std::string, int>{{"far", 2}}; });
        rig.Load(kStory);
        rig.dispatcher.Step(Where::kMain);
      },
      ::testing::ExitedWithCode(kUsageStatus), "line 1: no record is named nowhere");
}

TEST(ActionDispatcherTest, NextUntilChoiceClicksUntilTheChoiceWindowAsks) {
  Rig rig("next until choice\ndecide\n");
  // The action stays in force over several steps and clicks once in each.
  for (int page = 0; page < 3; ++page) rig.dispatcher.Step(Where::kMain);
  // When the step comes from the choice window, the repeated next ends without a click and decide
  // is taken in the same step.
  rig.dispatcher.Step(Where::kChoice);
  EXPECT_EQ(rig.hands.calls, (std::vector<std::string>{"next", "next", "next", "decide"}));
}

// A choice met on the way to the end counts as a failed expectation, not as a usage error, so it
// ends with kExpectFailedStatus.
TEST(ActionDispatcherDeathTest, NextUntilEndFailsAtAChoice) {
  EXPECT_EXIT(
      {
        Rig rig("next until end\n");
        rig.dispatcher.Step(Where::kMain);
        rig.dispatcher.Step(Where::kChoice);
      },
      ::testing::ExitedWithCode(kExpectFailedStatus),
      "line 1: a choice window opened before the end");
}

TEST(ActionDispatcherTest, ChooseByCaptionTakesTheItemWithThatCaption) {
  // Spaces around the caption do not count, so this matches the entry いいえ.
  Rig rig("choose \"  いいえ \"\n");
  // This runs while the choice window is up, which happens inside Load, so it must be set before
  // Load is called.
  rig.host.during_modal = [&] {
    // The entries the hands start with belong to no story; the story's own list takes their place
    // so that the item found is いいえ at index 1.
    rig.hands.entries = rig.story.NoList();
    rig.dispatcher.Step(Where::kChoice);
  };
  rig.Load(u"\\?%はい,%いいえ,%秘密@(A)@(B)@(C)@");
  EXPECT_EQ(rig.hands.calls, std::vector<std::string>{"choose 1"});
}

TEST(ActionDispatcherDeathTest, ChooseByACaptionNotListedIsRefused) {
  EXPECT_EXIT(
      {
        Rig rig("choose \"たぶん\"\n");
        rig.host.during_modal = [&] { rig.dispatcher.Step(Where::kChoice); };
        rig.Load(u"\\?%はい,%いいえ@(A)@(B)@");
      },
      ::testing::ExitedWithCode(kUsageStatus), "line 1: no entry \"たぶん\" in the choice list");
}

}  // namespace
}  // namespace tsuzuri::script
