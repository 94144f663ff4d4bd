// SPDX-License-Identifier: MIT
// tsuzuri and tsuzuri-cli run as a user runs them: their own processes, the
// arguments and environment a shell would give them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Result = tsuzuri::testing::ProcessResult;
using tsuzuri::testing::ProcessOptions;

// "run --start 5" -> {"run", "--start", "5"}
std::vector<std::string> Words(const std::string& line) {
  // Splits at whitespace with no quoting, so an argument holding a space cannot be written in the
  // tables below. An empty line gives no words, which runs the program with no arguments.
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

std::vector<std::string> Lines(const std::string& text) {
  // A newline at the end of the text adds no empty last line, so the size is the number of lines
  // printed.
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// GoogleTest builds a new fixture for each test, so files written under dir_ are not seen by the
// next one.
class CommandLineTest : public ::testing::Test {
 protected:
  // Runs program with args, its standard input at its end from the start.
  Result Run(const std::string& program, std::vector<std::string> args,
             const ProcessOptions& options = {}) {
    // The program goes first, as argv[0]. args is a copy, so the caller's list is unchanged.
    args.insert(args.begin(), program);
    return tsuzuri::testing::RunProcess(args, options);
  }

  // Must stay declared before dir_: members are initialized in declaration order, and dir_ reads
  // its path from this one.
  tsuzuri::testing::TempDir scratch_;
  const fs::path dir_ = scratch_.Root();
};

std::string Cli() { return TSUZURI_CLI; }

TEST_F(CommandLineTest, CliVersionNamesTheProgramItsLibrariesAndTheSoundFont) {
  Result result = Run(Cli(), {"--version"});
  EXPECT_EQ(result.status, 0);
  std::vector<std::string> lines = Lines(result.out);
  // Stops here on a wrong count, because the checks below index the lines.
  ASSERT_EQ(lines.size(), 4u) << result.out;
  EXPECT_THAT(lines[0],
              ::testing::MatchesRegex(R"(tsuzuri-cli [0-9]+\.[0-9]+\.[0-9]+( \(git .+\))?)"));
  EXPECT_THAT(lines[1], ::testing::MatchesRegex(R"(Qt 6\.[0-9.]+)"));  // its pictures' readers
  // Either the versions of the audio libraries or a line saying what the build lacks, so the test
  // holds for both kinds of build.
  EXPECT_THAT(lines[2],
              ::testing::MatchesRegex(
                  R"(SDL_mixer [0-9.]+ \(SDL [0-9.]+\), FluidSynth [0-9.]+|built without .*)"));
  EXPECT_THAT(lines[3], ::testing::StartsWith("SoundFont: "));
  EXPECT_EQ(result.err, "");
}

TEST_F(CommandLineTest, CliVersionReportsAMissingSoundFont) {
  // The variable points at a file that does not exist, so the result does not depend on which
  // SoundFonts the machine has. The last line must name that path.
  Result result = Run(Cli(), {"--version"}, {.env = {"TSUZURI_SOUNDFONT=/nonexistent.sf2"}});
  EXPECT_THAT(Lines(result.out).back(),
              ::testing::StartsWith("SoundFont: none found (/nonexistent.sf2 is missing"));
}

// With no newline, find gives npos and substr returns the whole text, so empty output stays empty.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// Also used for unreadable inputs, where the status is 1 and no pointer to --help is checked.
struct BadLine {
  const char* arguments;
  const char* first_line;  // of standard error; status 2 and a pointer to --help follow
};

// The prefix names the command once one is recognized, and the option after it when the fault lies
// there. Values just outside a range are listed on both sides: 0 and 32768 for a record from 1 to
// 32767. In "run a b c" the first word is taken as the story, so only b and c are reported.
const BadLine kCliBadLines[] = {
    {"",
     "tsuzuri-cli: a command is required: run, test, play, eval, count, query, pack, "
     "unpack, lint, graph, stats, export-web, lsp"},
    {"frob",
     "tsuzuri-cli: unknown command \"frob\"; the commands are run, test, play, eval, "
     "count, query, pack, unpack, lint, graph, stats, export-web, lsp"},
    {"--bogus", "tsuzuri-cli: unknown option --bogus"},
    {"eval --bogus", "tsuzuri-cli eval: unknown option --bogus"},
    {"run --bogus .", "tsuzuri-cli run: unknown option --bogus"},
    {"run --start abc", "tsuzuri-cli run: --start: a record number from 1 to 32767, not \"abc\""},
    {"play --start 0", "tsuzuri-cli play: --start: a record number from 1 to 32767, not \"0\""},
    {"run --start 32768",
     "tsuzuri-cli run: --start: a record number from 1 to 32767, not \"32768\""},
    {"run --start", "tsuzuri-cli run: --start: needs a value"},
    {"run --start 5 --start 6", "tsuzuri-cli run: --start: given more than once"},
    {"run --runaway-after -1",
     "tsuzuri-cli run: --runaway-after: seconds, a number from 0 up, not \"-1\""},
    {"run --runaway-after inf",
     "tsuzuri-cli run: --runaway-after: seconds, a number from 0 up, not \"inf\""},
    {"run --max-output -1",
     "tsuzuri-cli run: --max-output: bytes, a number from 0 up with an optional unit (kB, MB, "
     "KiB, MiB, GiB), not \"-1\""},
    {"run --max-output 99999999999999999999999",
     "tsuzuri-cli run: --max-output: bytes, a number from 0 up with an optional unit (kB, MB, "
     "KiB, MiB, GiB), not \"99999999999999999999999\""},
    {"run a b c", "tsuzuri-cli run: unexpected arguments \"b\" \"c\""},
    {"count a b", "tsuzuri-cli count: unexpected argument \"b\""},
    {"query x", "tsuzuri-cli query: N: \"x\" is not a number"},
    {"play --set X", "tsuzuri-cli play: --set: expected NAME=VALUE, got \"X\""},
    {"pack", "tsuzuri-cli pack: SOURCE is required"},
    {"play --soundfont /nonexistent.sf2",
     "tsuzuri-cli play: --soundfont: no such file \"/nonexistent.sf2\""},
};

TEST_F(CommandLineTest, CliBadCommandLinesSayWhatIsWrongFirst) {
  for (const BadLine& c : kCliBadLines) {
    SCOPED_TRACE(c.arguments);
    Result result = Run(Cli(), Words(c.arguments));
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(FirstLine(result.err), c.first_line);
    // The leading newline puts the hint on a later line than the message. The text stops before
    // the closing quote, so a command name may follow the program's.
    EXPECT_THAT(result.err, ::testing::HasSubstr("\nTry 'tsuzuri-cli"));
    // Errors go to standard error alone, so a pipe reading the output gets nothing.
    EXPECT_EQ(result.out, "");
  }
}

// The kit's commands name themselves before a file they cannot read.
TEST_F(CommandLineTest, CliUnreadableInputsNameTheCommand) {
  const BadLine kCases[] = {
      {"pack /nonexistent.src",
       "tsuzuri-cli pack: /nonexistent.src: error: cannot read: No such file or directory"},
      {"unpack /nonexistent/msg.txt -o -",
       "tsuzuri-cli unpack: /nonexistent/msg.txt: error: cannot read: No such file or directory"},
      {"lint /nonexistent",
       "tsuzuri-cli lint: /nonexistent: error: cannot read: No such file or directory"},
      {"graph /nonexistent",
       "tsuzuri-cli graph: /nonexistent: error: cannot read: No such file or directory"},
      {"stats /nonexistent",
       "tsuzuri-cli stats: /nonexistent: error: cannot read: No such file or directory"},
  };
  for (const BadLine& c : kCases) {
    SCOPED_TRACE(c.arguments);
    Result result = Run(Cli(), Words(c.arguments));
    // 1 and not 2: the command line itself was well formed, and the work failed.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(FirstLine(result.err), c.first_line);
  }
}

// A story is given by its folder or by its msg.txt, in any case.
TEST_F(CommandLineTest, AStoryIsItsFolderOrItsMsgTxt) {
  // Works on a copy, so the rename below does not touch the demo story that other tests read.
  fs::copy(TSUZURI_DEMO_DIR, dir_ / "story", fs::copy_options::recursive);
  fs::rename(dir_ / "story" / "msg.txt", dir_ / "story" / "MSG.TXT");
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the program opens it.
  std::ofstream(dir_ / "actions") << "next\nchoose 2\nnext\nclose\n";
  struct Case {
    std::string path;
    int status;
  };
  // The actions file doubles as the wrong kind of input: it exists and can be read, but is refused
  // with the usage status 2.
  const Case kCases[] = {
      {(dir_ / "story").string(), 0},
      {(dir_ / "story" / "MSG.TXT").string(), 0},
      {(dir_ / "story" / "msg.txt").string(), 0},  // the story's own lookup finds MSG.TXT
      {(dir_ / "actions").string(), 2},            // a file, but not a story
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    Result result = Run(Cli(), {"run", "--actions", dir_ / "actions", c.path});
    EXPECT_EQ(result.status, c.status) << result.err;
    if (c.status == 0) {
      // The script's last action is close, so this reason shows the run got through all four
      // lines.
      EXPECT_THAT(result.out, ::testing::HasSubstr("\"why\":\"close\""));
    }
  }
}

// tsuzuri-cli reads pictures through its picture module: run and lint load it
// when a story shows one, and read a good picture and refuse a broken one.
TEST_F(CommandLineTest, CliRunAndLintReadPicturesThroughTheModule) {
  const fs::path story = dir_ / "story";
  fs::create_directory(story);
  // Each doubled backslash is a single one in the file. The story shows title.bmp and then some
  // text, so a run must load the picture.
  std::ofstream(dir_ / "story.src") << "\\/title.bmp/Hello\\P\\E\n";
  // Builds the msg.txt that makes the folder a story; without it every check below would fail for
  // the wrong reason, so the test stops here.
  ASSERT_EQ(Run(Cli(), {"pack", dir_ / "story.src", "-o", story / "msg.txt"}).status, 0);
  // Writing an empty string still creates the file, giving run a script with no actions.
  std::ofstream(dir_ / "actions") << "";
  const fs::path good = fs::path(TSUZURI_SOURCE_DIR) / "tests/golden/picture/files/title.bmp";
  struct Case {
    const char* name;
    bool broken;
  };
  for (const Case& c : {Case{"a good picture", false}, Case{"a broken picture", true}}) {
    SCOPED_TRACE(c.name);
    // copy_file throws if its target exists, so the picture of the round before has to go first.
    // On the first round there is nothing to remove, which is no error.
    fs::remove(story / "title.bmp");
    if (c.broken) {
      // Begins with the two letters of a bitmap file, so a check of those alone would accept it;
      // reading the rest has to fail.
      std::ofstream(story / "title.bmp") << "BM not a picture at all";
    } else {
      fs::copy_file(good, story / "title.bmp");
    }
    Result run = Run(Cli(), {"run", "--actions", dir_ / "actions", story});
    EXPECT_EQ(run.status, c.broken ? 1 : 0) << run.err;
    // An error box appears in the events exactly when the picture is broken.
    EXPECT_EQ(run.out.find("\"ev\":\"box\"") != std::string::npos, c.broken) << run.out;
    Result lint = Run(Cli(), {"lint", story});
    EXPECT_EQ(lint.status, c.broken ? 1 : 0) << lint.out << lint.err;
    // Both streams are joined, so the test does not depend on which one lint reports to.
    EXPECT_EQ((lint.out + lint.err).find("cannot be loaded") != std::string::npos, c.broken)
        << lint.out << lint.err;
  }
}

#ifdef TSUZURI_DESKTOP
std::string Desktop() { return TSUZURI_DESKTOP; }

TEST_F(CommandLineTest, DesktopVersionAddsQt) {
  Result result = Run(Desktop(), {"--version"});
  EXPECT_EQ(result.status, 0);
  std::vector<std::string> lines = Lines(result.out);
  ASSERT_EQ(lines.size(), 4u) << result.out;
  // MatchesRegex must match the whole line, so "tsuzuri-cli" would not pass for "tsuzuri" here.
  EXPECT_THAT(lines[0], ::testing::MatchesRegex(R"(tsuzuri [0-9]+\.[0-9]+\.[0-9]+( \(git .+\))?)"));
  EXPECT_THAT(lines[1], ::testing::MatchesRegex(R"(Qt 6\.[0-9.]+)"));
  EXPECT_THAT(lines[3], ::testing::StartsWith("SoundFont: "));
}

// Checked before Qt starts, which would otherwise abort with its own advice.
TEST_F(CommandLineTest, NoDisplayIsSaidOnceWithStatusTwo) {
  struct Environment {
    const char* name;
    ProcessOptions options;
  };
  // Each case unsets the variables it does not set, since those of the machine running the tests
  // could lead to a working display. Display 99 is taken to have no server.
  const Environment kEnvironments[] = {
      {"none at all", {.unset_env = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}}},
      {"an X display that is not there",
       {.env = {"DISPLAY=:99"}, .unset_env = {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}}},
      {"X asked for by name",
       {.env = {"DISPLAY=:99", "QT_QPA_PLATFORM=xcb"}, .unset_env = {"WAYLAND_DISPLAY"}}},
      {"a Wayland socket that is not there",
       {.env = {"WAYLAND_DISPLAY=/nonexistent/wayland-9"},
        .unset_env = {"DISPLAY", "QT_QPA_PLATFORM"}}},
  };
  for (const Environment& env : kEnvironments) {
    SCOPED_TRACE(env.name);
    Result result = Run(Desktop(), {"--no-audio", TSUZURI_DEMO_DIR}, env.options);
    EXPECT_EQ(result.status, 2);
    // Compares all of standard error, so a second message or any advice from Qt fails the test.
    EXPECT_EQ(result.err,
              "tsuzuri: no display (DISPLAY/WAYLAND_DISPLAY unset or unreachable); try "
              "tsuzuri-cli play DIR\n");
  }
}

// The desktop program has no commands, so its name is followed directly by the option. It takes
// one story, and in "a b" the second word is the unexpected one.
const BadLine kDesktopBadLines[] = {
    {"--bogus", "tsuzuri: unknown option --bogus"},
    {"--start abc", "tsuzuri: --start: a record number from 1 to 32767, not \"abc\""},
    {"--runaway-after x", "tsuzuri: --runaway-after: seconds, a number from 0 up, not \"x\""},
    {"--events", "tsuzuri: --events: needs a value"},
    {"a b", "tsuzuri: unexpected argument \"b\""},
    {"--soundfont /nonexistent.sf2", "tsuzuri: --soundfont: no such file \"/nonexistent.sf2\""},
    {"--set 1=2", "tsuzuri: --set: variable name must be one or two letters A-Z, got \"1\""},
};

// Checked before the display, so they read the same with none.
TEST_F(CommandLineTest, DesktopBadCommandLinesSayWhatIsWrongFirst) {
  for (const BadLine& c : kDesktopBadLines) {
    SCOPED_TRACE(c.arguments);
    Result result =
        Run(Desktop(), Words(c.arguments), {.unset_env = {"DISPLAY", "WAYLAND_DISPLAY"}});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(FirstLine(result.err), c.first_line);
    EXPECT_THAT(result.err, ::testing::HasSubstr("\nTry 'tsuzuri --help'."));
  }
}

TEST_F(CommandLineTest, DesktopPlaysAStoryGivenByItsMsgTxt) {
  std::ofstream(dir_ / "actions") << "next\nchoose 2\nnext\nclose\n";
  // "--events -" sends the events to standard output, where result.out picks them up, and the
  // offscreen platform lets Qt run without a display. The macro and "/msg.txt" are adjacent
  // literals that join into one path.
  Result result = Run(
      Desktop(),
      {"--no-audio", "--actions", dir_ / "actions", "--events", "-", TSUZURI_DEMO_DIR "/msg.txt"},
      {.env = {"QT_QPA_PLATFORM=offscreen"}});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_THAT(result.out, ::testing::HasSubstr("\"why\":\"close\""));
}
#endif

// The audio module serves both players: its warnings name the one it runs in.
TEST_F(CommandLineTest, CliPlayAudioWarningsNameTsuzuriCli) {
  // A driver name SDL does not know makes opening the device fail on any machine, with or without
  // sound hardware.
  Result result = Run(Cli(), {"play", TSUZURI_DEMO_DIR}, {.env = {"SDL_AUDIODRIVER=bogus"}});
  // Missing sound is only a warning: the story still plays and ends normally.
  EXPECT_EQ(result.status, 0) << result.err;
  // Looks for the warning among all the lines, so other messages may stand before or after it.
  EXPECT_THAT(Lines(result.err),
              ::testing::Contains(::testing::StartsWith("tsuzuri-cli: audio: no audio device")))
      << result.err;
}

}  // namespace
