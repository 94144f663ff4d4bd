// SPDX-License-Identifier: MIT
#include "kit/story.h"

#include "core/store/record_file.h"

#include "kit/cp932_chars.h"

namespace tsuzuri::kit {

namespace {

// Builds the checkable Story from either a record file's records or a parsed source. Both ways
// pass each record's bytes through the same decoding and then look for the end marker once all
// records are in place, so later checks need not know where the text came from.
constexpr TextView kMarker = store::kEndMarker;

// Adds one entry to text and one to offsets per decoded character, so an index into one is valid
// in the other. The undecodable list holds such indexes too.
StoryRecord Decode(int number, const std::string& bytes) {
  StoryRecord rec;
  rec.number = number;
  rec.bytes = bytes.size();
  std::vector<Cp932Char> chars = SplitCp932(bytes);
  rec.text.reserve(chars.size());
  rec.offsets.reserve(chars.size());
  for (const Cp932Char& c : chars) {
    rec.text += c.ch;
    rec.offsets.push_back(c.offset);
    if (!c.decodable) rec.undecodable.push_back(static_cast<uint32_t>(rec.text.size() - 1));
  }
  return rec;
}

// Matches the marker as a prefix, so text may follow it. The first match wins, and with no match
// end_marker stays 0.
void FindMarker(Story& story) {
  for (const StoryRecord& rec : story.records) {
    if (TextView(rec.text).substr(0, kMarker.size()) == kMarker) {
      story.end_marker = rec.number;
      return;
    }
  }
}

}  // namespace

Story StoryFromRecords(const std::vector<RawRecord>& raw) {
  Story story;
  story.records.reserve(raw.size());
  for (const RawRecord& r : raw) {
    StoryRecord rec = Decode(r.number, r.text);
    rec.damage = r.damage;
    rec.damage_text = DamageText(r);
    story.records.push_back(std::move(rec));
  }
  FindMarker(story);
  return story;
}

Story StoryFromSource(const ParsedSource& source) {
  Story story;
  story.records.reserve(source.records.size());
  for (size_t i = 0; i < source.records.size(); ++i) {
    story.records.push_back(Decode(static_cast<int>(i) + 1, source.records[i].bytes));
  }
  FindMarker(story);
  return story;
}

}  // namespace tsuzuri::kit
