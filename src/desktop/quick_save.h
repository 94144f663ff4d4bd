// SPDX-License-Identifier: MIT
#pragma once
// The reader's saves: the story's slots (numbered, quick and auto), one JSON
// file each under the user's data folder. A save is written beside the old one,
// flushed, read back and only then put in its place, so a failed save
// leaves the old one as it was. A load takes only a regular file of bounded
// size and puts back the state of the page where the save was made, so the
// next page press goes on as it did then; a save that is damaged, of another
// story, of a story that has changed since, or of a state the story could
// not reach is refused and changes nothing. Neither ever waits on a FIFO or
// a device.

#include <QString>
#include <QWidget>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "desktop/own_file.h"
#include "desktop/slot_files.h"
#include "reader/save_format.h"
#include "reader/save_slots.h"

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
// A numbered slot's; %1 is its number.
inline constexpr char kSlotSavedNote[] =
    QT_TRANSLATE_NOOP("QuickSave", "スロット %1 にセーブしました");
inline constexpr char kSlotLoadedNote[] =
    QT_TRANSLATE_NOOP("QuickSave", "スロット %1 をロードしました");
inline constexpr char kAutoLoadedNote[] =
    QT_TRANSLATE_NOOP("QuickSave", "オートセーブから続けます");

using reader::SaveData;
using reader::Slot;
using reader::StoryIdentity;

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

  // The note for the reader. over: a modal window (the save screen) the
  // player waits under, opened while it waited at the page.
  QString Save(Slot slot = reader::kQuickSlot, const QWidget* over = nullptr);
  // loaded: set to whether the save went in.
  QString Load(Slot slot = reader::kQuickSlot, const QWidget* over = nullptr,
               bool* loaded = nullptr);
  // What the save screen shows of every slot.
  std::vector<reader::SlotSummary> List();
  bool Holds(Slot slot);  // a save is in the slot, whether it loads or not
  QString File(Slot slot = reader::kQuickSlot) const;
  // The calls a save's write makes (tests fail them); the system's by default.
  void SetFileCalls(os::WriteCalls& calls) { files_.SetFileCalls(calls); }
  // The thumbnail's PNG bytes; by default the main window's (thumbnail.h).
  void SetThumbnail(std::function<std::string()> thumbnail) { thumbnail_ = std::move(thumbnail); }
  // The saves' clock, in nanoseconds since 1970; the system's by default.
  void SetClock(reader::Clock clock) { slots_ = reader::SaveSlots(files_, std::move(clock)); }

 private:
  void Apply(SaveData save);

  QtHost& host_;
  const MusicWatch* music_;
  std::string story_path_;
  SlotFiles files_;
  reader::SaveSlots slots_;
  std::function<std::string()> thumbnail_;
};

}  // namespace tsuzuri::desktop
