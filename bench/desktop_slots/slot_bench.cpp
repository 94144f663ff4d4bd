// SPDX-License-Identifier: MIT
// Saving to a slot in the desktop player's own windows, thumbnail included:
// the main window drawn at a quarter of its area as PNG, the save written
// beside the old one, flushed, read back and renamed, at each zoom given.
//   slot_bench [ZOOM...]   one line a zoom
// Run from a folder of its own: the story and the saves are written there.

#include <stdlib.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/silent_device.h"
#include "core/shell/player.h"
#include "core/store/record_file.h"
#include "desktop/comforts.h"
#include "desktop/fonts.h"
#include "desktop/main_window.h"
#include "desktop/qt_host.h"
#include "desktop/quick_save.h"
#include "desktop/thumbnail.h"

namespace {

using namespace tsuzuri;

constexpr int kSaves = 40;
constexpr char16_t kPage[] =
    u"森を出ると、道は二つに分かれていた。\\N北へ行けば山、南へ行けば海。\\Nどちらへ進むか。\\P";

class OnePage : public store::RecordSource {
 public:
  Text ReadRec(const std::string&, int16_t) override { return kPage; }
};

struct Figures {
  double median = 0;
  double max = 0;
};

Figures Of(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms.back()};
}

int SaveAt(double zoom) {
  platform::SilentDevice midi;
  platform::SilentDevice wave;
  OnePage records;
  desktop::QtHost host{midi, wave};
  shell::Player player(host, records);
  host.SetPlayer(&player);
  host.Start();
  if (!QTest::qWaitFor([&] { return host.Form1()->isVisible(); }) ||
      !QTest::qWaitForWindowExposed(host.Form1())) {
    return 1;
  }
  if (zoom != 1.0) host.SetZoom(zoom);
  QTest::qWait(100);
  desktop::ComfortOptions options;
  options.story_path = std::string(getenv("PWD")) + "/msg.txt";
  store::WriteRec(options.story_path, kPage, 1);
  desktop::Comforts comforts(host, std::move(options));
  std::vector<double> save_ms;
  std::vector<double> thumbnail_ms;
  size_t png_bytes = 0;
  for (int i = 0; i < kSaves; ++i) {
    QElapsedTimer clock;
    clock.start();
    const std::string png = desktop::Thumbnail(*host.Form1());
    thumbnail_ms.push_back(clock.nsecsElapsed() / 1e6);
    png_bytes = png.size();
    clock.restart();
    const QString note =
        comforts.Saves().Save(reader::NumberedSlot(1 + i % reader::kNumberedSlots));
    save_ms.push_back(clock.nsecsElapsed() / 1e6);
    if (!note.startsWith(QStringLiteral("スロット"))) {
      std::fprintf(stderr, "slot_bench: %s\n", note.toStdString().c_str());
      return 1;
    }
  }
  // The same saves with no thumbnail, as the quick save was written before slots.
  comforts.Saves().SetThumbnail(nullptr);
  std::vector<double> bare_ms;
  for (int i = 0; i < kSaves; ++i) {
    QElapsedTimer clock;
    clock.start();
    comforts.Saves().Save(reader::NumberedSlot(1 + i % reader::kNumberedSlots));
    bare_ms.push_back(clock.nsecsElapsed() / 1e6);
  }
  const Figures bare = Of(bare_ms);
  const Figures save = Of(save_ms);
  const Figures thumbnail = Of(thumbnail_ms);
  std::printf(
      "save to a slot at zoom %g (%dx%d window, thumbnail %zu bytes): median %.2f ms, max %.2f ms; "
      "thumbnail alone median %.2f ms, max %.2f ms; without a thumbnail median %.2f ms, "
      "max %.2f ms\n",
      zoom, host.Form1()->width(), host.Form1()->height(), png_bytes, save.median, save.max,
      thumbnail.median, thumbnail.max, bare.median, bare.max);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  desktop::InstallFontSubstitutes();
  std::vector<double> zooms;
  for (int i = 1; i < argc; ++i) zooms.push_back(std::atof(argv[i]));
  if (zooms.empty()) zooms = {1.0};
  for (double zoom : zooms) {
    if (zoom < 1.0 || zoom > 4.0) {
      std::fprintf(stderr, "usage: slot_bench [ZOOM...] (each 1 to 4)\n");
      return 2;
    }
    if (const int status = SaveAt(zoom)) return status;
    std::fflush(stdout);
  }
  std::fflush(stdout);
  std::_Exit(0);
}
