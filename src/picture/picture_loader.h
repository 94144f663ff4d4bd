// SPDX-License-Identifier: MIT
#pragma once
// The one picture loader of every player: Qt's image readers, so a picture that
// fails in one player fails the same way in all of them.

#include <QImage>
#include <optional>

#include "core/text.h"
#include "picture/picture_file.h"

namespace tsuzuri::picture {

struct Loaded {
  QImage image;               // null when the picture could not be loaded
  std::optional<Text> error;  // the reason, in Japanese, when it could not
};

// path is the name as the script wrote it (after CGPath), found by the
// story's lookup rules. Reads BMP (RLE8 too), PNG, JPEG and GIF (its first
// frame); never blocks on a FIFO or device. An empty path gives an empty
// picture and no error.
Loaded LoadPicture(const Text& path);

}  // namespace tsuzuri::picture
