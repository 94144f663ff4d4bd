// SPDX-License-Identifier: MIT
#include "script/set_option.h"

#include "args/player_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace tsuzuri::script {
namespace {

// Checks the NAME=VALUE argument of --set, first through ParseSetOption alone and then through a
// program whose option uses SetOptionValidator. A GoodCase pairs an argument with the upper-case
// name and 32-bit value it must give. A bad argument must fail with an error quoting what was
// found, which the program turns into a usage message and kUsageStatus.
struct GoodCase {
  const char* arg;
  const char16_t* name;
  int32_t value;
};

TEST(ParseSetOption, AcceptsWholeNamesAndInt32Values) {
  const GoodCase cases[] = {
      {"AB=5", u"AB", 5},
      {"ab=-3", u"AB", -3},
      {"zY=0", u"ZY", 0},
      {"a=7", u"A", 7},
      {"Z=2147483647", u"Z", 2147483647},
      {"Q=-2147483648", u"Q", INT32_MIN},
      {"AA=007", u"AA", 7},
  };
  for (const auto& c : cases) {
    const ParsedSet parsed = ParseSetOption(c.arg);
    EXPECT_TRUE(parsed.ok()) << c.arg << ": " << parsed.error;
    const auto [name, value] = parsed.value;
    EXPECT_EQ(name, c.name) << c.arg;
    EXPECT_EQ(value, c.value) << c.arg;
  }
}

TEST(ParseSetOption, RejectsBadNamesAndValues) {
  // The two long numbers lie one past each end of the int32 range, whose ends are accepted above.
  // Spaces, a plus sign and hex are refused, not skipped or converted.
  const char* const cases[] = {
      "AB",
      "=5",
      "ABC=1",
      "A1=2",
      "1=2",
      "AB=",
      "AB=x",
      "AB=5x",
      "AB=+5",
      "AB= 5",
      "AB=5 ",
      " AB=5",
      "A B=1",
      "\xEF\xBC\xA1=1",
      "AB=1=2",
      "AB=2147483648",
      "AB=-2147483649",
      "AB=--1",
      "AB=0x10",
      "",
  };
  for (const char* arg : cases) {
    const ParsedSet parsed = ParseSetOption(arg);
    EXPECT_FALSE(parsed.ok()) << '"' << arg << '"';
    EXPECT_NE(parsed.error.find("got \""), std::string::npos) << parsed.error;
  }
}

TEST(SetOptionValidator, TurnsBadValuesIntoUsageErrors) {
  args::Program program("", "prog");
  std::vector<std::string> sets;
  program.Root().AddOption("--set", sets, "").Check(args::SetOptionValidator());
  std::ostringstream out, err;
  const char* good[] = {"prog", "--set", "AB=4", "--set", "CD=-1"};
  // No status means the program may go on; a repeated --set appends to sets in the order given.
  EXPECT_EQ(program.Parse(5, good, out, err), std::nullopt) << err.str();
  EXPECT_EQ(sets, (std::vector<std::string>{"AB=4", "CD=-1"}));
  const char* bad[] = {"prog", "--set", "AB=x"};
  EXPECT_EQ(program.Parse(3, bad, out, err), kUsageStatus);
  EXPECT_EQ(err.str().rfind("prog: --set: ", 0), 0u) << err.str();
  EXPECT_NE(err.str().find("\nTry 'prog --help'.\n"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace tsuzuri::script
