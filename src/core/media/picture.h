// SPDX-License-Identifier: MIT
#pragma once
// The scene picture in MainCG.

#include "core/globals.h"
#include "core/platform/host.h"
#include "core/text.h"

namespace tsuzuri::media {

// First line of the box when a picture cannot be loaded; the path and the
// loader's reason follow.
inline constexpr char16_t kPictureLoadMessage[] = u"画像ファイルを読み込めません。";

// Loads CGPath followed by name into MainCG; throws FatalError naming the
// file and the loader's reason when it cannot be loaded. A loaded picture's
// path is kept in globals.picture.
void ShowPicture(platform::Host& host, Globals& globals, TextView name);

}  // namespace tsuzuri::media
