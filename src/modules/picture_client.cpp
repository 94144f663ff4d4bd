// SPDX-License-Identifier: MIT
#include "modules/picture_client.h"

#include <string>

#include "modules/module_path.h"

namespace tsuzuri::modules {

namespace {

constexpr char kCheckSymbol[] = "TsuzuriCheckPicture";

}  // namespace

bool CanCheckPictures(std::string* why) {
  return ModuleSymbol(kPictureModule, kCheckSymbol, why) != nullptr;
}

PictureCheck CheckPicture(const Text& path) {
  using CheckFn = void (*)(const Text*, PictureCheck*);
  std::string why;
  auto check = reinterpret_cast<CheckFn>(ModuleSymbol(kPictureModule, kCheckSymbol, &why));
  PictureCheck result;
  if (!check) {
    result.error = u"画像を読むモジュールがありません（" + FromUtf8(why) + u"）。";
    return result;
  }
  check(&path, &result);
  return result;
}

std::optional<std::vector<uint8_t>> PictureAsPng(const Text& path) {
  using PngFn = void (*)(const Text*, std::vector<uint8_t>*);
  std::string why;
  auto as_png = reinterpret_cast<PngFn>(ModuleSymbol(kPictureModule, "TsuzuriPictureAsPng", &why));
  if (!as_png) return std::nullopt;
  std::vector<uint8_t> png;
  as_png(&path, &png);
  if (png.empty()) return std::nullopt;
  return png;
}

std::string PictureAbout() {
  std::string why;
  using AboutFn = const char* (*)();
  auto about = reinterpret_cast<AboutFn>(ModuleSymbol(kPictureModule, "TsuzuriPictureAbout", &why));
  if (!about) return "no pictures (" + why + ")";
  return about();
}

}  // namespace tsuzuri::modules
