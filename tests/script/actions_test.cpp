// SPDX-License-Identifier: MIT
#include "script/actions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tsuzuri::script {
namespace {

// Holds the reader of action scripts to its rules at three depths: ParseAction on one line,
// ActionStream on a whole input, and ReadActionLine on raw reads under a byte cap. A good line
// must give the kind, number and text listed in its GoodLine row; a blank or comment line gives no
// action, and a malformed one throws ActionError with the line number. The stream tests check that
// this number counts skipped lines too, and that an error surfaces when its line is reached, after
// the good lines before it have been handed out.
struct GoodLine {
  const char* line;
  ActionKind kind;
  // 0 where the line carries no number, which includes a record given by name: "expect record
  // cave" gives 0 and puts cave in text.
  int number;
  // For a variable check this is the name in upper case, so "expect ab=-3" gives AB here and -3 in
  // number.
  const char16_t* text;
};

// A caption runs from the first quote to the last one on the line, so quotes inside it stay. In a
// page, the two characters \n stand for a line break and come out as \r, the break the page text
// itself uses.
const GoodLine kGoodLines[] = {
    {"next", ActionKind::kNext, 0, u""},
    {"next  \t", ActionKind::kNext, 0, u""},
    {"  next", ActionKind::kNext, 0, u""},
    {"next\r", ActionKind::kNext, 0, u""},
    {"decide", ActionKind::kDecide, 0, u""},
    {"tick", ActionKind::kTick, 0, u""},
    {"close", ActionKind::kClose, 0, u""},
    {"choose 3", ActionKind::kChoose, 3, u""},
    {"choose 15 ", ActionKind::kChoose, 15, u""},
    {"choose 0012", ActionKind::kChoose, 12, u""},
    {"type 0 AA", ActionKind::kType, 0, u"AA"},
    {"type 6 zz", ActionKind::kType, 6, u"zz"},
    // The text is the rest of the line after one space, spaces kept.
    {"type 2  A B ", ActionKind::kType, 2, u" A B "},
    {"type 3 ", ActionKind::kType, 3, u""},
    {"type 3", ActionKind::kType, 3, u""},
    {"type 1 あい", ActionKind::kType, 1, u"あい"},
    {"type 1 AB\r", ActionKind::kType, 1, u"AB"},
    {"choose \"はい\"", ActionKind::kChooseCaption, 0, u"はい"},
    {"choose  \" a \"b\" \" ", ActionKind::kChooseCaption, 0, u" a \"b\" "},
    {"next until choice", ActionKind::kNextUntilChoice, 0, u""},
    {"next until end ", ActionKind::kNextUntilEnd, 0, u""},
    {"expect ab=-3", ActionKind::kExpectVar, -3, u"AB"},
    {"expect Z=2147483647", ActionKind::kExpectVar, 2147483647, u"Z"},
    {"expect page \"灯台\"", ActionKind::kExpectPage, 0, u"灯台"},
    {"expect page \"\"", ActionKind::kExpectPage, 0, u""},
    {"expect record 32767", ActionKind::kExpectRecord, 32767, u""},
    {"expect record cave", ActionKind::kExpectRecord, 0, u"cave"},
    {"expect record 洞窟", ActionKind::kExpectRecord, 0, u"洞窟"},
    {"expect page \"一行目\\n二行目\"", ActionKind::kExpectPage, 0, u"一行目\r二行目"},
};

TEST(ParseActionTest, ReadsEveryAction) {
  for (const GoodLine& c : kGoodLines) {
    SCOPED_TRACE(c.line);
    std::optional<Action> action = ParseAction(c.line, 7);
    // Ends the whole test at the first refused line, since the checks below dereference the
    // action.
    ASSERT_TRUE(action.has_value());
    EXPECT_EQ(action->kind, c.kind);
    EXPECT_EQ(action->line, 7);
    EXPECT_EQ(action->number, c.number);
    EXPECT_EQ(action->text, c.text);
  }
}

TEST(ParseActionTest, SkipsBlankAndCommentLines) {
  for (const char* line : {"", "   ", "\t", "\r", "# next", "#", "  # choose 1"}) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(ParseAction(line, 1).has_value());
  }
}

TEST(ParseActionTest, RefusesMalformedLinesNamingTheLine) {
  // Many rows sit just past an accepted form: type takes 6 but not 7, and a record takes 32767 but
  // not 40000. Two spaces before a number are refused, though two before a quoted caption are
  // accepted above.
  const char* const kBad[] = {
      "nxt",
      "Next",
      "next 1",
      "tick x",
      "close now",
      "decide 2",
      "choose",
      "choose ",
      "choose 0",
      "choose -1",
      "choose x",
      "choose 1 2",
      "choose  1",
      "choose 1x",
      "type",
      "type ",
      "type 7 AA",
      "type x AA",
      "type 12 AA",
      "type 0AA",
      "type -1 A",
      "choose 9999999999",
      "choose \"x",
      "choose \"",
      "next until",
      "next until later",
      "expect",
      "expect ABC=1",
      "expect A=x",
      "expect page x",
      "expect record 0",
      "expect record 40000",
      "expect record a b",
      "expect record 1a",
  };
  for (const char* line : kBad) {
    SCOPED_TRACE(line);
    try {
      ParseAction(line, 12);
      ADD_FAILURE() << "accepted";
    } catch (const ActionError& error) {
      EXPECT_EQ(error.Line(), 12);
      // Searching backwards from position 0 can match only at the very start, so this is a prefix
      // test.
      EXPECT_EQ(std::string(error.what()).rfind("line 12: ", 0), 0u) << error.what();
    }
  }
}

TEST(ActionStreamTest, CountsEveryLineIncludingSkippedOnes) {
  std::istringstream in("# a story test\n\nnext\r\n  \nchoose 2\ntype 0 AB\n");
  ActionStream actions(in);
  std::optional<Action> a = actions.Next();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->kind, ActionKind::kNext);
  EXPECT_EQ(a->line, 3);
  a = actions.Next();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->kind, ActionKind::kChoose);
  EXPECT_EQ(a->line, 5);
  a = actions.Next();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->line, 6);
  EXPECT_FALSE(actions.Next());
  // Asking again after the end must still give nothing rather than throw.
  EXPECT_FALSE(actions.Next());
}

TEST(ActionStreamTest, LastLineWithoutNewlineIsRead) {
  std::istringstream in("next\ntick");
  ActionStream actions(in);
  ASSERT_TRUE(actions.Next());
  std::optional<Action> a = actions.Next();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->kind, ActionKind::kTick);
  EXPECT_EQ(a->line, 2);
}

TEST(ActionStreamTest, MalformedLineThrowsWhenReached) {
  std::istringstream in("next\n\njump 3\nnext\n");
  ActionStream actions(in);
  ASSERT_TRUE(actions.Next());
  try {
    actions.Next();
    ADD_FAILURE() << "accepted";
  } catch (const ActionError& error) {
    EXPECT_EQ(error.Line(), 3);
  }
}

TEST(ActionStreamTest, ALineLongerThanTheCapIsAnErrorNamingIt) {
  // "type 0 " is 7 characters, so the x's bring the line to exactly kMaxActionLine; the newline is
  // not counted.
  std::string text = "next\ntype 0 " + std::string(kMaxActionLine - 7, 'x') + "\n";  // at the cap
  text += "type 0 " + std::string(kMaxActionLine, 'x');                              // past it
  std::istringstream in(text);
  ActionStream actions(in);
  ASSERT_TRUE(actions.Next());
  std::optional<Action> full = actions.Next();
  ASSERT_TRUE(full);
  EXPECT_EQ(full->text.size(), kMaxActionLine - 7);
  try {
    actions.Next();
    ADD_FAILURE() << "accepted";
  } catch (const ActionError& error) {
    EXPECT_EQ(error.Line(), 3);
    EXPECT_NE(std::string(error.what()).find("1 MB"), std::string::npos) << error.what();
  }
}

TEST(ReadActionLineTest, SplitsLinesWithinTheirCap) {
  struct Case {
    const char* text;
    std::vector<std::pair<LineRead, std::string>> reads;
  };
  using enum LineRead;
  // With a cap of 4, "abcd" fits, while "abcde" gives kTooLong and keeps its first four bytes. A
  // newline at the very end does not add an empty line before kEnd.
  const Case kCases[] = {
      {"", {{kEnd, ""}}},
      {"ab\n\ncd", {{kLine, "ab"}, {kLine, ""}, {kLine, "cd"}, {kEnd, ""}}},
      {"abcd\n", {{kLine, "abcd"}, {kEnd, ""}}},
      {"abcde\n", {{kTooLong, "abcd"}}},
  };
  for (const Case& c : kCases) {
    // One stream serves all reads of a case, so each read goes on from where the last one stopped.
    std::istringstream in(c.text);
    for (const auto& [read, line] : c.reads) {
      std::string got;
      EXPECT_EQ(ReadActionLine(in, got, 4), read) << c.text;
      EXPECT_EQ(got, line) << c.text;
    }
  }
}

}  // namespace
}  // namespace tsuzuri::script
