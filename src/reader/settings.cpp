// SPDX-License-Identifier: MIT
#include "reader/settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>

namespace tsuzuri::reader {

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

// Digits with an optional fraction ("1.75"), as the file holds the zoom;
// by hand, as the browser's C++ library parses no floating point.
std::optional<double> DecimalValue(std::string_view text) {
  const size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
  auto digits = [](std::string_view part) {
    return part.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (whole.empty() || whole.size() > 9 || !digits(whole) || !digits(fraction)) return std::nullopt;
  if (point != std::string_view::npos && fraction.empty()) return std::nullopt;
  // One correctly rounded division of two exact integers: "1.75" is 1.75.
  int64_t numerator = 0;
  int64_t denominator = 1;
  for (char c : whole) numerator = numerator * 10 + (c - '0');
  for (char c : fraction.substr(0, 6)) {
    numerator = numerator * 10 + (c - '0');
    denominator *= 10;
  }
  const double value = static_cast<double>(numerator) / static_cast<double>(denominator);
  return value;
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

void Percent(int& into, std::string_view value) {
  if (auto v = NumberValue<int>(value)) into = std::clamp(*v, 0, 100);
}

void Apply(Settings& s, const IniLine& line) {
  if (line.key == "zoom") {
    if (auto v = DecimalValue(line.value))
      s.zoom = std::clamp(*v, kMinSettingsZoom, kMaxSettingsZoom);
  } else if (line.key == "auto/base_ms") {
    if (auto v = NumberValue<int>(line.value))
      s.auto_delay.base_ms = std::clamp(*v, 0, AutoDelay::kMaxBaseMs);
  } else if (line.key == "auto/per_char_ms") {
    if (auto v = NumberValue<int>(line.value))
      s.auto_delay.per_char_ms = std::clamp(*v, 0, AutoDelay::kMaxPerCharMs);
  } else if (line.key == "volume") {
    Percent(s.volume, line.value);
  } else if (line.key == "music_volume") {
    Percent(s.music_volume, line.value);
  } else if (line.key == "sound_volume") {
    Percent(s.sound_volume, line.value);
  } else if (line.key == "muted") {
    if (auto v = BoolValue(line.value)) s.muted = *v;
  } else if (line.key == "skip/all") {
    if (auto v = BoolValue(line.value)) s.skip = *v ? SkipScope::kAll : SkipScope::kReadOnly;
  }
}

// To a millionth, with no trailing zeros: "1.75", "2".
std::string DecimalText(double value) {
  const auto millionths = static_cast<int64_t>(std::llround(value * 1e6));
  std::string text = std::to_string(millionths / 1000000);
  std::string fraction = std::to_string(1000000 + millionths % 1000000).substr(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  return fraction.empty() ? text : text + '.' + fraction;
}

std::string RecentText(const std::vector<std::string>& recent) {
  std::string text;
  for (size_t i = 0; i < recent.size() && i < kMaxRecentLines; ++i) {
    text += std::to_string(i + 1) + '=' + recent[i] + '\n';
  }
  return text.empty() ? text : "\n[recent]\n" + text;
}

}  // namespace

Settings ParseSettings(std::string_view text) {
  Settings settings;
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
      if (number && *number >= 1 && *number <= static_cast<int>(kMaxRecentLines))
        recent[*number] = std::string(value);
      continue;
    }
    if (!section.empty() && section != "General") key = section + '/' + key;
    Apply(settings, {key, value});
  }
  for (auto& [number, path] : recent) settings.recent.push_back(std::move(path));
  return settings;
}

std::string SettingsText(const Settings& s) {
  return "[General]\nmusic_volume=" + std::to_string(s.music_volume) +
         "\nmuted=" + std::string(s.muted ? "true" : "false") +
         "\nsound_volume=" + std::to_string(s.sound_volume) +
         "\nvolume=" + std::to_string(s.volume) + "\nzoom=" + DecimalText(s.zoom) +
         "\n\n[auto]\nbase_ms=" + std::to_string(s.auto_delay.base_ms) +
         "\nper_char_ms=" + std::to_string(s.auto_delay.per_char_ms) +
         "\n\n[skip]\nall=" + std::string(s.skip == SkipScope::kAll ? "true" : "false") + "\n" +
         RecentText(s.recent);
}

}  // namespace tsuzuri::reader
