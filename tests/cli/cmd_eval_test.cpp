// SPDX-License-Identifier: MIT
// Runs the built tsuzuri-cli eval end to end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_process.h"

namespace {

using tsuzuri::testing::ProcessResult;

// Runs the built program as a child process and compares its exit status and whole standard output
// with tables of expected results. RunCli puts the program's path before a case's arguments, so a
// case lists just what follows the program name. Three outcomes are told apart: status 0 with the
// yielded value and the changed variables, status 1 with a JSON error, and status 2 with nothing
// on standard output.
ProcessResult RunCli(std::vector<std::string> args) {
  args.insert(args.begin(), TSUZURI_CLI_PATH);
  return tsuzuri::testing::RunProcess(args);
}

struct CliCase {
  std::vector<std::string> args;
  int status;
  std::string out;
};

TEST(EvalCommand, PrintsOneJsonLine) {
  // The target of a store stands on the right: with AB=4, 1+AB yields 0 and leaves AB at 5, while
  // AB+1 yields 5 and stores nothing.
  const CliCase cases[] = {
      {{"eval", "--set", "AB=4", "--", "AB+1"}, 0, "{\"yields\":5,\"vars\":{}}\n"},
      {{"eval", "--set", "AB=4", "--", "1+AB"}, 0, "{\"yields\":0,\"vars\":{\"AB\":5}}\n"},
      {{"eval", "--", "5=AB"}, 0, "{\"yields\":0,\"vars\":{\"AB\":5}}\n"},
      {{"eval", "--", "-5=ab"}, 0, "{\"yields\":0,\"vars\":{\"AB\":-5}}\n"},
      {{"eval", "--set", "ab=3", "--set", "CD=4", "--", "AB*CD=EF"},
       0,
       "{\"yields\":0,\"vars\":{\"CD\":0,\"EF\":12}}\n"},
      {{"eval", "--set", "A=1", "--set", "ZZ=2", "--", "1+A+ZZ"},
       0,
       "{\"yields\":0,\"vars\":{\"ZZ\":4,\"A\":0}}\n"},
      // A store of the value already there changes nothing.
      {{"eval", "--set", "AB=5", "--", "5=AB"}, 0, "{\"yields\":0,\"vars\":{}}\n"},
      {{"eval", "--set", "A=5", "--", "A>3 and the rest"}, 0, "{\"yields\":-1,\"vars\":{}}\n"},
      {{"eval", "--", "0-2147483647-1"}, 0, "{\"yields\":-2147483648,\"vars\":{}}\n"},
  };
  for (const auto& c : cases) {
    const ProcessResult r = RunCli(c.args);
    EXPECT_EQ(r.status, c.status) << c.args.back();
    EXPECT_EQ(r.out, c.out) << c.args.back();
  }
}

TEST(EvalCommand, ReportsTheBoxTextWithStatusOne) {
  // The doubled backslash makes the output hold the two characters \r, JSON's escape for a
  // carriage return, not the control character itself.
  const CliCase cases[] = {
      {{"eval", "--", "AB"}, 1, "{\"error\":\"(ER02-2)比較エラーです\\r<AB >\"}\n"},
      {{"eval", "--", ""}, 1, "{\"error\":\"(ER02-1)構文エラーです\\r< >\"}\n"},
      {{"eval", "--", "A,B"}, 1, "{\"error\":\"(ER01-2)変数の値が間違っています。<A,B >\"}\n"},
      {{"eval", "--", "AB/0"}, 1, "{\"error\":\"分母が０で除算はできません。\\r<AB/0 >\"}\n"},
      {{"eval", "--", "2147483647+1"},
       1,
       "{\"error\":\"オーバーフローしました。\\r<2147483647+1 >\"}\n"},
      {{"eval", "--", "AB&1+"}, 1, "{\"error\":\"不正な呼び出しです。\\r<AB&1+ >\"}\n"},
  };
  for (const auto& c : cases) {
    const ProcessResult r = RunCli(c.args);
    EXPECT_EQ(r.status, c.status) << c.args.back();
    EXPECT_EQ(r.out, c.out) << c.args.back();
  }
}

TEST(EvalCommand, UsageErrorsExitTwo) {
  // The value 2147483648 is one past the largest signed 32-bit integer.
  const std::vector<std::string> cases[] = {
      {"eval"},
      {"eval", "--set", "AB=x", "--", "AB+1"},
      {"eval", "--set", "ABC=1", "--", "AB+1"},
      {"eval", "--set", "A1=1", "--", "AB+1"},
      {"eval", "--set", "AB=2147483648", "--", "AB+1"},
      {"eval", "--", "AB+1", "CD+1"},
  };
  for (const auto& args : cases) {
    const ProcessResult r = RunCli(args);
    EXPECT_EQ(r.status, 2) << args.back();
    EXPECT_EQ(r.out, "") << args.back();
  }
}

}  // namespace
