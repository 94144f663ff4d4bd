// SPDX-License-Identifier: MIT
#pragma once
// Quick saves: one JSON file per story under the user's data folder,
// written only when the reader asks, atomically. A load puts back the state
// of the page where the save was made, so the next page press goes on as it
// did then; a save that is damaged, of another story or of a story that has
// changed since is refused and changes nothing.

#include <QString>
#include <optional>
#include <string>

#include "desktop/save_format.h"

namespace tsuzuri::desktop {

class MusicWatch;
class QtHost;

// What the reader is told, in a note on the page.
inline constexpr char kSavedNote[] = "クイックセーブしました";
inline constexpr char kLoadedNote[] = "クイックロードしました";
inline constexpr char kNotNowNote[] = "ページの途中ではセーブ・ロードできません";
inline constexpr char kNoSaveNote[] = "この物語のセーブはまだありません";
inline constexpr char kDamagedNote[] = "セーブファイルが壊れています";
inline constexpr char kForeignNote[] = "別の物語のセーブです";
inline constexpr char kChangedNote[] = "物語のファイルが変わったため、このセーブは使えません";
inline constexpr char kCannotWriteNote[] = "セーブファイルを書けません";

// $XDG_DATA_HOME/tsuzuri/saves, or ~/.local/share/tsuzuri/saves.
QString SavesFolder();
// The save of the story file at this absolute path: its folder's name and a
// hash of the path, so two stories never share a file.
QString SaveFileFor(const std::string& story_path);
std::optional<StoryIdentity> IdentifyStory(const std::string& story_path);

class QuickSave {
 public:
  // story_path: the story's msg.txt; music: the watched music device, if any.
  QuickSave(QtHost& host, const MusicWatch* music, std::string story_path);

  QString Save();  // the note for the reader
  QString Load();
  QString File() const { return SaveFileFor(story_path_); }

 private:
  QString Apply(const SaveData& save);

  QtHost& host_;
  const MusicWatch* music_;
  std::string story_path_;
};

}  // namespace tsuzuri::desktop
