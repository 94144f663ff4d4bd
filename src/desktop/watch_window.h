// SPDX-License-Identifier: MIT
#pragma once
// DebugForm: seven probes of a label, a value box and a name box, and the
// one-second timer Timer1.

#include <QCoreApplication>
#include <QWidget>
#include <array>

#include "desktop/layout.h"
#include "desktop/window_events.h"

class QLineEdit;
class QTimer;

namespace tsuzuri::desktop {

class WatchWindow : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(WatchWindow)

 public:
  explicit WatchWindow(WindowEvents& events);

  QString NameBox(int probe) const;
  QString ValueBox(int probe) const;
  void SetValueBox(int probe, const QString& value);
  void SetNameBox(int probe, const QString& name);
  QTimer& Timer1() { return *timer1_; }

 protected:
  void closeEvent(QCloseEvent* event) override;  // it has no close box: it stays

 private:
  void BuildProbe(int probe);

  WindowEvents& events_;
  std::array<QLineEdit*, kProbes> values_{};
  std::array<QLineEdit*, kProbes> names_{};
  QTimer* timer1_ = nullptr;
};

}  // namespace tsuzuri::desktop
