// SPDX-License-Identifier: MIT
#pragma once
// Quick saves: one JSON file per story under the user's data folder,
// written only when the reader asks. A save is written beside the old one,
// flushed, read back and only then put in its place, so a failed save
// leaves the old one as it was. A load takes only a regular file of bounded
// size and puts back the state of the page where the save was made, so the
// next page press goes on as it did then; a save that is damaged, of another
// story, of a story that has changed since, or of a state the story could
// not reach is refused and changes nothing. Neither ever waits on a FIFO or
// a device.

#include <QString>
#include <QtGlobal>
#include <optional>
#include <string>

#include "desktop/own_file.h"
#include "desktop/save_format.h"

namespace tsuzuri::desktop {

class MusicWatch;
class QtHost;

// What the reader is told, in a note on the page; the ones that end in
// "（...）" are followed by the reason. Translated when shown.
inline constexpr char kSavedNote[] = QT_TRANSLATE_NOOP("QuickSave", "クイックセーブしました");
inline constexpr char kLoadedNote[] = QT_TRANSLATE_NOOP("QuickSave", "クイックロードしました");
inline constexpr char kNotNowNote[] =
    QT_TRANSLATE_NOOP("QuickSave", "ページの途中ではセーブ・ロードできません");
inline constexpr char kNoSaveNote[] =
    QT_TRANSLATE_NOOP("QuickSave", "この物語のセーブはまだありません");
inline constexpr char kDamagedNote[] =
    QT_TRANSLATE_NOOP("QuickSave", "セーブファイルが壊れています");
inline constexpr char kUnreadableNote[] =
    QT_TRANSLATE_NOOP("QuickSave", "セーブファイルを読めません");
inline constexpr char kForeignNote[] = QT_TRANSLATE_NOOP("QuickSave", "別の物語のセーブです");
inline constexpr char kChangedNote[] =
    QT_TRANSLATE_NOOP("QuickSave", "物語のファイルが変わったため、このセーブは使えません");
inline constexpr char kImpossibleNote[] =
    QT_TRANSLATE_NOOP("QuickSave", "この物語ではありえない状態のセーブです");
inline constexpr char kCannotWriteNote[] = QT_TRANSLATE_NOOP("QuickSave", "セーブできませんでした");

// $XDG_DATA_HOME/tsuzuri/saves, or ~/.local/share/tsuzuri/saves.
QString SavesFolder();
// The save of the story file at this absolute path: its folder's name and a
// hash of the path, so two stories never share a file.
QString SaveFileFor(const std::string& story_path);
// modified_ns in nanoseconds since 1970-01-01 UTC.
std::optional<StoryIdentity> IdentifyStory(const std::string& story_path);

class QuickSave {
 public:
  // story_path: the story's msg.txt; music: the watched music device, if any.
  QuickSave(QtHost& host, const MusicWatch* music, std::string story_path);

  QString Save();  // the note for the reader
  QString Load();
  QString File() const { return SaveFileFor(story_path_); }
  // The calls a save's write makes (tests fail them); the system's by default.
  void SetFileCalls(FileCalls& calls) { calls_ = &calls; }

 private:
  QString Apply(SaveData save);

  QtHost& host_;
  const MusicWatch* music_;
  std::string story_path_;
  FileCalls* calls_ = &SystemFileCalls();
};

}  // namespace tsuzuri::desktop
