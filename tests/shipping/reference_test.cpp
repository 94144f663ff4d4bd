// SPDX-License-Identifier: MIT
// The man pages and bash completions against the programs' own --help, so no
// command or option goes undocumented or uncompleted; and the shipped desktop
// entry, metainfo and man pages through their validators.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "help_text.h"
#include "kit/lint.h"
#include "support/temp_dir.h"

namespace tsuzuri {
namespace {

namespace fs = std::filesystem;
using testing::FindProgram;
using testing::Help;
using testing::HelpOptions;
using testing::Output;
using testing::RunProcess;
using testing::SectionEntries;

const fs::path kPackagingDir = fs::path(TSUZURI_SOURCE_DIR) / "packaging";

std::string ReadFile(const fs::path& path) {
  // A file that cannot be opened gives an empty string, not an error. The tests notice because
  // ManSection then finds no heading in it.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// From the heading line to the next heading of the same or a higher level.
std::string ManSection(const std::string& page, const std::string& heading) {
  // The newlines on both sides make the heading match a whole line, so "## run" is not found
  // inside a longer heading that begins the same way.
  const size_t start = page.find("\n" + heading + "\n");
  if (start == std::string::npos) return "";
  const bool sub = heading.rfind("## ", 0) == 0;
  // The search starts one past the newline before this heading, so the heading cannot end its own
  // section. "\n# " does not match a "## " line, so a top-level section keeps its subsections.
  size_t end = page.find("\n# ", start + 1);
  // A subsection ends at whichever heading comes first. npos is the largest size_t, so min picks
  // the other position when one of them is absent.
  if (sub) end = std::min(end, page.find("\n## ", start + 1));
  return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

struct Program {
  std::string name;
  std::string binary;
};

// tsuzuri-cli has to stay first, since the completion test takes Programs()[0] for it. The name
// also forms the man page and completion file names.
std::vector<Program> Programs() {
  std::vector<Program> programs = {{"tsuzuri-cli", TSUZURI_CLI}};
#ifdef TSUZURI_DESKTOP
  programs.push_back({"tsuzuri", TSUZURI_DESKTOP});
#endif
  return programs;
}

std::vector<std::string> Subcommands() { return SectionEntries(Help(TSUZURI_CLI), "Subcommands:"); }

TEST(ManPage, EveryOptionOfEveryProgramIsDocumented) {
  for (const Program& program : Programs()) {
    const std::string page = ReadFile(kPackagingDir / "man" / (program.name + ".1.scd"));
    const std::string section = ManSection(page, "# OPTIONS");
    ASSERT_FALSE(section.empty()) << program.name;
    for (const std::string& option : HelpOptions(Help(program.binary))) {
      EXPECT_THAT(section, ::testing::HasSubstr("*" + option + "*")) << program.name;
    }
  }
}

TEST(ManPage, EveryCommandHasASectionWithItsOptions) {
  const std::string page = ReadFile(kPackagingDir / "man" / "tsuzuri-cli.1.scd");
  const std::vector<std::string> commands = Subcommands();
  ASSERT_GE(commands.size(), 9u);
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    const std::string section = ManSection(page, "## " + command);
    ASSERT_FALSE(section.empty()) << "a new command: give it a section in packaging/man";
    for (const std::string& option : HelpOptions(Help(TSUZURI_CLI, command))) {
      if (option == "-h" || option == "--help") continue;
      EXPECT_THAT(section, ::testing::HasSubstr("*" + option + "*"))
          << "document it in packaging/man/tsuzuri-cli.1.scd";
    }
  }
}

// The name and value column of each entry of the option sections of a --help.
std::vector<std::string> OptionColumns(const std::string& help) {
  std::vector<std::string> columns;
  std::istringstream in(help);
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] != ' ') {
      inside = line == "Options:" || line == "Positionals:";
      continue;
    }
    if (!inside || line.size() < 3 || line[2] == ' ') continue;
    columns.push_back(line.substr(2, line.find("  ", 2) - 2));
  }
  return columns;
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Whether text holds word with no letter, digit or underscore either side.
bool HasWholeWord(const std::string& text, const std::string& word) {
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const size_t end = at + word.size();
    const bool starts = at == 0 || !IsWordChar(text[at - 1]);
    if (starts && (end == text.size() || !IsWordChar(text[end]))) return true;
  }
  return false;
}

// The parsing library's own words for a value's type ("TEXT", "FLOAT:FLOAT") or check
// ("in [1 - 4]", ":NUMBER", ":(...)").
bool HasLibraryWords(const std::string& column) {
  for (const char* word : {"TEXT", "INT", "UINT", "FLOAT", "NUMBER", "BOOLEAN", "ENUM"}) {
    if (HasWholeWord(column, word)) return true;
  }
  for (size_t at = column.find(':'); at != std::string::npos; at = column.find(':', at + 1)) {
    const char next = at + 1 < column.size() ? column[at + 1] : ' ';
    if (std::isupper(static_cast<unsigned char>(next)) || next == '(') return true;
  }
  return column.find("in [") != std::string::npos;
}

TEST(Help, LibraryWordsAreRecognised) {
  const struct {
    const char* column;
    bool library;
  } cases[] = {
      {"-n,--name TEXT", true},
      {"--scale FLOAT:FLOAT", true},
      {"--volume N in [0 - 100]", true},
      {"--speed N:POSITIVE", true},
      {"--mode:(a,b)", true},
      {"--wait UINT", true},
      {"--context N", false},
      {"--print-text DIR", false},
      {"--INTERVAL MS", false},
  };
  for (const auto& c : cases) EXPECT_EQ(HasLibraryWords(c.column), c.library) << c.column;
}

// A value is named for what it is (DIR, FILE, N), never by the parsing
// library's own words for its type or check ("TEXT", "FLOAT:FLOAT in [1 - 4]").
TEST(Help, NamesValuesInItsOwnWords) {
  std::vector<std::pair<Program, std::string>> cases;  // program, command
  for (const Program& program : Programs()) cases.push_back({program, ""});
  for (const std::string& command : Subcommands()) cases.push_back({Programs()[0], command});
  for (const auto& [program, command] : cases) {
    SCOPED_TRACE(program.name + " " + command);
    const std::vector<std::string> columns = OptionColumns(Help(program.binary, command));
    EXPECT_FALSE(columns.empty());
    for (const std::string& column : columns) {
      EXPECT_FALSE(HasLibraryWords(column)) << column;
    }
  }
}

// What the completion function offers for the last of words (an empty one
// for a new word), as bash would call it, in folder (none: the test's own).
std::set<std::string> Completions(const std::string& program, const std::string& words,
                                  const fs::path& folder = {}) {
  const std::string function = program == "tsuzuri" ? "_tsuzuri" : "_tsuzuri_cli";
  // A folder of its own: other builds may run this test at the same time.
  const testing::TempDir scratch;
  const fs::path script = scratch.Root() / "complete.sh";
  std::ofstream(script) << (folder.empty() ? "" : "cd '" + folder.string() + "'\n") << "source '"
                        << (kPackagingDir / "completions" / program).string() << "'\n"
                        << "COMP_WORDS=(" << program << " " << words << ")\n"
                        << "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
                        << function << "\nprintf '%s\\n' \"${COMPREPLY[@]}\"\n";
  std::set<std::string> offered;
  std::istringstream in(Output({"bash", script.string()}));
  for (std::string line; std::getline(in, line);) offered.insert(line);
  return offered;
}

TEST(Completion, OffersEveryCommandAndEveryOption) {
  std::vector<std::pair<Program, std::string>> cases;  // program, command
  for (const Program& program : Programs()) cases.push_back({program, ""});
  // Commands belong to tsuzuri-cli alone. The empty command added above stands for a program's own
  // options.
  for (const std::string& command : Subcommands()) cases.push_back({Programs()[0], command});
  for (const auto& [program, command] : cases) {
    SCOPED_TRACE(program.name + " " + command);
    const std::set<std::string> offered = Completions(program.name, command + " -");
    for (const std::string& option : HelpOptions(Help(program.binary, command))) {
      // Only the short form is excused here; --help itself must be offered.
      if (option == "-h") continue;
      EXPECT_TRUE(offered.count(option)) << option << ": add it to packaging/completions";
    }
  }
  const std::set<std::string> commands = Completions("tsuzuri-cli", "''");
  for (const std::string& command : Subcommands()) EXPECT_TRUE(commands.count(command)) << command;
}

// A story is offered as its folder, its msg.txt in any case, or its source
// wherever the command reads one; other files are not.
TEST(Completion, OffersTheFilesEachPlaceTakes) {
  const testing::TempDir story;
  for (const char* file : {"story.src", "msg.txt", "MSG.TXT", "notes.txt"}) story.Write(file, "");
  fs::create_directory(story.Root() / "chapter");
  struct Case {
    std::string program;
    std::string words;
    std::set<std::string> offered;
  };
  const std::set<std::string> kStory = {"chapter", "msg.txt", "MSG.TXT", "story.src"};
  std::vector<Case> cases = {
      {"tsuzuri", "''", kStory},
      {"tsuzuri", "--live ''", {"chapter", "story.src"}},
      {"tsuzuri-cli", "lint --source ''", {"chapter", "story.src"}},
      {"tsuzuri-cli", "pack ''", {"chapter", "story.src"}},
      {"tsuzuri-cli", "count ''", {"chapter", "msg.txt", "MSG.TXT"}},
      {"tsuzuri-cli", "test ''", {"chapter"}},
  };
  for (const char* command : {"run", "play", "lint", "graph", "stats"}) {
    cases.push_back({"tsuzuri-cli", std::string(command) + " ''", kStory});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program + " " + c.words);
    EXPECT_EQ(Completions(c.program, c.words, story.Root()), c.offered);
  }
}

// -W takes every rule lint has, in each of its three forms.
TEST(Completion, OffersEveryLintRuleToW) {
  const std::set<std::string> offered = Completions("tsuzuri-cli", "lint -W ''");
  std::set<std::string> expected;
  for (const kit::RuleInfo& rule : kit::Rules()) {
    const std::string id(rule.id);
    expected.insert({"no-" + id, id + "=error", id + "=warning"});
  }
  EXPECT_EQ(offered, expected) << "keep packaging/completions/tsuzuri-cli's rules as lint's";
  // bash splits the word at "=": the severity is offered after it.
  EXPECT_EQ(Completions("tsuzuri-cli", "lint -W unset-variable = ''"),
            (std::set<std::string>{"error", "warning"}));
  EXPECT_EQ(Completions("tsuzuri-cli", "lint -W unset-variable = w"),
            (std::set<std::string>{"warning"}));
}

// The man pages groff reads, as generated in the build.
std::vector<std::string> ManPages() {
  std::vector<std::string> pages;
  // directory_iterator would throw on a missing folder. The empty list is returned instead, and
  // ManPagesWereGenerated reports the absence.
  if (!fs::is_directory(TSUZURI_MAN_DIR)) return pages;
  for (const fs::directory_entry& entry : fs::directory_iterator(TSUZURI_MAN_DIR)) {
    if (entry.path().extension() == ".1") pages.push_back(entry.path().string());
  }
  return pages;
}

TEST(Validators, DesktopEntryMetainfoAndManPagesPass) {
  struct Check {
    const char* tool;
    std::vector<std::vector<std::string>>
        commands;  // each must succeed and, when quiet, print nothing
    bool quiet;
  };
  std::vector<Check> checks = {
      {"desktop-file-validate",
       {{"desktop-file-validate", (kPackagingDir / "tsuzuri.desktop").string()}},
       true},
      // With its network checks: every address it names must answer.
      {"appstreamcli",
       {{"appstreamcli", "validate", TSUZURI_BUILD_PACKAGING "/org.tsuzuri.Tsuzuri.metainfo.xml"}},
       false},
      {"groff", {}, true},
  };
  for (const std::string& page : ManPages()) {
    checks.back().commands.push_back({"groff", "-man", "-ww", "-z", "-Tutf8", page});
  }
  for (const Check& check : checks) {
    SCOPED_TRACE(check.tool);
    if (FindProgram(check.tool).empty()) {
      ADD_FAILURE() << check.tool << " is missing (scripts/setup installs it)";
      continue;
    }
    for (const std::vector<std::string>& command : check.commands) {
      SCOPED_TRACE(::testing::PrintToString(command));
      const testing::ProcessResult result = RunProcess(command);
      const std::string said = result.out + result.err;
      EXPECT_EQ(result.status, 0) << said;
      if (check.quiet) {
        EXPECT_EQ(said, "");
      }
    }
  }
}

// With no pages the groff check above has no commands and passes, so their existence is tested
// separately.
TEST(Validators, ManPagesWereGenerated) {
  for (const char* page : {"tsuzuri.1", "tsuzuri-cli.1"}) {
    EXPECT_TRUE(fs::is_regular_file(fs::path(TSUZURI_MAN_DIR) / page)) << page;
  }
}

// The version of a changelog heading ("tsuzuri (0.1.0) unstable; ..."); empty without one.
std::string ChangelogVersion(const std::string& heading) {
  const std::string opening = "tsuzuri (";
  if (heading.rfind(opening, 0) != 0) return "";
  const size_t end = heading.find_first_not_of("0123456789.", opening.size());
  return heading.substr(opening.size(), end - opening.size());
}

// The date of a changelog trailer (" -- name <mail>  Wed, 30 Dec 2026 21:30:37 +0000") as
// yyyy-mm-dd; empty without one.
std::string ChangelogIsoDate(const std::string& trailer) {
  const size_t comma = trailer.rfind(", ");
  if (comma == std::string::npos) return "";
  std::istringstream in(trailer.substr(comma + 2));
  int day = 0;
  int year = 0;
  std::string month;
  if (!(in >> day >> month >> year) || month.size() != 3) return "";
  const std::string months = "JanFebMarAprMayJunJulAugSepOctNovDec";
  const size_t at = months.find(month);
  if (at == std::string::npos || at % 3 != 0) return "";
  char iso[40];  // room for any int, so the compiler sees no truncation
  std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", year, static_cast<int>(at / 3) + 1, day);
  return iso;
}

// debian/changelog's first entry is the one place the version and the release
// date are written: the programs and the metainfo say what it says.
TEST(Version, ProgramsAndMetainfoFollowTheChangelog) {
  std::istringstream changelog(ReadFile(fs::path(TSUZURI_SOURCE_DIR) / "debian" / "changelog"));
  std::string heading, line, trailer;
  std::getline(changelog, heading);
  while (trailer.empty() && std::getline(changelog, line)) {
    if (line.rfind(" -- ", 0) == 0) trailer = line;
  }
  const std::string version = ChangelogVersion(heading);
  ASSERT_FALSE(version.empty()) << heading;
  const std::string iso = ChangelogIsoDate(trailer);
  ASSERT_FALSE(iso.empty()) << trailer;
  const std::string metainfo =
      ReadFile(TSUZURI_BUILD_PACKAGING "/org.tsuzuri.Tsuzuri.metainfo.xml");
  EXPECT_THAT(metainfo,
              ::testing::HasSubstr("<release version=\"" + version + "\" date=\"" + iso + "\"/>"));
  for (const Program& program : Programs()) {
    const std::string said = Output({program.binary, "--version"});
    EXPECT_EQ(said.rfind(program.name + " " + version, 0), 0u) << said;
  }
}

// Debian's games policy puts both pages in section 6: the heading and the
// pages' references to each other follow.
TEST(ManPage, AnotherSectionRenamesBothPagesAndTheirReferences) {
  if (FindProgram("scdoc").empty()) GTEST_SKIP() << "no scdoc";
  const testing::TempDir scratch;
  for (const Program& program : Programs()) {
    SCOPED_TRACE(program.name);
    const fs::path page = scratch.Root() / (program.name + ".6");
    const testing::ProcessResult result = RunProcess(
        {TSUZURI_CMAKE, "-DSCDOC=" + FindProgram("scdoc"),
         "-DSOURCE=" + (kPackagingDir / "man" / (program.name + ".1.scd")).string(), "-DSECTION=6",
         "-DOUTPUT=" + page.string(), "-P", (kPackagingDir / "man" / "scdoc.cmake").string()});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    const std::string text = ReadFile(page);
    EXPECT_THAT(text, ::testing::HasSubstr(".TH \"" + program.name + "\" \"6\""));
    const std::string other = program.name == "tsuzuri" ? "tsuzuri-cli" : "tsuzuri";
    EXPECT_THAT(text, ::testing::HasSubstr("\\fB" + other + "\\fR(6)"));
    EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr("\\fR(1)")));
  }
}

}  // namespace
}  // namespace tsuzuri
