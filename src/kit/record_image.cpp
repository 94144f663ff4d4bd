// SPDX-License-Identifier: MIT
#include "kit/record_image.h"

#include <algorithm>
#include <cstring>

namespace tsuzuri::kit {

// Converts between a record file image and its separate texts, and words the damage found on the
// way. A record takes 256 bytes: a two-byte length, low byte first, then up to 254 bytes of text.
// SplitRecords marks a damaged record and carries on, and DamageText later explains the mark from
// the fields stored with it.
std::vector<RawRecord> SplitRecords(const std::string& image) {
  std::vector<RawRecord> records;
  records.reserve(image.size() / kRecordSize + 1);
  // A 600-byte image gives three records, the last holding 88 bytes; an empty image gives none.
  for (size_t start = 0; start < image.size(); start += kRecordSize) {
    RawRecord rec;
    rec.number = static_cast<int>(records.size()) + 1;
    size_t have = std::min<size_t>(kRecordSize, image.size() - start);
    rec.held = static_cast<int>(have);
    if (have >= 2) {
      rec.length_field =
          static_cast<uint8_t>(image[start]) | (static_cast<uint8_t>(image[start + 1]) << 8);
    }
    size_t room = have >= 2 ? have - 2 : 0;
    size_t wanted = std::min<size_t>(rec.length_field, kMaxTextBytes);
    // If only one byte of the last record is there, start + 2 lies past the end and substr would
    // throw, so the position is clamped to the image size.
    rec.text =
        image.substr(start + 2 < image.size() ? start + 2 : image.size(), std::min(wanted, room));
    // An oversized length is tested first, so a partial record claiming 300 bytes is marked
    // kLengthPastRecord, not kTruncated.
    if (rec.length_field > kMaxTextBytes) {
      rec.damage = Damage::kLengthPastRecord;
    } else if (have < static_cast<size_t>(kRecordSize)) {
      // The player refuses a record the file holds only in part, even when
      // its text is all there.
      rec.damage = Damage::kTruncated;
    }
    records.push_back(std::move(rec));
  }
  return records;
}

std::string JoinRecords(const std::vector<std::string>& texts) {
  // Zero filling the whole image up front leaves the bytes after each text zero with no further
  // step.
  std::string image(texts.size() * kRecordSize, '\0');
  for (size_t i = 0; i < texts.size(); ++i) {
    const std::string& t = texts[i];
    char* rec = image.data() + i * kRecordSize;
    rec[0] = static_cast<char>(t.size() & 0xFF);
    rec[1] = static_cast<char>((t.size() >> 8) & 0xFF);
    std::memcpy(rec + 2, t.data(), std::min<size_t>(t.size(), kMaxTextBytes));
  }
  return image;
}

std::string DamageText(const RawRecord& record) {
  switch (record.damage) {
    case Damage::kLengthPastRecord:
      return "length field " + std::to_string(record.length_field) +
             " is past the 254 bytes a record holds";
    case Damage::kTruncated:
      if (record.held < 2) return "the file ends inside the record's length field";
      // With 88 bytes held, 86 can be text: a length of 100 reports "86 of 100", while a length of
      // 50 has its whole text and falls through to the message about unused bytes.
      if (static_cast<int>(record.text.size()) < record.length_field) {
        return "the file ends inside the record (" + std::to_string(record.text.size()) + " of " +
               std::to_string(record.length_field) + " text bytes there)";
      }
      return "the file ends in the record's unused bytes (" + std::to_string(record.held) +
             " of 256 bytes there): its text is whole, but the player refuses a partial record";
    case Damage::kNone:
      break;
  }
  // An undamaged record gives an empty string.
  return {};
}

}  // namespace tsuzuri::kit
