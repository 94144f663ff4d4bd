#include "kit/lint_report.h"

#include <nlohmann/json.hpp>

namespace tsuzuri::kit {

namespace {

const char* SeverityName(Severity s) { return s == Severity::kError ? "error" : "warning"; }

}  // namespace

void WriteFindings(const StoryInput& in, const LintResult& result, std::ostream& out) {
  for (const Finding& f : result.findings) {
    if (in.from_source) {
      int line = 0;
      int column = 0;
      in.SourcePosition(f.record, f.column, line, column);
      out << in.file << ':' << line << ':' << column << ": " << SeverityName(f.severity) << ": "
          << f.message << " [record " << f.record << "]\n";
    } else {
      out << in.file << ':' << f.record << ':' << f.column << ": " << SeverityName(f.severity)
          << ": " << f.message << '\n';
    }
  }
}

void WriteFindingsJson(const StoryInput& in, const LintResult& result, std::ostream& out) {
  nlohmann::json findings = nlohmann::json::array();
  for (const Finding& f : result.findings) {
    nlohmann::json j = {{"severity", SeverityName(f.severity)},
                        {"record", f.record},
                        {"column", f.column},
                        {"message", f.message}};
    if (in.from_source) {
      int line = 0;
      int column = 0;
      in.SourcePosition(f.record, f.column, line, column);
      j["line"] = line;
      j["source_column"] = column;
    }
    findings.push_back(std::move(j));
  }
  nlohmann::json doc = {{"file", in.file},
                        {"source", in.from_source},
                        {"errors", result.errors},
                        {"warnings", result.warnings},
                        {"findings", std::move(findings)}};
  out << doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

void WriteSourceErrorsJson(const StoryInput& in, std::ostream& out) {
  nlohmann::json findings = nlohmann::json::array();
  for (const SourceError& e : in.source.errors) {
    findings.push_back({{"severity", "error"},
                        {"record", 0},
                        {"line", e.line},
                        {"source_column", e.column},
                        {"message", e.message}});
  }
  nlohmann::json doc = {{"file", in.file},
                        {"source", true},
                        {"errors", in.source.errors.size()},
                        {"warnings", 0},
                        {"findings", std::move(findings)}};
  out << doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

int LintPath(const std::string& path, const std::string& source_path, bool json, std::ostream& out,
             std::ostream& err) {
  StoryInput in;
  if (!LoadStoryInput(path, source_path, in, err)) {
    if (json && !in.source.errors.empty()) {
      WriteSourceErrorsJson(in, out);
    } else {
      in.WriteSourceErrors(out);
    }
    return 1;
  }
  FolderMediaChecker media(in.media_dir);
  LintResult result = LintStory(in.story, media);
  if (json) {
    WriteFindingsJson(in, result, out);
  } else {
    WriteFindings(in, result, out);
  }
  return result.errors > 0 ? 1 : 0;
}

}  // namespace tsuzuri::kit
