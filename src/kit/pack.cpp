#include "kit/pack.h"

#include "kit/record_image.h"
#include "kit/source_format.h"

namespace tsuzuri::kit {

int PackFile(const std::string& source_path, const std::string& out_path, std::ostream& err) {
  std::string source;
  std::string reason;
  if (!ReadWholeFile(source_path, source, reason)) {
    err << source_path << ": error: cannot read: " << reason << '\n';
    return 1;
  }
  ParsedSource parsed = ParseSource(source);
  for (const SourceError& e : parsed.errors) {
    err << source_path << ':' << e.line << ':' << e.column << ": error: " << e.message << '\n';
  }
  if (!parsed.errors.empty()) return 1;
  std::vector<std::string> texts;
  texts.reserve(parsed.records.size());
  for (SourceRecord& rec : parsed.records) texts.push_back(std::move(rec.bytes));
  if (!WriteFileAtomically(out_path, JoinRecords(texts), reason)) {
    err << out_path << ": error: cannot write: " << reason << '\n';
    return 1;
  }
  return 0;
}

int UnpackFile(const std::string& msg_path, const std::string& out_path, std::ostream& out,
               std::ostream& err) {
  std::string image;
  std::string reason;
  if (!ReadWholeFile(msg_path, image, reason)) {
    err << msg_path << ": error: cannot read: " << reason << '\n';
    return 1;
  }
  std::vector<UnpackNote> notes;
  std::string source = UnpackToSource(SplitRecords(image), msg_path, notes);
  for (const UnpackNote& note : notes) {
    err << msg_path << ':' << note.record << ": warning: record is damaged: " << note.message
        << "; unpacked the bytes that are there\n";
  }
  if (out_path == "-") {
    out << source;
    return 0;
  }
  if (!WriteFileAtomically(out_path, source, reason)) {
    err << out_path << ": error: cannot write: " << reason << '\n';
    return 1;
  }
  return 0;
}

}  // namespace tsuzuri::kit
