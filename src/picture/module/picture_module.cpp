// SPDX-License-Identifier: MIT
// The picture loader as a module, so the command-line tool loads Qt's image
// readers only when a subcommand reads a picture. Its entries are plain C
// (modules/module_interface.h).

#include <QtCore/QBuffer>
#include <QtCore/QtGlobal>
#include <cstdint>
#include <string>
#include <vector>

#include "modules/module_interface.h"
#include "picture/picture_loader.h"

#define TSUZURI_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

thread_local tsuzuri::Text last_error;

}  // namespace

TSUZURI_EXPORT int TsuzuriModuleInterface() { return TSUZURI_MODULE_INTERFACE; }

TSUZURI_EXPORT int TsuzuriCheckPicture(const uint16_t* path, size_t length, int32_t* width,
                                       int32_t* height) {
  try {
    tsuzuri::picture::Loaded loaded = tsuzuri::picture::LoadPicture(
        tsuzuri::Text(reinterpret_cast<const char16_t*>(path), length));
    *width = loaded.image.width();
    *height = loaded.image.height();
    if (!loaded.error) return TSUZURI_OK;
    last_error = *loaded.error;
  } catch (const std::exception& error) {
    last_error = tsuzuri::FromUtf8(error.what());
  }
  return TSUZURI_FAILED;
}

TSUZURI_EXPORT const uint16_t* TsuzuriPictureError(size_t* length) {
  *length = last_error.size();
  return reinterpret_cast<const uint16_t*>(last_error.c_str());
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
