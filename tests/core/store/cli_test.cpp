// SPDX-License-Identifier: MIT
// tsuzuri-cli count and query, run as a user would, in a scratch folder.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record_bytes.h"
#include "support/run_process.h"

namespace tsuzuri::store {
namespace {

using testing::Record;
using testing::TempDir;
using testing::WriteBytes;

// Runs the tsuzuri-cli program as a child process and compares its exit status, output and error
// text with what is expected, byte for byte. Each table case gets a newly built folder of small
// record files from SetUp, and RunCli starts the program there, so the file names in arguments and
// messages are relative to that folder. The two plain tests at the end start from an empty folder
// instead, one for arguments the program cannot use and one for default files that are missing.
constexpr char kMarker[] = "--- This End Of REC. --- By Q-VORN!";

using Outcome = tsuzuri::testing::ProcessResult;

// Runs tsuzuri-cli with args inside folder.
Outcome RunCli(const TempDir& folder, const std::vector<std::string>& args) {
  std::vector<std::string> command = {TSUZURI_CLI};
  command.insert(command.end(), args.begin(), args.end());
  return tsuzuri::testing::RunProcess(command, {}, folder.Root().string());
}

struct CliCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  std::string out;
  std::string err;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of CliCase.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const CliCase& c, std::ostream* os) { *os << c.name; }

class StoreCliTest : public ::testing::TestWithParam<CliCase> {
 protected:
  void SetUp() override {
    // The count stops at the marker record: a and b stand before it and c after it, so the answer
    // is 2, not 4.
    WriteBytes(dir_.Path("msg.txt"), Record("a") + Record("b") + Record(kMarker) + Record("c"));
    std::filesystem::create_directory(dir_.Path("story"));
    WriteBytes(dir_.Path("story/msg.txt"), Record("only"));
    // The file query reads when no name is given. The second record has a line break inside it and
    // ends in 0x5C, which must come out as a backslash and not as a yen sign.
    WriteBytes(dir_.Path("クエリー.txt"),
               Record("\x91\x49\x91\xf0", 9999) + Record("line\r\nnext\x5c", 9999));
    // Taken as UTF-8 these two bytes would be one valid letter. The expected two characters show
    // that they are decoded as code page 932, with 0x80 replaced.
    WriteBytes(dir_.Path("other.txt"), Record("\xc3\x80", 9999));
    WriteBytes(dir_.Path("bad.txt"), Record("x", 9999, 9998));
  }
  TempDir dir_;
};

TEST_P(StoreCliTest, PrintsOrReports) {
  Outcome outcome = RunCli(dir_, GetParam().args);
  EXPECT_EQ(outcome.status, GetParam().status);
  EXPECT_EQ(outcome.out, GetParam().out);
  EXPECT_EQ(outcome.err, GetParam().err);
}

// A failure leaves the output empty and reports the command, the message and then the name or
// number in angle brackets. A record past the end is no failure: it prints an empty line with
// status 0.
INSTANTIATE_TEST_SUITE_P(
    Commands, StoreCliTest,
    ::testing::Values(
        CliCase{"CountHere", {"count"}, 0, "2\n", ""},
        CliCase{"CountInFolder", {"count", "story"}, 0, "1\n", ""},
        CliCase{"CountInFolderWithSlash", {"count", "story/"}, 0, "1\n", ""},
        CliCase{"CountMissingFolderWithSlash",
                {"count", "nowhere/"},
                1,
                "",
                "tsuzuri-cli count: ファイルを開けません。(No such file or "
                "directory)\n<nowhere/msg.txt>\n"},
        CliCase{"CountMissingFolder",
                {"count", "nowhere"},
                1,
                "",
                "tsuzuri-cli count: ファイルを開けません。(No such file or "
                "directory)\n<nowhere/msg.txt>\n"},
        CliCase{"QueryDefaultFile", {"query", "1"}, 0, "選択\n", ""},
        CliCase{"QueryTextExactlyAsStored", {"query", "2"}, 0, "line\r\nnext\\\n", ""},
        CliCase{"QueryPastTheEnd", {"query", "3"}, 0, "\n", ""},
        CliCase{"QueryOtherFile", {"query", "1", "other.txt"}, 0, "ﾃ・\n", ""},
        CliCase{"QueryBadNumber",
                {"query", "0"},
                1,
                "",
                "tsuzuri-cli query: レコード番号が不正です。\n<0>\n"},
        CliCase{"QueryNegativeNumber",
                {"query", "-7"},
                1,
                "",
                "tsuzuri-cli query: レコード番号が不正です。\n<-7>\n"},
        CliCase{"QueryDamaged",
                {"query", "1", "bad.txt"},
                1,
                "",
                "tsuzuri-cli query: ファイルが壊れています。(レコード 1)\n<bad.txt>\n"},
        CliCase{
            "QueryMissingFile",
            {"query", "1", "none.txt"},
            1,
            "",
            "tsuzuri-cli query: ファイルを開けません。(No such file or directory)\n<none.txt>\n"},
        CliCase{"QueryFolder",
                {"query", "1", "story"},
                1,
                "",
                "tsuzuri-cli query: ファイルを開けません。(Is a directory)\n<story>\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoreCliUsage, BadArgumentsAreUsageErrors) {
  TempDir dir;
  // In turn: no record number, a word for a number, a number too large for 32 bits, and one
  // argument too many. The numbers 0 and -7 in the table above do parse, so they end with status 1
  // and a message instead.
  const std::vector<std::string> kArgs[] = {
      {"query"}, {"query", "one"}, {"query", "99999999999"}, {"count", "a", "b"}};
  for (const std::vector<std::string>& args : kArgs) {
    EXPECT_EQ(RunCli(dir, args).status, 2) << ::testing::PrintToString(args);
  }
}

TEST(StoreCliDefaults, MissingDefaultFilesAreNamedAsGiven) {
  TempDir dir;
  Outcome count = RunCli(dir, {"count"});
  EXPECT_EQ(count.status, 1);
  EXPECT_EQ(count.err,
            "tsuzuri-cli count: ファイルを開けません。(No such file or directory)\n<msg.txt>\n");
  Outcome query = RunCli(dir, {"query", "1"});
  EXPECT_EQ(query.status, 1);
  EXPECT_EQ(
      query.err,
      "tsuzuri-cli query: ファイルを開けません。(No such file or directory)\n<クエリー.txt>\n");
}

}  // namespace
}  // namespace tsuzuri::store
