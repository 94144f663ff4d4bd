// SPDX-License-Identifier: MIT
#pragma once
// Brotli and gzip copies beside a site's large files (name.br, name.gz), for
// hosts that serve a file's compressed copy to a browser that asks for one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/web/site_writer.h"

namespace tsuzuri::webexport {

// Files smaller than this gain too little from a copy to be worth one.
inline constexpr uint64_t kPrecompressFrom = 1024;

std::optional<std::string> Brotli(std::string_view bytes);
std::optional<std::string> Gzip(std::string_view bytes);

// A copy must save at least 1/kLeastSaving of the file to be written.
inline constexpr uint64_t kLeastSaving = 8;

// True for bytes already compressed (a PNG, JPEG, GIF or WebP picture, a web
// font) or a copy itself, whatever the name says.
bool AlreadyCompressed(const std::string& name, std::string_view bytes);

// Writes both copies of every file written so far that is large enough and not
// already compressed, each only when smaller than the file; false with the
// reason when a write fails. Each copy is only written when it saves enough.
bool WritePrecompressed(SiteWriter& writer, std::string& reason);

}  // namespace tsuzuri::webexport
