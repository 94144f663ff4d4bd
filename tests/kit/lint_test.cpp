// SPDX-License-Identifier: MIT
// Each lint rule on a small story that shows it, and stories with no
// findings. Stories are written in the source format, one record a line.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kit/lint.h"
#include "kit/lint_checks.h"
#include "kit/lint_report.h"
#include "kit/record_image.h"
#include "kit/source_format.h"
#include "support/media_writers.h"
#include "support/temp_dir.h"

namespace tsuzuri::kit {
namespace {

using testing::TempDir;

// One finding that Check looks for. Severity, record and column must match exactly, while the
// message needs only to contain part, so wording around it can change without breaking the cases.
// Records and columns count from 1.
struct Expected {
  Severity severity;
  int record;
  int column;
  std::string part;       // a part of the message
  std::string rule = "";  // checked when given
};

// A row of the tables below. The source goes through ParseSource and the linter, and the name
// appears in the trace of a failing case.
struct LintCase {
  const char* name;
  std::string source;
  std::vector<Expected> findings;  // exactly these, in order
};

// Short names keep the tables to one line a case. Check prints a finding as a warning when its
// severity is anything but E.
constexpr Severity E = Severity::kError;
constexpr Severity W = Severity::kWarning;

// A 1 x 1 BMP the picture loader reads.
std::string TinyBmp() {
  // The data holds zero bytes, so the length 58 must be given: built from the bare literal, the
  // string would end at the first of them. Change the length together with the literal.
  std::string s(
      "BM\x3A\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0"
      "\0\0\0\0\x04\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\xFF\xFF\xFF\0",
      58);
  return s;
}

// These two rules judge a name by its use in the whole story, so a short case about something else
// would trip them. The other rules on names, long-name and and-stores, are not in this list, so
// their findings count in each case.
bool IsVariableRule(const std::string& rule) {
  return rule == "unset-variable" || rule == "unused-variable";
}

// GoogleTest builds a new fixture for each test, so both folders start empty and are filled by
// SetUp. What one test adds, such as msg.txt or story.src, does not reach the next.
class LintRules : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("pic.bmp", TinyBmp());
    // Files that exist with the wrong content let the cases tell "cannot be loaded" or "not a WAV
    // file" from "does not exist".
    dir_.Write("bad.bmp", "not a picture");
    // The header holds zero bytes, so its length of 14 is given, as 16 is for se.wav below. se.wav
    // serves twice: as a sound, and in MediaRules as music that is no MIDI file.
    dir_.Write("song.mid", std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14));
    dir_.Write("se.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16));
    dir_.Write("noise.wav", "just noise");
    // The rate of 1 Hz is below the 4000 Hz that the refusal message in MediaRules names as the
    // lowest, so the file is a WAV file and is still refused.
    audio::testing::Bytes slow = audio::testing::ClaimedWav({.rate = 1, .data_held = 2048});
    dir_.Write("slow.wav", std::string(slow.begin(), slow.end()));
    std::filesystem::create_directory(dir_.Path("sub"));
    dir_.Write("sub/pic.bmp", TinyBmp());
    // The link target is relative and stays within the folder, so near.bmp must lint without a
    // finding, unlike far.bmp below.
    std::filesystem::create_symlink("pic.bmp", dir_.Path("near.bmp"));
    // Links that leave the story's folder point into a folder of the test's own.
    std::filesystem::create_directory(outside_.Path("etc"));
    outside_.Write("etc/passwd", "not the story's");
    outside_.Write("secret.bmp", TinyBmp());
    std::filesystem::create_symlink(outside_.Path("secret.bmp"), dir_.Path("far.bmp"));
    // This link leads to a whole folder: the name root\etc\passwd in MediaRules goes through it to
    // the file written above.
    std::filesystem::create_symlink(outside_.Path(), dir_.Path("root"));
  }

  // Parses the source and lints it against the files in dir_, so a test must write its media
  // before it calls this. The result holds the findings of the variable rules too; only Check
  // takes them out.
  LintResult Lint(const std::string& source) {
    ParsedSource parsed = ParseSource(source);
    // GoogleTest evaluates the streamed message only when the check fails, so errors[0] is read
    // only when there is an error to read.
    EXPECT_TRUE(parsed.errors.empty()) << parsed.errors[0].message;
    FolderMediaChecker media(dir_.Path());
    return LintStory(StoryFromSource(parsed), media);
  }

  // The variable rules look at the whole story: only the cases about them
  // (with_variables) count their findings.
  void Check(const LintCase& c, bool with_variables = false) {
    // Names the case in each failure below, since all cases of a table share the same lines of
    // code.
    SCOPED_TRACE(c.name);
    LintResult result = Lint(c.source);
    if (!with_variables) {
      // Must come before the sizes are compared, as the tables of the other rules do not list
      // these findings.
      std::erase_if(result.findings, [](const Finding& f) { return IsVariableRule(f.rule); });
    }
    // The whole list goes with each failure, so a wrong count or order can be understood from the
    // log alone.
    std::ostringstream all;
    for (const Finding& f : result.findings) {
      all << f.record << ':' << f.column << ' ' << (f.severity == E ? "error" : "warning") << ": "
          << f.message << '\n';
    }
    // The loop below reads both lists by one index, so a difference in size has to stop here.
    // ASSERT leaves only Check, and the caller goes on to its next case.
    ASSERT_EQ(result.findings.size(), c.findings.size()) << all.str();
    for (size_t i = 0; i < c.findings.size(); ++i) {
      // Findings are paired by position, so the order in which the linter reports them is part of
      // what is tested.
      const Finding& f = result.findings[i];
      const Expected& x = c.findings[i];
      EXPECT_EQ(f.severity, x.severity) << all.str();
      EXPECT_EQ(f.record, x.record) << all.str();
      EXPECT_EQ(f.column, x.column) << all.str();
      EXPECT_NE(f.message.find(x.part), std::string::npos) << all.str();
      if (!x.rule.empty()) {
        EXPECT_EQ(f.rule, x.rule) << all.str();
      }
    }
  }

  TempDir dir_;
  TempDir outside_;
};

// In the first story each record is reached: record 1 jumps to 2, the branches of 2 lead to 3 and
// 4, and the bodies of 3 jump to 4, which ends. A record left out of that chain would add a "never
// reached" warning. In the second, the divisor AB is known only when the story runs, unlike the
// literal 0 in StatementRules.
TEST_F(LintRules, CleanStoriesHaveNoFindings) {
  std::vector<LintCase> cases = {
      {"every command, used well",
       "\\/pic.bmp/\\MPsong.mid/\\WPse.wav/\\=\\ﾃはじめ\\N\\n\\P\\p\\c\\C\\[5=AB]\\#2\n"
       "\\MS/\\WRx/\\MSsong.mid/\\!AB?5,\\#3,\\#4,\n"
       "\\?%はい,AB>3%いいえ,%(x%y)@(\\#4)@((入れ子)\\?%a,%b@(\\#4)@(\\E)@)@(\\#4)@\n"
       "\\[AB+1=AB]\\[AB*CD=EF]\\[AB?1&CD?2]\\E\n"
       "{end}\n",
       {}},
      {"a value-dependent division or overflow is no error",
       "\\[100/AB=CD]\\[AB*2147483647=CD]\\!AB/2?1,\\E,\\E,\n",
       {}},
      {"empty names are fine", "\\//\\MP/\\WP/\\E\n", {}},
      {"records after the end marker are not the story's", "\\E\n{end}\nspare text\n", {}},
  };
  for (const LintCase& c : cases) Check(c);
}

// The undecodable bytes of a record share one finding at the first of them. In ab{x80}c{xFF} that
// is column 3 with a count of 2, because an escape such as {x80} counts as the one byte it stands
// for and not as its five source characters.
TEST_F(LintRules, RecordRules) {
  std::vector<LintCase> cases = {
      {"undecodable bytes", "ab{x80}c{xFF}\\E\n", {{W, 1, 3, "2 byte(s)"}}},
      {"unreachable record", "\\E\nlost\n", {{W, 2, 1, "never reached"}}},
      {"no record 1", "", {{W, 1, 1, "no record 1"}}},
  };
  for (const LintCase& c : cases) Check(c);
}

// The image is built by hand, since these records contradict their own length fields. The bytes 2C
// 01 are a little-endian 0x012C, so record 2 claims 300 bytes but is followed by 254. With the
// field that makes 256 bytes, after which record 3 is found. Record 3 claims 9 bytes, and the file
// ends after 3.
TEST_F(LintRules, DamagedRecordsFromTheFile) {
  // Lengths are given to the string constructors because the second length field ends in a zero
  // byte, which a plain literal would lose.
  std::string image = JoinRecords({"\\#2"}) + std::string("\x2C\x01", 2) + std::string(254, 'x') +
                      std::string("\x09\x00", 2) + "abc";
  dir_.Write("msg.txt", image);
  std::ostringstream out;
  std::ostringstream err;
  // The folder holds no story.src, so msg.txt itself is linted and positions are written as
  // file:record:column. The status is 1 because there are errors.
  EXPECT_EQ(LintPath(dir_.Path(), "", false, RuleSettings{}, out, err), 1);
  std::string msg = dir_.Path() + "/msg.txt";
  EXPECT_NE(out.str().find(msg + ":2:1: error: record 2 is damaged: length field 300"),
            std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find(msg + ":3:1: error: record 3 is damaged: the file ends inside"),
            std::string::npos)
      << out.str();
}

// A command that is never closed is reported at its backslash, a wrong mode letter at the letter:
// in \MXsong.mid/ the X is column 3. The unfinished commands have no \E after them and still give
// exactly one finding, so the linter must not add that the text ends without a jump.
TEST_F(LintRules, CommandRules) {
  std::vector<LintCase> cases = {
      {"unknown letter", "a\\xb\\E\n", {{W, 1, 2, "\\x is not a command"}}},
      {"letters are case-sensitive", "\\m\\E\n", {{W, 1, 1, "\\m is not a command"}}},
      {"backslash ending the text", "ab\\\n", {{W, 1, 3, "ends the text"}}},
      {"calculation without its bracket", "\\[5=AB\n", {{E, 1, 1, "closing \"]\""}}},
      {"conditional without any comma", "\\!AB?1\n", {{E, 1, 1, "ends its condition"}}},
      {"conditional without the second comma",
       "\\!AB?1,\\E\n",
       {{E, 1, 1, "ends its first branch"}}},
      {"conditional without the third comma",
       "\\!AB?1,\\E,\\E\n",
       {{E, 1, 1, "ends its second branch"}}},
      {"picture without its slash", "\\/pic.bmp\n", {{E, 1, 1, "closing \"/\""}}},
      {"music without its slash", "\\MPsong.mid\n", {{E, 1, 1, "music name without"}}},
      {"sound without its slash", "\\WSse.wav\n", {{E, 1, 1, "sound name without"}}},
      {"music mode letter", "\\MXsong.mid/\\E\n", {{W, 1, 3, "mode letter \"X\""}}},
      {"sound mode letter is case-sensitive", "\\Wpse.wav/\\E\n", {{W, 1, 3, "\"p\""}}},
      {"mode letter missing", "\\M\n", {{W, 1, 1, "without its mode letter"}}},
      {"text after the end never runs", "\\Eafter\n", {{W, 1, 3, "after the end command"}}},
  };
  for (const LintCase& c : cases) Check(c);
}

// Findings on a statement point to its first character, which is column 3 after \[ or \!, even
// when the fault is further in. In \[AB=AB+1] the part after the + is judged as a statement of its
// own, and 1 alone has no operator, so the message shows <1 > and not the whole text.
TEST_F(LintRules, StatementRules) {
  // What is known of a condition also decides what can be reached. 3>AB stores instead of
  // comparing and is never true, so the branch with \#2 does not run, and record 2 gets its own
  // "never reached" warning.
  std::vector<LintCase> cases = {
      {"tail without operator (ER02-2 on the tail)",
       "\\[AB=AB+1]\\E\n",
       {{E, 1, 3, "(ER02-2)比較エラーです <1 >"}}},
      {"no operator", "\\[AB]\\E\n", {{E, 1, 3, "(ER02-2)"}}},
      {"empty statement", "\\[]\\E\n", {{E, 1, 3, "(ER02-1)"}}},
      {"leading blank", "\\[ 5=AB]\\E\n", {{E, 1, 3, "(ER02-1)"}}},
      {"two-character operator", "\\[AB<=3]\\E\n", {{E, 1, 3, "(ER02-3)"}}},
      {"negative second operand", "\\[AB=-5]\\E\n", {{E, 1, 3, "(ER02-3)"}}},
      {"nothing after the operator", "\\[5= AB]\\E\n", {{E, 1, 3, "(ER02-4)"}}},
      {"bad second letter of a name", "\\[A,=B]\\E\n", {{E, 1, 3, "(ER01-2)"}}},
      {"division by a literal zero", "\\[AB/0=CD]\\E\n", {{E, 1, 3, "分母が０"}}},
      {"division by zero in a tail", "\\[AB+1/0=CD]\\E\n", {{E, 1, 3, "分母が０"}}},
      {"literal overflow", "\\[2147483648=AB]\\E\n", {{E, 1, 3, "オーバーフロー"}}},
      {"overflow of numbers alone", "\\[2147483647+1=AB]\\E\n", {{E, 1, 3, "オーバーフロー"}}},
      {"and-tail that is only the space", "\\[AB&CD+]\\E\n", {{E, 1, 3, "不正な呼び出し"}}},
      {"joiner that is no operator", "\\[AB+1,2=CD]\\E\n", {{E, 1, 3, "(ER02-2)"}}},
      {"condition that always fails", "\\!AB=,\\E,\\E,\n", {{E, 1, 3, "(ER02-4)"}}},
      {"choice condition that always fails",
       "\\?AB%x,%y@(\\E)@(\\E)@\n",
       {{E, 1, 3, "condition of entry (1)"}}},
      {"calculation that stores nothing", "\\[AB+1]\\E\n", {{W, 1, 3, "stores nothing"}}},
      {"condition that stores",
       "\\!3>AB,\\#2,\\E,\nnever\n",
       {{W, 1, 3, "stores into AB"}, {W, 2, 1, "never reached"}}},
      {"condition of numbers alone", "\\!1?2,\\E,\\E,\n", {{W, 1, 3, "always false"}}},
      {"entry never offered",
       "\\?3>AB%x,%y@(\\E)@(\\E)@\n",
       {{W, 1, 3, "entry (1) is never offered"}}},
  };
  for (const LintCase& c : cases) Check(c);
}

// A target can be wrong in several ways, each with its own message: no digits, below 1, above
// 32767 (the largest signed 16-bit number), past the last record, or an empty record. \#40000 is
// reported as an overflow and not as past the end, though the story has one record.
TEST_F(LintRules, JumpRules) {
  // An error in a record that nothing reaches becomes a warning and its message says so, after the
  // record's own "never reached" warning. In "\#2 gone" the finding is at column 5, the g, and not
  // at the blank before it.
  std::vector<LintCase> cases = {
      {"jump without digits", "\\#x\n", {{E, 1, 1, "without a record number"}}},
      {"jump to record 0", "\\#0\n", {{E, 1, 1, "records start at 1"}}},
      {"jump to a negative record", "\\#-3\n", {{E, 1, 1, "records start at 1"}}},
      {"jump past 32767", "\\#40000\n", {{E, 1, 1, "overflow"}}},
      {"jump past the last record",
       "\\#9\n",
       {{E, 1, 1, "past the last record (1)", "jump-past-end"}}},
      {"jump to an empty record",
       "\\#3\n\\E\n{}\n",
       {{E, 1, 1, "which is empty", "jump-to-empty"}, {W, 2, 1, "never reached"}}},
      {"bad jumps where nothing reaches are only warnings",
       "\\E\n\\#9\n",
       {{W, 2, 1, "never reached"},
        {W, 2, 1,
         "past the last record (2): it runs the empty text and the reader is stuck on "
         "this page (unreachable, so only a warning)",
         "jump-past-end"}}},
      {"jump to the end marker",
       "\\#2\n{end}\n",
       {{W, 1, 1, "end-marker record"}, {W, 2, 35, "ends without a jump"}}},
      {"text after a jump never runs", "\\#2 gone\n\\E\n", {{W, 1, 5, "after the jump"}}},
  };
  for (const LintCase& c : cases) Check(c);
}

// A text without a way on is reported at its last character: abc\P has five, so column 5. A branch
// or body with nothing in it is reported as well, since the story would stop there when it is
// chosen. The last case shows that page breaks alone are no finding when \E follows.
TEST_F(LintRules, WhereTheStoryStops) {
  std::vector<LintCase> cases = {
      {"text that ends without a way on", "abc\\P\n", {{W, 1, 5, "ends without a jump"}}},
      {"an empty branch", "\\!AB?1,\\E,,\n", {{W, 1, 10, "nothing to run here"}}},
      {"an empty body", "\\?%a,%b@(\\E)@@\n", {{W, 1, 14, "nothing to run here"}}},
      {"a page break before the end still stops", "\\Pgo on\\P\\E\n", {}},
  };
  for (const LintCase& c : cases) Check(c);
}

// A block may have 15 entries, and these cases also fix which error comes first. A 16th entry with
// text is reported alone, whereas an empty one comes after the division by zero in the condition
// of entry (1).
TEST_F(LintRules, ChoiceRules) {
  std::string sixteen = "\\?";
  // This @ closes the list of entries, and the loop then adds one body for each entry.
  std::string bodies = "@";
  for (int i = 1; i <= 16; ++i) {
    // The remainder keeps each entry's text to one digit, so every entry after the first takes
    // three columns with its comma. Entry 2 starts at column 6 and entry 16 at 6 + 14 * 3 = 48,
    // the column expected below. Texts may repeat.
    sixteen += (i > 1 ? ",%" : "%") + std::to_string(i % 10);
    bodies += "(\\E)@";
  }
  // Fifteen entries, the first with a condition that divides by zero.
  std::string fifteen = "\\?1/0%a";
  for (char letter = 'b'; letter <= 'o'; ++letter) fifteen += std::string(",%") + letter;
  std::vector<LintCase> cases = {
      {"16 entries", sixteen + bodies + "\n", {{E, 1, 48, "at most 15 entries"}}},
      {"an empty 16th entry: the conditions before it are evaluated first",
       fifteen + ",@\n",
       {{E, 1, 3, "分母が０"}, {E, 1, 51, "at most 15 entries"}}},
      {"a 16th entry with text stops the player before any condition",
       fifteen + ",%p@\n",
       {{E, 1, 51, "at most 15 entries"}}},
      {"an empty 16th entry in a block that never closes (the column stays on the line)",
       fifteen + ",\n",
       {{E, 1, 3, "分母が０"}, {E, 1, 50, "at most 15 entries"}}},
      {"no closing @ of the entries", "\\?%a,%b\n", {{E, 1, 1, "closes its entries"}}},
      {"missing body", "\\?%a,%b@(\\E)@\n", {{E, 1, 1, "entry (2) \"b\" has no body"}}},
      {"body without its closing @", "\\?%a@(\\E)\n", {{E, 1, 6, "without its closing \"@\""}}},
      {"unbalanced parentheses", "\\?%a@((\\E)@\n", {{E, 1, 6, "unbalanced"}}},
      {"closing parenthesis first", "\\?%a@a)b(\\E@\n", {{E, 1, 6, "unbalanced"}}},
      {"every entry has a condition",
       "\\?AB?1%a,AB?2%b@(\\E)@(\\E)@\n",
       {{W, 1, 1, "every entry of the choice block has a condition"}}},
      {"a condition of numbers alone",
       "\\?1?2%a,1?1%b@(\\E)@(\\E)@\n",
       {{W, 1, 3, "entry (1) is never offered: its condition \"1?2\" is always false"}}},
      {"text after the last body", "\\?%a@(\\E)@tail\n", {{W, 1, 11, "after the choice block"}}},
      {"findings inside a nested body point into the record",
       "\\?%a@(\\?%b@(\\q\\E)@)@\n",
       {{W, 1, 13, "\\q is not a command"}}},
  };
  for (const LintCase& c : cases) Check(c);
}

// These cases count the findings of the variable rules, so each name in them matters. 1+NK adds to
// NK and so sets it. In the first case NC is reported with NK as the likely name, and NK must not
// be reported as unused beside it.
TEST_F(LintRules, VariableRules) {
  std::vector<LintCase> cases = {
      {"a misspelled name gets the nearest written one",
       "\\[1+NK]\\!NC?1,\\E,\\E,\n",
       {{W, 1, 10, "NC is read but never set anywhere, so it is always 0: did you mean NK?",
         "unset-variable"}}},
      {"no suggestion when nothing is near",
       "\\[1=AB]\\!AB?1,\\#2,\\E,\n\\!QX?1,\\E,\\E,\n",
       {{W, 2, 3, "QX is read but never set anywhere", "unset-variable"}}},
      {"a name of three letters is the two-letter name",
       "\\[1=KPP]\\!KP?1,\\E,\\E,\n",
       {{W, 1, 5, "the player reads the name KPP as KP", "long-name"}}},
      {"a letter and a digit make a one-letter name",
       "\\[1=A1]\\!A?1,\\E,\\E,\n",
       {{W, 1, 5, "reads the name A1 as A", "long-name"}}},
      {"a read before the first write is fine: variables start at 0",
       "\\!NK?3,\\E,\\#2,\n\\[1+NK]\\#1\n",
       {}},
      {"the second condition of & stores",
       "\\[1=AB]\\[2=CD]\\!AB?1&CD?2,\\E,\\E,\n",
       {{W, 1, 22, "the second condition stores into CD and is never true", "and-stores"}}},
      {"choice conditions and calculations read and write",
       "\\?GO?1%a,%b@(\\[1=GO]\\#1)@(\\E)@\n",
       {}},
  };
  // Passing true keeps the unset-variable and unused-variable findings, which Check would
  // otherwise remove.
  for (const LintCase& c : cases) Check(c, true);
}

// One edit is a letter changed (NC to NK), added (N to NK), dropped (NKX to NK) or two neighbours
// swapped (KN to NK). NKA and KAN have the same letters but need two swaps, so nothing is
// suggested.
TEST(NearestName, OneEditAway) {
  // An empty nearest means that no name is close enough. That is also the answer when the only
  // candidate is the name itself.
  struct Case {
    std::string name;
    std::vector<std::string> names;
    std::string nearest;
  };
  const std::vector<Case> cases = {
      {"NC", {"AB", "NK"}, "NK"}, {"N", {"NK"}, "NK"},  {"NKX", {"NK"}, "NK"},
      {"QX", {"AB", "NK"}, ""},   {"NK", {"NK"}, ""},   {"KN", {"NK"}, "NK"},
      {"NMX", {"MNX"}, "MNX"},    {"NKA", {"KAN"}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NearestName(c.name, c.names), c.nearest) << c.name;
}

// A cycle without a page break is an error, as it runs without stopping; one that shows pages is
// only a warning, as the reader can still turn them. A choice in the cycle, or a branch that leads
// out, clears it. A condition whose branches all stay inside does not: with \#2 and \#1 as its
// branches, records 1 and 2 still run for ever.
TEST_F(LintRules, LoopRules) {
  // A cycle is reported once, at its first record and not at the record that leads into it: in the
  // second case record 1 jumps to 2, and the finding is on 2. A cycle that nothing reaches gives
  // only the unreachable warning.
  std::vector<LintCase> cases = {
      {"a record that jumps to itself",
       "\\#1\n",
       {{E, 1, 1, "records 1 -> 1 run for ever", "runaway-loop"}}},
      {"a cycle of three records, reported once at its first",
       "\\#2\n\\#3\n\\[1+AB]\\#2\n",
       {{E, 2, 1, "records 2 -> 3 -> 2 run for ever", "runaway-loop"}}},
      {"both branches lead back",
       "\\!AB?1,\\#2,\\#1,\n\\#1\n",
       {{E, 1, 1, "records 1 -> 2 -> 1 run for ever", "runaway-loop"}}},
      {"a counting loop whose condition leads out", "\\[1+NK]\\!NK?10,\\#2,\\#1,\n\\E\n", {}},
      {"a page break on the way leaves the reader paging for ever",
       "ok\\P\\#1\n",
       {{W, 1, 1, "record 1 shows its page over and over", "stuck-loop"}}},
      {"pages in a cycle of two with no way out",
       "\\#3\nx\nb\\P\\#4\nc\\P\\#3\n",
       {{W, 2, 1, "never reached"},
        {W, 3, 1, "records 3, 4 show their pages over and over", "stuck-loop"}}},
      {"a page loop with a branch that leads out", "ok\\P\\!AB?1,\\#1,\\E,\n", {}},
      {"a page loop with a choice in it", "ok\\P\\?%again,%stop@(\\#1)@(\\E)@\n", {}},
      {"a page loop that jumps out past it", "ok\\P\\!AB?1,\\#1,\\#2,\n\\E\n", {}},
      {"a choice on the way", "\\?%again,%stop@(\\#1)@(\\E)@\n", {}},
      {"a loop nothing reaches is no error",
       "\\E\n\\#2\n",
       {{W, 2, 1, "never reached", "unreachable-record"}}},
  };
  for (const LintCase& c : cases) Check(c);
}

// The advice is worked out from the author's own numbers: for whole numbers CN<=2 is CN<3, and
// CN>=2 is CN>1. Most cases set CN first to keep the story natural, which puts the condition at
// column 10: seven characters for \[1=CN] and two for \!.
TEST_F(LintRules, HintsForAuthors) {
  // Full-width characters take one column each. In \＃2 the last character is column 3, where the
  // text is said to end without a jump. A full-width ％ does not start the entry's text, so what
  // comes before the next half-width % is taken as the condition of entry (1), and one body is
  // enough.
  std::vector<LintCase> cases = {
      {"there is no <=",
       "\\[1=CN]\\!CN<=2,\\E,\\E,\n",
       {{E, 1, 10, "(there is no <=; write CN<3)", "or-equal"}}},
      {"there is no >=", "\\[1=CN]\\!CN>=2,\\E,\\E,\n", {{E, 1, 10, "write CN>1"}}},
      {"a missing operand",
       "\\[1+]\\E\n",
       {{E, 1, 3, "(ER02-4)構文エラーです <1+ > (an operand is missing after +)"}}},
      {"a negative number to store", "\\[AB=-5]\\E\n", {{E, 1, 3, "write -5=AB"}}},
      {"a full-width yen sign before a command letter",
       "ab￥Pcd\\E\n",
       {{W, 1, 3,
         "a full-width ￥ is shown as text, not read as a command: write the half-width "
         "\\P",
         "full-width-command"}}},
      {"a full-width command letter",
       "\\＃2\n\\E\n",
       {{W, 1, 1, "write the half-width \\#", "full-width-command"},
        {W, 1, 3, "ends without a jump"},
        {W, 2, 1, "never reached"}}},
      {"full-width digits after a jump",
       "\\#２\n",
       {{E, 1, 1, "the digits are full-width", "bad-jump"}}},
      {"a full-width percent sign in a choice",
       "\\?％a,%b@(\\E)@\n",
       {{W, 1, 1, "every entry"},
        {W, 1, 3, "write the half-width %", "full-width-command"},
        {E, 1, 3, "condition of entry (1)"}}},
      {"a full-width at sign in a choice",
       "\\?%a,%b＠(\\E)＠(\\E)＠\n",
       {{E, 1, 1, "a full-width ＠ does not: write @", "unclosed-choice"}}},
      {"errors where nothing reaches say so",
       "\\E\n\\[1+]\\E\n",
       {{W, 2, 1, "never reached"}, {W, 2, 3, "(unreachable, so only a warning)"}}},
  };
  for (const LintCase& c : cases) Check(c);
}

// Every rule whose advice is one edit carries it: the record's text with
// the fix applied is what the advice says to write.
TEST_F(LintRules, FixesThatAdviceNames) {
  // The texts have no line end, so the source can be compared with the fixed text directly. The
  // newline that ends the record is added only for the call to Lint.
  struct FixCase {
    const char* source;  // one record, ASCII, so columns are bytes
    const char* rule;
    const char* fixed;  // the record's text with the fix applied
  };
  // A fix may change more than the operator. AB=-5 becomes -5=AB because a negative number is
  // accepted only as the first operand, and 3>ST becomes ST<3 because the > there stores into ST.
  // For unset variables the fix is the nearest name that is set, such as MN for NM.
  const FixCase cases[] = {
      {"\\[1=CN]\\!CN<=2,\\E,\\E,", "or-equal", "\\[1=CN]\\!CN<3,\\E,\\E,"},
      {"\\[1=CN]\\!CN>=2,\\E,\\E,", "or-equal", "\\[1=CN]\\!CN>1,\\E,\\E,"},
      {"\\[1=CN]\\!CN>=19,\\E,\\E,", "or-equal", "\\[1=CN]\\!CN>18,\\E,\\E,"},
      {"\\[AB<=5]\\E", "or-equal", "\\[AB<6]\\E"},
      {"\\[1=AB]\\!AB<>5,\\E,\\E,", "statement-fails", "\\[1=AB]\\!AB!5,\\E,\\E,"},
      {"\\[1=AB]\\!AB!=5,\\E,\\E,", "statement-fails", "\\[1=AB]\\!AB!5,\\E,\\E,"},
      {"\\[1=AB]\\!AB==5,\\E,\\E,", "statement-fails", "\\[1=AB]\\!AB?5,\\E,\\E,"},
      {"\\[AB=-5]\\!AB?1,\\E,\\E,", "statement-fails", "\\[-5=AB]\\!AB?1,\\E,\\E,"},
      {"\\[1=CN]\\[CN+1]\\E", "stores-nothing", "\\[1=CN]\\[1+CN]\\E"},
      {"\\[1=ST]\\!3>ST,\\E,\\E,", "condition-stores", "\\[1=ST]\\!ST<3,\\E,\\E,"},
      {"\\[1=ST]\\?3>ST%a,%b@(\\E)@(\\E)@", "entry-never-offered",
       "\\[1=ST]\\?ST<3%a,%b@(\\E)@(\\E)@"},
      {"\\[1=MN]\\!NM?1,\\E,\\E,", "unset-variable", "\\[1=MN]\\!MN?1,\\E,\\E,"},
      {"\\[1=TR]\\!TX?1,\\E,\\E,", "unset-variable", "\\[1=TR]\\!TR?1,\\E,\\E,"},
  };
  for (const FixCase& c : cases) {
    SCOPED_TRACE(c.source);
    LintResult result = Lint(std::string(c.source) + "\n");
    // Looks for the rule by name because other findings may stand before it: Lint leaves the
    // variable rules in.
    auto it = std::find_if(result.findings.begin(), result.findings.end(),
                           [&](const Finding& f) { return f.rule == c.rule; });
    // Both checks must stop the test, since the lines below go through the iterator and the
    // optional. As this is the test body, a failure here also skips the cases that follow.
    ASSERT_NE(it, result.findings.end());
    ASSERT_TRUE(it->fix.has_value()) << it->message;
    std::string text = c.source;
    // std::string::replace quietly shortens a length that runs past the end, so a fix that is too
    // long would go unnoticed without this check.
    ASSERT_LE(it->fix->column - 1 + it->fix->length, static_cast<int>(text.size()));
    // Columns start at 1 and string positions at 0: a fix at column 10 starts at index 9.
    text.replace(it->fix->column - 1, it->fix->length, it->fix->text);
    EXPECT_EQ(text, c.fixed) << it->message;
  }
}

// Advice that names no single edit carries none.
TEST_F(LintRules, NoFixWhereTheAdviceIsNotOneEdit) {
  // The largest number shows a limit of the advice: CN<=2147483647 would have to become
  // CN<2147483648, and that literal overflows.
  const char* sources[] = {
      "\\[1=CN]\\!CN>=0,\\E,\\E,\n",  // no number after an operator is negative
      "\\[1+]\\E\n",
      "\\[5]\\E\n",
      "\\[AB=-5+CD]\\E\n",
      "\\[1=AB]\\!AB<>CD,\\E,\\E,\n",  // the hint's AB!5 is an example, not this fix
      "\\[1=CN]\\!CN<=2147483647,\\E,\\E,\n",
  };
  for (const char* source : sources) {
    SCOPED_TRACE(source);
    // Every finding of the source is checked, those of the variable rules included, so none of
    // these stories may gain a fix from another rule.
    for (const Finding& f : Lint(source).findings) EXPECT_FALSE(f.fix) << f.message;
  }
}

// Severity follows what the player does: a missing picture stops it, which is an error, while
// missing music plays nothing, which is a warning. Names start at column 3 after \/ and at column
// 4 after a mode letter as in \MP.
TEST_F(LintRules, MediaRules) {
  // A link is judged by where it leads, not by where it lies: near.bmp and far.bmp are both in the
  // story's folder, and only far.bmp is outside. The modes in \MS and \WR open no file, so the
  // missing names there give no finding.
  std::vector<LintCase> cases = {
      {"missing picture stops the player",
       "\\/none.bmp/\\E\n",
       {{E, 1, 3, "\"none.bmp\" does not exist"}}},
      {"picture that cannot be loaded", "\\/bad.bmp/\\E\n", {{E, 1, 3, "cannot be loaded"}}},
      {"picture found only by the Windows rules",
       "\\/PIC.BMP/\\E\n",
       {{W, 1, 3, "only through the Windows lookup rules"}}},
      {"missing music", "\\MPnone.mid/\\E\n", {{W, 1, 4, "does not exist: nothing plays"}}},
      {"music that is no MIDI file", "\\MPse.wav/\\E\n", {{W, 1, 4, "not a Standard MIDI File"}}},
      {"sound that is no WAV file", "\\WPnoise.wav/\\E\n", {{W, 1, 4, "not a WAV file"}}},
      {"sound the players refuse",
       "\\WPslow.wav/\\E\n",
       {{E, 1, 4,
         "sound file \"slow.wav\" is refused: WAV の標本化周波数が 1 Hz です（開けるのは "
         "4000～192000 Hz）。; the player stops here"}}},
      {"Windows separators", "\\/sub\\pic.bmp/\\E\n", {{W, 1, 3, "(as \"sub/pic.bmp\")"}}},
      {"pause and resume open nothing", "\\MSnone.mid/\\WRnone.wav/\\E\n", {}},
      {"symlink inside the folder", "\\/near.bmp/\\E\n", {}},
      {"symlink out of the folder",
       "\\/far.bmp/\\E\n",
       {{E, 1, 3, "\"far.bmp\" is outside the story's folder: the player stops here"}}},
      {"folder symlink out of the folder",
       "\\WProot\\etc\\passwd/\\E\n",
       {{W, 1, 4, "is outside the story's folder: nothing plays"}}},
      {"name that climbs out",
       "\\/..\\pic.bmp/\\E\n",
       {{E, 1, 3, "\"..\\pic.bmp\" is outside the story's folder"}}},
  };
  for (const LintCase& c : cases) Check(c);
}

// Written here alone: a file over the limit is large to write for every case.
TEST_F(LintRules, MusicOverThePlayersLimit) {
  // The size asked for is 4194305, one above the 4 MiB (4194304) that the message gives as the
  // limit. The shift is done in size_t.
  audio::testing::Bytes long_piece = audio::testing::LargeSmf((size_t{4} << 20) + 1);
  dir_.Write("long.mid", std::string(long_piece.begin(), long_piece.end()));
  Check({"music the players refuse",
         "\\MPlong.mid/\\E\n",
         {{E, 1, 4,
           "music file \"long.mid\" is refused: MIDI ファイルが大きすぎます（5 MiB、上限は 4 "
           "MiB）。; the player stops here"}}});
}

TEST_F(LintRules, ReportsInTheCompilerConventionAndJson) {
  dir_.Write("story.src", "# comment\n\\/pic.bmp/\\[AB]\\E\n");
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(LintPath(dir_.Path(), "", false, RuleSettings{}, out, err), 1);
  std::string src = dir_.Path() + "/story.src";
  // Compares the whole output, so a change to the wording, the order of the parts or the summary
  // line has to be made here as well.
  EXPECT_EQ(out.str(), src +
                           ":2:13: error: calculation \"AB\" always stops the player: "
                           "(ER02-2)比較エラーです <AB > (an operator (= ! < > ? & + - * /) "
                           "must follow \"AB\"; to add 1 to AB, write 1+AB) [record 1] "
                           "[statement-fails]\n"
                           "1 error, 0 warnings\n");

  std::ostringstream json;
  // Here the folder is empty and the source file is named directly. Errors give status 1 in JSON
  // as in text.
  EXPECT_EQ(LintPath("", src, true, RuleSettings{}, json, err), 1);
  EXPECT_NE(json.str().find("\"errors\":1"), std::string::npos) << json.str();
  EXPECT_NE(json.str().find("\"line\":2"), std::string::npos) << json.str();
  EXPECT_NE(json.str().find("\"column\":13"), std::string::npos) << json.str();

  std::string image = JoinRecords({"\\/pic.bmp/\\zok\\E"});
  // Now the folder holds both files, and the report is on msg.txt. Its position already starts
  // with the record number, so no [record 1] follows. With one warning and no error the status is
  // 0.
  dir_.Write("msg.txt", image);
  std::ostringstream plain;
  EXPECT_EQ(LintPath(dir_.Path(), "", false, RuleSettings{}, plain, err), 0);
  EXPECT_EQ(plain.str(), dir_.Path() +
                             "/msg.txt:1:11: warning: \\z is not a command: the "
                             "player shows a backslash and drops \"z\" [unknown-command]\n"
                             "0 errors, 1 warning\n");
}

// The record gives one finding of each severity: \z is an unknown command, a warning, and \#9 goes
// past the only record, an error. The counts below follow from those two.
TEST_F(LintRules, SettingsRaiseLowerAndDropRules) {
  dir_.Write("msg.txt", JoinRecords({"\\zok\\#9"}));
  struct Case {
    std::vector<std::string> settings;
    bool werror;
    int status;
    std::string summary;
  };
  // With werror the warning counts as an error, giving 2 errors. A rule set to warning by name
  // stays one even then, so the fifth row ends with status 0. When both rules are dropped there is
  // no output, not even a summary line.
  const std::vector<Case> cases = {
      {{}, false, 1, "1 error, 1 warning"},
      {{}, true, 1, "2 errors, 0 warnings"},
      {{"no-unknown-command"}, false, 1, "1 error, 0 warnings"},
      {{"jump-past-end=warning"}, false, 0, "0 errors, 2 warnings"},
      {{"jump-past-end=warning", "unknown-command=warning"}, true, 0, "0 errors, 2 warnings"},
      {{"no-jump-past-end", "no-unknown-command"}, false, 0, ""},
  };
  for (const Case& c : cases) {
    RuleSettings settings;
    settings.werror = c.werror;
    std::string reason;
    for (const std::string& v : c.settings) ASSERT_TRUE(settings.Add(v, reason)) << reason;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(LintPath(dir_.Path(), "", false, settings, out, err), c.status) << out.str();
    if (c.summary.empty()) {
      EXPECT_EQ(out.str(), "");
    } else {
      // The newline in front makes the summary match only as a line of its own, below at least one
      // finding.
      EXPECT_NE(out.str().find("\n" + c.summary + "\n"), std::string::npos) << out.str();
    }
  }
  RuleSettings settings;
  std::string reason;
  // Add must refuse a rule it does not know, a level it does not know, and a bare rule name with
  // neither "no-" nor a level.
  for (const char* bad : {"no-such-rule", "jump-past-end=fatal", "jump-past-end"}) {
    EXPECT_FALSE(settings.Add(bad, reason)) << bad;
  }
}

// A source newer than the packed file means msg.txt may not hold the latest text. That is a
// warning about the files and not about a record, so it names no record and the status stays 0.
TEST_F(LintRules, StaleSourceIsNamed) {
  dir_.Write("msg.txt", JoinRecords({"\\E"}));
  dir_.Write("story.src", "\\E\n");
  // The times are set by hand because two files written one after the other may get the same time
  // stamp. msg.txt is put one hour before story.src.
  auto old = std::filesystem::last_write_time(dir_.Path("story.src")) - std::chrono::hours(1);
  std::filesystem::last_write_time(dir_.Path("msg.txt"), old);
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(LintPath(dir_.Path(), "", false, RuleSettings{}, out, err), 0);
  EXPECT_NE(out.str().find("msg.txt: warning: " + dir_.Path() + "/story.src is newer than"),
            std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("[stale-source]"), std::string::npos);

  // Two hours after old is one hour after story.src, so msg.txt is now the newer file and the
  // report must be empty.
  std::filesystem::last_write_time(dir_.Path("msg.txt"), old + std::chrono::hours(2));
  std::ostringstream fresh;
  EXPECT_EQ(LintPath(dir_.Path(), "", false, RuleSettings{}, fresh, err), 0);
  EXPECT_EQ(fresh.str(), "");
}

// A source that cannot be parsed is reported through the same output as the findings, with its
// line and column, in text and in JSON. The error stream must stay empty, so a tool that reads
// only the output misses nothing.
TEST_F(LintRules, SourceThatDoesNotPackIsReportedLikeFindings) {
  dir_.Write("story.src", "ok\n{oops}\n");
  std::string src = dir_.Path() + "/story.src";
  std::ostringstream out;
  std::ostringstream json;
  std::ostringstream err;
  EXPECT_EQ(LintPath(dir_.Path(), "", false, RuleSettings{}, out, err), 1);
  // rfind with position 0 can match only at the start, so this checks that the error is the first
  // thing printed.
  EXPECT_EQ(out.str().rfind(src + ":2:1: error: unknown escape {oops}", 0), 0u) << out.str();
  EXPECT_EQ(LintPath("", src, true, RuleSettings{}, json, err), 1);
  EXPECT_NE(json.str().find("\"line\":2"), std::string::npos) << json.str();
  EXPECT_TRUE(err.str().empty()) << err.str();
}

TEST_F(LintRules, SourceColumnsFollowEscapes) {
  // In the source {x80} takes columns 1 to 5 and {{ takes 6 and 7, though each becomes one
  // character of the record. The report has to map record columns back to what the author sees.
  dir_.Write("story.src", "{x80}{{\\q\\E\n");
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(LintPath(dir_.Path(), "", false, RuleSettings{}, out, err), 0);
  // Record column 3 (after the undecodable byte and the brace) is source column 8.
  EXPECT_NE(out.str().find("story.src:1:8: warning: \\q"), std::string::npos) << out.str();

  dir_.Write("story.src", "\\#5\n# the gap\n@5\n\\E\n\n\\q\\E\n");
  std::ostringstream gap;
  EXPECT_EQ(LintPath(dir_.Path(), "", false, RuleSettings{}, gap, err), 0);
  EXPECT_NE(
      gap.str().find("story.src:6:1: warning: record 6 is never reached from record 1 [record 6]"),
      std::string::npos)
      << gap.str();
  EXPECT_NE(gap.str().find("story.src:6:1: warning: \\q is not a command"), std::string::npos)
      << gap.str();
}

}  // namespace
}  // namespace tsuzuri::kit
