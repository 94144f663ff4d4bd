// SPDX-License-Identifier: MIT
#pragma once
// The box for a picture, music or sound file a player will not use: what
// could not be done, the file between "<" and ">", then the reason.

#include "core/error.h"
#include "core/text.h"

namespace tsuzuri::media {

inline Text MediumBox(TextView message, TextView path, TextView reason) {
  Text box = QuotedReport(message, path);
  box += kCarriageReturn;
  box += reason;
  return box;
}

}  // namespace tsuzuri::media
