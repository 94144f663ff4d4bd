// SPDX-License-Identifier: MIT
#pragma once
// A loaded save is story input like any other: before anything of it runs,
// its state must be one the story could have reached. Every text the story
// keeps between pages (the pending text, the picture, the music, each
// channel's name) comes from a record's text: a stretch of it, perhaps with
// round brackets left out, as a page break, a conditional's branch and a
// choice's body cut it. No toolkit here.

#include <optional>
#include <string>
#include <vector>

#include "core/text.h"
#include "reader/save_format.h"

namespace tsuzuri::reader {

// The texts of a story's records: record n at index n - 1.
using StoryTexts = std::vector<Text>;

// Decoded from a record file's bytes, as the player reads them.
StoryTexts SplitStory(const std::string& image);

// True when part is a stretch of whole with some "(" and ")" left out.
bool CutFrom(TextView whole, TextView part);

// Nothing when the story could stand where the save says, else why not (in
// Japanese, for the reader). A save that names no record (record 0, from an
// older version) is given the first record its pending text fits.
std::optional<std::string> CheckSave(SaveData& save, const StoryTexts& story);

}  // namespace tsuzuri::reader
