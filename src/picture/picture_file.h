// SPDX-License-Identifier: MIT
#pragma once
// The checks every player makes on a picture file before it decodes it, with
// the reasons it gives, toolkit-free: the desktop decodes with Qt, the
// browser page with the browser, and both refuse a file in the same words.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/text.h"

namespace tsuzuri::picture {

// Pictures needing more memory than this (in MiB, decoded) are refused
// before they are decoded.
inline constexpr int kAllocationLimitMb = 256;

struct PictureFile {
  std::vector<uint8_t> bytes;  // the whole file, when it may be decoded
  std::optional<Text> error;   // why it cannot be shown, in Japanese
  // The name ends in .wmf or .emf: a failed decode is then reported as a metafile.
  bool named_metafile = false;
};

// path is the name as the script wrote it (after CGPath), not empty, found by
// the story's lookup rules. Refuses missing, empty, oversized and non-regular
// files, Windows metafiles by their signatures, and pictures whose header
// gives a size beyond the allocation limit.
PictureFile ReadPictureFile(const Text& path);

// The format a file's signature names ("bmp", "png", "jpeg", "gif"), or
// empty for a file of no kind the players read by signature.
std::string SignedFormat(const std::vector<uint8_t>& bytes);

// What an exported site carries in place of a picture the players refuse for
// reason: bytes that every player, the browser page too, refuses for the same
// reason, holding nothing of the picture (a picture too large to decode goes
// as the start of its header). Empty when there are none (a reason of the
// decoder's own).
std::optional<std::vector<uint8_t>> RefusedStandIn(const std::vector<uint8_t>& bytes,
                                                   const Text& reason);

// The reason for a file the decoder does not read.
Text UnreadableFormatReason();
// The reason for a file of a known kind whose data does not decode.
Text DamagedDataReason();
Text MetafileReason();
// The reason for a picture whose decoded size is beyond the allocation limit.
Text TooLargeReason(int64_t width, int64_t height);
// True when a picture of this size needs more than limit_mb MiB decoded.
bool TooLargeToDecode(int64_t width, int64_t height, int limit_mb);

}  // namespace tsuzuri::picture
