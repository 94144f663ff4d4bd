// SPDX-License-Identifier: MIT
#pragma once
// The one interface through which the core reaches windows, boxes, devices and
// pictures. Frontends implement it: the Qt desktop player, the headless
// recorder and the terminal player of tsuzuri-cli, and the tests' fakes.
// The state (page caption, pending text, choice lists, variables, channel
// names) lives in the core; a host only shows it and reports events back
// through the event methods of shell::Player.

#include <cstdint>
#include <optional>
#include <string>

#include "core/text.h"

namespace tsuzuri::platform {

enum class ExitWhy { kEnd, kClose, kError, kEof };

// Places and sizes are in twips (15 to a pixel at 96 dpi).
struct Place {
  int32_t left = 0;
  int32_t top = 0;
};
struct Size {
  int32_t width = 0;
  int32_t height = 0;
};

// A multimedia device control (MIDIPlay: "sequencer", WavePlay: "WaveAudio").
// Command words come in any letter case; a command for a device with nothing
// open does nothing. Nothing is reported back but the media length.
class Device {
 public:
  virtual ~Device() = default;
  virtual void SetFileName(const Text& path) = 0;
  virtual void SendCommand(const Text& word) = 0;
  virtual void SetFrom(int16_t from) = 0;
  virtual void SetTo(int32_t to) = 0;
  virtual void SetNotify(bool notify) = 0;
  // Length of the media just opened, in the device's units (0 when none).
  virtual int32_t MediaLength() = 0;
};

class Host {
 public:
  virtual ~Host() = default;

  // --- Form1 ---
  // The caption of MSG as it stands; the core calls this before every modal
  // wait so the window shows the page under the box.
  virtual void ShowPage(const Text& caption) = 0;
  // Form1.Refresh at each stop of a run: the page and the text of TBuf.
  virtual void Refresh(const Text& caption, const Text& pending) = 0;
  virtual void SetPendingVisible(bool visible) = 0;  // TBuf
  virtual void SetNextPageVisible(bool visible) = 0;
  virtual Place MainPlace() = 0;
  virtual void PlaceMain(Place place) = 0;
  virtual void ShowMain() = 0;  // shown not modally; the host then raises OnMainActivate
  // The clear command emptied MSG (nothing to show yet: the next refresh
  // shows it). For a host that keeps the reader's history of pages.
  virtual void PageCleared() {}

  // --- Back01 ---
  virtual Size ScreenSize() = 0;  // the client area of Back01: the whole screen
  virtual void SetBackdropEnabled(bool enabled) = 0;
  virtual void HideBackdrop() = 0;

  // A modal box with the single button OK and no icon, titled with the
  // program's name. Returns when the reader closes it; window events go on.
  virtual void ShowMessageBox(const Text& text) = 0;
  // Ends the program at once with this exit status. Never returns.
  [[noreturn]] virtual void EndProgram(ExitWhy why, int code) = 0;

  // --- SelectForm ---
  virtual void LoadChoice() = 0;                     // create it hidden (empty lists)
  virtual void AddChoiceItem(const Text& item) = 0;  // an item of SelectF
  // Shows SelectForm modally and raises OnChoiceActivate; returns once
  // CloseChoice has been called (by the decision).
  virtual void ShowChoiceModal() = 0;
  // Index of the item selected in SelectF, -1 when none.
  virtual int ChoiceSelectedIndex() = 0;
  // Focus SelectF and open its list (the "%{DOWN}" keystroke).
  virtual void OpenChoiceList() = 0;
  virtual void FocusDecide() = 0;  // Command1
  virtual void PlaceChoice(Place place) = 0;
  virtual void CloseChoice() = 0;  // close and destroy SelectForm

  // --- DebugForm ---
  // Shows the watch window modelessly; the first show loads it, places it at
  // the top-left corner and starts Timer1 (1000 ms, ticks to OnWatchTick).
  virtual void ShowWatch() = 0;
  virtual Text NameBox(int probe) = 0;                         // Text2(probe), probe 0..6
  virtual void SetValueBox(int probe, const Text& value) = 0;  // Text1(probe)

  // --- devices and MainCG ---
  virtual Device& MidiPlay() = 0;
  virtual Device& WavePlay() = 0;
  // Loads the picture at path (as the script wrote it, after CGPath) into
  // MainCG, replacing the one shown; an empty path clears it. Returns the
  // reason when the picture cannot be loaded.
  virtual std::optional<Text> LoadPicture(const Text& path) = 0;

  // Called by the runner every few dozen steps of a run, so that a run that
  // never stops still leaves the main window closable: it must be cheap (a
  // clock check) when there is nothing to do. A host may deliver the close of
  // Form1 here (OnMainUnload, which does not return); it must deliver no
  // other event to the player.
  virtual void Poll() {}
};

}  // namespace tsuzuri::platform
