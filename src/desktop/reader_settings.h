// SPDX-License-Identifier: MIT
#pragma once
// The reader's settings, kept between runs in the user's config folder
// (tsuzuri/tsuzuri.ini, in the INI form Qt's settings use). Nothing is written
// until the reader changes one or opens a story (kept as a recent one). The file is read and
// written by the rules of the reader's own files (own_file.h): a regular file of bounded size,
// never through a symlink, replaced whole and only once written.

#include <QCoreApplication>
#include <QDialog>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reader/settings.h"

namespace tsuzuri::desktop {

// Far above the few lines the settings take.
inline constexpr size_t kMaxSettingsBytes = 64 * 1024;

// The values and their text are the reader library's (reader/settings.h);
// here is where they are kept.
struct ReaderSettings : reader::Settings {
  // The defaults for a file that is missing or cannot be read, and for each
  // value missing from it; values out of range are brought into it.
  static ReaderSettings Load();
  // Nothing when written, else why not (in Japanese, for a note).
  std::optional<std::string> Store() const;
  // Puts path first in the recent list and stores it; nothing is written
  // when the file is there but cannot be read (a symlink, too large), so a
  // play never replaces what the reader keeps. Nothing when stored.
  static std::optional<std::string> RememberStory(const std::string& path);
  // Of everything, 0 (mute) to 1.
  float Level() const { return muted ? 0.0f : static_cast<float>(volume) / 100.0f; }
};

// $XDG_CONFIG_HOME/tsuzuri/tsuzuri.ini, or ~/.config/tsuzuri/tsuzuri.ini.
std::string SettingsFile();
// The file's text, and back: unknown lines and bad values are passed over,
// and so are recent paths the list cannot hold.
std::string SettingsText(const ReaderSettings& settings);
ReaderSettings ParseSettings(std::string_view text);

// The settings box: zoom, auto delay, the volumes, mute, the skip's scope. Accepting it gives the
// edited settings.
class SettingsDialog : public QDialog {
  Q_DECLARE_TR_FUNCTIONS(SettingsDialog)

 public:
  SettingsDialog(QWidget* parent, ReaderSettings& settings);
};

}  // namespace tsuzuri::desktop
