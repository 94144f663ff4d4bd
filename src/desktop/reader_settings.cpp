// SPDX-License-Identifier: MIT
#include "desktop/reader_settings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QSettings>
#include <QSpinBox>
#include <algorithm>

namespace tsuzuri::desktop {

// Keeps the reader's settings in an INI file and lets a dialog edit them. Load gives a missing key
// its default and clamps the numbers; Store writes the same keys, so the names in both must agree.
// SettingsDialog fills its boxes from the object it is given and changes that object on OK, but
// does not store it. The ranges of its boxes repeat the limits in Load and must change together
// with them.
ReaderSettings ReaderSettings::Load() {
  QSettings stored(QSettings::IniFormat, QSettings::UserScope, "tsuzuri", "tsuzuri");
  ReaderSettings s;
  // A value edited by hand is brought into range: 9 becomes 4.0, and text that is no number reads
  // as 0 and becomes 1.0.
  s.zoom = std::clamp(stored.value("zoom", s.zoom).toDouble(), 1.0, 4.0);
  s.auto_delay.base_ms = std::clamp(stored.value("auto/base_ms", 1500).toInt(), 0, 60000);
  s.auto_delay.per_char_ms = std::clamp(stored.value("auto/per_char_ms", 50).toInt(), 0, 1000);
  s.volume = std::clamp(stored.value("volume", s.volume).toInt(), 0, 100);
  s.muted = stored.value("muted", s.muted).toBool();
  return s;
}

void ReaderSettings::Store() const {
  // A local object: QSettings writes its pending changes out when it is destroyed, at the latest
  // on return.
  QSettings stored(QSettings::IniFormat, QSettings::UserScope, "tsuzuri", "tsuzuri");
  stored.setValue("zoom", zoom);
  stored.setValue("auto/base_ms", auto_delay.base_ms);
  stored.setValue("auto/per_char_ms", auto_delay.per_char_ms);
  stored.setValue("volume", volume);
  stored.setValue("muted", muted);
}

SettingsDialog::SettingsDialog(QWidget* parent, ReaderSettings& settings) : QDialog(parent) {
  setObjectName("Settings");
  setWindowTitle(QString::fromUtf8("設定"));
  auto* form = new QFormLayout(this);
  auto* zoom = new QDoubleSpinBox(this);
  zoom->setObjectName("zoom");
  zoom->setRange(1.0, 4.0);
  zoom->setSingleStep(0.25);
  zoom->setValue(settings.zoom);
  auto* base = new QSpinBox(this);
  base->setObjectName("auto_base_ms");
  base->setRange(0, 60000);
  base->setSingleStep(100);
  base->setSuffix(" ms");
  base->setValue(settings.auto_delay.base_ms);
  auto* per_char = new QSpinBox(this);
  per_char->setObjectName("auto_per_char_ms");
  per_char->setRange(0, 1000);
  per_char->setSuffix(" ms");
  per_char->setValue(settings.auto_delay.per_char_ms);
  auto* volume = new QSpinBox(this);
  volume->setObjectName("volume");
  volume->setRange(0, 100);
  volume->setSuffix(" %");
  volume->setValue(settings.volume);
  auto* muted = new QCheckBox(this);
  muted->setObjectName("muted");
  muted->setChecked(settings.muted);
  form->addRow(QString::fromUtf8("拡大率"), zoom);
  form->addRow(QString::fromUtf8("オート: 待ち時間"), base);
  form->addRow(QString::fromUtf8("オート: 1文字ごと"), per_char);
  form->addRow(QString::fromUtf8("音量"), volume);
  form->addRow(QString::fromUtf8("ミュート"), muted);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The settings are held by reference and must outlive the dialog. The boxes are its children, so
  // their copied pointers stay good as long as it does. Cancel never comes here and leaves the
  // settings as they were.
  connect(buttons, &QDialogButtonBox::accepted, this, [=, this, &settings] {
    settings.zoom = zoom->value();
    settings.auto_delay = {base->value(), per_char->value()};
    settings.volume = volume->value();
    settings.muted = muted->isChecked();
    // Comes last, so that whoever is told of the acceptance finds the new values in place.
    accept();
  });
}

}  // namespace tsuzuri::desktop
