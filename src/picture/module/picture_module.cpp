// SPDX-License-Identifier: MIT
// The picture loader as a module, so the command-line tool loads Qt's image
// readers only when a subcommand reads a picture.

#include <QtCore/QtGlobal>
#include <string>

#include "modules/picture_client.h"
#include "picture/picture_loader.h"

#define TSUZURI_EXPORT extern "C" __attribute__((visibility("default")))

TSUZURI_EXPORT void TsuzuriCheckPicture(const tsuzuri::Text* path,
                                        tsuzuri::modules::PictureCheck* out) {
  tsuzuri::picture::Loaded loaded = tsuzuri::picture::LoadPicture(*path);
  out->error = loaded.error;
  out->width = loaded.image.width();
  out->height = loaded.image.height();
}

// "Qt 6.4.2", the Qt whose readers the module loads, for --version.
TSUZURI_EXPORT const char* TsuzuriPictureAbout() {
  static const std::string text = std::string("Qt ") + qVersion();
  return text.c_str();
}
