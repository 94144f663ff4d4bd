// SPDX-License-Identifier: MIT
#pragma once
// Pictures checked through the picture module, so a program that reads no
// picture never loads Qt. The module reads them with the players' own loader
// (picture/picture_loader.h): a picture fails here exactly as it fails there.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/text.h"

namespace tsuzuri::modules {

inline constexpr char kPictureModule[] = "libtsuzuri_picture_module.so";

struct PictureCheck {
  int width = 0;
  int height = 0;
  std::optional<Text> error;  // the reason, in Japanese, when it could not be loaded
};

// As picture::LoadPicture(path), without the image.
PictureCheck CheckPicture(const Text& path);

// The picture at path as the players' loader decodes it, written as a PNG
// (lossless); nullopt when it cannot be loaded or written.
std::optional<std::vector<uint8_t>> PictureAsPng(const Text& path);

// True when CheckPicture can ask the players' loader; else false with the
// loader's reason in why (every check would then fail for that reason alone).
bool CanCheckPictures(std::string* why);
// "Qt 6.4.2" from the module, or the reason there are no pictures.
std::string PictureAbout();

}  // namespace tsuzuri::modules
