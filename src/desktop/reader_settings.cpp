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

std::string SettingsFile() {
  std::string config = qEnvironmentVariable("XDG_CONFIG_HOME").toStdString();
  if (config.empty() || config.front() != '/') config = QDir::homePath().toStdString() + "/.config";
  return config + "/tsuzuri/tsuzuri.ini";
}

ReaderSettings ParseSettings(std::string_view text) {
  ReaderSettings settings;
  static_cast<reader::Settings&>(settings) = reader::ParseSettings(text);
  // Repeats and bad paths dropped, the first number first.
  std::vector<std::string> recent;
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
  const FileRead read = ReadOwnFile(SettingsFile(), kMaxSettingsBytes);
  if (!read.status.Ok() && read.status.problem != FileProblem::kMissing) {
    return ProblemText(read.status, kMaxSettingsBytes);
  }
  ReaderSettings settings = read.status.Ok() ? ParseSettings(read.bytes) : ReaderSettings();
  std::vector<std::string> recent = WithRecent(settings.recent, path);
  if (recent == settings.recent) return std::nullopt;
  settings.recent = std::move(recent);
  return settings.Store();
}

std::optional<std::string> ReaderSettings::Store() const {
  const std::string file = SettingsFile();
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), error);
  const FileStatus written = WriteOwnFile(file, SettingsText(*this), kMaxSettingsBytes);
  if (written.Ok()) return std::nullopt;
  return ProblemText(written, kMaxSettingsBytes);
}

SettingsDialog::SettingsDialog(QWidget* parent, ReaderSettings& settings) : QDialog(parent) {
  setObjectName("Settings");
  setWindowTitle(tr("設定"));
  auto* form = new QFormLayout(this);
  auto* zoom = new QDoubleSpinBox(this);
  zoom->setObjectName("zoom");
  zoom->setRange(reader::kMinSettingsZoom, reader::kMaxSettingsZoom);
  zoom->setSingleStep(0.25);
  zoom->setValue(settings.zoom);
  auto* base = new QSpinBox(this);
  base->setObjectName("auto_base_ms");
  base->setRange(0, reader::AutoDelay::kMaxBaseMs);
  base->setSingleStep(100);
  base->setSuffix(" ms");
  base->setValue(settings.auto_delay.base_ms);
  auto* per_char = new QSpinBox(this);
  per_char->setObjectName("auto_per_char_ms");
  per_char->setRange(0, reader::AutoDelay::kMaxPerCharMs);
  per_char->setSuffix(" ms");
  per_char->setValue(settings.auto_delay.per_char_ms);
  auto* volume = new QSpinBox(this);
  volume->setObjectName("volume");
  volume->setRange(0, 100);
  volume->setSuffix(" %");
  volume->setValue(settings.volume);
  auto percent = [this](const char* name, int value) {
    auto* box = new QSpinBox(this);
    box->setObjectName(name);
    box->setRange(0, 100);
    box->setSuffix(" %");
    box->setValue(value);
    return box;
  };
  QSpinBox* music = percent("music_volume", settings.music_volume);
  QSpinBox* sound = percent("sound_volume", settings.sound_volume);
  auto* muted = new QCheckBox(this);
  muted->setObjectName("muted");
  muted->setChecked(settings.muted);
  auto* skip_all = new QCheckBox(tr("未読のページも飛ばす"), this);
  skip_all->setObjectName("skip_all");
  skip_all->setChecked(settings.skip == reader::SkipScope::kAll);
  form->addRow(tr("拡大率"), zoom);
  form->addRow(tr("オート: 待ち時間"), base);
  form->addRow(tr("オート: 1文字ごと"), per_char);
  form->addRow(tr("音量"), volume);
  form->addRow(tr("音楽の音量"), music);
  form->addRow(tr("効果音の音量"), sound);
  form->addRow(tr("ミュート"), muted);
  form->addRow(tr("スキップ"), skip_all);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::accepted, this, [=, this, &settings] {
    settings.zoom = zoom->value();
    settings.auto_delay = {base->value(), per_char->value()};
    settings.volume = volume->value();
    settings.music_volume = music->value();
    settings.sound_volume = sound->value();
    settings.muted = muted->isChecked();
    settings.skip = skip_all->isChecked() ? reader::SkipScope::kAll : reader::SkipScope::kReadOnly;
    accept();
  });
}

}  // namespace tsuzuri::desktop
