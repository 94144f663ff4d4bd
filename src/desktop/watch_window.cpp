// SPDX-License-Identifier: MIT
#include "desktop/watch_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "desktop/fonts.h"
#include "desktop/window_hints.h"
#include "desktop/zoom.h"

namespace tsuzuri::desktop {

namespace {

// Builds a fixed-size form of kProbes rows, each a label, a value box and a name box, and passes
// each tick of a repeating timer to the WindowEvents it was given. It evaluates no probe itself:
// the accessors only move text in and out of the boxes by zero-based row. That WindowEvents is
// held by reference, so it must outlive the window.
constexpr int kTickMs = 1000;

// Control arrays become one widget per element named Name_index.
QString Element(const char* name, int index) {
  return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index);
}

}  // namespace

// No title bar: the window has neither caption text nor control box.
WatchWindow::WatchWindow(WindowEvents& events)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint),
      events_(events) {
  setObjectName("DebugForm");
  setWindowTitle(QString());
  setAccessibleName(tr("デバッグ"));
  SetFrame(*this, Frame::kBorderOnly);
  FixSizeInTwips(*this, kWatchClient.width, kWatchClient.height);
  setAttribute(Qt::WA_ShowWithoutActivating);
  for (int probe = 0; probe < kProbes; ++probe) BuildProbe(probe);
  // A second pass, since each row links to the next row's value box, which must already exist. Tab
  // runs value 0, name 0, value 1, name 1 and so on.
  for (int probe = 0; probe < kProbes; ++probe) {
    setTabOrder(values_[probe], names_[probe]);
    if (probe + 1 < kProbes) setTabOrder(names_[probe], values_[probe + 1]);
  }
  values_[0]->setFocus(Qt::OtherFocusReason);
  move(0, 0);
  timer1_ = new QTimer(this);
  timer1_->setObjectName("Timer1");
  timer1_->setInterval(kTickMs);
  QObject::connect(timer1_, &QTimer::timeout, this, [this] { events_.WatchTicked(); });
  timer1_->start();
}

void WatchWindow::BuildProbe(int probe) {
  using namespace debug_form;
  const Probe& at = kProbe[probe];
  // The caption counts from 1 and the object names from 0: probe 0 shows Debug1 and its label is
  // named Label1_0.
  auto* label = new QLabel(QStringLiteral("Debug%1").arg(probe + 1), this);
  label->setObjectName(Element("Label1", probe));
  PlaceInTwips(*label, TwipRect{at.left_label, at.top, kLabelWidth, kBoxHeight});
  SetGothicBold(*label, 12);
  values_[probe] = new QLineEdit(this);
  values_[probe]->setObjectName(Element("Text1", probe));
  PlaceInTwips(*values_[probe], TwipRect{at.left_value, at.top, kValueWidth, kBoxHeight});
  SetGothicBold(*values_[probe], 12);
  names_[probe] = new QLineEdit(this);
  names_[probe]->setObjectName(Element("Text2", probe));
  PlaceInTwips(*names_[probe], TwipRect{at.left_name, at.top, kNameWidth, kBoxHeight});
  SetGothicBold(*names_[probe], 12);
}

QString WatchWindow::NameBox(int probe) const { return names_.at(probe)->text(); }

QString WatchWindow::ValueBox(int probe) const { return values_.at(probe)->text(); }

void WatchWindow::SetValueBox(int probe, const QString& value) {
  QLineEdit* box = values_.at(probe);
  // Equal text is skipped because setText would move the cursor and drop the selection and undo
  // history even then.
  if (box->text() != value) box->setText(value);
}

void WatchWindow::SetNameBox(int probe, const QString& name) { names_.at(probe)->setText(name); }

void WatchWindow::closeEvent(QCloseEvent* event) { event->ignore(); }

}  // namespace tsuzuri::desktop
