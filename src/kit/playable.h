// SPDX-License-Identifier: MIT
#pragma once
// What a player runs when the reader names a story: a folder's msg.txt as
// the store reads it, or a story source packed in memory and never written.

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/store/record_file.h"

namespace tsuzuri::kit {

// Records held in memory as CP932 bytes, read the way the store reads a file.
class PackedRecords : public store::RecordSource {
 public:
  explicit PackedRecords(std::vector<std::string> texts) : texts_(std::move(texts)) {}
  Text ReadRec(const std::string& msg_path, int16_t n) override;

 private:
  std::vector<std::string> texts_;
};

// path as the reader gave it (a folder, its msg.txt or a *.src file), taken
// from the working folder of the call. A folder without msg.txt plays its
// story source (its one *.src, or story.src), packed in memory. A source that cannot be read or
// does not pack is reported on err as "SOURCE:LINE:COLUMN: error: ..." under program's name, and
// gives nullptr. A folder whose story source is newer than its msg.txt gets the stale-source
// warning on err.
std::unique_ptr<store::RecordSource> OpenPlayable(const std::string& path,
                                                  const std::string& program, std::ostream& err);

// The record names of the story source that OpenPlayable(path) plays, or that
// stands beside the msg.txt it plays and is not newer than it; empty when
// there is none (or it does not pack).
std::map<std::string, int> PlayableNames(const std::string& path);

}  // namespace tsuzuri::kit
