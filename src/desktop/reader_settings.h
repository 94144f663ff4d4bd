// SPDX-License-Identifier: MIT
#pragma once
// The reader's settings, kept between runs with QSettings (the user's
// config folder, tsuzuri/tsuzuri.conf). Nothing is written until the reader
// changes one.

#include <QDialog>

#include "desktop/skip_auto.h"

namespace tsuzuri::desktop {

struct ReaderSettings {
  double zoom = 1.0;
  AutoDelay auto_delay;
  int volume = 100;  // percent
  bool muted = false;

  static ReaderSettings Load();
  void Store() const;
  float Level() const { return muted ? 0.0f : static_cast<float>(volume) / 100.0f; }
};

// The settings box: zoom, auto delay, volume, mute. Accepting it gives the
// edited settings.
class SettingsDialog : public QDialog {
 public:
  SettingsDialog(QWidget* parent, ReaderSettings& settings);
};

}  // namespace tsuzuri::desktop
