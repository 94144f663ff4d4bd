// SPDX-License-Identifier: MIT
#include "desktop/reader_settings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QSpinBox>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>

#include "desktop/own_file.h"
#include "desktop/story_list.h"

namespace tsuzuri::desktop {

// Keeps the settings in one small file and lets the reader edit them. Reading goes through
// ReadOwnFile and ParseSettings, writing through SettingsText and WriteOwnFile, with the same size
// bound both ways. Load answers any failed read with the defaults, while RememberStory goes on
// only if the file was read or is missing. The dialog edits values in its own widgets and copies
// them to the caller's settings on OK; it does not write the file itself.
std::string SettingsFile() {
  std::string config = qEnvironmentVariable("XDG_CONFIG_HOME").toStdString();
  // A relative path counts as unset, so "conf" gives ~/.config just as an empty value does.
  if (config.empty() || config.front() != '/') config = QDir::homePath().toStdString() + "/.config";
  return config + "/tsuzuri/tsuzuri.ini";
}

ReaderSettings ParseSettings(std::string_view text) {
  ReaderSettings settings;
  static_cast<reader::Settings&>(settings) = reader::ParseSettings(text);
  // Repeats and bad paths dropped, the first number first.
  std::vector<std::string> recent;
  // WithRecent puts its path in front, so the walk runs from the back to keep the order: A, B, A
  // grows as A, then B A, then A B.
  for (auto it = settings.recent.rbegin(); it != settings.recent.rend(); ++it)
    recent = WithRecent(recent, *it);
  if (recent.size() > kMaxRecentStories) recent.resize(kMaxRecentStories);
  settings.recent = std::move(recent);
  return settings;
}

std::string SettingsText(const ReaderSettings& settings) { return reader::SettingsText(settings); }

ReaderSettings ReaderSettings::Load() {
  const FileRead read = ReadOwnFile(SettingsFile(), kMaxSettingsBytes);
  return read.status.Ok() ? ParseSettings(read.bytes) : ReaderSettings();
}

std::optional<std::string> ReaderSettings::RememberStory(const std::string& path) {
  // Starts from the file, not from settings held in memory, so that only the recent list changes
  // and unsaved edits are not written along with it.
  const FileRead read = ReadOwnFile(SettingsFile(), kMaxSettingsBytes);
  if (!read.status.Ok() && read.status.problem != FileProblem::kMissing) {
    return ProblemText(read.status, kMaxSettingsBytes);
  }
  ReaderSettings settings = read.status.Ok() ? ParseSettings(read.bytes) : ReaderSettings();
  std::vector<std::string> recent = WithRecent(settings.recent, path);
  // Opening the story that is already first leaves the list equal, and the file is not rewritten.
  if (recent == settings.recent) return std::nullopt;
  settings.recent = std::move(recent);
  return settings.Store();
}

std::optional<std::string> ReaderSettings::Store() const {
  const std::string file = SettingsFile();
  std::error_code error;
  // The error_code form reports a failure instead of throwing. The code is not read, because a
  // folder that could not be made shows up as a failed write below.
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), error);
  const FileStatus written = WriteOwnFile(file, SettingsText(*this), kMaxSettingsBytes);
  if (written.Ok()) return std::nullopt;
  return ProblemText(written, kMaxSettingsBytes);
}

namespace {

// The dialog's fields, made in the order the reader tabs through them.
struct SettingsFields {
  QDoubleSpinBox* zoom;
  QSpinBox* base;
  QSpinBox* per_char;
  QSpinBox* volume;
  QSpinBox* music;
  QSpinBox* sound;
  QCheckBox* muted;
  QCheckBox* skip_all;
};

QSpinBox* SpinBox(QWidget* parent, const char* name, int max, const QString& suffix, int value) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(name);
  // The range must come before the value: a new QSpinBox ends at 99, so a volume of 100 set first
  // would be cut to 99.
  box->setRange(0, max);
  box->setSuffix(suffix);
  box->setValue(value);
  return box;
}

QCheckBox* CheckBox(QWidget* parent, const char* name, const QString& text, bool checked) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(name);
  box->setChecked(checked);
  return box;
}

QDoubleSpinBox* ZoomBox(QWidget* parent, double zoom) {
  auto* box = new QDoubleSpinBox(parent);
  box->setObjectName("zoom");
  box->setRange(reader::kMinSettingsZoom, reader::kMaxSettingsZoom);
  box->setSingleStep(0.25);
  // The box rounds to two decimals by default: quarter steps stay exact, but 1.333 would come back
  // as 1.33 on OK.
  box->setValue(zoom);
  return box;
}

// The parent owns the widgets and the struct only points at them, so it can be copied freely but
// must not be used after the dialog is gone.
SettingsFields MakeFields(QWidget* parent, const ReaderSettings& settings) {
  SettingsFields fields{};
  fields.zoom = ZoomBox(parent, settings.zoom);
  fields.base = SpinBox(parent, "auto_base_ms", reader::AutoDelay::kMaxBaseMs, " ms",
                        settings.auto_delay.base_ms);
  fields.base->setSingleStep(100);
  fields.per_char = SpinBox(parent, "auto_per_char_ms", reader::AutoDelay::kMaxPerCharMs, " ms",
                            settings.auto_delay.per_char_ms);
  fields.volume = SpinBox(parent, "volume", 100, " %", settings.volume);
  fields.music = SpinBox(parent, "music_volume", 100, " %", settings.music_volume);
  fields.sound = SpinBox(parent, "sound_volume", 100, " %", settings.sound_volume);
  fields.muted = CheckBox(parent, "muted", QString(), settings.muted);
  fields.skip_all = CheckBox(parent, "skip_all", SettingsDialog::tr("未読のページも飛ばす"),
                             settings.skip == reader::SkipScope::kAll);
  return fields;
}

void AddRows(QFormLayout& form, const SettingsFields& fields) {
  form.addRow(SettingsDialog::tr("拡大率"), fields.zoom);
  form.addRow(SettingsDialog::tr("オート: 待ち時間"), fields.base);
  form.addRow(SettingsDialog::tr("オート: 1文字ごと"), fields.per_char);
  form.addRow(SettingsDialog::tr("音量"), fields.volume);
  form.addRow(SettingsDialog::tr("音楽の音量"), fields.music);
  form.addRow(SettingsDialog::tr("効果音の音量"), fields.sound);
  form.addRow(SettingsDialog::tr("ミュート"), fields.muted);
  form.addRow(SettingsDialog::tr("スキップ"), fields.skip_all);
}

// Overwrites just the values the dialog shows; the recent list stays as it was.
void StoreFields(const SettingsFields& fields, ReaderSettings& settings) {
  settings.zoom = fields.zoom->value();
  settings.auto_delay = {fields.base->value(), fields.per_char->value()};
  settings.volume = fields.volume->value();
  settings.music_volume = fields.music->value();
  settings.sound_volume = fields.sound->value();
  settings.muted = fields.muted->isChecked();
  settings.skip =
      fields.skip_all->isChecked() ? reader::SkipScope::kAll : reader::SkipScope::kReadOnly;
}

}  // namespace

SettingsDialog::SettingsDialog(QWidget* parent, ReaderSettings& settings) : QDialog(parent) {
  setObjectName("Settings");
  setWindowTitle(tr("設定"));
  auto* form = new QFormLayout(this);
  const SettingsFields fields = MakeFields(this, settings);
  AddRows(*form, fields);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The fields are captured by value because the local struct ends with the constructor. The
  // settings are captured by reference and must outlive the dialog. They are filled before
  // accept(), so whoever waits for the dialog's result finds the new values.
  connect(buttons, &QDialogButtonBox::accepted, this, [fields, this, &settings] {
    StoreFields(fields, settings);
    accept();
  });
}

}  // namespace tsuzuri::desktop
