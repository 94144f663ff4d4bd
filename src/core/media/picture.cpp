// SPDX-License-Identifier: MIT
#include "core/media/picture.h"

#include "core/error.h"

namespace tsuzuri::media {

// Joins CGPath and name and lets the host load the result. An empty optional means success;
// otherwise message, path and reason go on separate lines of the box.
void ShowPicture(platform::Host& host, const Globals& globals, TextView name) {
  Text path = globals.CGPath;
  path += name;
  std::optional<Text> failure = host.LoadPicture(path);
  if (!failure) return;
  Text box = QuotedReport(kPictureLoadMessage, path);
  box += kCarriageReturn;
  box += *failure;
  throw FatalError(std::move(box));
}

}  // namespace tsuzuri::media
