// SPDX-License-Identifier: MIT
#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "lsp/features.h"

namespace tsuzuri::lsp {

namespace {

// Completion item kinds of the protocol.
constexpr int kKindKeyword = 14;
constexpr int kKindVariable = 6;
constexpr int kKindReference = 18;
constexpr int kKindFile = 17;

// Each letter here needs an entry in the table behind CommandWhat: Commands passes the result on
// as a std::string, which cannot be built from nullptr.
constexpr char kLetters[] = "NPC/MW#[!?=E";

std::string Lower(std::string s) {
  // The cast keeps bytes above 127 in the range std::tolower accepts; a negative char would be
  // undefined behaviour.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Case does not decide a match: the list shows what stands in another case too.
bool Matches(const std::string& candidate, const std::string& typed) {
  // With nothing typed yet the prefix is empty, and every candidate matches.
  return Lower(candidate).starts_with(Lower(typed));
}

Json Item(const std::string& label, int kind, const std::string& detail = "") {
  Json item = {{"label", label}, {"kind", kind}};
  if (!detail.empty()) item["detail"] = detail;
  return item;
}

void Names(StoryView& view, const std::string& typed, Json& items) {
  for (const kit::RecordName& n : view.Input().source.names) {
    if (!Matches(n.name, typed)) continue;
    Json item = Item(n.name, kKindReference, "record " + std::to_string(n.record));
    // This second test does respect case: after "ca" the name "Cave" carries the note and "cave"
    // does not.
    if (!n.name.starts_with(typed))
      item["detail"] = item["detail"].get<std::string>() + " (written in another letter case)";
    items.push_back(std::move(item));
  }
}

// The variables in use, but for the one being typed at spot.
void Variables(StoryView& view, const Spot& spot, const std::string& typed, Json& items) {
  // The set lists a variable once however often it is used, and in sorted order.
  std::set<std::string> seen;
  for (const VariableUse& use : view.Variables()) {
    // A use that ends right at the cursor is the half-typed word itself, which would otherwise be
    // offered as its own completion. The same name used elsewhere still gets in.
    bool typing =
        use.file == spot.file && use.line == spot.line && use.start + use.length == spot.column;
    if (!use.name.empty() && !typing) seen.insert(use.name);
  }
  for (const std::string& name : seen) {
    if (Matches(name, typed)) items.push_back(Item(name, kKindVariable, "story variable"));
  }
}

void Commands(Json& items) {
  for (const char* c = kLetters; *c != '\0'; ++c)
    items.push_back(Item(std::string(1, *c), kKindKeyword, CommandWhat(*c)));
}

bool Fits(OpenPlace place, const std::string& extension) {
  std::string ext = Lower(extension);
  // The extension keeps its dot and is in lower case by now, so "A.MID" fits as well.
  if (place == OpenPlace::kMusic) return ext == ".mid" || ext == ".midi";
  if (place == OpenPlace::kSound) return ext == ".wav";
  return ext == ".bmp" || ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".gif";
}

// The media files of the story's folder that fit where the name goes.
void MediaFiles(StoryView& view, OpenPlace place, const std::string& typed, Json& items) {
  namespace fs = std::filesystem;
  // With an error code, a folder that cannot be opened gives an empty listing instead of an
  // exception.
  std::error_code ec;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(view.MediaDir(), ec)) {
    std::error_code entry_ec;
    if (!entry.is_regular_file(entry_ec)) continue;
    std::string name = entry.path().filename().string();
    if (Fits(place, entry.path().extension().string()) && Matches(name, typed))
      names.push_back(name);
  }
  // A directory is listed in no particular order, so sorting keeps the answer steady.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) items.push_back(Item(name, kKindFile, "media file"));
}

}  // namespace

Json Completion(StoryView& view, const Json& params) {
  Spot spot = SpotOf(view, params);
  Json items = Json::array();
  if (spot.file < 0) return items;
  std::string_view line = view.Files()[spot.file].lines[spot.line];
  // Only the text before the cursor is scanned, so whatever the scan leaves open is what is being
  // typed: "\MPso" gives kMusic with the word "so".
  LineScan before = ScanLine(line.substr(0, ByteOfChar(line, spot.column)));
  switch (before.open) {
    case OpenPlace::kRecordName:
      Names(view, before.open_word, items);
      break;
    case OpenPlace::kStatement:
      Variables(view, spot, before.open_word, items);
      break;
    case OpenPlace::kCommandLetter:
      Commands(items);
      break;
    case OpenPlace::kPicture:
    case OpenPlace::kMusic:
    case OpenPlace::kSound:
      MediaFiles(view, before.open, before.open_word, items);
      break;
    case OpenPlace::kText:
      break;
  }
  return items;
}

}  // namespace tsuzuri::lsp
