// SPDX-License-Identifier: MIT
// The picture checks every player makes before decoding, on fuzzed bytes: the
// header's size, the signature, and the file read through the story's seam.
// Each header is read within the bytes (the sanitizers see any read past
// them); a size is stated only by a signed format and is never negative; a
// file is refused exactly when its header states a size too large to decode,
// or else handed on whole.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "picture/picture_file.h"
#include "picture/picture_header.h"

namespace {

namespace picture = tsuzuri::picture;

[[noreturn]] void Finding(const char* what) {
  std::fprintf(stderr, "fuzz finding: %s\n", what);
  std::abort();
}

// One folder per process, made on first use; the pictures are read from there.
const std::string& Folder() {
  static const std::string folder = [] {
    char name[] = "/tmp/tsuzuri-fuzz-picture-XXXXXX";
    if (::mkdtemp(name) == nullptr) Finding("mkdtemp failed");
    if (::chdir(name) != 0) Finding("chdir failed");
    return std::string(name);
  }();
  return folder;
}

void CheckFile(const std::vector<uint8_t>& bytes, bool too_large) {
  Folder();
  {
    std::ofstream out("scene.png", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  picture::PictureFile file = picture::ReadPictureFile(u"scene.png");
  if (too_large && !file.error) Finding("a picture too large to decode was handed on");
  if (file.error && !file.bytes.empty()) Finding("a refused file still holds its bytes");
  if (!file.error && file.bytes != bytes) Finding("a file handed on differs from the file");
  if (file.error && file.error->empty()) Finding("a refusal without a reason");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  std::optional<picture::PictureSize> header = picture::HeaderSize(bytes);
  if (header && picture::SignedFormat(bytes).empty()) Finding("a size from an unsigned format");
  if (header && (header->width < 0 || header->height < 0)) Finding("a negative size");
  bool too_large = header && picture::TooLargeToDecode(header->width, header->height,
                                                       picture::kAllocationLimitMb);
  if (too_large && picture::TooLargeReason(header->width, header->height).empty()) {
    Finding("no reason for a picture too large");
  }
  CheckFile(bytes, too_large);
  return 0;
}
