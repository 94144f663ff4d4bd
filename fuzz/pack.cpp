// SPDX-License-Identifier: MIT
// The kit's source format both ways on fuzzed bytes. As a source: when it packs
// without errors, unpacking the image and packing that again must give the
// same image. As a record file: unpacking it and packing the source must give
// every record's text bytes back.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "kit/record_image.h"
#include "kit/source_format.h"

namespace {

namespace kit = tsuzuri::kit;

// Packing a story of thousands of empty records proves nothing more and is slow.
constexpr size_t kMaxRoundTripRecords = 2048;

[[noreturn]] void Finding(const char* what) {
  std::fprintf(stderr, "fuzz finding: %s\n", what);
  std::abort();
}

std::vector<std::string> Texts(const kit::ParsedSource& parsed) {
  std::vector<std::string> texts;
  for (const kit::SourceRecord& rec : parsed.records) texts.push_back(rec.bytes);
  return texts;
}

// The image a source packs to, or nothing when it has errors.
bool Pack(std::string_view source, std::string& image) {
  kit::ParsedSource parsed = kit::ParseSource(source);
  if (!parsed.errors.empty()) return false;
  if (parsed.records.size() > kMaxRoundTripRecords) return false;
  for (const kit::SourceRecord& rec : parsed.records) {
    if (rec.bytes.size() > kit::kMaxTextBytes) Finding("pack accepted a record over 254 bytes");
  }
  image = kit::JoinRecords(Texts(parsed));
  return true;
}

std::string Unpack(const std::string& image, std::vector<kit::UnpackNote>& notes) {
  return kit::UnpackToSource(kit::SplitRecords(image), "msg.txt", notes);
}

void SourceRoundTrip(std::string_view source) {
  std::string image;
  if (!Pack(source, image)) return;
  std::vector<kit::UnpackNote> notes;
  std::string again = Unpack(image, notes);
  if (!notes.empty()) Finding("a packed image unpacks with damage notes");
  kit::ParsedSource parsed = kit::ParseSource(again);
  if (!parsed.errors.empty()) Finding("an unpacked source does not pack");
  if (kit::JoinRecords(Texts(parsed)) != image) Finding("pack(unpack(image)) differs");
}

void ImageRoundTrip(const std::string& image) {
  std::vector<kit::RawRecord> records = kit::SplitRecords(image);
  std::vector<kit::UnpackNote> notes;
  std::string source = kit::UnpackToSource(records, "msg.txt", notes);
  kit::ParsedSource parsed = kit::ParseSource(source);
  if (!parsed.errors.empty()) Finding("an unpacked record file does not pack");
  // Packing may drop empty records at the end; every other text must match.
  for (size_t i = 0; i < records.size(); ++i) {
    std::string packed = i < parsed.records.size() ? parsed.records[i].bytes : std::string();
    if (packed != records[i].text) Finding("a record's bytes changed through unpack and pack");
  }
  for (size_t i = records.size(); i < parsed.records.size(); ++i) {
    if (!parsed.records[i].bytes.empty()) Finding("unpack and pack added a record");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  SourceRoundTrip(bytes);
  ImageRoundTrip(bytes);
  return 0;
}
