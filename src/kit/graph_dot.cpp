// SPDX-License-Identifier: MIT
#include "kit/graph_dot.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "core/runner/commands.h"
#include "kit/file_io.h"
#include "kit/graph_layout.h"
#include "kit/lint_report.h"
#include "kit/story_input.h"
#include "kit/story_map.h"

namespace tsuzuri::kit {

namespace {

// Line breaks read as spaces; other control bytes, which dot refuses or
// passes into SVG where XML forbids them, as their Control Pictures (U+2400).
std::string DotQuoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    // Read as unsigned because char may be signed: the bytes of a UTF-8 sequence, 0x80 and up,
    // would then be negative and pass for control bytes below 0x20.
    auto byte = static_cast<unsigned char>(c);
    // Adds the escape and lets the character itself follow in the last branch. An unescaped quote
    // would end the DOT string, and a lone backslash would start one of dot's own label escapes.
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n' || c == '\r') {
      out += ' ';
    } else if (byte < 0x20 || byte == 0x7F) {
      // The pictures lie in the order of the control codes, so a tab, 0x09, becomes U+2409; DEL
      // lies outside that run and has its own, U+2421.
      char16_t picture = byte == 0x7F ? u'\u2421' : static_cast<char16_t>(0x2400 + byte);
      out += ToUtf8(Text(1, picture));
    } else {
      out += c;
    }
  }
  return out + "\"";
}

using runner::CommandKind;

// Index past the argument of the command whose letter is at i.
size_t SkipCommand(TextView t, size_t i) {
  // Gives the index just after the next c, or the end of the text when c is absent, so an unclosed
  // argument swallows the rest instead of showing up as words.
  auto past = [&](size_t from, char16_t c) {
    size_t at = t.find(c, from);
    return at == TextView::npos ? t.size() : at + 1;
  };
  const runner::Command* command = runner::FindCommand(t[i]);
  // An unknown letter is treated like kTrace, which lands in the default case: the letter alone is
  // skipped and what follows it reads as words.
  switch (command ? command->kind : CommandKind::kTrace) {
    case CommandKind::kPicture:
    case CommandKind::kMusic:
    case CommandKind::kSound:
      return past(i + 1, u'/');
    case CommandKind::kCalculation:
      return past(i + 1, u']');
    case CommandKind::kJump:
    case CommandKind::kConditional:
    case CommandKind::kChoice:
    case CommandKind::kEnd:
      // Control flow ends the visible part of a record, so the rest is passed over. FirstWords
      // then finds itself at the end of the text and adds no ellipsis.
      return t.size();
    default:
      return i + 1;
  }
}

// What a record that starts with control flow is named by.
const char* FlowName(char16_t letter) {
  const runner::Command* command = runner::FindCommand(letter);
  if (command == nullptr) return nullptr;
  switch (command->kind) {
    case CommandKind::kChoice:
      return "(choice)";
    case CommandKind::kConditional:
      return "(condition)";
    case CommandKind::kJump:
      return "(jump)";
    default:
      // Null tells FirstWords to go on reading. kEnd falls here as well, so a record that starts
      // with it gets an empty name.
      return nullptr;
  }
}

bool BreaksLine(char16_t letter) {
  const runner::Command* command = runner::FindCommand(letter);
  return command != nullptr &&
         (command->kind == CommandKind::kLineBreak || command->kind == CommandKind::kPageBreak);
}

}  // namespace

std::string FirstWords(TextView text, size_t max_chars) {
  Text words;
  size_t i = 0;
  // max_chars counts UTF-16 units of the collected words, with single spaces included and skipped
  // commands left out.
  while (i < text.size() && words.size() < max_chars) {
    char16_t c = text[i];
    // A backslash that is the last character has no letter after it and is kept as ordinary text.
    if (c == kBackslash && i + 1 < text.size()) {
      char16_t letter = text[i + 1];
      // A line or page break stands for a space, so that words on either side do not run together;
      // none is added at the start or after another space.
      if (BreaksLine(letter) && !words.empty() && words.back() != u' ') words += u' ';
      // A record that is all control flow is named by what it does.
      if (words.empty() && FlowName(letter) != nullptr) return FlowName(letter);
      // Passes the letter's index, as SkipCommand expects. The result is past that letter, so the
      // loop moves forward on each command.
      i = SkipCommand(text, i + 1);
      continue;
    }
    bool blank = c == u' ' || c == u'\u3000' || c == u'\t' || c == u'\r' || c == u'\n';
    // Runs of blanks, full-width ones included, read as one space.
    if (!blank) {
      words += c;
    } else if (!words.empty() && words.back() != u' ') {
      words += u' ';
    }
    ++i;
  }
  while (!words.empty() && words.back() == u' ') words.pop_back();
  std::string out = ToUtf8(words);
  // Text is left over when the limit stopped the loop. With a limit of 3, "ab  cd" collects "ab"
  // and a space, loses the space above, and comes out as "ab…".
  if (i < text.size()) out += "…";
  return out;
}

namespace {

// What a node shows beyond its words: the variables it sets, the media it
// uses, its findings (as a tooltip, and by colour), its source line.
std::string NodeAttributes(const MapNode& node) {
  std::string attrs;
  // Missing wins over unreached: a record that does not exist is dotted, one that exists but is
  // not reached is dashed, and a reached one keeps the plain outline.
  std::string style = node.missing ? "dotted" : node.reached ? "" : "dashed";
  if (!node.findings.empty()) {
    // Graphviz paints fillcolor only on a node whose style has "filled", so the two are set
    // together.
    style += style.empty() ? "filled" : ",filled";
    attrs += std::string(", fillcolor=") + (node.HasError() ? "\"#f6c6c6\"" : "\"#fbefb8\"");
  }
  // Placed in front of the fillcolor gathered above. A comma is not allowed in a bare DOT value,
  // so an unreached record with findings but no error gives style="dashed,filled", while "filled"
  // alone goes unquoted. Each attribute starts with ", " because WriteDot puts the label before
  // them.
  if (!style.empty())
    attrs =
        ", style=" + (style.find(',') == std::string::npos ? style : "\"" + style + "\"") + attrs;
  // facts may be null, so it is tested before each use.
  if (node.facts && !node.facts->sets.empty()) {
    std::string sets;
    for (const std::string& v : node.facts->sets) sets += (sets.empty() ? "" : " ") + v;
    attrs += ", sets=" + DotQuoted(sets);
  }
  if (node.facts && !node.facts->media.empty()) {
    std::string media;
    for (const std::string& m : node.facts->media) media += (media.empty() ? "" : " ") + m;
    attrs += ", media=" + DotQuoted(media);
  }
  if (!node.findings.empty()) {
    std::string tip;
    // All findings go into one line, parted by " / ", each as severity, message and rule in
    // brackets.
    for (const Finding* f : node.findings) {
      tip += (tip.empty() ? "" : " / ") + std::string(SeverityName(f->severity)) + ": " +
             f->message + " [" + f->rule + "]";
    }
    attrs += ", tooltip=" + DotQuoted(tip);
  }
  // A line of 0 or less means that no source line is known, and the attribute is left out.
  if (node.source_line > 0) attrs += ", source_line=" + std::to_string(node.source_line);
  return attrs;
}

}  // namespace

void WriteDot(const Story& story, const LintResult& shape, std::ostream& out,
              const std::vector<int>& source_lines) {
  out << "digraph story {\n"
         "  node [shape=box, fontname=\"IPAGothic\"];\n"
         "  edge [fontname=\"IPAGothic\", fontsize=10];\n";
  for (const MapNode& node : MapNodes(story, shape, source_lines)) {
    std::string label = std::to_string(node.record) + ": " + node.words;
    out << "  r" << node.record << " [label=" << DotQuoted(label) << NodeAttributes(node) << "];\n";
  }
  bool has_end = false;
  // An edge to 0 leads to the end of the story. The END node is declared once, and just when some
  // edge needs it, so a story without an ending shows no stray node.
  for (const Edge& e : shape.edges) has_end |= e.to == 0;
  if (has_end) out << "  end [label=\"END\", shape=doublecircle];\n";
  for (const Edge& e : shape.edges) {
    // Ids must match those given to the nodes above: "r" and the record number, or "end" for
    // target 0. An edge from 3 to 0 is written as "r3 -> end".
    out << "  r" << e.from << " -> ";
    if (e.to == 0) {
      out << "end";
    } else {
      out << 'r' << e.to;
    }
    if (!e.label.empty()) out << " [label=" << DotQuoted(e.label) << "]";
    out << ";\n";
  }
  out << "}\n";
}

namespace {

// A scratch file of this program's own, removed when it goes out of scope.
struct ScratchFile {
  std::string path;
  ~ScratchFile() {
    // path is empty until Create has succeeded, so a failed Create leaves nothing to remove.
    if (!path.empty()) ::unlink(path.c_str());
  }
  bool Create(std::string& reason) {
    std::error_code ec;
    // With the error_code overload a failed lookup gives an empty path instead of throwing, and
    // the pattern then names a file in the current folder.
    std::string pattern =
        (std::filesystem::temp_directory_path(ec) / "tsuzuri-svg-XXXXXX").string();
    // mkstemp writes the chosen name over the six X's, which is why pattern is a mutable string,
    // and creates the file in the same step, so no other process can take the name in between.
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
      reason = std::strerror(errno);
      return false;
    }
    ::close(fd);
    // Only the name is kept; the layout program opens the file by it through its -o option.
    path = pattern;
    return true;
  }
};

}  // namespace

bool RenderSvg(const std::string& dot_text, const std::string& svg_path, std::ostream& out,
               std::string& reason) {
  // Each outcome other than kDone becomes false here, so reason is what tells a missing program
  // from a failed or stopped one.
  return RenderWith("dot", kLayoutSeconds, dot_text, svg_path, out, reason) == EngineOutcome::kDone;
}

EngineOutcome RenderWith(const std::string& program, double seconds, const std::string& dot_text,
                         const std::string& svg_path, std::ostream& out, std::string& reason) {
  // Lives until this function returns, so the file outlasts both the engine's run and the reading,
  // and is removed on every return path.
  ScratchFile scratch;
  if (!scratch.Create(reason)) return EngineOutcome::kFailed;
  // The engine writes to the scratch file and not to svg_path, so one that fails or is stopped
  // halfway leaves the old SVG alone.
  EngineOutcome ran = RunEngine(program, dot_text, scratch.path, seconds, reason);
  if (ran != EngineOutcome::kDone) return ran;
  std::string svg;
  std::ifstream in(scratch.path, std::ios::binary);
  svg.assign(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) {
    reason = "cannot read " + program + "'s output";
    return EngineOutcome::kFailed;
  }
  // kUnwritten is kept apart from kFailed so that TryEngines can tell a bad target from a bad
  // layout.
  return WriteOutput(svg_path, svg, out, reason) ? EngineOutcome::kDone : EngineOutcome::kUnwritten;
}

namespace {

// Says why path could not be written, unless out's owner reports it.
int SayUnwritten(const std::string& path, const std::string& reason, std::ostream& out,
                 std::ostream& err) {
  if (path == kStandardOutput && out.fail()) return 1;  // out's owner reports it
  err << "tsuzuri-cli graph: cannot write " << OutputName(path) << ": " << reason << '\n';
  return 1;
}

int WriteOrSay(const std::string& path, const std::string& contents, std::ostream& out,
               std::ostream& err) {
  // The result is the command's exit status, not a bool: 0 when written, 1 after the failure has
  // been dealt with.
  std::string reason;
  if (WriteOutput(path, contents, out, reason)) return 0;
  return SayUnwritten(path, reason, out, err);
}

std::string ShapeText(const GraphShape& shape) {
  return std::to_string(shape.nodes) + " records with " + std::to_string(shape.edges) + " edges";
}

std::string DotText(const StoryInput& in, const LintResult& shape) {
  std::ostringstream dot;
  WriteDot(in.story, shape, dot, SourceLines(in));
  return dot.str();
}

// Tries Graphviz's engines in order, up to the kit's own; the exit status
// once one has laid the SVG out or its writing failed, else nothing, with
// why saying what the last one found.
std::optional<int> TryEngines(const StoryInput& in, const LintResult& shape,
                              const GraphOutputs& outputs, const std::vector<LayoutEngine>& order,
                              std::string& why, std::ostream& out, std::ostream& err) {
  // Leaves before the DOT text is built, which no engine would read. front() needs a non-empty
  // order, which LayoutOrder guarantees by ending with kKit.
  if (order.front() == LayoutEngine::kKit) return std::nullopt;
  std::string dot_text = DotText(in, shape);
  for (LayoutEngine engine : order) {
    if (engine == LayoutEngine::kKit) break;
    std::string reason;
    EngineOutcome outcome =
        RenderWith(EngineName(engine), outputs.layout_seconds, dot_text, outputs.svg, out, reason);
    if (outcome == EngineOutcome::kDone) {
      // why is already set when dot was passed over for the graph's size or an earlier engine
      // failed; the user is then told which engine stepped in. A first-choice dot that succeeds
      // says nothing.
      if (!why.empty())
        err << "tsuzuri-cli graph: " << why << "; the SVG is laid out by " << EngineName(engine)
            << '\n';
      return 0;
    }
    // Ends the search, since another engine's SVG would go to the same target that could not be
    // written.
    if (outcome == EngineOutcome::kUnwritten) return SayUnwritten(outputs.svg, reason, out, err);
    // Replaces the earlier reason, so a later message gives the latest failure.
    why = reason;
  }
  return std::nullopt;
}

// Tries the engines the graph's shape calls for, each bounded in time, and
// falls back to the kit's own layout, saying why on err.
int WriteSvgFile(const StoryInput& in, const LintResult& shape, const GraphOutputs& outputs,
                 std::ostream& out, std::ostream& err) {
  // Used twice: to measure the shape and, if no Graphviz program delivers, to draw the kit's own
  // SVG.
  std::vector<MapNode> nodes = MapNodes(in.story, shape, SourceLines(in));
  GraphShape measured = MeasureShape(nodes, shape.edges);
  std::vector<LayoutEngine> order = LayoutOrder(measured);
  std::string why;
  // Needed because no engine's failure will explain why dot was skipped. For example, 5000 records
  // with 7000 edges and no row wider than 40 are sparse, but over dot's 6000 edges, so the order
  // holds just the kit's layout and this text is the whole explanation.
  if (order.front() != LayoutEngine::kDot) {
    why = ShapeText(measured) + " are more than dot lays out in good time";
  }
  if (std::optional<int> done = TryEngines(in, shape, outputs, order, why, out, err)) return *done;
  // why is set by now: either dot was not first and the text above was stored, or dot ran and
  // TryEngines stored its reason.
  err << "tsuzuri-cli graph: " << why << "; the SVG uses " << EngineName(LayoutEngine::kKit)
      << '\n';
  std::ostringstream svg;
  WriteSvg(nodes, shape.edges, svg);
  return WriteOrSay(outputs.svg, svg.str(), out, err);
}

}  // namespace

int GraphPath(const std::string& path, const std::string& source_path, const GraphOutputs& outputs,
              std::ostream& out, std::ostream& err) {
  StoryInput in;
  LintResult shape;
  if (!LoadAndLint(path, source_path, in, shape, err)) return 1;
  if (!outputs.html.empty()) {
    std::ostringstream page;
    // The folder the page will lie in: "out/map.html" gives "out". It is empty for standard output
    // and also for a bare name such as "map.html".
    std::string page_dir = outputs.html == kStandardOutput
                               ? ""
                               : std::filesystem::path(outputs.html).parent_path().string();
    WriteHtmlMap(in, shape, page, page_dir);
    // A page that cannot be written ends the command, so the SVG is not attempted.
    if (WriteOrSay(outputs.html, page.str(), out, err) != 0) return 1;
  }
  if (!outputs.svg.empty()) return WriteSvgFile(in, shape, outputs, out, err);
  // DOT goes to out when neither an SVG nor a page was asked for; a page alone leaves out free of
  // it.
  if (outputs.html.empty()) WriteDot(in.story, shape, out, SourceLines(in));
  return 0;
}

}  // namespace tsuzuri::kit
