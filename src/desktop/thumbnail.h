// SPDX-License-Identifier: MIT
#pragma once
// A slot's thumbnail: the main window at half its width and height (a
// quarter of its area), as PNG bytes.

#include <string>

class QWidget;

namespace tsuzuri::desktop {

std::string Thumbnail(QWidget& window);

}  // namespace tsuzuri::desktop
