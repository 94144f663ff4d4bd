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
#include "core/platform/host.h"
#include "core/store/record_file.h"
#include "core/text.h"

namespace tsuzuri::shell {

// Author options; off by default, so that start-up is exactly as designed.
struct StartOptions {
  int16_t start_record = 1;
  std::vector<std::pair<Text, int32_t>> sets;  // NAME=VALUE, set before the first run
};

// What a quick save keeps of the core's state while the player waits at a
// page; the frontend adds what only the windows know (picture, music, probes).
struct Snapshot {
  calc::Vars vars;
  Text MSG;
  Text TBuf;
  bool tbuf_visible = false;
  Text CurMidi;
  Text CurWave;
  bool watch_shown = false;
  int16_t record = 1;  // the record being run, as Record() tells it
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

  Snapshot TakeSnapshot() const;
  // Puts the snapshot's state back and shows it: the page, the pending text,
  // the watch window when it was shown, and the music: the music device is
  // stopped and closed, then plays music_path (the file it had, as given to
  // the device) from its start when one is given. Only while no run is under
  // way.
  void Restore(const Snapshot& snapshot, const std::optional<Text>& music_path);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tsuzuri::shell
