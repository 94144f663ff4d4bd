// SPDX-License-Identifier: MIT
// The reader's comforts, measured in the desktop player's own windows:
//   backlog [ZOOM]   open and close the backlog over 1,000 pages, at a zoom
//   idle plain|kept|opened
//                    RSS after 1,000 pages and CPU while idle 5 s after them,
//                    without the comforts, with the backlog kept, or with it
//                    also opened and closed once
//   skip|press DIR   the story in DIR from record 2 to its first choice,
//                    skipping (Ctrl held) or pressing "▼" as fast as events allow
// Each mode prints one line.

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/silent_device.h"
#include "core/shell/player.h"
#include "core/store/record_file.h"
#include "desktop/backlog_view.h"
#include "desktop/comforts.h"
#include "desktop/fonts.h"
#include "desktop/main_window.h"
#include "desktop/page_history.h"
#include "desktop/qt_host.h"
#include "kit/inotify_watch.h"

namespace {

using namespace tsuzuri;

constexpr int kPages = 1000;

// Every page clears and fills four lines, then jumps back to itself.
class LoopRecords : public store::RecordSource {
 public:
  Text ReadRec(const std::string&, int16_t) override {
    return u"\\c森を出ると、道は二つに分かれていた。\\N北へ行けば山、南へ行けば海。\\N"
           u"どちらへ進むか。\\NAA\\[AA+1]\\P\\#1";
  }
};

// Ends the process at the first choice, with the time since start.
class FirstChoice : public desktop::HostObserver {
 public:
  explicit FirstChoice(const char* what) : what_(what) { clock_.start(); }
  void MessageBoxShown(QWidget&) override {}
  void MainActivated() override {}
  void ChoiceListOpened() override {
    std::printf("%-22s record 2 to the first choice: %.1f ms\n", what_,
                clock_.nsecsElapsed() / 1e6);
    std::fflush(stdout);
    std::_Exit(0);
  }
  void Restart() { clock_.restart(); }

 private:
  const char* what_;
  QElapsedTimer clock_;
};

long RssKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// This thread's CPU time: what an open costs the player, whatever else the
// machine runs meanwhile.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

struct Player {
  platform::SilentDevice midi;
  platform::SilentDevice wave;
  std::unique_ptr<store::RecordSource> records;
  desktop::QtHost host{midi, wave};
  std::unique_ptr<shell::Player> player;

  bool Start(std::unique_ptr<store::RecordSource> source, shell::StartOptions options = {}) {
    records = std::move(source);
    player = std::make_unique<shell::Player>(host, *records, std::move(options));
    host.SetPlayer(player.get());
    host.Start();
    return QTest::qWaitFor([this] { return host.Form1()->isVisible(); }) &&
           QTest::qWaitForWindowExposed(host.Form1());
  }
  void Press() {
    host.Form1()->NextPage().click();
    QCoreApplication::processEvents();
  }
};

desktop::ComfortOptions Options(bool ctrl_held = false) {
  desktop::ComfortOptions options;
  options.story_path = "msg.txt";
  options.ctrl_held = [ctrl_held] { return ctrl_held; };
  return options;
}

int Backlog(double zoom) {
  Player p;
  if (!p.Start(std::make_unique<LoopRecords>())) return 1;
  desktop::Comforts comforts(p.host, Options());
  if (zoom != 1.0) p.host.SetZoom(zoom);
  for (int i = 0; i < kPages; ++i) p.Press();
  std::vector<double> ms;
  std::vector<double> cpu;
  for (int i = 0; i < 30; ++i) {
    QElapsedTimer clock;
    clock.start();
    const double cpu_before = ThreadCpuMs();
    comforts.OpenBacklog();
    comforts.Backlog().repaint();
    comforts.CloseBacklog();
    p.host.Form1()->repaint();
    ms.push_back(clock.nsecsElapsed() / 1e6);
    cpu.push_back(ThreadCpuMs() - cpu_before);
    QCoreApplication::processEvents();
    p.Press();  // a page more to read the next time, one gone past the cap
  }
  const double first = ms.front();
  const double first_cpu = cpu.front();
  std::sort(ms.begin(), ms.end());
  std::sort(cpu.begin(), cpu.end());
  std::printf(
      "backlog at zoom %g open, painted and closed over %zu pages: median %.2f ms, "
      "max %.2f ms, first %.2f ms; CPU median %.2f ms, max %.2f ms, first %.2f ms\n",
      zoom, comforts.History().Pages(), ms[ms.size() / 2], ms.back(), first, cpu[cpu.size() / 2],
      cpu.back(), first_cpu);
  return 0;
}

int Idle(const std::string& how) {
  Player p;
  if (!p.Start(std::make_unique<LoopRecords>())) return 1;
  std::unique_ptr<desktop::Comforts> comforts;
  if (how != "plain") comforts = std::make_unique<desktop::Comforts>(p.host, Options());
  for (int i = 0; i < kPages; ++i) p.Press();
  if (how == "opened") {
    comforts->OpenBacklog();
    comforts->Backlog().repaint();
    comforts->CloseBacklog();
  }
  QTest::qWait(500);
  const long rss = RssKb();
  const double before = CpuMs();
  // An event loop that sleeps: QTest::qWait would poll every 10 ms itself.
  QEventLoop idle;
  QTimer::singleShot(5000, &idle, &QEventLoop::quit);
  idle.exec();
  const char* what = how == "plain"  ? "without the comforts:"
                     : how == "kept" ? "with the backlog kept:"
                                     : "backlog opened once:";
  std::printf("%-26s RSS after %d pages %6ld kB, CPU in 5 s idle %.1f ms\n", what, kPages, rss,
              CpuMs() - before);
  return 0;
}

// From record 2, where the demo's pages begin, to its first choice.
int ToFirstChoice(bool skip, const char* dir) {
  if (chdir(dir) != 0) {
    std::fprintf(stderr, "comforts_bench: no story folder %s\n", dir);
    return 1;
  }
  Player p;
  shell::StartOptions options;
  options.start_record = 2;
  FirstChoice first(skip ? "skip (Ctrl held)" : "\"▼\" pressed at once");
  p.host.SetObserver(&first);
  if (!p.Start(std::make_unique<store::FileRecords>(kit::MakeInotifyWatch()), std::move(options)))
    return 1;
  desktop::Comforts comforts(p.host, Options(true));
  first.Restart();
  if (skip) {
    comforts.Skip();
  } else {
    QTimer presser;
    presser.setInterval(0);
    QObject::connect(&presser, &QTimer::timeout, [&p] {
      if (p.host.Form1()->NextPage().isVisible()) p.host.Form1()->NextPage().click();
    });
    presser.start();
    QTest::qWait(20000);
  }
  QTest::qWait(20000);
  std::fprintf(stderr, "comforts_bench: no choice within 20 s\n");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  desktop::InstallFontSubstitutes();
  const std::string mode = argc > 1 ? argv[1] : "";
  int status = 2;
  if (mode == "backlog") status = Backlog(argc > 2 ? std::atof(argv[2]) : 1.0);
  if (mode == "idle" && argc > 2) status = Idle(argv[2]);
  if ((mode == "skip" || mode == "press") && argc > 2)
    status = ToFirstChoice(mode == "skip", argv[2]);
  if (status == 2)
    std::fprintf(
        stderr, "usage: comforts_bench backlog [ZOOM] | idle plain|kept|opened | skip|press DIR\n");
  std::fflush(stdout);
  std::_Exit(status);
}
