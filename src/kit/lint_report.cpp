// SPDX-License-Identifier: MIT
#include "kit/lint_report.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "kit/lint_media.h"

namespace tsuzuri::kit {

namespace {

std::string Plural(int n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// What a folder's stale source says, as a finding of the whole file.
std::optional<Finding> StaleFinding(const StoryInput& in) {
  if (in.stale_source.empty()) return std::nullopt;
  return Finding{Severity::kWarning, 0, 0,
                 in.stale_source + " is newer than " + in.file +
                     ": this checks the older records; pack the source again (tsuzuri-cli pack " +
                     in.stale_source + ") or check it with --source",
                 "stale-source"};
}

// Where a finding stands in the source it came from.
SourcePlace PlaceOf(const StoryInput& in, const Finding& f) {
  return f.place ? *f.place : in.SourcePosition(f.record, f.column);
}

std::string Summary(const LintResult& result) {
  std::string line = Plural(result.errors, "error") + ", " + Plural(result.warnings, "warning");
  if (result.hints > 0) line += ", " + Plural(result.hints, "hint");
  return line;
}

// The story's findings: its records', and a source's own.
LintResult LintInput(const StoryInput& in) {
  FolderMediaChecker media(in.media_dir);
  LintResult result = LintStory(in.story, media);
  if (in.from_source) LintSourceNames(in.source, result);
  return result;
}

}  // namespace

void WriteFindings(const StoryInput& in, const LintResult& result, std::ostream& out) {
  for (const Finding& f : result.findings) {
    const std::string tail = " [" + f.rule + "]\n";
    if (f.record == 0) {
      out << in.file << ": " << SeverityName(f.severity) << ": " << f.message << tail;
    } else if (in.from_source) {
      SourcePlace place = PlaceOf(in, f);
      out << in.SourceFile(place) << ':' << place.line << ':' << place.column << ": "
          << SeverityName(f.severity) << ": " << f.message << " [record " << f.record << "]"
          << tail;
    } else {
      out << in.file << ':' << f.record << ':' << f.column << ": " << SeverityName(f.severity)
          << ": " << f.message << tail;
    }
  }
  if (!result.findings.empty()) out << Summary(result) << '\n';
}

void WarnIfStale(const StoryInput& in, std::ostream& err) {
  if (std::optional<Finding> f = StaleFinding(in)) {
    err << in.file << ": warning: " << f->message << " [" << f->rule << "]\n";
  }
}

bool LoadAndLint(const std::string& path, const std::string& source_path, StoryInput& in,
                 LintResult& lint, std::ostream& err) {
  if (!LoadStoryInput(path, source_path, in, err)) {
    in.WriteSourceErrors(err);
    return false;
  }
  WarnIfStale(in, err);
  lint = LintInput(in);
  // A map and the figures show what is wrong; advice stays with lint.
  std::erase_if(lint.findings, [](const Finding& f) { return f.severity == Severity::kHint; });
  CountFindings(lint);
  return true;
}

void WriteFindingsJson(const StoryInput& in, const LintResult& result, std::ostream& out) {
  nlohmann::json findings = nlohmann::json::array();
  for (const Finding& f : result.findings) {
    nlohmann::json j = {{"severity", SeverityName(f.severity)},
                        {"record", f.record},
                        {"column", f.column},
                        {"message", f.message},
                        {"rule", f.rule}};
    if (in.from_source) {
      SourcePlace place = PlaceOf(in, f);
      j["source_file"] = in.SourceFile(place);
      j["line"] = place.line;
      j["source_column"] = place.column;
    }
    findings.push_back(std::move(j));
  }
  nlohmann::json doc = {{"file", in.file},
                        {"source", in.from_source},
                        {"errors", result.errors},
                        {"warnings", result.warnings},
                        {"hints", result.hints},
                        {"findings", std::move(findings)}};
  out << doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

void WriteSourceErrorsJson(const StoryInput& in, std::ostream& out) {
  nlohmann::json findings = nlohmann::json::array();
  for (const SourceError& e : in.source.errors) {
    nlohmann::json j = {{"severity", "error"},
                        {"record", 0},
                        {"source_file", in.source.files.at(e.file)},
                        {"line", e.line},
                        {"source_column", e.column},
                        {"message", e.message}};
    if (!e.rule.empty()) j["rule"] = e.rule;
    findings.push_back(std::move(j));
  }
  nlohmann::json doc = {{"file", in.file},
                        {"source", true},
                        {"errors", in.source.errors.size()},
                        {"warnings", 0},
                        {"findings", std::move(findings)}};
  out << doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

int LintPath(const std::string& path, const std::string& source_path, bool json,
             const RuleSettings& settings, std::ostream& out, std::ostream& err) {
  StoryInput in;
  if (!LoadStoryInput(path, source_path, in, err)) {
    if (json && !in.source.errors.empty()) {
      WriteSourceErrorsJson(in, out);
    } else {
      in.WriteSourceErrors(out);
    }
    return 1;
  }
  LintResult result = LintInput(in);
  if (std::optional<Finding> stale = StaleFinding(in)) {
    result.findings.insert(result.findings.begin(), *stale);
  }
  ApplyRules(settings, result);
  if (json) {
    WriteFindingsJson(in, result, out);
  } else {
    WriteFindings(in, result, out);
  }
  return result.errors > 0 ? 1 : 0;
}

}  // namespace tsuzuri::kit
