// SPDX-License-Identifier: MIT
#pragma once
// Which story a reader's data belongs to: the story file's absolute path,
// size and modification time, so that a changed story is told apart.

#include <cstdint>
#include <string>

namespace tsuzuri::reader {

struct StoryIdentity {
  std::string path;
  uint64_t size = 0;
  int64_t modified_ns = 0;  // nanoseconds since 1970-01-01 UTC
  bool operator==(const StoryIdentity&) const = default;
};

// A stable text naming the story's place alone, for data that outlives an
// edit of the story (what has been read): the path, never its size or time.
std::string PlaceKey(const StoryIdentity& story);

}  // namespace tsuzuri::reader
