// SPDX-License-Identifier: MIT
#pragma once
// The reader's keys, once: each action with its keys, its label and its
// help line. The desktop's bindings, its F1 help and right-click menu, and
// the browser page's key data (KeyMapJson, written at build time) are all
// made from this table. Keys are written in Qt's portable form ("Ctrl+Q",
// "PgUp", "Return"); "Click", "WheelUp", "WheelDown" and "Ctrl (hold)" name
// what is not a key press.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tsuzuri::reader {

enum class Action {
  kNextPage,
  kBacklog,
  kSkip,
  kAuto,
  kGoBack,
  kZoomIn,
  kZoomOut,
  kZoomReset,
  kFullScreen,
  kQuickSave,
  kQuickLoad,
  kSaveScreen,
  kScreenshot,
  kVolumeDown,
  kVolumeUp,
  kMusicDown,
  kMusicUp,
  kSoundDown,
  kSoundUp,
  kMute,
  kOpenStory,
  kSettings,
  kHelp,
  kQuit,
};

struct KeyAction {
  Action action;
  std::string_view name;  // for data: "next-page"
  std::vector<std::string_view> keys;
  std::string_view shown;  // the keys as the help and the menu show them
  // Japanese; the desktop translates label, shown and help under "KeyMap".
  std::string_view label;
  std::string_view help;  // one line, Japanese
  bool in_menu = true;    // the right-click menu offers it
};

// In the order the help and the menu list them.
std::span<const KeyAction> KeyMap();
const KeyAction& KeyActionOf(Action action);
// The action a key press stands for, by its portable name; nullptr: none.
const KeyAction* ActionForKey(std::string_view key);
// An action's keys joined by " / ".
std::string KeysText(const KeyAction& action);
// The table as JSON: [{"action", "keys", "shown", "label", "help", "menu"}, ...].
std::string KeyMapJson();

}  // namespace tsuzuri::reader
