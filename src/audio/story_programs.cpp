// SPDX-License-Identifier: MIT
#include "audio/story_programs.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "audio/medium_check.h"
#include "core/store/lookup.h"

namespace tsuzuri::audio {
namespace {

// The look stays short in a folder that is not a story's (a home folder); a
// MIDI file larger than the players open (kMaxMidiBytes) is not read.
constexpr int kMaxEntries = 20000;
// Depth 0 is an entry directly in the folder given, so files up to eight folders below it are
// still read.
constexpr int kMaxDepth = 8;

bool IsMidiName(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  // The lambda takes unsigned char because std::tolower is undefined for the negative values a
  // plain char can hold, as in a name with UTF-8 bytes.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".mid" || extension == ".midi" || extension == ".rmi";
}

ProgramSet FilePrograms(const std::string& path) {
  store::StoryFile file = store::ReadStoryFile(path, kMaxMidiBytes);
  if (file.fault != store::FileFault::kNone) return {};
  std::string why;
  std::optional<MidiTiming> timing = ReadMidiTiming(SmfPart(file.bytes), &why);
  return timing ? timing->Programs() : ProgramSet{};
}

}  // namespace

ProgramSet StoryPrograms(const std::string& folder, const std::function<bool()>& give_up) {
  namespace fs = std::filesystem;
  ProgramSet programs;
  std::error_code error;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
  int entries = 0;
  // A failed step ends the walk like its normal end does, and the programs found so far are still
  // returned.
  for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (++entries > kMaxEntries || (give_up && give_up())) break;
    // A folder at depth 8 is counted as an entry but not entered.
    if (it.depth() >= kMaxDepth) it.disable_recursion_pending();
    // The file test has an error code of its own, so one entry whose type cannot be read is
    // skipped without ending the loop, which watches error.
    std::error_code kind_error;
    if (IsMidiName(it->path()) && it->is_regular_file(kind_error)) {
      programs |= FilePrograms(it->path().string());
    }
  }
  return programs;
}

}  // namespace tsuzuri::audio
