// SPDX-License-Identifier: MIT
#include "modules/picture_client.h"

#include <string>

#include "modules/module_interface.h"
#include "modules/module_path.h"

namespace tsuzuri::modules {

namespace {

// Reaches the picture module's entries by symbol name and turns what they return into ordinary C++
// results. Each function asks ModuleSymbol for its entry, and a missing one becomes false, an
// error text, nullopt or a short sentence. A failed check takes a second call to fetch its reason,
// which must come from the same thread, since the module keeps the last reason per thread.
constexpr char kCheckSymbol[] = "TsuzuriCheckPicture";

}  // namespace

bool CanCheckPictures(std::string* why) {
  return ModuleSymbol(kPictureModule, kCheckSymbol, why) != nullptr;
}

PictureCheck CheckPicture(const Text& path) {
  std::string why;
  auto check =
      reinterpret_cast<TsuzuriPictureCheckFn>(ModuleSymbol(kPictureModule, kCheckSymbol, &why));
  // Asked for only when check was found, so why still holds the reason of the first lookup that
  // failed.
  auto error = reinterpret_cast<TsuzuriPictureErrorFn>(
      check ? ModuleSymbol(kPictureModule, "TsuzuriPictureError", &why) : nullptr);
  PictureCheck result;
  if (!check || !error) {
    result.error = u"画像を読むモジュールがありません（" + FromUtf8(why) + u"）。";
    return result;
  }
  int32_t width = 0, height = 0;
  const int status =
      check(reinterpret_cast<const uint16_t*>(path.data()), path.size(), &width, &height);
  result.width = width;
  result.height = height;
  if (status != TSUZURI_OK) {
    size_t length = 0;
    const uint16_t* text = error(&length);
    // Copied at once: the characters belong to the module, and the next failed check on this
    // thread replaces them.
    result.error = Text(reinterpret_cast<const char16_t*>(text), length);
  }
  return result;
}

std::optional<std::vector<uint8_t>> PictureAsPng(const Text& path) {
  using PngFn = void (*)(const Text*, std::vector<uint8_t>*);
  std::string why;
  auto as_png = reinterpret_cast<PngFn>(ModuleSymbol(kPictureModule, "TsuzuriPictureAsPng", &why));
  if (!as_png) return std::nullopt;
  std::vector<uint8_t> png;
  as_png(&path, &png);
  // The entry returns no status; it leaves png empty when the picture cannot be loaded or written.
  if (png.empty()) return std::nullopt;
  return png;
}

std::string PictureAbout() {
  std::string why;
  using AboutFn = TsuzuriPictureAboutFn;
  auto about = reinterpret_cast<AboutFn>(ModuleSymbol(kPictureModule, "TsuzuriPictureAbout", &why));
  if (!about) return "no pictures (" + why + ")";
  return about();
}

}  // namespace tsuzuri::modules
