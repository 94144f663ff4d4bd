// SPDX-License-Identifier: MIT
#include "core/media/picture.h"

#include "core/error.h"
#include "core/media/medium_box.h"

namespace tsuzuri::media {

void ShowPicture(platform::Host& host, Globals& globals, TextView name) {
  Text path = globals.CGPath;
  path += name;
  std::optional<Text> failure = host.LoadPicture(path);
  if (!failure) {
    // Reached only once the load has succeeded: on a failure globals.picture keeps the path of the
    // picture loaded before, and path is still whole for the box.
    globals.picture = std::move(path);
    return;
  }
  throw FatalError(MediumBox(kPictureLoadMessage, path, *failure));
}

}  // namespace tsuzuri::media
