#pragma once
// The one picture loader of every player: Qt's image readers, so a picture that
// fails in one player fails the same way in all of them.

#include <QImage>
#include <optional>

#include "core/text.h"

namespace tsuzuri::picture {

struct Loaded {
  QImage image;                // null when the picture could not be loaded
  std::optional<Text> error;   // the reason, when it could not
};

// path is the name as the script wrote it (after CGPath); an empty path gives
// an empty picture and no error.
Loaded LoadPicture(const Text& path);

}  // namespace tsuzuri::picture
