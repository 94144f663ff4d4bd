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

namespace {

// One value of the file, its key with its section: "zoom", "auto/base_ms".
struct IniLine {
  std::string key;
  std::string_view value;
};

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

template <class Number>
std::optional<Number> NumberValue(std::string_view text) {
  Number value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<bool> BoolValue(std::string_view text) {
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  return std::nullopt;
}

void Apply(ReaderSettings& s, const IniLine& line) {
  if (line.key == "zoom") {
    if (auto v = NumberValue<double>(line.value); v && std::isfinite(*v))
      s.zoom = std::clamp(*v, 1.0, 4.0);
  } else if (line.key == "auto/base_ms") {
    if (auto v = NumberValue<int>(line.value)) s.auto_delay.base_ms = std::clamp(*v, 0, 60000);
  } else if (line.key == "auto/per_char_ms") {
    if (auto v = NumberValue<int>(line.value)) s.auto_delay.per_char_ms = std::clamp(*v, 0, 1000);
  } else if (line.key == "volume") {
    if (auto v = NumberValue<int>(line.value)) s.volume = std::clamp(*v, 0, 100);
  } else if (line.key == "muted") {
    if (auto v = BoolValue(line.value)) s.muted = *v;
  }
}

std::string NumberText(double value) {
  char buffer[32];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

}  // namespace

std::string SettingsFile() {
  std::string config = qEnvironmentVariable("XDG_CONFIG_HOME").toStdString();
  if (config.empty() || config.front() != '/') config = QDir::homePath().toStdString() + "/.config";
  return config + "/tsuzuri/tsuzuri.ini";
}

namespace {

// The recent list from its numbered lines, in their order; repeats and bad paths dropped.
std::vector<std::string> RecentList(const std::map<int, std::string>& numbered) {
  std::vector<std::string> recent;
  for (auto it = numbered.rbegin(); it != numbered.rend(); ++it) recent = WithRecent(recent, it->second);
  if (recent.size() > kMaxRecentStories) recent.resize(kMaxRecentStories);
  return recent;
}

}  // namespace

ReaderSettings ParseSettings(std::string_view text) {
  ReaderSettings settings;
  std::map<int, std::string> recent;
  std::string section;
  while (!text.empty()) {
    size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = Trimmed(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      section = std::string(line.substr(1, line.size() - 2));
      continue;
    }
    size_t equals = line.find('=');
    if (equals == std::string_view::npos || line.front() == ';' || line.front() == '#') continue;
    std::string key(Trimmed(line.substr(0, equals)));
    const std::string_view value = Trimmed(line.substr(equals + 1));
    if (section == "recent") {
      auto number = NumberValue<int>(key);
      if (number && *number >= 1 && *number <= static_cast<int>(kMaxRecentStories))
        recent[*number] = std::string(value);
      continue;
    }
    if (!section.empty() && section != "General") key = section + '/' + key;
    Apply(settings, {key, value});
  }
  settings.recent = RecentList(recent);
  return settings;
}

namespace {

std::string RecentText(const std::vector<std::string>& recent) {
  std::string text;
  for (size_t i = 0; i < recent.size() && i < kMaxRecentStories; ++i) {
    text += std::to_string(i + 1) + '=' + recent[i] + '\n';
  }
  return text.empty() ? text : "\n[recent]\n" + text;
}

}  // namespace

std::string SettingsText(const ReaderSettings& s) {
  return "[General]\nmuted=" + std::string(s.muted ? "true" : "false") +
         "\nvolume=" + std::to_string(s.volume) + "\nzoom=" + NumberText(s.zoom) +
         "\n\n[auto]\nbase_ms=" + std::to_string(s.auto_delay.base_ms) +
         "\nper_char_ms=" + std::to_string(s.auto_delay.per_char_ms) + "\n" + RecentText(s.recent);
}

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
  form->addRow(tr("拡大率"), zoom);
  form->addRow(tr("オート: 待ち時間"), base);
  form->addRow(tr("オート: 1文字ごと"), per_char);
  form->addRow(tr("音量"), volume);
  form->addRow(tr("ミュート"), muted);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::accepted, this, [=, this, &settings] {
    settings.zoom = zoom->value();
    settings.auto_delay = {base->value(), per_char->value()};
    settings.volume = volume->value();
    settings.muted = muted->isChecked();
    accept();
  });
}

}  // namespace tsuzuri::desktop
