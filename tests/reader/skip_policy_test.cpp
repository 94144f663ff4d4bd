// SPDX-License-Identifier: MIT
#include "reader/skip_policy.h"

#include <gtest/gtest.h>

#include "reader/auto_timing.h"
#include "reader/read_text.h"

namespace tsuzuri::reader {
namespace {

// Covers what lets pages turn without a click: SkipPolicy decides on one page from its scope, a
// waiting choice and whether ReadText knows the page; CtrlHold turns key events into the start of
// a skip; AutoDelay gives the wait for a page by its length. Times are passed in as values, so no
// test sleeps or depends on the speed of the machine.
TEST(SkipPolicy, TurnsReadPagesOnlyUnlessSetToAllAndNeverAChoice) {
  struct Case {
    SkipScope scope;
    bool at_choice;
    bool page_read;
    bool turns;
  };
  const Case cases[] = {
      {SkipScope::kReadOnly, false, true, true}, {SkipScope::kReadOnly, false, false, false},
      {SkipScope::kReadOnly, true, true, false}, {SkipScope::kAll, false, false, true},
      {SkipScope::kAll, false, true, true},      {SkipScope::kAll, true, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SkipPolicy{c.scope}.MayTurn(c.at_choice, c.page_read), c.turns)
        << int(c.scope) << c.at_choice << c.page_read;
  }
}

// A skip over a story read once: it turns the pages read, stops at the first
// one that is not; a fresh story stops at once.
TEST(SkipPolicy, StopsAtTheFirstUnreadPage) {
  const Text pages[] = {u"一", u"二", u"三", u"四"};
  ReadText read;
  SkipPolicy policy;
  // Counts the pages turned from the first one on. It captures by reference, so each call sees the
  // marks and the scope set since the last.
  auto turned = [&] {
    int count = 0;
    while (count < 4 && policy.MayTurn(false, read.IsRead(KeyOfPage(1, pages[count])))) ++count;
    return count;
  };
  EXPECT_EQ(turned(), 0) << "a fresh story does not skip";
  read.MarkRead(KeyOfPage(1, pages[0]));
  read.MarkRead(KeyOfPage(1, pages[1]));
  // The fourth page is read but the third is not, so the count stays at 2: a read page behind an
  // unread one is not reached.
  read.MarkRead(KeyOfPage(1, pages[3]));
  EXPECT_EQ(turned(), 2);
  policy.scope = SkipScope::kAll;
  EXPECT_EQ(turned(), 4);
}

using Clock = std::chrono::steady_clock;

// One event or question in a case, at_ms milliseconds after the case's start.
struct HoldStep {
  enum Kind { kDown, kUp, kOther, kAsk } kind;
  int at_ms;
  bool starts = false;  // for kAsk
};

TEST(CtrlHold, OnlyCtrlHeldAloneLongEnoughStartsASkip) {
  struct Case {
    const char* why;
    std::vector<HoldStep> steps;
  };
  using enum HoldStep::Kind;
  // The hold must last 400 ms from the first press, and it starts one skip only, so the question
  // at 500 gets no. Another key spoils the hold even if Ctrl stays down; after a release, a new
  // press at 100 counts afresh and starts at 500.
  const Case cases[] = {
      {"held alone", {{kDown, 0}, {kAsk, 399, false}, {kAsk, 400, true}, {kAsk, 500, false}}},
      {"Ctrl+Q, Ctrl+Plus", {{kDown, 0}, {kOther, 50}, {kAsk, 400, false}, {kAsk, 900, false}}},
      {"let go too soon", {{kDown, 0}, {kUp, 200}, {kAsk, 400, false}}},
      {"a repeat of the held Ctrl keeps the first time",
       {{kDown, 0}, {kDown, 300}, {kAsk, 400, true}}},
      {"pressed again after another key",
       {{kDown, 0}, {kOther, 10}, {kUp, 20}, {kDown, 100}, {kAsk, 499, false}, {kAsk, 500, true}}},
  };
  for (const Case& c : cases) {
    CtrlHold hold;
    // Whether Ctrl is down is passed to StartsSkip separately from the events. It stays true after
    // kOther, so there the refusal must come from what CtrlHold remembers.
    bool held = false;
    // The zero time point will do, as only the differences between times matter.
    const Clock::time_point start{};
    for (const HoldStep& step : c.steps) {
      const auto now = start + std::chrono::milliseconds(step.at_ms);
      switch (step.kind) {
        case kDown:
          held = true;
          hold.CtrlDown(now);
          break;
        case kUp:
          held = false;
          hold.CtrlUp();
          break;
        case kOther:
          hold.OtherInput();
          break;
        case kAsk:
          EXPECT_EQ(hold.StartsSkip(now, held), step.starts) << c.why << " at " << step.at_ms;
          break;
      }
    }
  }
}

TEST(CtrlHold, TellsATimerThatFiredEarlyHowLongIsLeft) {
  CtrlHold hold;
  const Clock::time_point start{};
  EXPECT_EQ(hold.Left(start), std::nullopt);
  hold.CtrlDown(start);
  // 400 less the 390 already held leaves 10.
  EXPECT_EQ(hold.Left(start + std::chrono::milliseconds(390)), std::chrono::milliseconds(10));
  // Asking too early must not use up the hold, or the question at 400 would get no.
  EXPECT_FALSE(hold.StartsSkip(start + std::chrono::milliseconds(390), true));
  EXPECT_TRUE(hold.StartsSkip(start + std::chrono::milliseconds(400), true));
  EXPECT_EQ(hold.Left(start + std::chrono::milliseconds(400)), std::nullopt) << "started once";
}

TEST(AutoDelay, GrowsWithThePageAndNeverOverflows) {
  const AutoDelay delay{1500, 50};
  EXPECT_EQ(delay.For(0), 1500);
  // 1500 plus 10 characters at 50 each gives 2000.
  EXPECT_EQ(delay.For(10), 2000);
  const AutoDelay slowest{AutoDelay::kMaxBaseMs, AutoDelay::kMaxPerCharMs};
  // A day is 86,400,000 ms, which still fits a 32-bit int.
  EXPECT_EQ(slowest.For(3'000'000), 24 * 60 * 60 * 1000) << "a huge page waits a day at most";
}

}  // namespace
}  // namespace tsuzuri::reader
