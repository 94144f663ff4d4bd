// SPDX-License-Identifier: MIT
#include "audio/command_word.h"

#include <array>
#include <utility>

namespace tsuzuri::audio {

// Maps a command word to its enum value by lowering a copy and comparing it whole with a fixed
// table: "PLAY" gives kPlay, while "play " with a trailing space gives kUnknown.
CommandWord ParseCommandWord(const Text& word) {
  static constexpr std::array<std::pair<TextView, CommandWord>, 6> kWords{{
      {u"open", CommandWord::kOpen},
      {u"play", CommandWord::kPlay},
      {u"stop", CommandWord::kStop},
      {u"close", CommandWord::kClose},
      {u"pause", CommandWord::kPause},
      {u"resume", CommandWord::kResume},
  }};
  Text lower = word;
  for (char16_t& c : lower) {
    // Folds ASCII letters alone, which is enough for the names in kWords.
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  for (const auto& [name, command] : kWords) {
    if (lower == name) return command;
  }
  return CommandWord::kUnknown;
}

}  // namespace tsuzuri::audio
