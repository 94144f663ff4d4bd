// SPDX-License-Identifier: MIT
#pragma once
// The player's core: global settings, the page, the pending text, the choice
// state, the variables, and one event method per window event. Each event
// method catches FatalError, shows its box and ends the program (status 1);
// nothing below them catches.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/calc/vars.h"
#include "core/choice/choice_state.h"
#include "core/platform/host.h"
#include "core/store/record_file.h"
#include "core/text.h"

namespace tsuzuri::shell {

// Author options; off by default, so that start-up is exactly as designed.
struct StartOptions {
  int16_t start_record = 1;
  std::vector<std::pair<Text, int32_t>> sets;  // NAME=VALUE, set before the first run
};

// The player's whole state while it waits for the reader: at a page, or at
// a choice whose window waits (choice.window.open). A frontend adds only
// what the windows alone know (the watch window's name boxes).
struct Snapshot {
  calc::Vars vars;
  Text MSG;
  Text TBuf;
  bool tbuf_visible = false;
  Text CurMidi;
  Text CurWave;
  bool watch_shown = false;
  int16_t record = 1;         // the record being run, as Record() tells it
  Text picture;               // the path shown in MainCG, after CGPath; empty: none
  std::optional<Text> music;  // the file the music channel plays, after CGPath
  // The entries and the window; open: taken at the choice (at a page the
  // window is left empty).
  choice::ChoiceState choice;

  bool AtChoice() const { return choice.window.open; }
  bool operator==(const Snapshot&) const = default;
};

class Player {
 public:
  Player(platform::Host& host, store::RecordSource& records, StartOptions options = {});
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Start-up, in this order: the host loads Back01, whose Load loads Form1:
  void OnMainLoad();         // InitGlobals, ReadRec(start), RunText; no window shown yet
  void OnBackActivate();     // Back01 shown covering the screen: shows Form1
  void OnMainActivate();     // each time Form1 becomes active: placement, Back01 disabled
  void OnMainUnload();       // the reader closes Form1: close the devices, hide Back01, end
  void OnPageButtonClick();  // NextPage
  void OnChoiceActivate();   // SelectForm became active
  void OnChoiceEdit();       // the text of SelectF was edited
  void OnChoiceDecide();     // Command1
  void OnWatchTick();        // Timer1 of DebugForm

  // What the windows show; hosts read, never write.
  const Text& Page() const;     // the caption of MSG
  const Text& Pending() const;  // the text of TBuf
  bool PendingVisible() const;
  bool NextPageVisible() const;
  bool ChoiceOpen() const;                       // SelectForm is shown modally
  const std::vector<Text>& ChoiceItems() const;  // the items of SelectF
  const std::vector<Text>& NoList() const;       // entry numbers, parallel to the items
  const calc::Vars& Vars() const;
  // The record being run: the start record until a jump reads another.
  int16_t Record() const;

  // Whole while the player waits: at a page, or while the choice waits.
  Snapshot TakeSnapshot() const;
  // Puts the snapshot's state back and shows it: the page, the pending text,
  // the picture, the watch window when it was shown, and the music: the
  // music device is stopped and closed, then plays snapshot.music from its
  // start when it played. A snapshot taken at a choice shows that choice
  // again, modally, and the reader may take any entry; the run goes on from
  // the decision as it would have then. A picture that no longer loads is
  // cleared.
  //
  // At a page it happens at once. While a choice waits modally (the call
  // comes from inside that wait) the wait is left first: the choice window
  // closes, the waiting run unwinds (choice::ChoiceWaitLeft) to the event
  // method that started it, and that method restores before it returns.
  // False, and nothing changes, while a run is under way with no choice
  // waiting (a message box of the run).
  bool Restore(const Snapshot& snapshot);
  // The same with music_path for the music in place of snapshot.music: the
  // file a quick save watched on the device.
  bool Restore(const Snapshot& snapshot, const std::optional<Text>& music_path);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tsuzuri::shell
