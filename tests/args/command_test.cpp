// SPDX-License-Identifier: MIT
// The handles pass each setting to the parser as given: a handle that set
// another (excludes for needs, check for transform) shows here as the wrong
// words or a value left as typed.
#include "args/command.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "args/player_options.h"
#include "args/usage_error.h"
#include "script/player_args.h"

namespace tsuzuri::args {
namespace {

// A program with one of each thing the players use: a subcommand with
// related flags, checked options and a positional.
struct Probe {
  Program program{"probe: a test program", "probe"};
  std::string format = "text";
  double scale = 1.0;
  int scale_seen = 0;
  double seconds = 1.0;
  uint64_t bytes = 0;
  int count = 0;
  std::string file;
  bool update = false, add = false, web = false, ran = false;

  // The options write into this object's fields and the callbacks capture its address, so a Probe
  // must stay where it was built and can't be copied or moved once set up.
  Probe() {
    Command root = program.Root();
    root.RequireSubcommand();
    Command cmd = root.AddSubcommand("go", "Go");
    cmd.AddOption("--format", format, "").Check(OneOf({"text", "json"})).TypeName("FORMAT");
    // The count shows that Each is called once for a value given. OptionText sets what the help
    // prints after the name, which the help test looks for.
    cmd.AddOption("--scale", scale, "")
        .Check(Range(1.0, 4.0))
        .OptionText("N")
        .Each([this](const std::string&) { ++scale_seen; });
    cmd.AddOption("--seconds", seconds, "").Check(PositiveNumber()).TypeName("SECONDS");
    cmd.AddOption("--file", file, "").Check(ExistingFile()).TypeName("FILE");
    AddMaxOutputOption(cmd, bytes);
    cmd.AddOption("--count", count, "").TypeName("N");
    // The handle is kept because the next two flags are tied to this one: --add needs it and --web
    // shuts it out.
    Option update_flag = cmd.AddFlag("--update", update, "");
    cmd.AddFlag("--add", add, "").Needs(update_flag);
    cmd.AddFlag("--web", web, "").Excludes(update_flag);
    cmd.Callback([this] { ran = true; });
    // A second command lets the tests see that a message lists more than one name.
    root.AddSubcommand("stay", "Stay");
  }

  // The status Parse gave (-1: it went on) and what it wrote to err.
  std::pair<int, std::string> Run(std::vector<const char*> words) {
    // Parse expects the program's name first, as in argv, so the tests give only the words after
    // it.
    words.insert(words.begin(), "probe");
    std::ostringstream out, err;
    std::optional<int> stop = program.Parse(static_cast<int>(words.size()), words.data(), out, err);
    // -1 stands for no status, which keeps "went on" apart from a stop with status 0.
    return {stop.value_or(-1), err.str()};
  }
};

struct BadLine {
  std::vector<const char*> words;
  // Only the beginning is compared, because a help hint follows the message, and the upper limit
  // printed for --seconds is left open.
  std::string starts;  // how err begins
};

TEST(Program, SaysWhyALineIsRefused) {
  // Each line breaks one rule, so the message shows which setting reached the parser. With --scale
  // 5, for example, the limits 1 and 4 come back in the words.
  const BadLine cases[] = {
      {{}, "probe: a command is required: go, stay"},
      {{"went"}, "probe: unknown command \"went\"; the commands are go, stay"},
      {{"go", "--format", "xml"}, "probe go: --format: xml not in {text,json}"},
      {{"go", "--format"}, "probe go: --format: needs a value"},
      {{"go", "--scale", "5"}, "probe go: --scale: Value 5 not in range 1.000000 to 4.000000"},
      {{"go", "--count", "x"}, "probe go: --count: \"x\" is not a number"},
      {{"go", "--seconds", "0"}, "probe go: --seconds: Value 0 not in range 0.000000 to "},
      {{"go", "--file", "/no/such/file"}, "probe go: --file: no such file \"/no/such/file\""},
      {{"go", "--add"}, "probe go: --add requires --update"},
      {{"go", "--web", "--update"}, "probe go: --update excludes --web"},
      {{"go", "--max-output", "5XB"},
       "probe go: --max-output: bytes, a number from 0 up with an optional unit (kB, MB, KiB, "
       "MiB, GiB), not \"5XB\""},
      {{"go", "--bogus"}, "probe go: unknown option --bogus"},
      {{"go", "a", "b"}, "probe go: unexpected arguments \"a\" \"b\""},
  };
  for (const BadLine& bad : cases) {
    // A new Probe for each line keeps values and flags of an earlier parse out of the next.
    Probe probe;
    const auto [status, err] = probe.Run(bad.words);
    EXPECT_EQ(status, script::kUsageStatus) << bad.starts;
    EXPECT_EQ(err.substr(0, bad.starts.size()), bad.starts);
    // A refused line must not run its command, even though "go" itself was recognised.
    EXPECT_FALSE(probe.ran) << bad.starts;
  }
}

TEST(Program, NamesTheFailedCommandInItsHelpHint) {
  Probe probe;
  // The hint names the command whose words were wrong: "probe go" for an option after the
  // subcommand, plain "probe" for one before it. The same Probe parses both lines, so the second
  // must not remember the first one's command.
  EXPECT_EQ(probe.Run({"go", "--bogus"}).second,
            "probe go: unknown option --bogus\nTry 'probe go --help'.\n");
  EXPECT_EQ(probe.Run({"--bogus"}).second, "probe: unknown option --bogus\nTry 'probe --help'.\n");
}

TEST(Program, RunsTheCommandGivenWithItsValues) {
  Probe probe;
  // Here --update comes with --add, which meets the need that the refusal test leaves unmet.
  const auto [status, err] = probe.Run(
      {"go", "--format", "json", "--scale", "2", "--max-output", "1KiB", "--update", "--add"});
  EXPECT_EQ(status, -1) << err;
  EXPECT_TRUE(probe.ran);
  EXPECT_EQ(probe.format, "json");
  EXPECT_EQ(probe.scale, 2.0);
  EXPECT_EQ(probe.scale_seen, 1);
  EXPECT_EQ(probe.bytes, 1024u);  // the transform's plain number reaches the value
  EXPECT_TRUE(probe.update && probe.add);
  EXPECT_FALSE(probe.web);
}

TEST(Program, PrintsHelpToOutWithStatusZero) {
  Probe probe;
  const char* words[] = {"probe", "go", "--help"};
  std::ostringstream out, err;
  // Help stops the program with status 0, unlike a good line, which gives no status. Its text goes
  // to out, err stays empty and the command does not run.
  EXPECT_EQ(probe.program.Parse(3, words, out, err), 0);
  EXPECT_NE(out.str().find("--scale N"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("--format FORMAT"), std::string::npos) << out.str();
  EXPECT_EQ(err.str(), "");
  EXPECT_FALSE(probe.ran);
}

// One program parses two lines in turn, so the count must be that of the latest parse. Root is
// asked for anew each time and must lead to the same command.
TEST(Command, CountsThePositionalGiven) {
  Program program("", "probe");
  script::PlayerArgs args;
  AddPlayerOptions(program.Root(), args);
  const char* bare[] = {"probe", "--start", "3"};
  std::ostringstream out, err;
  ASSERT_EQ(program.Parse(3, bare, out, err), std::nullopt) << err.str();
  // The 3 belongs to --start and must not be counted as the positional.
  EXPECT_EQ(program.Root().Count("DIR"), 0u);
  EXPECT_EQ(args.start, 3);
  const char* with_dir[] = {"probe", "story"};
  ASSERT_EQ(program.Parse(2, with_dir, out, err), std::nullopt) << err.str();
  // The second line gives one word and no option, so it is the directory: the count goes from 0 to
  // 1.
  EXPECT_EQ(program.Root().Count("DIR"), 1u);
  EXPECT_EQ(args.dir, "story");
}

}  // namespace
}  // namespace tsuzuri::args
