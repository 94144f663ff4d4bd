// SPDX-License-Identifier: MIT
#pragma once
// Where the reader's read text is kept: one file a story place, in
// $XDG_DATA_HOME/tsuzuri/read (or ~/.local/share/tsuzuri/read), read and
// written by the rules of the reader's own files (own_file.h).

#include <cstddef>
#include <optional>
#include <string>

#include "reader/read_text.h"

namespace tsuzuri::desktop {

// Far above the 8 bytes or so a read page takes, for the most pages kept.
inline constexpr size_t kMaxReadTextBytes = 16 * 1024 * 1024;

std::string ReadTextFolder();
std::string ReadTextFileFor(const std::string& place);
// The pages read of this place; none when the file is missing, damaged or
// not the reader's own (a symlink, too large).
reader::ReadText LoadReadText(const std::string& place);
// Nothing when written (or nothing new to write), else why not, in Japanese.
std::optional<std::string> StoreReadText(reader::ReadText& read);

}  // namespace tsuzuri::desktop
