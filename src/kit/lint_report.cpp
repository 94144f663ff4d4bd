// SPDX-License-Identifier: MIT
#include "kit/lint_report.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "kit/lint_media.h"

namespace tsuzuri::kit {

namespace {

// Loads a story, lints it and writes the outcome as text, JSON, SARIF or workflow annotation
// lines. LintPath drives a whole run: it loads a StoryInput, has LintStoryInput collect and group
// the findings, lets ApplyRules settle levels and counts, then hands the result to the writer for
// the format. A source that does not pack goes to WriteSourceErrorReport instead. Text and JSON
// are written straight from the findings, SARIF and annotations from ReportItem lists. Findings
// refer to groups by index, so findings may be dropped or moved but result.groups must keep its
// order.
std::string Plural(int n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// What a folder's stale source says, as a finding of the whole file.
std::optional<Finding> StaleFinding(const StoryInput& in) {
  if (in.stale_source.empty()) return std::nullopt;
  // Record 0 marks a finding of the whole file, which WriteFindings prints without a line or
  // column.
  return Finding{Severity::kWarning, 0, 0,
                 in.stale_source + " is newer than " + in.file +
                     ": this checks the older records; pack the source again (tsuzuri-cli pack " +
                     in.stale_source + ") or check it with --source",
                 "stale-source"};
}

// Where a finding stands in the source it came from.
SourcePlace PlaceOf(const StoryInput& in, const Finding& f) {
  // A place the finding carries itself wins over the one worked out from its record and column.
  return f.place ? *f.place : in.SourcePosition(f.record, f.column);
}

std::string Summary(const LintResult& result) {
  // Errors and warnings are named even at 0, hints only when there are some: "1 error, 0
  // warnings". The numbers come from the stored counts, so CountFindings must have run after the
  // last change to the findings.
  std::string line = Plural(result.errors, "error") + ", " + Plural(result.warnings, "warning");
  if (result.hints > 0) line += ", " + Plural(result.hints, "hint");
  return line;
}

nlohmann::json GroupJson(const FindingGroup& g) {
  return {{"records", g.records},
          {"count", g.records.size()},
          {"cause", g.cause},
          {"cause_message", g.cause_message}};
}

std::string Dump(const nlohmann::json& doc) {
  // Indent -1 keeps the document on one line. The replace handler puts U+FFFD for invalid UTF-8,
  // where the default handler would throw and lose the whole report.
  return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

LintResult LintStoryInput(const StoryInput& in) {
  FolderMediaChecker media(in.media_dir);
  LintResult result = LintStory(in.story, media);
  if (in.from_source) {
    // Names are checked before comments, so that a "# lint-allow" finds the name findings already
    // in result and can drop them too.
    LintSourceNames(in.source, result);
    LintSourceComments(in.source, result);
  }
  // Grouping comes last, to work on the findings that are left.
  GroupFindings(result);
  return result;
}

// The match is exact and case-sensitive. On false, format keeps the value the caller gave it.
bool ParseReportFormat(const std::string& name, ReportFormat& format) {
  static const std::pair<const char*, ReportFormat> kNames[] = {{"text", ReportFormat::kText},
                                                                {"json", ReportFormat::kJson},
                                                                {"sarif", ReportFormat::kSarif},
                                                                {"github", ReportFormat::kGithub}};
  for (const auto& [n, f] : kNames) {
    if (name == n) {
      format = f;
      return true;
    }
  }
  return false;
}

namespace {

// The fix's span in the source: its first character's place, and one past its last.
std::optional<ReportFix> SourceFix(const StoryInput& in, const Finding& f) {
  // A fix counts its columns in the record's text, so a whole-file finding or one with a place of
  // its own gets no span.
  if (!f.fix || f.record == 0 || f.place) return std::nullopt;
  // In a record file the columns need no mapping: column 5 with length 2 becomes [5, 7).
  if (!in.from_source) return ReportFix{f.fix->column, f.fix->column + f.fix->length, f.fix->text};
  SourcePlace first = in.SourcePosition(f.record, f.fix->column);
  // Maps the last character replaced, not the one after it, which may lie on another line. For
  // column 5 and length 3 that is column 7. The max makes an insertion, length 0, map its own
  // column instead of the one before.
  SourcePlace last = in.SourcePosition(f.record, f.fix->column + std::max(f.fix->length, 1) - 1);
  // A ReportFix covers one line only, so a span that crosses lines or files is dropped.
  if (first.file != last.file || first.line != last.line) return std::nullopt;
  // An insertion ends where it starts and so replaces nothing.
  int end = f.fix->length == 0 ? first.column : last.column + 1;
  return ReportFix{first.column, end, f.fix->text};
}

}  // namespace

std::vector<ReportItem> ReportItems(const StoryInput& in, const LintResult& result) {
  std::vector<ReportItem> items;
  for (const Finding& f : result.findings) {
    ReportItem item{f.severity, f.rule, f.message, in.file, 0, f.column, f.record, {}};
    item.fix = SourceFix(in, f);
    // A negative group means the finding stands alone.
    if (f.group >= 0) item.group = result.groups.at(f.group).records;
    if (f.record == 0) {
      item.column = 0;
    } else if (in.from_source) {
      SourcePlace place = PlaceOf(in, f);
      item.file = in.SourceFile(place);
      item.line = place.line;
      item.column = place.column;
    }
    items.push_back(std::move(item));
  }
  return items;
}

std::vector<ReportItem> SourceErrorItems(const StoryInput& in) {
  std::vector<ReportItem> items;
  // An error names its file by index into source.files; at() throws if the index is out of range.
  for (const SourceError& e : in.source.errors) {
    items.push_back({Severity::kError,
                     e.rule,
                     e.message,
                     in.source.files.at(e.file),
                     e.line,
                     e.column,
                     e.record,
                     {}});
  }
  return items;
}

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
  // A story without findings prints nothing at all, not even a summary of zeros.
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
  lint = LintStoryInput(in);
  // A map and the figures show what is wrong; advice stays with lint.
  std::erase_if(lint.findings, [](const Finding& f) { return f.severity == Severity::kHint; });
  // The erase leaves the old counts behind, so they are taken again; hints come out as 0.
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
    if (f.group >= 0) j["group"] = GroupJson(result.groups.at(f.group));
    if (f.fix) {
      j["fix"] = {{"column", f.fix->column}, {"length", f.fix->length}, {"text", f.fix->text}};
      // SourceFix also answers for a record file, but there its columns would only repeat the
      // fix's own, so they are written for a source alone.
      if (std::optional<ReportFix> at = SourceFix(in, f); at && in.from_source) {
        j["fix"]["source_column"] = at->column;
        j["fix"]["source_end_column"] = at->end_column;
      }
    }
    if (in.from_source) {
      SourcePlace place = PlaceOf(in, f);
      j["source_file"] = in.SourceFile(place);
      j["line"] = place.line;
      // "column" stays the place in the record's text, while "source_column" is the place in the
      // source line.
      j["source_column"] = place.column;
    }
    findings.push_back(std::move(j));
  }
  nlohmann::json doc = {{"file", in.file},         {"source", in.from_source},
                        {"errors", result.errors}, {"warnings", result.warnings},
                        {"hints", result.hints},   {"findings", std::move(findings)}};
  out << Dump(doc) << '\n';
}

void WriteSourceErrorsJson(const StoryInput& in, std::ostream& out) {
  nlohmann::json findings = nlohmann::json::array();
  for (const SourceError& e : in.source.errors) {
    // Uses the same keys as WriteFindingsJson, so a reader can take both documents alike. There is
    // no packed record to count in, so "column" and "source_column" both hold the source column.
    findings.push_back({{"severity", "error"},
                        {"record", e.record},
                        {"column", e.column},
                        {"source_file", in.source.files.at(e.file)},
                        {"line", e.line},
                        {"source_column", e.column},
                        {"message", e.message},
                        {"rule", e.rule}});
  }
  nlohmann::json doc = {{"file", in.file}, {"source", true}, {"errors", in.source.errors.size()},
                        {"warnings", 0},   {"hints", 0},     {"findings", std::move(findings)}};
  out << Dump(doc) << '\n';
}

namespace {

// A source that does not pack, in the format asked for.
void WriteSourceErrorReport(const StoryInput& in, ReportFormat format, std::ostream& out) {
  switch (format) {
    case ReportFormat::kJson:
      return WriteSourceErrorsJson(in, out);
    case ReportFormat::kSarif:
      return WriteSarif(SourceErrorItems(in), out);
    case ReportFormat::kGithub:
      return WriteGithubAnnotations(SourceErrorItems(in), out);
    case ReportFormat::kText:
      in.WriteSourceErrors(out);
      // Ends like the summary of a normal report, for example "2 errors, 0 warnings".
      out << Plural(static_cast<int>(in.source.errors.size()), "error") << ", 0 warnings\n";
      return;
  }
}

void WriteReport(const StoryInput& in, const LintResult& result, ReportFormat format,
                 std::ostream& out) {
  switch (format) {
    case ReportFormat::kJson:
      return WriteFindingsJson(in, result, out);
    case ReportFormat::kSarif:
      return WriteSarif(ReportItems(in, result), out);
    case ReportFormat::kGithub:
      return WriteGithubAnnotations(ReportItems(in, result), out);
    case ReportFormat::kText:
      return WriteFindings(in, result, out);
  }
}

}  // namespace

int LintPath(const std::string& path, const std::string& source_path, ReportFormat format,
             const RuleSettings& settings, std::ostream& out, std::ostream& err) {
  StoryInput in;
  if (!LoadStoryInput(path, source_path, in, err)) {
    // Without source errors nothing goes to out, and the status is still 1.
    if (!in.source.errors.empty()) WriteSourceErrorReport(in, format, out);
    return 1;
  }
  LintResult result = LintStoryInput(in);
  if (std::optional<Finding> stale = StaleFinding(in)) {
    // Goes in first, so that it heads the report, and before ApplyRules, so that settings can
    // raise or drop it and the counts include it.
    result.findings.insert(result.findings.begin(), *stale);
  }
  ApplyRules(settings, result);
  WriteReport(in, result, format, out);
  // Uses the counts left by ApplyRules: a warning raised to an error gives 1, and an error lowered
  // to a warning no longer does.
  return result.errors > 0 ? 1 : 0;
}

}  // namespace tsuzuri::kit
