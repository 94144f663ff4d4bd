// SPDX-License-Identifier: MIT
#include "desktop/music_watch.h"

#include <algorithm>

namespace tsuzuri::desktop {

namespace {
// Command words come in any letter case.
Text Lower(Text word) {
  // Only A to Z are changed, so PLAY becomes play and full-width letters stay as they are.
  std::transform(word.begin(), word.end(), word.begin(),
                 [](char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; });
  return word;
}
}  // namespace

void MusicWatch::SetFileName(const Text& path) {
  given_ = path;
  device_.SetFileName(path);
}

void MusicWatch::SendCommand(const Text& word) {
  const Text command = Lower(word);
  if (command == u"open") {
    // A file name set after this leaves open_ alone: open a.mid, set b.mid, play, and Playing()
    // gives a.mid.
    open_ = given_;
    playing_ = false;
  } else if (command == u"play" || command == u"resume") {
    // With nothing open, play leaves this false, so playing_ is true only while open_ holds a
    // name.
    playing_ = !open_.empty();
  } else if (command == u"pause" || command == u"stop") {
    playing_ = false;
  } else if (command == u"close") {
    open_.clear();
    playing_ = false;
  }
  device_.SendCommand(word);
}

std::optional<Text> MusicWatch::Playing() const {
  if (!playing_) return std::nullopt;
  return open_;
}

}  // namespace tsuzuri::desktop
