// The graph of a small story: nodes with their first words, and edges for
// jumps, branches with their condition and choices with caption and condition.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kit/graph_dot.h"
#include "kit/source_format.h"
#include "temp_dir.h"

namespace tsuzuri::kit {
namespace {

class NoMedia : public MediaChecker {
 public:
  std::optional<MediaProblem> Check(MediaKind, const Text&) override { return std::nullopt; }
};

std::string Dot(const std::string& source) {
  Story story = StoryFromSource(ParseSource(source));
  NoMedia media;
  LintResult shape = LintStory(story, media);
  std::ostringstream out;
  WriteDot(story, shape, out);
  return out.str();
}

TEST(Graph, SmallStory) {
  std::string dot =
      Dot("\\/a.bmp/森の入口に立っている。\\N道は二つ\\P\\?%北へ,AA?1%小屋へ@(\\#2)@(\\#3)@\n"
          "\\!AB>2,\\#3,\\E,\n"
          "小屋の中\\E\n"
          "誰も来ない\n");
  for (const char* line : {
           "  r1 [label=\"1: 森の入口に立っている。 道は二つ…\"];\n",
           "  r2 [label=\"2: (condition)\"];\n",
           "  r3 [label=\"3: 小屋の中\"];\n",
           "  r4 [label=\"4: 誰も来ない\", style=dashed];\n",
           "  end [label=\"END\", shape=doublecircle];\n",
           "  r1 -> r2 [label=\"(1) 北へ\"];\n",
           "  r1 -> r3 [label=\"(2) 小屋へ [AA?1]\"];\n",
           "  r2 -> r3 [label=\"[AB>2]\"];\n",
           "  r2 -> end [label=\"[not AB>2]\"];\n",
           "  r3 -> end;\n",
       }) {
    EXPECT_NE(dot.find(line), std::string::npos) << line << "\nin\n" << dot;
  }
  EXPECT_EQ(dot.rfind("digraph story {\n", 0), 0u);
}

TEST(Graph, LabelsAreQuotedForDot) {
  std::string dot = Dot("\\?%\"quoted\" \\ back@(\\#1)@\n");
  EXPECT_NE(dot.find("r1 -> r1 [label=\"(1) \\\"quoted\\\" \\\\ back\"];"), std::string::npos)
      << dot;
}

TEST(Graph, FirstWordsSkipCommands) {
  EXPECT_EQ(FirstWords(u"\\MPa.mid/\\[1=A]やあ\\Nまた", 16), "やあ また");
  EXPECT_EQ(FirstWords(u"あいうえおかきく", 4), "あいうえ…");
  EXPECT_EQ(FirstWords(u"", 4), "");
  EXPECT_EQ(FirstWords(u"\u3000\u3000題\u3000\u3000名", 8), "題 名");
  EXPECT_EQ(FirstWords(u"\\MPa.mid/\\?%a@(x)@", 8), "(choice)");
}

TEST(Graph, SvgWithoutDotSaysWhatIsMissing) {
  const char* saved = std::getenv("PATH");
  std::string old_path = saved ? saved : "";
  ::setenv("PATH", "/nonexistent-folder", 1);
  std::string reason;
  std::ostringstream out;
  bool rendered = RenderSvg("digraph g {}\n", "/nonexistent-folder/out.svg", out, reason);
  ::setenv("PATH", old_path.c_str(), 1);
  EXPECT_FALSE(rendered);
  EXPECT_NE(reason.find("dot is not installed"), std::string::npos) << reason;
}

bool HaveDot() { return std::system("dot -V >/dev/null 2>&1") == 0; }

// Every control byte a record may hold, as the raw-byte escape writes it.
TEST(Graph, ControlBytesInRecordsStayOutOfTheDotText) {
  std::string raw;
  for (int b = 0; b < 0x20; ++b) {
    if (b == '\n' || b == '\r') continue;
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", b);
    raw += std::string(raw.empty() ? "" : " ") + hex;
  }
  std::string dot = Dot("a{x" + raw + " 7F}b\\?%c{x00}d@(\\#1)@\n");
  for (char c : dot) {
    auto byte = static_cast<unsigned char>(c);
    EXPECT_TRUE(c == '\n' || (byte >= 0x20 && byte != 0x7F)) << "byte " << int(byte) << " in\n"
                                                             << dot;
  }
  EXPECT_NE(dot.find("1: a\u2400\u2401"), std::string::npos) << dot;
  EXPECT_NE(dot.find("[label=\"(1) c\u2400d\"]"), std::string::npos) << dot;
  if (!HaveDot()) GTEST_SKIP() << "Graphviz's dot is not installed";
  testing::TempDir dir;
  std::ostringstream out;
  std::string reason;
  EXPECT_TRUE(RenderSvg(dot, dir.Path("story.svg"), out, reason)) << reason;
  EXPECT_NE(dir.Read("story.svg").find("<svg"), std::string::npos);
}

TEST(Graph, FailedDotLeavesTheOldSvg) {
  if (!HaveDot()) GTEST_SKIP() << "Graphviz's dot is not installed";
  testing::TempDir dir;
  dir.Write("story.svg", "old");
  std::ostringstream out;
  std::string reason;
  EXPECT_FALSE(RenderSvg("digraph {", dir.Path("story.svg"), out, reason));
  EXPECT_NE(reason.find("dot failed"), std::string::npos) << reason;
  EXPECT_EQ(dir.Read("story.svg"), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

}  // namespace
}  // namespace tsuzuri::kit
