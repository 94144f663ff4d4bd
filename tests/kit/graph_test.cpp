// SPDX-License-Identifier: MIT
// The graph of a small story: nodes with their first words, and edges for
// jumps, branches with their condition and choices with caption and condition.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

#include "kit/graph_dot.h"
#include "kit/graph_layout.h"
#include "kit/lint_report.h"
#include "kit/source_format.h"
#include "kit/story_map.h"
#include "kit/story_stats.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace tsuzuri::kit {
namespace {

// Reports no problem for whatever media it is asked about, so a story here can name a.bmp without
// the file existing and the lint findings come from the records alone.
class NoMedia : public MediaChecker {
 public:
  std::optional<MediaProblem> Check(MediaKind, const Text&) override { return std::nullopt; }
};

// Takes source text the whole way to DOT: parse, build the story, lint it, write it. The lint
// result is needed as well as the story, because WriteDot takes its edges and findings from there.
std::string Dot(const std::string& source) {
  Story story = StoryFromSource(ParseSource(source));
  NoMedia media;
  LintResult shape = LintStory(story, media);
  std::ostringstream out;
  WriteDot(story, shape, out);
  return out.str();
}

// Each source line ending in \n is one record, so the three joined literals are record 1. Record 2
// tests AB>2: true goes to record 3, false to the end, which gives the edges [AB>2] and [not
// AB>2]. Nothing jumps to record 4, so it alone carries the dashed style and the warning.
TEST(Graph, SmallStory) {
  std::string dot = Dot(
      "\\/a.bmp/"
      "\\[1=AA]\\[3=AB]森の入口に立っている。\\N道は二つ\\P\\?%北へ,AA?1%小屋へ@(\\#2)@(\\#3)@\n"
      "\\!AB>2,\\#3,\\E,\n"
      "小屋の中\\E\n"
      "誰も来ない\n");
  for (const char* line : {
           "  r1 [label=\"1: 森の入口に立っている。 道は二つ…\", sets=\"AA AB\", "
           "media=\"a.bmp\"];\n",
           "  r2 [label=\"2: (condition)\"];\n",
           "  r3 [label=\"3: 小屋の中\"];\n",
           "  r4 [label=\"4: 誰も来ない\", style=\"dashed,filled\", fillcolor=\"#fbefb8\", "
           "tooltip=\"warning: record 4 is never reached from record 1 [unreachable-record]\"];\n",
           "  end [label=\"END\", shape=doublecircle];\n",
           "  r1 -> r2 [label=\"(1) 北へ\"];\n",
           "  r1 -> r3 [label=\"(2) 小屋へ [AA?1]\"];\n",
           "  r2 -> r3 [label=\"[AB>2]\"];\n",
           "  r2 -> end [label=\"[not AB>2]\"];\n",
           "  r3 -> end;\n",
       }) {
    // The expected strings hold the two leading spaces and the line's end, so an extra attribute
    // on a node, such as a stray tooltip on r3, fails the match too.
    EXPECT_NE(dot.find(line), std::string::npos) << line << "\nin\n" << dot;
  }
  // Searching backwards from position 0 can match only at the very start, so this is a starts-with
  // test.
  EXPECT_EQ(dot.rfind("digraph story {\n", 0), 0u);
}

// The caption holds double quotes and a lone backslash, both special inside a DOT string. Each
// must come out with a backslash before it; the C++ literal below then doubles those once more.
TEST(Graph, LabelsAreQuotedForDot) {
  std::string dot = Dot("\\?%\"quoted\" \\ back@(\\#1)@\n");
  EXPECT_NE(dot.find("r1 -> r1 [label=\"(1) \\\"quoted\\\" \\\\ back\"];"), std::string::npos)
      << dot;
}

TEST(StoryMap, PageShowsFindingsVariablesMediaAndCaptions) {
  testing::TempDir dir;
  dir.Write("story.src",
            "# a story\n"
            "\\/a.bmp/\\[1=AA]はじめ\\P\\?%北へ,AA?1%小屋へ@(\\#2)@(\\#9)@\n"
            "\\!NK?1,\\E,\\#1,\n");
  std::ostringstream page;
  std::ostringstream err;
  // GraphOutputs takes the SVG's path first and the page's second. With "-" the page goes to the
  // stream passed in. The status is 0 although the story has an error finding: drawing a faulty
  // story is still a success.
  ASSERT_EQ(GraphPath(dir.Path(), "", GraphOutputs{"", "-"}, page, err), 0) << err.str();
  std::string html = page.str();
  for (const std::string& part : {
           std::string("<!DOCTYPE html>"),
           std::string("<svg xmlns=\"http://www.w3.org/2000/svg\""),
           std::string("<a href=\"#r1\"><g class=\"node error\" id=\"n1\">"),
           std::string("<section id=\"r2\" data-record=\"2\""),
           std::string("story.src\">" + dir.Path("story.src") + ":2</a>"),
           std::string(dir.Path("story.src") + ":2:43</a> error: jump to record 9"),
           std::string("Sets: AA"),
           std::string("Uses: a.bmp"),
           std::string("(2) 小屋へ [AA?1] → <a href=\"#r9\">record 9</a>"),
           std::string("jump to record 9, past the last record (2)"),
           std::string("NK is read but never set anywhere"),
           std::string("[jump-past-end]"),
       }) {
    EXPECT_NE(html.find(part), std::string::npos) << part << "\nin\n" << html;
  }
  // One self-contained page: nothing to fetch; its script is inline, beside its data.
  for (const char* outside :
       {"<link", "src=\"", "src=", "https:", "url(http", "fetch(", "import("}) {
    // A plain "http:" cannot be on this list, because the SVG namespace required above contains
    // it.
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  }
  for (size_t at = html.find("<script"); at != std::string::npos;
       at = html.find("<script", at + 1)) {
    // The numbers are the lengths of the two literals, 8 and 46. A script tag with another
    // attribute, such as a source to load, matches neither.
    EXPECT_TRUE(html.compare(at, 8, "<script>") == 0 ||
                html.compare(at, 46, "<script type=\"application/json\" id=\"map-data\">") == 0)
        << html.substr(at, 50);
  }
}

// Record i offers i + 1 and i + 2, so nearly every record has two ways in and edges that skip a
// row. Near the end the targets fold back to record 1: 299 offers 300 and 1, and 300 offers 1
// twice. The layout therefore has to cope with a cycle through the whole story.
TEST(StoryMap, LayoutKeepsRowsApartAndDeeperRecordsLower) {
  // A chain with a side branch at every record, and a loop back to the start.
  std::string source;
  const int n = 300;
  for (int i = 1; i <= n; ++i) {
    int next = i < n ? i + 1 : 1;
    source += "\\?%on,%side@(\\#" + std::to_string(next) + ")@(\\#" +
              std::to_string(i < n - 1 ? i + 2 : 1) + ")@\n";
  }
  Story story = StoryFromSource(ParseSource(source));
  NoMedia media;
  LintResult shape = LintStory(story, media);
  std::vector<MapNode> nodes = MapNodes(story, shape, {});
  ASSERT_EQ(nodes.size(), static_cast<size_t>(n));
  std::vector<Placed> placed = LayOut(nodes, shape.edges);
  for (size_t i = 0; i < placed.size(); ++i) {
    for (size_t j = i + 1; j < placed.size(); ++j) {
      const Placed& a = placed[i];
      const Placed& b = placed[j];
      // Two boxes are apart when one lies wholly to the left, right, above or below the other.
      // Boxes that just touch count as apart. All 44,850 pairs are compared, stopping at the first
      // overlap.
      bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                   b.y + b.height <= a.y;
      ASSERT_TRUE(apart) << "records " << nodes[i].record << " and " << nodes[j].record;
    }
  }
  // Record 3 is two jumps from record 1 (by the side branch), record 4 two as well.
  EXPECT_LT(placed[0].y, placed[1].y);
  // Entries of placed stand in the order of nodes, so index 3 is record 4, and y grows downwards.
  // Record 1 leads to 2 and 3 but not to 4, so 4 needs a second jump and must lie below 2.
  EXPECT_LT(placed[1].y, placed[3].y);
}

// A story of n records where each branches three ways (dense) or leads on to
// the next (a chain), as a source.
std::string ChainSource(int n) {
  // Gives n records and n - 1 jumps; the loop stops one short because the last record ends the
  // story.
  std::string source;
  for (int i = 1; i < n; ++i) source += "頁\\P\\#" + std::to_string(i + 1) + "\n";
  return source + "\\E\n";
}

// The targets come from arithmetic, not chance, so the same n gives the same graph in each run.
// The remainder plus 1 stays within 1 to n: for n = 40, record 1 offers 21, 34 and 7.
std::string DenseSource(int n) {
  std::string source;
  for (int i = 1; i <= n; ++i) {
    source += "\\?%一,%二,%三@";
    for (int k = 1; k <= 3; ++k) source += "(\\#" + std::to_string((i * 7 + k * 13) % n + 1) + ")@";
    source += "\n";
  }
  return source;
}

// Measures a story without drawing it, through the same parse, lint and node steps as the drawing
// tests, so the layout choice is tested on real edges.
GraphShape ShapeOf(const std::string& source) {
  Story story = StoryFromSource(ParseSource(source));
  NoMedia media;
  LintResult shape = LintStory(story, media);
  return MeasureShape(MapNodes(story, shape, {}), shape.edges);
}

// The order is a list of engines to try, and the kit's own layout closes each one as the last
// resort. Size alone does not decide: with 5,000 records the chain (4,999 jumps) still goes to
// dot, while the dense story (15,000) goes straight to the kit. At 300 records the dense story has
// 900 choices and dot is already left out.
TEST(Graph, LayoutIsChosenByEdgesAndShape) {
  struct Case {
    const char* what;
    std::string source;
    std::vector<LayoutEngine> order;
  } cases[] = {
      {"a 450-record chain", ChainSource(450), {LayoutEngine::kDot, LayoutEngine::kKit}},
      {"a 5,000-record chain", ChainSource(5000), {LayoutEngine::kDot, LayoutEngine::kKit}},
      {"a 40-record dense story",
       DenseSource(40),
       {LayoutEngine::kDot, LayoutEngine::kSfdp, LayoutEngine::kKit}},
      {"a 300-record dense story", DenseSource(300), {LayoutEngine::kSfdp, LayoutEngine::kKit}},
      {"a 2,000-record dense story", DenseSource(2000), {LayoutEngine::kSfdp, LayoutEngine::kKit}},
      {"a 5,000-record dense story", DenseSource(5000), {LayoutEngine::kKit}},
      {"a 9,000-record chain", ChainSource(9000), {LayoutEngine::kKit}},
  };
  for (const Case& c : cases) {
    std::vector<LayoutEngine> order = LayoutOrder(ShapeOf(c.source));
    std::string got;
    // Collects the engine names for the failure message, where bare enum values would tell the
    // reader little.
    for (LayoutEngine e : order) got += std::string(EngineName(e)) + "; ";
    EXPECT_EQ(order, c.order) << c.what << ": " << got;
  }
}

// A PATH of the test's own: Graphviz programs that are missing or hang.
class FakeTools {
 public:
  // PATH becomes the test's own folder and nothing else, so dot and sfdp are missing unless
  // Hanging puts a script there, whatever the machine has installed. The old value is copied
  // first, since the pointer from getenv may not survive setenv.
  FakeTools() {
    const char* saved = std::getenv("PATH");
    old_path_ = saved ? saved : "";
    ::setenv("PATH", dir_.Path().c_str(), 1);
  }
  // Restoring in the destructor also covers an ASSERT that leaves the test early; otherwise later
  // tests would look for programs in a folder that is gone.
  ~FakeTools() { ::setenv("PATH", old_path_.c_str(), 1); }
  // A program that never finishes (reading nothing, so a large input blocks).
  void Hanging(const std::string& name) {
    // The script needs the old PATH back to find sleep, which is not in the test's folder. With
    // exec, sleep takes over the shell's process, so stopping the started program stops the sleep
    // too and leaves no child behind.
    dir_.Write(name, "#!/bin/sh\nPATH='" + old_path_ + "'\nexec sleep 600\n");
    // A file written as plain text has no execute permission, and without it the script could not
    // be started as a program.
    std::filesystem::permissions(dir_.Path(name), std::filesystem::perms::owner_all);
  }

 private:
  testing::TempDir dir_;
  std::string old_path_;
};

// In each case GraphPath must still succeed, name the tool and the reason on err, and write the
// kit's own SVG. The source picks which tool is tried first: a chain goes to dot, a dense story of
// 300 records to sfdp, as the layout order test shows, so that is the one made to hang.
TEST(Graph, SvgFallsBackWhenGraphvizIsMissingOrTooSlow) {
  struct Case {
    const char* what;
    std::string source;
    std::vector<std::string> hanging;
    std::string said;
  } cases[] = {
      {"no Graphviz", ChainSource(5), {}, "dot is not installed"},
      {"dot hangs", ChainSource(5), {"dot"}, "dot took longer than"},
      // Far more DOT text than a pipe holds, to a program that reads none.
      {"dot hangs unread", ChainSource(3000), {"dot"}, "dot took longer than"},
      {"sfdp hangs", DenseSource(300), {"sfdp"}, "sfdp took longer than"},
  };
  for (const Case& c : cases) {
    testing::TempDir story;
    story.Write("story.src", c.source);
    FakeTools tools;
    for (const std::string& name : c.hanging) tools.Hanging(name);
    GraphOutputs outputs{story.Path("map.svg"), ""};
    // A short limit keeps the test quick; the hanging script sleeps for 600 seconds, so it cannot
    // finish in time.
    outputs.layout_seconds = 0.2;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(GraphPath(story.Path(), "", outputs, out, err), 0) << c.what << ": " << err.str();
    EXPECT_NE(err.str().find(c.said), std::string::npos) << c.what << ": " << err.str();
    EXPECT_NE(err.str().find("the SVG uses the kit's own layered layout"), std::string::npos)
        << c.what << ": " << err.str();
    EXPECT_EQ(story.Read("map.svg").rfind("<svg", 0), 0u) << c.what;
  }
}

// The boxes and edge curves of the kit's SVG, read back from its text.
struct SvgShapes {
  std::map<int, Placed> boxes;  // by record
  // One edge as drawn: the records it joins and its cubic curve.
  struct Drawn {
    int from = 0, to = 0;
    Curve curve;
  };
  std::vector<Drawn> edges;
};

// Moves at to just past key and reads the number there. Since at is left on the number, a run of
// calls reads attributes from left to right and must ask for them in the order they are written.
// The key has to occur from at onwards.
double NumberAfter(const std::string& svg, size_t& at, const char* key) {
  at = svg.find(key, at) + std::strlen(key);
  return std::strtod(svg.c_str() + at, nullptr);
}

// Reads edges first, from their titles and path data, then boxes from the record links. It leans
// on the exact text WriteSvg produces, so a change of attribute order or title wording there has
// to be followed here.
SvgShapes ReadSvg(const std::string& svg) {
  SvgShapes shapes;
  for (size_t at = svg.find("<g class=\"edge\"><title>"); at != std::string::npos;
       at = svg.find("<g class=\"edge\"><title>", at + 1)) {
    SvgShapes::Drawn e;
    size_t p = at;
    e.from = static_cast<int>(NumberAfter(svg, p, "<title>"));
    e.to = static_cast<int>(NumberAfter(svg, p, "→ "));
    // The 5 is the length of the key, which puts d on the first digit after the M.
    size_t d = svg.find(" d=\"M", p) + 5;
    double v[8];
    const char* c = svg.c_str() + d;
    char* end = nullptr;
    // The path holds a start point and one C segment with three points, eight numbers in all.
    // Separators and the C are skipped before each one, and strtod reports where the next search
    // begins.
    for (double& x : v) {
      while (*c == ',' || *c == ' ' || *c == 'C') ++c;
      x = std::strtod(c, &end);
      c = end;
    }
    e.curve = {{v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]}, {v[6], v[7]}};
    shapes.edges.push_back(e);
  }
  for (size_t at = svg.find("<a href=\"#r"); at != std::string::npos;
       at = svg.find("<a href=\"#r", at + 1)) {
    // A copy is moved along, so the outer loop still goes on from the link it found.
    size_t p = at;
    int record = static_cast<int>(NumberAfter(svg, p, "#r"));
    Placed box;
    box.x = NumberAfter(svg, p, "<rect x=\"");
    box.y = NumberAfter(svg, p, "y=\"");
    box.width = NumberAfter(svg, p, "width=\"");
    box.height = NumberAfter(svg, p, "height=\"");
    shapes.boxes[record] = box;
  }
  return shapes;
}

// The box is shrunk by one unit on each side, so a curve that touches or grazes a border is not
// counted as running through it. A box from x = 100 with width 50 counts only between 101 and 149.
bool Inside(const Placed& box, Point p) {
  return p.x > box.x + 1 && p.x < box.x + box.width - 1 && p.y > box.y + 1 &&
         p.y < box.y + box.height - 1;
}

// Record 1 offers five ways on, so records 2 to 6 share one row.
TEST(StoryMap, EdgesKeepOutOfEveryBox) {
  struct Case {
    const char* what;
    std::string record3;
    int to;
  } cases[] = {
      {"a record that jumps to itself", "\\P\\#3\n", 3},
      {"one that jumps to itself after a choice", "\\?%again,%on@(\\#3)@(\\#7)@\n", 3},
      {"a jump along the row, leftwards past a box", "\\#2\n", 2},
      {"a jump along the row, rightwards past a box", "\\#6\n", 6},
      {"a loop back to the row above", "\\P\\#1\n", 1},
  };
  for (const Case& c : cases) {
    // Record 3 is the line that varies; 2, 4, 5 and 6 just go on to 7, which ends the story. Seven
    // records in every case, as the box count below confirms.
    std::string source = "\\?%a,%b,%c,%d,%e@(\\#2)@(\\#3)@(\\#4)@(\\#5)@(\\#6)@\n\\#7\n" +
                         c.record3 + "\\#7\n\\#7\n\\#7\n\\E\n";
    Story story = StoryFromSource(ParseSource(source));
    NoMedia media;
    LintResult shape = LintStory(story, media);
    std::ostringstream svg;
    WriteSvg(MapNodes(story, shape, {}), shape.edges, svg);
    SvgShapes shapes = ReadSvg(svg.str());
    ASSERT_EQ(shapes.boxes.size(), 7u) << c.what;
    bool drawn = false;
    for (const SvgShapes::Drawn& e : shapes.edges) {
      // Only the edge under test is followed; in the case with a choice, 3 → 7 is passed over.
      if (e.from != 3 || e.to != c.to) continue;
      drawn = true;
      // Samples the curve at 0.01 to 0.99 against all seven boxes, the two it joins included, so
      // an edge may not cut through its own record either. The end points are tested separately
      // below.
      for (int i = 1; i < 100; ++i) {
        Point p = e.curve.At(i / 100.0);
        for (const auto& [record, box] : shapes.boxes) {
          EXPECT_FALSE(Inside(box, p))
              << c.what << ": the edge 3 → " << c.to << " runs into record " << record
              << "'s box at " << p.x << "," << p.y;
        }
      }
      // It starts and ends on the boxes it joins.
      const Placed& from = shapes.boxes[3];
      const Placed& to = shapes.boxes[c.to];
      // Accepts a point anywhere in the box or up to half a unit outside it.
      auto on = [](const Placed& b, Point p) {
        return p.x >= b.x - 0.5 && p.x <= b.x + b.width + 0.5 && p.y >= b.y - 0.5 &&
               p.y <= b.y + b.height + 0.5;
      };
      EXPECT_TRUE(on(from, e.curve.from)) << c.what;
      EXPECT_TRUE(on(to, e.curve.to)) << c.what;
    }
    // Without this, an edge missing from the SVG would skip every check in the loop and pass.
    EXPECT_TRUE(drawn) << c.what;
  }
}

// The page counts what count and stats count: the records before the end marker.
TEST(StoryMap, RecordCountAgreesWithStats) {
  // Only records before {end} count: in the second case "a" is one record and the two lines after
  // the marker add none. The page and CountStory are each held to the same expected number, so
  // they cannot agree on a wrong one.
  struct Case {
    const char* what;
    std::string source;
    int records;
  } cases[] = {
      {"an end marker after 28 records", ChainSource(28) + "{end}\n", 28},
      {"records after the end marker", "a\\E\n{end}\nlater\nstill later\n", 1},
      {"no end marker", "a\\P\\#2\nb\\E\n", 2},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    dir.Write("story.src", c.source);
    std::ostringstream page;
    std::ostringstream err;
    ASSERT_EQ(GraphPath(dir.Path(), "", GraphOutputs{"", "-"}, page, err), 0) << err.str();
    StoryInput in;
    LintResult shape;
    ASSERT_TRUE(LoadAndLint(dir.Path(), "", in, shape, err)) << err.str();
    ASSERT_EQ(CountStory(in.story, shape).records, c.records) << c.what;
    // The tag in front and the comma behind pin the whole number, so 128 could not pass for 28.
    std::string said = "<p id=\"summary\">" + std::to_string(c.records) + " records,";
    EXPECT_NE(page.str().find(said), std::string::npos)
        << c.what << ": " << page.str().substr(page.str().find("<p id=\"summary\">"), 60);
  }
}

// Record text that looks like markup stays text, in the page and in its data.
TEST(StoryMap, RecordTextCannotEndThePageScript) {
  // For 2 the loop below adds nothing and the story is the markup record and an end; for 600 it
  // adds records 2 to 599.
  for (int records : {2, 600}) {
    testing::TempDir dir;
    std::string source = "</script><script>alert(1)</script>\\P\\#2\n";
    for (int i = 2; i < records; ++i) source += "頁\\P\\#" + std::to_string(i + 1) + "\n";
    dir.Write("story.src", source + "\\E\n");
    std::ostringstream page;
    std::ostringstream err;
    ASSERT_EQ(GraphPath(dir.Path(), "", GraphOutputs{"", "-"}, page, err), 0) << err.str();
    std::string html = page.str();
    size_t ends = 0;
    for (size_t at = html.find("</script"); at != std::string::npos;
         at = html.find("</script", at + 1)) {
      ++ends;
    }
    // The page has two scripts of its own, its data and its code. The record text holds two
    // closing tags, so a single raw copy would raise the count to 4.
    EXPECT_EQ(ends, 2u) << records << " records";
    // In JSON <\/ reads back as </, so the data keeps the record's exact text while the HTML
    // parser sees no closing tag.
    EXPECT_NE(html.find("<\\/script><script>alert(1)<\\/script>"), std::string::npos) << records;
  }
}

// Records from a chapter link to the chapter's file and line, relative to
// wherever the page is written, and by the absolute name from elsewhere.
TEST(StoryMap, SourceLinksNameTheChapterFileAndLine) {
  testing::TempDir dir;
  dir.Write("story.src", "はじめ\\P\\#2\n@include chapter 2.src\n");
  dir.Write("chapter 2.src", "# the second chapter\n二章\\E\n");
  std::filesystem::create_directories(dir.Path("out/deep"));
  struct Case {
    std::string page;
    std::string prefix;  // of every href
    std::string chapter_href;
  } cases[] = {
      {dir.Path("map.html"), "", "chapter%202.src"},
      {dir.Path("out/deep/map.html"), "file://" + dir.Path() + "/", "chapter%202.src"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(GraphPath(dir.Path(), "", GraphOutputs{"", c.page}, out, err), 0) << err.str();
    std::string html = testing::ReadBytes(c.page);
    for (const std::string& part : {
             "<a class=\"src\" href=\"" + c.prefix + c.chapter_href + "\">" +
                 dir.Path("chapter 2.src") + ":2</a>",
             "<a class=\"src\" href=\"" + c.prefix + "story.src\">" + dir.Path("story.src") +
                 ":1</a>",
         }) {
      EXPECT_NE(html.find(part), std::string::npos) << c.page << ": " << part;
    }
  }
}

// Commands are dropped and \N becomes a space. Text over the limit is cut there and the ellipsis
// comes on top: limit 4 gives four characters plus one. Ideographic spaces vanish at the start and
// shrink to one plain space between words. A record with no words but a choice is named by that
// instead.
TEST(Graph, FirstWordsSkipCommands) {
  EXPECT_EQ(FirstWords(u"\\MPa.mid/\\[1=A]やあ\\Nまた", 16), "やあ また");
  EXPECT_EQ(FirstWords(u"あいうえおかきく", 4), "あいうえ…");
  EXPECT_EQ(FirstWords(u"", 4), "");
  EXPECT_EQ(FirstWords(u"\u3000\u3000題\u3000\u3000名", 8), "題 名");
  EXPECT_EQ(FirstWords(u"\\MPa.mid/\\?%a@(x)@", 8), "(choice)");
}

// The output folder is missing as well, yet the reason must name the tool. PATH is put back before
// the checks, so a failure cannot leave it changed.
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

// Tests that need the real Graphviz ask this first and skip where it is absent.
bool HaveDot() { return tsuzuri::testing::RunProcess({"dot", "-V"}).status == 0; }

// Every control byte a record may hold, as the raw-byte escape writes it.
TEST(Graph, ControlBytesInRecordsStayOutOfTheDotText) {
  std::string raw;
  for (int b = 0; b < 0x20; ++b) {
    // Line feed and carriage return are left out because the source is read line by line, one
    // record to a line.
    if (b == '\n' || b == '\r') continue;
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", b);
    raw += std::string(raw.empty() ? "" : " ") + hex;
  }
  std::string dot = Dot("a{x" + raw + " 7F}b\\?%c{x00}d@(\\#1)@\n");
  for (char c : dot) {
    // As a plain char, the bytes of UTF-8 text can be negative and would wrongly fail the
    // comparison with 0x20. The newline is allowed because the DOT text has lines of its own.
    auto byte = static_cast<unsigned char>(c);
    EXPECT_TRUE(c == '\n' || (byte >= 0x20 && byte != 0x7F)) << "byte " << int(byte) << " in\n"
                                                             << dot;
  }
  // Control bytes appear as their Unicode pictures, U+2400 plus the byte: 00 becomes U+2400 and 01
  // becomes U+2401.
  EXPECT_NE(dot.find("1: a\u2400\u2401"), std::string::npos) << dot;
  EXPECT_NE(dot.find("[label=\"(1) c\u2400d\"]"), std::string::npos) << dot;
  // The checks above need no Graphviz; from here dot itself must accept the text.
  if (!HaveDot()) GTEST_SKIP() << "Graphviz's dot is not installed";
  testing::TempDir dir;
  std::ostringstream out;
  std::string reason;
  EXPECT_TRUE(RenderSvg(dot, dir.Path("story.svg"), out, reason)) << reason;
  EXPECT_NE(dir.Read("story.svg").find("<svg"), std::string::npos);
}

// The graph is never closed, so dot fails on it. The old picture must survive, and the folder must
// hold that one file and no leftover from the attempt.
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
