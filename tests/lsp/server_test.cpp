// SPDX-License-Identifier: MIT
#include "lsp/server.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "lsp/text_position.h"
#include "support/temp_dir.h"

namespace tsuzuri::lsp {
namespace {

using testing::TempDir;

// Records: 1 start, 2 cave and 3 deep (in the chapter), 4 village.
constexpr char kMain[] =
    "@start\n"
    "\\[1+TR]はじめ。\\P\\?%洞窟へ,%村へ@(\\#{@cave})@(\\#{@village})@\n"
    "@include ch/cave.src\n"
    "@village\n"
    "村に戻った。\\!TR>1,\\#2,\\#{@cave},\n";
constexpr char kCave[] =
    "@cave\n"
    "洞窟は暗い。\\P\\#{@deep}\n"
    "@deep\n"
    "奥に光が見えた。\\E\n";

// A server on a story with a chapter, a clock the test moves, and every
// message the server sent.
class ServerTest : public ::testing::Test {
 protected:
  // Runs before each test: the story is on disk before the server hears of its root, and the
  // handshake is finished, so a test can send document requests at once. No document is open yet;
  // a test that opens none relies on the server reading the files from disk.
  void SetUp() override {
    std::filesystem::create_directories(dir_.Root() / "ch");
    dir_.Write("story.src", kMain);
    dir_.Write("ch/cave.src", kCave);
    Request("initialize", {{"processId", nullptr}, {"rootUri", Uri("")}});
    Notify("initialized", Json::object());
  }

  std::string Uri(const std::string& name) const { return UriFromPath(dir_.Path(name)); }
  Json Doc(const std::string& name) const { return {{"uri", Uri(name)}}; }
  Json At(const std::string& name, int line, int character) const {
    return {{"textDocument", Doc(name)}, {"position", {{"line", line}, {"character", character}}}};
  }

  void Receive(const Json& msg) { server_.Receive(msg.dump()); }
  // Sends under a fresh id and searches the sent messages from the newest back, since diagnostics
  // may lie among the replies. The answer has to be sent before Receive returns. Without one the
  // result is a null Json.
  Json Request(const std::string& method, const Json& params) {
    Receive({{"jsonrpc", "2.0"}, {"id", ++id_}, {"method", method}, {"params", params}});
    for (auto it = sent_.rbegin(); it != sent_.rend(); ++it) {
      if (it->contains("id") && (*it)["id"] == id_) return *it;
    }
    return nullptr;
  }
  // An error reply also comes out as null here, just like an empty result, so tests of error codes
  // call Request instead. If no reply came at all, value() throws on the null Json and the test
  // fails.
  Json Result(const std::string& method, const Json& params) {
    return Request(method, params).value("result", Json());
  }
  void Notify(const std::string& method, const Json& params) {
    Receive({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
  }
  // Tests also call this on a document that is already open, to swap in another text without a
  // didClose.
  void Open(const std::string& name, const std::string& text) {
    Notify("textDocument/didOpen",
           {{"textDocument",
             {{"uri", Uri(name)}, {"languageId", "tsuzuri"}, {"version", 1}, {"text", text}}}});
  }
  void Change(const std::string& name, const std::string& text) {
    // A change without a range replaces the whole document, so callers pass the full new text and
    // not a piece of it.
    Notify("textDocument/didChange", {{"textDocument", {{"uri", Uri(name)}, {"version", 2}}},
                                      {"contentChanges", Json::array({{{"text", text}}})}});
  }
  // Moves the clock past the settle time and lets the server publish.
  void Settle() {
    // Moves by exactly kSettle, so an edit made at the present time is due at the new time itself.
    // The server has to count that moment as due, or nothing would be published here.
    now_ += kSettle;
    server_.PublishDue();
  }
  // The last diagnostics published for a file; nullptr when none were.
  Json Published(const std::string& name) const {
    // Newest first, so that after a second Settle a test sees the current findings and not those
    // of an earlier round. Replies have no method and are passed over. An empty array means the
    // file was published without findings, which is not the same as the null for a file never
    // published.
    for (auto it = sent_.rbegin(); it != sent_.rend(); ++it) {
      if (it->value("method", "") == "textDocument/publishDiagnostics" &&
          (*it)["params"]["uri"] == Uri(name))
        return (*it)["params"]["diagnostics"];
    }
    return nullptr;
  }
  // Gives the first finding with this code. Looping over a null Json does nothing, so a file that
  // was never published also gives null; a test that expects no finding has to know by other means
  // that the file was published.
  static Json WithCode(const Json& diagnostics, const std::string& code) {
    for (const Json& d : diagnostics) {
      if (d.value("code", "") == code) return d;
    }
    return nullptr;
  }

  TempDir dir_;
  std::vector<Json> sent_;
  Clock::time_point now_{};
  // Declared after sent_ and now_ because its two callbacks use them: members are built in this
  // order and destroyed in reverse, so both outlive the server. The clock callback reads now_ at
  // each call, which lets a test move time by changing the field.
  Server server_{[this](const Json& m) { sent_.push_back(m); }, [this] { return now_; }};
  int id_ = 0;
};

TEST_F(ServerTest, PublishesEveryFileOfTheStoryOnceTheEditsSettle) {
  Open("story.src", kMain);
  EXPECT_TRUE(Published("story.src").is_null()) << "published before the settle time";
  std::string misspelled = std::string(kCave);
  // Puts a condition on ZQ, which neither text sets, in place of \P. The line then has six
  // Japanese characters, \! at 6 and 7, and ZQ at 8 up to 10. Counted in UTF-8 bytes ZQ would
  // start at 20, as each of the six characters takes three.
  misspelled.replace(misspelled.find("\\P"), 2, "\\!ZQ?1,\\#{@deep},\\#{@deep},");
  Open("ch/cave.src", misspelled);
  Settle();
  Json chapter = WithCode(Published("ch/cave.src"), "unset-variable");
  ASSERT_FALSE(chapter.is_null()) << Published("ch/cave.src").dump();
  EXPECT_EQ(chapter["range"]["start"]["line"], 1);
  EXPECT_EQ(chapter["range"]["start"]["character"], 8);  // on ZQ, counted in UTF-16 units
  EXPECT_EQ(chapter["range"]["end"]["character"], 10);
  // Severity 2 is a warning in the protocol.
  EXPECT_EQ(chapter["severity"], 2);
  // One Settle publishes the main source as well as the chapter, although they were opened one
  // after the other.
  EXPECT_FALSE(Published("story.src").is_null());

  Change("ch/cave.src", kCave);  // the fix clears the chapter's finding
  Settle();
  EXPECT_TRUE(WithCode(Published("ch/cave.src"), "unset-variable").is_null());
}

TEST_F(ServerTest, WaitsForTheLastOfQuickEdits) {
  Open("story.src", kMain);
  // The second edit comes at half the settle time, so the deadline has to move from kSettle to one
  // and a half times kSettle. The check of Due() proves the move, because PublishDue at this
  // moment would stay silent with either deadline.
  now_ += kSettle / 2;
  Change("story.src", kMain);
  server_.PublishDue();
  EXPECT_TRUE(Published("story.src").is_null());
  ASSERT_TRUE(server_.Due().has_value());
  EXPECT_EQ(*server_.Due(), now_ + kSettle);
  Settle();
  EXPECT_FALSE(Published("story.src").is_null());
  // With nothing left to publish there is no deadline, so a caller that waits on Due() has nothing
  // to wake for.
  EXPECT_FALSE(server_.Due().has_value());
}

TEST_F(ServerTest, ChecksAChapterOpenedAloneAsPartOfItsStory) {
  std::string chapter = kCave;
  chapter.replace(chapter.find("{@deep}"), 7, "{@village}");  // a name the main source gives
  Open("ch/cave.src", chapter);
  Settle();
  Json diagnostics = Published("ch/cave.src");
  ASSERT_FALSE(diagnostics.is_null());
  EXPECT_TRUE(WithCode(diagnostics, "unknown-name").is_null()) << diagnostics.dump();
  Json loc = Result("textDocument/definition", At("ch/cave.src", 1, 12));
  ASSERT_TRUE(loc.is_object());
  EXPECT_EQ(loc["uri"], Uri("story.src"));
}

TEST_F(ServerTest, KeepsIncludesInTheStoryFolderEvenForOpenFiles) {
  // The story lives in a folder of its own; the "outside" file is the test's, beside it.
  std::filesystem::create_directories(dir_.Root() / "story");
  dir_.Write("story/main.src", "@include ../outside.src\n\\E\n");
  dir_.Write("outside.src", "secret\n");
  // Opening the outside file gives the server its text in memory. The refusal must therefore come
  // from the path in the include line, not from a failed read on disk.
  Open("outside.src", "secret\n");
  Open("story/main.src", "@include ../outside.src\n\\E\n");
  Settle();
  Json diagnostics = Published("story/main.src");
  // empty() is true for null as well as for an empty array, so this one check covers both a file
  // never published and one without findings, before the first element is read.
  ASSERT_FALSE(diagnostics.empty());
  EXPECT_NE(diagnostics[0]["message"].get<std::string>().find("outside the story's folder"),
            std::string::npos)
      << diagnostics.dump();
}

struct DefinitionCase {
  const char* file;
  int line;
  int character;
  const char* target;
  int target_line;
};

TEST_F(ServerTest, GoesFromAJumpToItsRecordByNameOrNumber) {
  const DefinitionCase cases[] = {
      {"story.src", 1, 28, "ch/cave.src", 1},    // {@cave} in a choice body
      {"story.src", 4, 15, "ch/cave.src", 1},    // \#2 in a conditional's branch
      {"story.src", 4, 21, "ch/cave.src", 1},    // {@cave} in the other branch
      {"ch/cave.src", 1, 12, "ch/cave.src", 3},  // {@deep} in the chapter
      {"story.src", 1, 42, "story.src", 4},      // {@village}
  };
  for (const DefinitionCase& c : cases) {
    Json loc = Result("textDocument/definition", At(c.file, c.line, c.character));
    ASSERT_TRUE(loc.is_object()) << c.file << ":" << c.line << ":" << c.character;
    EXPECT_EQ(loc["uri"], Uri(c.target)) << c.line << ":" << c.character;
    EXPECT_EQ(loc["range"]["start"]["line"], c.target_line) << c.line << ":" << c.character;
  }
  // Character 9 is the third letter of はじめ, plain text between the assignment and \P, so there is
  // nothing to go to.
  EXPECT_TRUE(Result("textDocument/definition", At("story.src", 1, 9)).is_null());  // text
}

TEST_F(ServerTest, FindsEveryJumpToARecordAcrossFiles) {
  // The cursor is on the record's own name line, not on a jump. Three jumps lead to it, all in
  // story.src: {@cave} in the choice, \#2, and {@cave} in the conditional. The jump by number
  // counts like those by name, and asking for the declaration too makes four.
  Json params = At("ch/cave.src", 0, 2);  // on "@cave"
  params["context"] = {{"includeDeclaration", false}};
  Json refs = Result("textDocument/references", params);
  ASSERT_EQ(refs.size(), 3u) << refs.dump();
  for (const Json& r : refs) EXPECT_EQ(r["uri"], Uri("story.src"));
  params["context"]["includeDeclaration"] = true;
  EXPECT_EQ(Result("textDocument/references", params).size(), 4u);
}

// The expected text is only a part of the hover, so wording around it may change freely.
struct HoverCase {
  const char* file;
  int line;
  int character;
  const char* says;
};

TEST_F(ServerTest, HoversOnJumpsVariablesAndCommands) {
  const HoverCase cases[] = {
      {"ch/cave.src", 1, 12, "奥に光が見えた。"},  // the target's first page
      {"story.src", 4, 15, "洞窟は暗い。"},        // by number
      {"story.src", 1, 4, "set at:\n- "},          // TR
      {"story.src", 4, 8, "read at:\n- "},        {"story.src", 1, 12, "page break"},  // \P
      {"ch/cave.src", 3, 9, "end the program"},
  };
  for (const HoverCase& c : cases) {
    Json hover = Result("textDocument/hover", At(c.file, c.line, c.character));
    ASSERT_TRUE(hover.is_object()) << c.line << ":" << c.character;
    std::string text = hover["contents"]["value"];
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
  }
  std::string tr = Result("textDocument/hover", At("story.src", 1, 4))["contents"]["value"];
  EXPECT_NE(tr.find(dir_.Path("story.src") + ":2:5"), std::string::npos) << tr;
  EXPECT_NE(tr.find(dir_.Path("story.src") + ":5:9"), std::string::npos) << tr;
}

// The labels a completion offers.
std::vector<std::string> Labels(const Json& items) {
  std::vector<std::string> labels;
  // Keeps the order of the items, so the comparisons check the order of the offers too. A null
  // result loops zero times and gives the same empty list as an empty array.
  for (const Json& item : items) labels.push_back(item["label"]);
  return labels;
}

// A last line typed below the story, and the labels expected with the cursor at its end.
struct CompletionCase {
  const char* line;
  std::vector<std::string> labels;
};

TEST_F(ServerTest, CompletesNamesVariablesCommandsAndMedia) {
  // These files appear after initialize, so the server cannot offer them from a list made at the
  // start. Which of them it offers depends on the command: pictures after \/, theme.mid after \MP,
  // and after \WPk the wave file that starts with k.
  dir_.Write("harbor.bmp", "");
  dir_.Write("title.png", "");
  dir_.Write("theme.mid", "");
  dir_.Write("knock.wav", "");
  const CompletionCase cases[] = {
      {"\\#{@", {"start", "cave", "deep", "village"}},
      {"\\#{@C", {"cave"}},  // another letter case still matches
      {"\\[T", {"TR"}},
      {"\\/", {"harbor.bmp", "title.png"}},
      {"\\MP", {"theme.mid"}},
      {"\\WPk", {"knock.wav"}},
      {"plain text", {}},
  };
  for (const CompletionCase& c : cases) {
    std::string text = std::string(kMain) + c.line;
    Open("story.src", text);
    int line = 5;
    int character = Utf16Units(c.line, 1 << 20);
    Json items = Result("textDocument/completion", At("story.src", line, character));
    EXPECT_EQ(Labels(items), c.labels) << c.line;
  }
  Open("story.src", std::string(kMain) + "\\#{@C");
  // Character 5 is the end of \#{@C. The offer is still the record's own spelling, cave, and its
  // detail tells the writer that the letter case differs.
  Json cave = Result("textDocument/completion", At("story.src", 5, 5))[0];
  EXPECT_NE(cave["detail"].get<std::string>().find("another letter case"), std::string::npos);
  Open("story.src", std::string(kMain) + "\\");
  Json letters = Result("textDocument/completion", At("story.src", 5, 1));
  ASSERT_FALSE(letters.empty());
  EXPECT_EQ(letters[0]["label"], "N");
  EXPECT_EQ(letters[0]["detail"], "line break");
}

// The edits of a rename, file by file, as "line:start-end=text".
std::map<std::string, std::vector<std::string>> Edits(const Json& result) {
  std::map<std::string, std::vector<std::string>> out;
  for (auto& [uri, edits] : result["changes"].items()) {
    for (const Json& e : edits) {
      out[uri].push_back(std::to_string(e["range"]["start"]["line"].get<int>()) + ":" +
                         std::to_string(e["range"]["start"]["character"].get<int>()) + "-" +
                         std::to_string(e["range"]["end"]["character"].get<int>()) + "=" +
                         e["newText"].get<std::string>());
    }
  }
  return out;
}

TEST_F(ServerTest, RenamesARecordNameInEveryFile) {
  // The cursor is on the @ at 28, but the edits cover just the name, 29 to 33, and leave @ and
  // braces in place. The jump \#2 names no record and gets no edit. No document is open here, so
  // both files are read from disk.
  Json params = At("story.src", 1, 28);  // {@cave}
  params["newName"] = "grotto";
  auto edits = Edits(Result("textDocument/rename", params));
  // The map's [] gives an empty list for a file without edits, so a missing file shows up as a
  // failed comparison.
  EXPECT_EQ(edits[Uri("story.src")],
            (std::vector<std::string>{"1:29-33=grotto", "4:21-25=grotto"}));
  EXPECT_EQ(edits[Uri("ch/cave.src")], (std::vector<std::string>{"0:1-5=grotto"}));
}

TEST_F(ServerTest, RenamesAVariableInEveryStatement) {
  Json params = At("story.src", 4, 8);  // TR in the conditional
  params["newName"] = "ts";
  auto edits = Edits(Result("textDocument/rename", params));
  EXPECT_EQ(edits[Uri("story.src")], (std::vector<std::string>{"1:4-6=ts", "4:8-10=ts"}));
}

// A position in story.src, the new name asked for there, and the error code of the refusal.
struct RefusedRename {
  int line;
  int character;
  const char* to;
  int code;
};

TEST_F(ServerTest, RefusesARenameThatWouldBreakTheStory) {
  const RefusedRename cases[] = {
      {1, 28, "1cave", -32602},                             // a name does not start with a digit
      {1, 28, "include", -32602},                           // the include line's word
      {1, 28, "a b", -32602},     {1, 28, "deep", -32803},  // already a record's name
      {1, 4, "ABC", -32602},                                // a variable is one or two letters
      {1, 9, "x", -32803},                                  // text
  };
  for (const RefusedRename& c : cases) {
    Json params = At("story.src", c.line, c.character);
    params["newName"] = c.to;
    // Uses Request and not Result, which would drop the error and leave only null.
    Json response = Request("textDocument/rename", params);
    ASSERT_TRUE(response.contains("error")) << c.to << " " << response.dump();
    EXPECT_EQ(response["error"]["code"], c.code) << c.to;
  }
}

TEST_F(ServerTest, ListsNamedRecordsAndChoiceBlocksAndFoldsThem) {
  Json symbols = Result("textDocument/documentSymbol", {{"textDocument", Doc("story.src")}});
  // Just the records written in this file count; cave and deep, which come in through the include
  // line, belong to the chapter's own list. The choice block hangs under its record and takes its
  // name from the options, joined with a slash.
  ASSERT_EQ(symbols.size(), 2u) << symbols.dump();
  EXPECT_EQ(symbols[0]["name"], "start");
  ASSERT_EQ(symbols[0]["children"].size(), 1u);
  EXPECT_EQ(symbols[0]["children"][0]["name"], "洞窟へ / 村へ");
  EXPECT_EQ(symbols[1]["name"], "village");
  Json folds = Result("textDocument/foldingRange", {{"textDocument", Doc("ch/cave.src")}});
  ASSERT_EQ(folds.size(), 2u) << folds.dump();
  EXPECT_EQ(folds[0]["startLine"], 0);
  EXPECT_EQ(folds[0]["endLine"], 1);
}

TEST_F(ServerTest, GivesSemanticTokensByTheLegend) {
  // Token types in the data are indexes into this list, so the test reads it from the server
  // instead of fixing the numbers. It also needs a second initialize to be answered in a running
  // session.
  Json legend = Request(
      "initialize",
      Json::object())["result"]["capabilities"]["semanticTokensProvider"]["legend"]["tokenTypes"];
  Json data =
      Result("textDocument/semanticTokens/full", {{"textDocument", Doc("ch/cave.src")}})["data"];
  // Each token takes five numbers: line step, character step, length, type and modifiers.
  ASSERT_EQ(data.size() % 5, 0u);
  // Decoded "line:character:length:type" of every token.
  std::vector<std::string> tokens;
  int line = 0;
  int start = 0;
  for (size_t i = 0; i < data.size(); i += 5) {
    line += data[i].get<int>();
    start = data[i].get<int>() == 0 ? start + data[i + 1].get<int>() : data[i + 1].get<int>();
    tokens.push_back(std::to_string(line) + ":" + std::to_string(start) + ":" +
                     std::to_string(data[i + 2].get<int>()) + ":" +
                     legend[data[i + 3].get<int>()].get<std::string>());
  }
  // A name line's label leaves out the @, so @cave gives start 1 and length 4, while a jump's
  // label takes in the braces: {@deep} has length 7.
  EXPECT_EQ(tokens, (std::vector<std::string>{"0:1:4:label", "1:0:6:string", "1:6:2:keyword",
                                              "1:8:2:keyword", "1:10:7:label", "2:1:4:label",
                                              "3:0:8:string", "3:8:2:keyword"}));
}

TEST_F(ServerTest, OffersTheOneFixOfAHint) {
  Open("story.src", kMain);
  Settle();
  Json hint = WithCode(Published("story.src"), "numeric-jump");
  ASSERT_FALSE(hint.is_null()) << Published("story.src").dump();
  // Sends the finding back in the request's context, as an editor does, so the fix is chosen from
  // the diagnostic itself.
  Json actions = Result("textDocument/codeAction", {{"textDocument", Doc("story.src")},
                                                    {"range", hint["range"]},
                                                    {"context", {{"diagnostics", {hint}}}}});
  ASSERT_EQ(actions.size(), 1u) << actions.dump();
  Json edit = actions[0]["edit"]["changes"][Uri("story.src")][0];
  // The new text has no \# in it, so the edit may cover only the number: \#2 becomes \#{@cave}.
  EXPECT_EQ(edit["newText"], "{@cave}");
  EXPECT_EQ(edit["range"], hint["range"]);
}

// Each lint finding whose advice is one edit: the quick fix replaces the
// right characters, counted in UTF-16 after the line's Japanese text.
TEST_F(ServerTest, OffersEachLintFixAsAQuickFix) {
  // One replacement made in kMain, the rule that must then fire, and the range and new text of its
  // fix.
  struct Case {
    const char* from;
    const char* to;
    const char* rule;
    int line;
    int start;
    int end;
    const char* new_text;
  };
  const Case cases[] = {
      {"\\!TR>1,", "\\!TR<=1,", "or-equal", 4, 10, 13, "<2"},
      {"\\!TR>1,", "\\!TR>=1,", "or-equal", 4, 10, 13, ">0"},
      {"\\!TR>1,", "\\!1>TR,", "condition-stores", 4, 8, 12, "TR<1"},
      {"\\[1+TR]", "\\[TR+1]", "stores-nothing", 1, 2, 6, "1+TR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    std::string text = kMain;
    // Each from string must occur in kMain: otherwise find gives npos and replace throws. The
    // length is that of the old text, since the new one may be longer.
    text.replace(text.find(c.from), std::string(c.from).size(), c.to);
    Open("story.src", text);
    Settle();
    Json finding = WithCode(Published("story.src"), c.rule);
    ASSERT_FALSE(finding.is_null()) << Published("story.src").dump();
    Json actions = Result("textDocument/codeAction", {{"textDocument", Doc("story.src")},
                                                      {"range", finding["range"]},
                                                      {"context", {{"diagnostics", {finding}}}}});
    ASSERT_EQ(actions.size(), 1u) << actions.dump();
    EXPECT_EQ(actions[0]["kind"], "quickfix");
    Json edit = actions[0]["edit"]["changes"][Uri("story.src")][0];
    EXPECT_EQ(edit["newText"], c.new_text);
    Json range = {{"start", {{"line", c.line}, {"character", c.start}}},
                  {"end", {{"line", c.line}, {"character", c.end}}}};
    EXPECT_EQ(edit["range"], range);
  }
}

TEST_F(ServerTest, WarnsOfANameInAnotherLetterCaseAndFixesIt) {
  std::string text = kMain;
  // The jump still finds its record, so this is a warning about spelling and not an unknown name.
  // The fix replaces the whole {@Village}, braces included.
  text.replace(text.find("{@village}"), 10, "{@Village}");
  Open("story.src", text);
  Settle();
  Json warning = WithCode(Published("story.src"), "name-case");
  ASSERT_FALSE(warning.is_null()) << Published("story.src").dump();
  EXPECT_EQ(warning["severity"], 2);
  Json actions = Result("textDocument/codeAction", {{"textDocument", Doc("story.src")},
                                                    {"range", warning["range"]},
                                                    {"context", {{"diagnostics", {warning}}}}});
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0]["edit"]["changes"][Uri("story.src")][0]["newText"], "{@village}");
}

TEST_F(ServerTest, ReportsTextThatCp932CannotStore) {
  std::string text = kMain;
  text.replace(text.find("村に"), 3, "😀");
  Open("story.src", text);
  Settle();
  Json diagnostics = Published("story.src");
  ASSERT_FALSE(diagnostics.empty());
  EXPECT_NE(diagnostics[0]["message"].get<std::string>().find("CP932"), std::string::npos)
      << diagnostics.dump();
  EXPECT_EQ(diagnostics[0]["range"]["start"]["line"], 4);
  // The rest of the server still answers on a story that does not pack.
  EXPECT_TRUE(Request("textDocument/hover", At("story.src", 1, 12)).contains("result"));
}

// The raw bytes of a message and the error code that must come back.
struct BadInput {
  const char* body;
  int code;
};

TEST_F(ServerTest, AnswersBadInputWithTheProtocolsErrors) {
  // The codes are those of JSON-RPC: -32700 for bytes that do not parse, -32600 for JSON that is
  // no valid request, -32601 for an unknown method and -32602 for params of the wrong shape.
  const BadInput cases[] = {
      {"{\"jsonrpc\":\"2.0\",\"id\":1,", -32700},
      {"\xff\xfe", -32700},
      {"[1,2]", -32600},
      {"{\"jsonrpc\":\"2.0\",\"id\":7}", -32600},
      {"{\"jsonrpc\":\"2.0\",\"id\":[1],\"method\":\"shutdown\"}", -32600},
      {"{\"jsonrpc\":\"2.0\",\"id\":7,\"method\":\"no/such\"}", -32601},
      {"{\"jsonrpc\":\"2.0\",\"id\":7,\"method\":\"textDocument/hover\"}", -32602},
      {"{\"jsonrpc\":\"2.0\",\"id\":7,\"method\":\"textDocument/hover\",\"params\":"
       "{\"textDocument\":{\"uri\":5},\"position\":{}}}",
       -32602},
  };
  for (const BadInput& c : cases) {
    sent_.clear();
    // Goes straight to the server, because the fixture's Receive dumps a Json value and could not
    // send broken text. Clearing sent_ first makes element 0 the answer to this very message, and
    // even one without a usable id must get exactly one answer.
    server_.Receive(c.body);
    ASSERT_EQ(sent_.size(), 1u) << c.body;
    EXPECT_EQ(sent_[0]["error"]["code"], c.code) << c.body;
  }
  sent_.clear();
  // Without an id a message is a notification, so even params that lack a document must bring no
  // error reply.
  server_.Receive("{\"jsonrpc\":\"2.0\",\"method\":\"textDocument/didOpen\",\"params\":{}}");
  server_.Receive("{\"jsonrpc\":\"2.0\",\"method\":\"$/cancelRequest\",\"params\":{\"id\":1}}");
  EXPECT_TRUE(sent_.empty()) << "a notification is never answered";
  // A document outside any story still answers, with nothing.
  EXPECT_TRUE(Result("textDocument/hover", At("elsewhere.src", 0, 0)).is_null());
}

TEST_F(ServerTest, AnswersEveryMethodWhateverItsParams) {
  const char* const requests[] = {
      "textDocument/definition",   "textDocument/references",
      "textDocument/hover",        "textDocument/completion",
      "textDocument/rename",       "textDocument/documentSymbol",
      "textDocument/foldingRange", "textDocument/semanticTokens/full",
      "textDocument/codeAction",   "initialize",
  };
  const char* const notifications[] = {"textDocument/didOpen", "textDocument/didChange",
                                       "textDocument/didClose"};
  Open("story.src", kMain);
  const Json doc = Doc("story.src");
  // From no params at all to ones that are right in part: values of the wrong type, positions
  // before and past the text, and diagnostics whose data or range makes no sense.
  const Json params[] = {
      nullptr,
      5,
      Json::object(),
      {{"textDocument", 5}},
      {{"textDocument", {{"uri", 5}}}},
      {{"textDocument", doc}, {"position", {{"line", -1}, {"character", -5}}}},
      {{"textDocument", doc}, {"position", {{"line", 999}, {"character", 0}}}},
      {{"textDocument", doc}, {"position", {{"line", 1}, {"character", 9999}}}, {"newName", 5}},
      {{"textDocument", doc}, {"context", 5}, {"contentChanges", Json::array()}},
      Json::parse(R"({"context":{"diagnostics":[{"code":"numeric-jump","data":5}]},
                      "contentChanges":[5]})"),
      Json::parse(R"({"context":{"diagnostics":[{"code":"name-case","data":5,
                      "range":{"start":{"line":99,"character":0}}}]}})"),
  };
  for (Json p : params) {
    // Adds a real document where none is given, so the request gets past the document lookup and
    // the other bad values are reached. The loop works on a copy, which leaves the table as it
    // was.
    if (p.is_object() && !p.contains("textDocument")) p["textDocument"] = doc;
    for (const char* method : requests) {
      Json response = Request(method, p);
      EXPECT_TRUE(response.contains("result") || response.contains("error"))
          << method << " " << p.dump();
    }
    // These change the server's state between the rounds: didClose may close story.src, and the
    // next round then runs on what is left. That is why the story is opened again after the loop.
    for (const char* method : notifications) Notify(method, p);
    Settle();
  }
  // The story is still served afterwards.
  Open("story.src", kMain);
  EXPECT_TRUE(Result("textDocument/definition", At("story.src", 1, 28)).is_object());
}

TEST(ServerLifecycle, RefusesRequestsBeforeInitializeAndExitsWithTheRightStatus) {
  // Declared before the server, whose callback holds a reference to it.
  std::vector<Json> sent;
  Server server([&](const Json& m) { sent.push_back(m); }, [] { return Clock::time_point{}; });
  server.Receive(R"({"jsonrpc":"2.0","id":1,"method":"textDocument/hover","params":{}})");
  ASSERT_EQ(sent.size(), 1u);
  // -32002 is the protocol's code for a server not yet initialized. After shutdown a request is
  // refused as invalid instead, with -32600.
  EXPECT_EQ(sent[0]["error"]["code"], -32002);
  server.Receive(R"({"jsonrpc":"2.0","id":2,"method":"initialize","params":{}})");
  server.Receive(R"({"jsonrpc":"2.0","id":3,"method":"shutdown"})");
  server.Receive(R"({"jsonrpc":"2.0","id":4,"method":"textDocument/hover","params":{}})");
  EXPECT_EQ(sent.back()["error"]["code"], -32600);
  // Shutdown alone does not end the server; only the exit notification does. The status is 0
  // because shutdown came first.
  EXPECT_FALSE(server.Exited());
  server.Receive(R"({"jsonrpc":"2.0","method":"exit"})");
  EXPECT_TRUE(server.Exited());
  EXPECT_EQ(server.ExitStatus(), 0);

  Server abrupt([](const Json&) {}, [] { return Clock::time_point{}; });
  // Exit has to work even before initialize, and without a shutdown it gives status 1.
  abrupt.Receive(R"({"jsonrpc":"2.0","method":"exit"})");
  EXPECT_TRUE(abrupt.Exited());
  EXPECT_EQ(abrupt.ExitStatus(), 1);
}

}  // namespace
}  // namespace tsuzuri::lsp
