// SPDX-License-Identifier: MIT
#include "cli/web/precompressed.h"

#include <brotli/encode.h>
#include <zlib.h>

#include <array>
#include <fstream>
#include <iterator>

namespace tsuzuri::webexport {

// Adds brotli and gzip copies next to files already in the site. WritePrecompressed takes the
// writer's names, reads each file back from the site folder, skips small or already compressed
// content, and writes the copies through the same SiteWriter, so they enter the manifest too. Both
// compressors work on whole buffers in memory and return nullopt on failure, which the caller
// treats as "no copy", not as an error.
std::optional<std::string> Brotli(std::string_view bytes) {
  std::string out(BrotliEncoderMaxCompressedSize(bytes.size()), '\0');
  size_t size = out.size();
  if (out.empty() ||
      !BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                             bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()), &size,
                             reinterpret_cast<uint8_t*>(out.data()))) {
    return std::nullopt;
  }
  out.resize(size);
  return out;
}

std::optional<std::string> Gzip(std::string_view bytes) {
  z_stream stream{};
  constexpr int kGzipWindow = 15 + 16;  // the largest window, with a gzip header
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindow, 9, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    return std::nullopt;
  }
  // deflateBound gives the worst-case size for these settings, so one Z_FINISH call has room to
  // end the stream. A status other than Z_STREAM_END means the output is incomplete.
  std::string out(deflateBound(&stream, bytes.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  int status = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (status != Z_STREAM_END) return std::nullopt;
  return out;
}

bool AlreadyCompressed(const std::string& name, std::string_view bytes) {
  if (name.ends_with(".br") || name.ends_with(".gz")) return true;
  // By content: a story's picture keeps its own name whatever its format.
  constexpr std::array<std::string_view, 6> kSignatures = {"\x89PNG", "\xFF\xD8\xFF", "GIF8",
                                                           "wOF2",    "wOFF",         "RIFF"};
  for (std::string_view signature : kSignatures) {
    // In a RIFF file the tag and a 4-byte length come first, so the form type ("WEBP", "WAVE")
    // starts at byte 8.
    if (bytes.starts_with(signature)) {
      // RIFF holds WAVE sound (which compresses) as well as WebP (which does not).
      return signature != "RIFF" || bytes.substr(8, 4) == "WEBP";
    }
  }
  return false;
}

namespace {

std::string ReadSiteFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

bool WritePrecompressed(SiteWriter& writer, std::string& reason) {
  // Names returns a separate list, so the Write calls below may add to the manifest without
  // disturbing this loop, and the new copies are not visited.
  for (const std::string& name : writer.Names()) {
    std::string bytes = ReadSiteFile(writer.Folder() / name);
    if (bytes.size() < kPrecompressFrom || AlreadyCompressed(name, bytes)) continue;
    const std::pair<const char*, std::optional<std::string>> kCopies[] = {{".br", Brotli(bytes)},
                                                                          {".gz", Gzip(bytes)}};
    for (const auto& [ext, copy] : kCopies) {
      // For 8000 bytes the limit is 8000 - 1000 = 7000: a copy of 7000 is written, one of 7001 is
      // not.
      bool worth_it = copy && copy->size() <= bytes.size() - bytes.size() / kLeastSaving;
      if (worth_it && !writer.Write(name + ext, *copy, reason)) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace tsuzuri::webexport
