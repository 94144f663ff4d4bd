// SPDX-License-Identifier: MIT
#pragma once
// A save (a numbered slot, the quick slot or the autosave) as JSON text, and
// back. No toolkit here: the format is plain data over the core's snapshot.
// Every version written before still reads.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/shell/player.h"
#include "core/text.h"
#include "reader/story_identity.h"

namespace tsuzuri::reader {

inline constexpr char kSaveFormat[] = "tsuzuri-save";
inline constexpr int kSaveVersion = 3;
// Versions 1 and 2 were the quick save alone, with no time, first line or thumbnail.
inline constexpr char kQuickSaveFormat[] = "tsuzuri-quick-save";
inline constexpr int kQuickSaveVersion = 2;
// Version 1 kept the standard library's file clock in modified_ns, and no record.
inline constexpr int kFileClockSaveVersion = 1;
inline constexpr int kSaveProbes = 7;
// The largest save file written or read: far above any real one (a page of a
// few thousand characters, 703 numbers and a thumbnail), far below what would hurt.
inline constexpr size_t kMaxSaveBytes = size_t{8} << 20;
// The largest thumbnail kept, in PNG bytes.
inline constexpr size_t kMaxThumbnailBytes = size_t{4} << 20;

using reader::StoryIdentity;

struct SaveData {
  StoryIdentity story;
  shell::Snapshot core;                  // core.record is 0 in a save of version 1
  Text picture;                          // empty: none shown
  std::optional<Text> music;             // the file the music device plays, if it plays
  std::array<Text, kSaveProbes> probes;  // the watch window's name boxes
  int64_t saved_ns = 0;                  // nanoseconds since 1970-01-01 UTC; 0 before version 3
  Text first_line;                       // the first line of the page, for the list of slots
  std::string thumbnail;                 // PNG bytes; empty: none
};

// The first line of a page's text that holds anything, as the list of slots shows it.
Text FirstLine(TextView page);

std::string WriteSave(const SaveData& save);

// The save, or what is wrong with the text, in words for the reader. Only the
// form is checked here; whether the story could stand there is CheckSave's.
std::variant<SaveData, std::string> ReadSave(std::string_view json);

}  // namespace tsuzuri::reader
