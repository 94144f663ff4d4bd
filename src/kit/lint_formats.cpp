// SPDX-License-Identifier: MIT
// The findings for CI: a SARIF 2.1.0 log, and a workflow's annotation lines.

#include <nlohmann/json.hpp>
#include <set>

#include "kit/lint_report.h"

namespace tsuzuri::kit {

namespace {

constexpr char kSarifSchema[] = "https://json.schemastore.org/sarif-2.1.0.json";
constexpr char kToolName[] = "tsuzuri-cli lint";

// SARIF's levels: a hint is a note.
const char* SarifLevel(Severity severity) {
  // The words for errors and warnings are SARIF levels already; only the hint needs another.
  return severity == Severity::kHint ? "note" : SeverityName(severity);
}

const char* RuleText(const std::string& id) {
  for (const RuleInfo& r : Rules()) {
    if (id == r.id) return r.what;
  }
  // A rule missing from Rules() still gets an entry, with an empty description.
  return "";
}

nlohmann::json SarifRules(const std::vector<ReportItem>& items) {
  // The set lists each rule once and in sorted order, however many items share it; rules without
  // an item are left out of the log.
  std::set<std::string> ids;
  for (const ReportItem& item : items) ids.insert(item.rule);
  nlohmann::json rules = nlohmann::json::array();
  for (const std::string& id : ids) {
    rules.push_back({{"id", id}, {"shortDescription", {{"text", RuleText(id)}}}});
  }
  return rules;
}

// A place in a source has a line; a record file's place is its record.
nlohmann::json SarifLocation(const ReportItem& item) {
  nlohmann::json physical = {{"artifactLocation", {{"uri", item.file}}}};
  // A line of 0 means the item has no place in a source. The region is then left out, because
  // SARIF counts lines and columns from 1.
  if (item.line > 0) {
    physical["region"] = {{"startLine", item.line}, {"startColumn", std::max(item.column, 1)}};
  }
  nlohmann::json location = {{"physicalLocation", std::move(physical)}};
  if (item.record > 0) {
    // The outer braces make an array with one object in it, which is the shape SARIF wants for
    // logicalLocations.
    location["logicalLocations"] = {{{"name", "record " + std::to_string(item.record)}}};
  }
  return location;
}

// One replacement in the item's source line.
nlohmann::json SarifFix(const ReportItem& item) {
  // Reads item.fix unchecked, so the caller must see that it is set. Start and end share one line:
  // an edit never spans lines.
  nlohmann::json region = {{"startLine", item.line},
                           {"startColumn", item.fix->column},
                           {"endLine", item.line},
                           {"endColumn", item.fix->end_column}};
  nlohmann::json replacement = {{"deletedRegion", std::move(region)},
                                {"insertedContent", {{"text", item.fix->text}}}};
  nlohmann::json change = {{"artifactLocation", {{"uri", item.file}}},
                           {"replacements", {std::move(replacement)}}};
  return {{"description", {{"text", "write " + item.fix->text}}},
          {"artifactChanges", {std::move(change)}}};
}

nlohmann::json SarifResult(const ReportItem& item) {
  nlohmann::json result = {{"ruleId", item.rule},
                           {"level", SarifLevel(item.severity)},
                           {"message", {{"text", item.message}}},
                           {"locations", {SarifLocation(item)}}};
  // The records a grouped finding stands for go into SARIF's free property bag, as the result has
  // no field of its own for them.
  if (!item.group.empty()) result["properties"] = {{"records", item.group}};
  // Both conditions are needed: SarifFix dereferences item.fix, and its region is meaningless
  // without a source line.
  if (item.fix && item.line > 0) result["fixes"] = {SarifFix(item)};
  return result;
}

// The workflow command's escapes: of its message, and more of a property.
std::string EscapeData(const std::string& text) {
  std::string out;
  for (char c : text) {
    // One pass over the input, so the percent signs written here are not escaped again: "50%" and
    // a line feed become "50%25%0A".
    if (c == '%') {
      out += "%25";
    } else if (c == '\r') {
      out += "%0D";
    } else if (c == '\n') {
      out += "%0A";
    } else {
      out += c;
    }
  }
  return out;
}

std::string EscapeProperty(const std::string& text) {
  std::string out;
  // EscapeData goes first; the other way round, the percent sign of "%3A" would itself be escaped.
  // A colon or comma must not stay, as they delimit the command's properties: "a:b,c" becomes
  // "a%3Ab%2Cc".
  for (char c : EscapeData(text)) {
    if (c == ':') {
      out += "%3A";
    } else if (c == ',') {
      out += "%2C";
    } else {
      out += c;
    }
  }
  return out;
}

const char* GithubCommand(Severity severity) {
  // Workflow commands know error, warning and notice, so a hint goes out as a notice.
  return severity == Severity::kHint ? "notice" : SeverityName(severity);
}

}  // namespace

void WriteSarif(const std::vector<ReportItem>& items, std::ostream& out) {
  // Made an array up front, so that a run without findings writes [] and not null.
  nlohmann::json results = nlohmann::json::array();
  for (const ReportItem& item : items) results.push_back(SarifResult(item));
  nlohmann::json driver = {{"name", kToolName}, {"rules", SarifRules(items)}};
  nlohmann::json log = {
      {"$schema", kSarifSchema},
      {"version", "2.1.0"},
      {"runs", {{{"tool", {{"driver", std::move(driver)}}}, {"results", std::move(results)}}}}};
  // The replace handler puts U+FFFD in place of invalid UTF-8, where the default handler would
  // throw and lose the whole log. A file name or message may carry such bytes.
  out << log.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

void WriteGithubAnnotations(const std::vector<ReportItem>& items, std::ostream& out) {
  for (const ReportItem& item : items) {
    out << "::" << GithubCommand(item.severity) << " file=" << EscapeProperty(item.file);
    if (item.line > 0) {
      out << ",line=" << item.line << ",col=" << std::max(item.column, 1);
    }
    out << ",title=" << EscapeProperty(item.rule) << "::";
    std::string message = item.message;
    // Without a line the annotation cannot point into the file, so the message itself says where:
    // "record 12, column 4: ...". The prefix is added before escaping, so it is escaped along with
    // the rest.
    if (item.line == 0 && item.record > 0) {
      message = "record " + std::to_string(item.record) + ", column " +
                std::to_string(item.column) + ": " + message;
    }
    out << EscapeData(message) << '\n';
  }
}

}  // namespace tsuzuri::kit
