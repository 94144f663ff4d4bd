// SPDX-License-Identifier: MIT
#pragma once
// A desktop player on the real windows, with a story held in memory, devices
// that record their commands, an 800 x 600 screen and an end that returns.
// Message boxes are recorded and closed at once; a test may answer the
// choice window in advance.

#include <gtest/gtest.h>

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/shell/player.h"
#include "core/store/record_file.h"
#include "desktop/qt_host.h"
#include "support/fake_device.h"
#include "support/memory_records.h"

// Readable failures for the Qt values the tests compare.
inline std::ostream& operator<<(std::ostream& os, const QString& text) {
  return os << text.toStdString();
}
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }
inline std::ostream& operator<<(std::ostream& os, const QRect& r) {
  return os << "(" << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << ")";
}
inline std::ostream& operator<<(std::ostream& os, const QSize& s) {
  return os << s.width() << "x" << s.height();
}
inline std::ostream& operator<<(std::ostream& os, const QPoint& p) {
  return os << "(" << p.x() << "," << p.y() << ")";
}
inline std::ostream& operator<<(std::ostream& os, const QColor& c) {
  return os << c.name().toStdString();
}

namespace tsuzuri::desktop::testing {

using tsuzuri::testing::FakeDevice;
using tsuzuri::testing::MemoryRecords;

class DesktopTest : public ::testing::Test, public HostObserver {
 protected:
  ~DesktopTest() override;

  // Builds the player on these records and starts it; with wait, returns
  // once Form1 has been shown and activated.
  void Start(std::map<int16_t, Text> records, bool wait = true);
  void ClickNextPage();
  // Lets the event loop run until pred holds (or a few seconds pass).
  bool WaitFor(const std::function<bool()>& pred);

  template <class W>
  W* Find(QWidget* window, const char* name) {
    return window ? window->findChild<W*>(QString::fromLatin1(name)) : nullptr;
  }

  // HostObserver
  void MessageBoxShown(QWidget& box) override;
  void ChoiceListOpened() override;
  void MainActivated() override { ++activations_; }

  platform::Size screen_{12000, 9000};  // twips: 800 x 600 pixels
  // The reader's input clock (ms), moved on by the test, and the choice's
  // guard time: none unless a test asks, as scripted input has none.
  qint64 clock_ms_ = 0;
  int choice_guard_ms_ = 0;
  std::vector<std::string> log_;  // device calls, then "end <why> <code>"
  FakeDevice midi_{"MIDIPlay", log_};
  FakeDevice wave_{"WavePlay", log_};
  std::unique_ptr<MemoryRecords> records_;
  std::unique_ptr<QtHost> host_;
  std::unique_ptr<shell::Player> player_;
  QStringList boxes_;                                 // texts of the message boxes shown
  QStringList box_looks_;                             // "title|icon|buttons" of each
  std::vector<bool> boxes_before_main_;               // whether Form1 was hidden at each box
  std::vector<bool> next_page_at_box_;                // whether NextPage was visible at each box
  std::deque<std::function<void()>> choice_answers_;  // run as each list opens
  int lists_opened_ = 0;
  int activations_ = 0;
};

}  // namespace tsuzuri::desktop::testing
