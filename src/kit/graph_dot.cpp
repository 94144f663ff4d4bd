// SPDX-License-Identifier: MIT
#include "kit/graph_dot.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "kit/file_io.h"
#include "kit/lint_report.h"
#include "kit/story_input.h"
#include "kit/story_map.h"
#include "core/runner/commands.h"

extern char** environ;

namespace tsuzuri::kit {

namespace {

// Line breaks read as spaces; other control bytes, which dot refuses or
// passes into SVG where XML forbids them, as their Control Pictures (U+2400).
std::string DotQuoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n' || c == '\r') {
      out += ' ';
    } else if (byte < 0x20 || byte == 0x7F) {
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
  auto past = [&](size_t from, char16_t c) {
    size_t at = t.find(c, from);
    return at == TextView::npos ? t.size() : at + 1;
  };
  const runner::Command* command = runner::FindCommand(t[i]);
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
      return nullptr;
  }
}

bool BreaksLine(char16_t letter) {
  const runner::Command* command = runner::FindCommand(letter);
  return command != nullptr && (command->kind == CommandKind::kLineBreak ||
                                command->kind == CommandKind::kPageBreak);
}

}  // namespace

std::string FirstWords(TextView text, size_t max_chars) {
  Text words;
  size_t i = 0;
  while (i < text.size() && words.size() < max_chars) {
    char16_t c = text[i];
    if (c == kBackslash && i + 1 < text.size()) {
      char16_t letter = text[i + 1];
      if (BreaksLine(letter) && !words.empty() && words.back() != u' ') words += u' ';
      // A record that is all control flow is named by what it does.
      if (words.empty() && FlowName(letter) != nullptr) return FlowName(letter);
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
  if (i < text.size()) out += "…";
  return out;
}

namespace {

// What a node shows beyond its words: the variables it sets, the media it
// uses, its findings (as a tooltip, and by colour), its source line.
std::string NodeAttributes(const MapNode& node) {
  std::string attrs;
  std::string style = node.missing ? "dotted" : node.reached ? "" : "dashed";
  if (!node.findings.empty()) {
    style += style.empty() ? "filled" : ",filled";
    attrs += std::string(", fillcolor=") + (node.HasError() ? "\"#f6c6c6\"" : "\"#fbefb8\"");
  }
  if (!style.empty()) attrs = ", style=" + (style.find(',') == std::string::npos ? style : "\"" + style + "\"") + attrs;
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
    for (const Finding* f : node.findings) {
      tip += (tip.empty() ? "" : " / ") + std::string(SeverityName(f->severity)) + ": " +
             f->message + " [" + f->rule + "]";
    }
    attrs += ", tooltip=" + DotQuoted(tip);
  }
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
    out << "  r" << node.record << " [label=" << DotQuoted(label) << NodeAttributes(node)
        << "];\n";
  }
  bool has_end = false;
  for (const Edge& e : shape.edges) has_end |= e.to == 0;
  if (has_end) out << "  end [label=\"END\", shape=doublecircle];\n";
  for (const Edge& e : shape.edges) {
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

// Runs "dot -Tsvg -oOUT" with the DOT text on its input (no shell).
bool RunDot(const std::string& dot_text, const std::string& out_path, std::string& reason) {
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
    reason = std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], STDIN_FILENO);
  // The file name joined to its option, so no name can read as another option.
  std::vector<std::string> args = {"dot", "-Tsvg", "-o" + out_path};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "dot", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[0]);
  if (rc != 0) {
    ::close(pipe_fds[1]);
    reason = rc == ENOENT ? "Graphviz's dot is not installed (apt-get install graphviz)"
                          : std::strerror(rc);
    return false;
  }
  // dot may stop reading early; a broken pipe must not end this program.
  std::signal(SIGPIPE, SIG_IGN);
  size_t done = 0;
  while (done < dot_text.size()) {
    ssize_t w = ::write(pipe_fds[1], dot_text.data() + done, dot_text.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) break;
    done += static_cast<size_t>(w);
  }
  ::close(pipe_fds[1]);
  int wstatus = 0;
  while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0) return true;
  if (WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 127) {
    reason = "Graphviz's dot could not be run";
  } else {
    reason = "dot failed (exit status " + std::to_string(WEXITSTATUS(wstatus)) + ")";
  }
  return false;
}

// A scratch file of this program's own, removed when it goes out of scope.
struct ScratchFile {
  std::string path;
  ~ScratchFile() {
    if (!path.empty()) ::unlink(path.c_str());
  }
  bool Create(std::string& reason) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "tsuzuri-svg-XXXXXX").string();
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
      reason = std::strerror(errno);
      return false;
    }
    ::close(fd);
    path = pattern;
    return true;
  }
};

}  // namespace

bool RenderSvg(const std::string& dot_text, const std::string& svg_path, std::ostream& out,
               std::string& reason) {
  ScratchFile scratch;
  if (!scratch.Create(reason) || !RunDot(dot_text, scratch.path, reason)) return false;
  std::string svg;
  std::ifstream in(scratch.path, std::ios::binary);
  svg.assign(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) {
    reason = "cannot read dot's output";
    return false;
  }
  return WriteOutput(svg_path, svg, out, reason);
}

namespace {

int WriteOrSay(const std::string& path, const std::string& contents, std::ostream& out,
               std::ostream& err) {
  std::string reason;
  if (WriteOutput(path, contents, out, reason)) return 0;
  if (path == kStandardOutput && out.fail()) return 1;  // out's owner reports it
  err << "tsuzuri-cli graph: cannot write " << OutputName(path) << ": " << reason << '\n';
  return 1;
}

int WriteSvgFile(const StoryInput& in, const LintResult& shape, const std::string& svg_path,
                 std::ostream& out, std::ostream& err) {
  std::vector<MapNode> nodes = MapNodes(in.story, shape, SourceLines(in));
  if (nodes.size() > kDotRecordLimit) {
    err << "tsuzuri-cli graph: " << nodes.size() << " records are more than dot lays out in "
        << "good time (" << kDotRecordLimit << "); the SVG uses the kit's own layered layout\n";
    std::ostringstream svg;
    WriteSvg(nodes, shape.edges, svg);
    return WriteOrSay(svg_path, svg.str(), out, err);
  }
  std::ostringstream dot;
  WriteDot(in.story, shape, dot, SourceLines(in));
  std::string reason;
  if (!RenderSvg(dot.str(), svg_path, out, reason)) {
    if (svg_path == kStandardOutput && out.fail()) return 1;  // out's owner reports it
    err << "tsuzuri-cli graph: cannot write " << OutputName(svg_path) << ": " << reason << '\n';
    return 1;
  }
  return 0;
}

}  // namespace

int GraphPath(const std::string& path, const std::string& source_path, const GraphOutputs& outputs,
              std::ostream& out, std::ostream& err) {
  StoryInput in;
  LintResult shape;
  if (!LoadAndLint(path, source_path, in, shape, err)) return 1;
  if (!outputs.html.empty()) {
    std::ostringstream page;
    WriteHtmlMap(in, shape, page);
    if (WriteOrSay(outputs.html, page.str(), out, err) != 0) return 1;
  }
  if (!outputs.svg.empty()) return WriteSvgFile(in, shape, outputs.svg, out, err);
  if (outputs.html.empty()) WriteDot(in.story, shape, out, SourceLines(in));
  return 0;
}

}  // namespace tsuzuri::kit
