// SPDX-License-Identifier: MIT
#pragma once
// Byte-exact record files for the store's tests, in a scratch folder.

#include <cstdint>
#include <string>
#include <string_view>

#include "support/temp_dir.h"

namespace tsuzuri::store::testing {

using tsuzuri::testing::ReadBytes;
using tsuzuri::testing::TempDir;
using tsuzuri::testing::WriteBytes;

// One record of rec_len bytes: the length field L, L bytes of text, then
// filler bytes that a reader must never take for text.
// A length_field of -1 stands for the text's own length.
inline std::string Record(std::string_view text, int rec_len = 256, int length_field = -1,
                          char filler = 'x') {
  auto length = static_cast<uint16_t>(length_field < 0 ? text.size() : length_field);
  std::string rec;
  rec += static_cast<char>(length & 0xFF);
  rec += static_cast<char>(length >> 8);
  rec += text;
  if (rec.size() < static_cast<size_t>(rec_len)) rec.append(rec_len - rec.size(), filler);
  return rec;
}

}  // namespace tsuzuri::store::testing
