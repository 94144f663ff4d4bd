// SPDX-License-Identifier: MIT
#pragma once
// Whether the files a story names are there, looked up from the story's
// folder the way the player looks them up from its working folder.

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "core/text.h"

namespace tsuzuri::kit {

enum class MediaKind { kPicture, kMusic, kSound };

// "picture", "music" or "sound", as messages name the kind.
const char* MediaKindName(MediaKind kind);

struct MediaProblem {
  bool error = false;  // the player stops (a picture it cannot show)
  std::string message;
};

class MediaChecker {
 public:
  virtual ~MediaChecker() = default;
  virtual std::optional<MediaProblem> Check(MediaKind kind, const Text& name) = 0;
};

// Checks files under dir; each name is checked once.
class FolderMediaChecker : public MediaChecker {
 public:
  explicit FolderMediaChecker(std::string dir) : dir_(std::move(dir)) {}
  std::optional<MediaProblem> Check(MediaKind kind, const Text& name) override;

 private:
  std::optional<MediaProblem> CheckUncached(MediaKind kind, const Text& name);

  std::string dir_;
  std::map<std::pair<MediaKind, Text>, std::optional<MediaProblem>> seen_;
};

}  // namespace tsuzuri::kit
