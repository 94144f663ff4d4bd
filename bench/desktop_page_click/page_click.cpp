// SPDX-License-Identifier: MIT
// A page-button click to the new page painted, in the desktop player's own
// windows: each click runs one page of a story held in memory and repaints
// Form1 before the click returns. Prints the median, mean and worst click.

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "core/platform/silent_device.h"
#include "core/shell/player.h"
#include "core/store/record_file.h"
#include "desktop/fonts.h"
#include "desktop/main_window.h"
#include "desktop/qt_host.h"

namespace {

using namespace tsuzuri;

constexpr int kClicks = 200;

// Record 1: a page of text that clears, fills four lines and waits, then
// jumps back to itself, so every click shows a full new page.
class LoopRecords : public store::RecordSource {
 public:
  Text ReadRec(const std::string&, int16_t) override {
    return u"\\c森を出ると、道は二つに分かれていた。\\N北へ行けば山、南へ行けば海。\\N"
           u"どちらへ進むか。\\NAA\\[AA+1]\\P\\#1";
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  desktop::InstallFontSubstitutes();
  platform::SilentDevice midi;
  platform::SilentDevice wave;
  desktop::QtHost host(midi, wave);
  LoopRecords records;
  shell::Player player(host, records);
  host.SetPlayer(&player);
  host.Start();
  if (!QTest::qWaitFor([&host] { return host.Form1()->isVisible(); }) ||
      !QTest::qWaitForWindowExposed(host.Form1())) {
    std::fprintf(stderr, "page_click: Form1 was never shown\n");
    return 1;
  }
  QTest::qWait(200);
  std::vector<double> ms;
  for (int i = 0; i < kClicks; ++i) {
    auto start = std::chrono::steady_clock::now();
    QTest::mouseClick(&host.Form1()->NextPage(), Qt::LeftButton);
    auto end = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    QCoreApplication::processEvents();
  }
  const double first = ms.front();  // glyphs drawn for the first time
  std::sort(ms.begin(), ms.end());
  double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / ms.size();
  std::printf(
      "page click to painted: median %.3f ms, mean %.3f ms, max %.3f ms, first %.3f ms "
      "(%d clicks, %s)\n",
      ms[ms.size() / 2], mean, ms.back(), first, kClicks, qPrintable(app.platformName()));
  std::fflush(stdout);
  std::_Exit(0);
}
