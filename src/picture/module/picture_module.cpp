// SPDX-License-Identifier: MIT
// The picture loader as a module, so the command-line tool loads Qt's image
// readers only when a subcommand reads a picture.

#include <QtCore/QBuffer>
#include <QtCore/QtGlobal>
#include <cstdint>
#include <string>
#include <vector>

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

// The picture's pixels as a PNG, as the players decode them; empty when it
// cannot be loaded or written.
TSUZURI_EXPORT void TsuzuriPictureAsPng(const tsuzuri::Text* path, std::vector<uint8_t>* out) {
  out->clear();
  tsuzuri::picture::Loaded loaded = tsuzuri::picture::LoadPicture(*path);
  if (loaded.image.isNull()) return;
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  // For PNG, quality 0 asks for the strongest compression; every form is lossless.
  if (!loaded.image.save(&buffer, "PNG", 0)) return;
  out->assign(png.begin(), png.end());
}

// "Qt 6.4.2", the Qt whose readers the module loads, for --version.
TSUZURI_EXPORT const char* TsuzuriPictureAbout() {
  static const std::string text = std::string("Qt ") + qVersion();
  return text.c_str();
}
