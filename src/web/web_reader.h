// SPDX-License-Identifier: MIT
#pragma once
// The reader's comforts in the page, all from the reader library: the page
// history for the backlog, the read text and the skip over it, auto, going
// back, the save slots with their autosave at every stop, export and import
// of a save, and the settings. What the browser keeps is text under names
// (reader_bridge.h), per story: the story is told by its site's address and
// a digest of its msg.txt's bytes, so a changed story's saves are refused.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/shell/player.h"
#include "reader/page_history.h"
#include "reader/read_text.h"
#include "reader/rollback.h"
#include "reader/save_slots.h"
#include "reader/settings.h"

namespace tsuzuri::web {

// The browser's storage as the library's slot store: each slot is kept as
// base64 text under the story's own prefix.
class StoredSlots : public reader::SlotStore {
 public:
  explicit StoredSlots(std::string prefix) : prefix_(std::move(prefix)) {}
  Read ReadBlob(const std::string& name) override;
  std::optional<std::string> WriteBlob(const std::string& name, std::string_view bytes) override;

 private:
  std::string prefix_;
};

// The 64-bit FNV-1a digest of a story's msg.txt bytes, as 16 hex digits.
std::string StoryDigest(std::string_view bytes);

class WebReader {
 public:
  // records_path: the story's msg.txt in the module's file system.
  WebReader(shell::Player& player, const std::string& records_path);

  void Shown(TextView caption);  // the page as the reader sees it now
  void Cleared();                // the story cleared the page
  // The player waits for the reader, at a page or at a choice: keeps the
  // state for going back and in the autosave. True when a skip turns the
  // page now, without waiting.
  bool Stopped(bool at_choice);
  void Turned();  // the reader turns the page: it is read
  // A message box, a choice or the end: skip and auto stop there.
  void Interrupted();
  // A line of the page's "reader ..." commands (the words after "reader ").
  // True when a skip it started turns the page now.
  bool Command(std::string_view words, bool at_choice);

 private:
  bool KeyAction(std::string_view name, bool at_choice);
  void Set(std::string_view words);
  std::optional<reader::SaveData> SaveHere() const;
  reader::StoryNow Now() const;
  void Save(reader::Slot slot, bool quiet);
  bool Load(reader::SlotLoad load, const std::string& loaded_note);
  void LoadSlot(reader::Slot slot);
  void Export();
  void Import();
  void ShowSlots();
  void SendBacklog();
  void GoBack();
  void Volume(int& part, int step);
  void StoreSettings();
  void SendState();
  bool SkipTurns() const;

  shell::Player& player_;
  std::string story_image_;
  reader::StoryIdentity identity_;
  StoredSlots store_;
  reader::SaveSlots slots_;
  reader::PageHistory history_;
  reader::ReadText read_;
  reader::Rollback rollback_;
  reader::Settings settings_;
  std::optional<shell::Snapshot> autosaved_;
  bool resume_asked_ = false;
  bool resumed_ = false;  // went on from the autosave, and no page turned since
  bool skipping_ = false;
  bool auto_ = false;
};

}  // namespace tsuzuri::web
