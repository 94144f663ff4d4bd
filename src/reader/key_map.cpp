// SPDX-License-Identifier: MIT
#include "reader/key_map.h"

#include <algorithm>

// Marks a label for the desktop's translations (collected by lupdate as
// QT_TRANSLATE_NOOP); it stands for the text itself.
#define TSUZURI_WORDS(context, text) text

namespace tsuzuri::reader {

namespace {

using enum Action;

// The one list behind every function here, built on the first call and kept until the program
// ends, so the span, references and pointers handed out stay valid. ActionForKey compares keys,
// while shown is the text for people, and the two may differ: full-screen has three keys but shows
// "F11 / Alt+Enter". Settings has no keys, so no key finds it. Rows that stop after the help text
// leave in_menu to KeyAction's default; next-page and skip set it to false.
const std::vector<KeyAction>& Table() {
  static const std::vector<KeyAction> table = {
      {kNextPage,
       "next-page",
       {"Space", "Return", "Enter", "Click", "WheelDown"},
       TSUZURI_WORDS("KeyMap", "Space / Enter / クリック / ホイール下"),
       TSUZURI_WORDS("KeyMap", "次のページ"),
       TSUZURI_WORDS("KeyMap", "ページを進める"),
       false},
      {kBacklog,
       "backlog",
       {"PgUp", "WheelUp"},
       TSUZURI_WORDS("KeyMap", "Page Up / ホイール上"),
       TSUZURI_WORDS("KeyMap", "バックログ"),
       TSUZURI_WORDS("KeyMap", "読んだページを見返す")},
      {kSkip,
       "skip",
       {"Ctrl (hold)"},
       TSUZURI_WORDS("KeyMap", "Ctrl（単独で押し続ける）"),
       TSUZURI_WORDS("KeyMap", "スキップ"),
       TSUZURI_WORDS("KeyMap", "Ctrl を単独で押し続けると既読のページを飛ばす（設定で未読も）"),
       false},
      {kAuto,
       "auto",
       {"A"},
       "A",
       TSUZURI_WORDS("KeyMap", "オート"),
       TSUZURI_WORDS("KeyMap", "ページを自動で進める")},
      {kGoBack,
       "go-back",
       {"Backspace", "BackButton"},
       TSUZURI_WORDS("KeyMap", "Backspace / マウスの戻るボタン"),
       TSUZURI_WORDS("KeyMap", "前のページに戻る"),
       TSUZURI_WORDS("KeyMap", "一つ前のページに戻る（選択肢の前なら選び直せる）")},
      {kZoomIn,
       "zoom-in",
       {"Ctrl++", "Ctrl+="},
       "Ctrl++",
       TSUZURI_WORDS("KeyMap", "拡大"),
       TSUZURI_WORDS("KeyMap", "窓を大きくする")},
      {kZoomOut,
       "zoom-out",
       {"Ctrl+-"},
       "Ctrl+-",
       TSUZURI_WORDS("KeyMap", "縮小"),
       TSUZURI_WORDS("KeyMap", "窓を小さくする")},
      {kZoomReset,
       "zoom-reset",
       {"Ctrl+0"},
       "Ctrl+0",
       TSUZURI_WORDS("KeyMap", "等倍"),
       TSUZURI_WORDS("KeyMap", "窓を等倍に戻す")},
      {kFullScreen,
       "full-screen",
       {"F11", "Alt+Return", "Alt+Enter"},
       "F11 / Alt+Enter",
       TSUZURI_WORDS("KeyMap", "全画面"),
       TSUZURI_WORDS("KeyMap", "全画面と窓を切り替える")},
      {kQuickSave,
       "quick-save",
       {"F5"},
       "F5",
       TSUZURI_WORDS("KeyMap", "クイックセーブ"),
       TSUZURI_WORDS("KeyMap", "今の状態を保存する")},
      {kQuickLoad,
       "quick-load",
       {"F9"},
       "F9",
       TSUZURI_WORDS("KeyMap", "クイックロード"),
       TSUZURI_WORDS("KeyMap", "クイックセーブした状態に戻る")},
      {kSaveScreen,
       "save-screen",
       {"F2"},
       "F2",
       TSUZURI_WORDS("KeyMap", "セーブ・ロード"),
       TSUZURI_WORDS("KeyMap", "スロットにセーブする・スロットからロードする")},
      {kScreenshot,
       "screenshot",
       {"F12"},
       "F12",
       TSUZURI_WORDS("KeyMap", "スクリーンショット"),
       TSUZURI_WORDS("KeyMap", "画面を画像で保存する")},
      {kVolumeDown,
       "volume-down",
       {"-", "_"},
       "-",
       TSUZURI_WORDS("KeyMap", "音量を下げる"),
       TSUZURI_WORDS("KeyMap", "音楽と効果音をともに下げる")},
      {kVolumeUp,
       "volume-up",
       {"+", "="},
       "+",
       TSUZURI_WORDS("KeyMap", "音量を上げる"),
       TSUZURI_WORDS("KeyMap", "音楽と効果音をともに上げる")},
      {kMusicDown,
       "music-down",
       {"["},
       "[",
       TSUZURI_WORDS("KeyMap", "音楽の音量を下げる"),
       TSUZURI_WORDS("KeyMap", "音楽（MIDI）だけを下げる")},
      {kMusicUp,
       "music-up",
       {"]"},
       "]",
       TSUZURI_WORDS("KeyMap", "音楽の音量を上げる"),
       TSUZURI_WORDS("KeyMap", "音楽（MIDI）だけを上げる")},
      {kSoundDown,
       "sound-down",
       {","},
       ",",
       TSUZURI_WORDS("KeyMap", "効果音の音量を下げる"),
       TSUZURI_WORDS("KeyMap", "効果音（WAV）だけを下げる")},
      {kSoundUp,
       "sound-up",
       {"."},
       ".",
       TSUZURI_WORDS("KeyMap", "効果音の音量を上げる"),
       TSUZURI_WORDS("KeyMap", "効果音（WAV）だけを上げる")},
      {kMute,
       "mute",
       {"M"},
       "M",
       TSUZURI_WORDS("KeyMap", "ミュート"),
       TSUZURI_WORDS("KeyMap", "音を消す・戻す")},
      {kOpenStory,
       "open-story",
       {"Ctrl+O"},
       "Ctrl+O",
       TSUZURI_WORDS("KeyMap", "物語を開く"),
       TSUZURI_WORDS("KeyMap", "別の物語を開く")},
      {kSettings,
       "settings",
       {},
       "",
       TSUZURI_WORDS("KeyMap", "設定"),
       TSUZURI_WORDS("KeyMap", "拡大率・オート・音量・スキップ")},
      {kHelp,
       "help",
       {"F1"},
       "F1",
       TSUZURI_WORDS("KeyMap", "操作一覧"),
       TSUZURI_WORDS("KeyMap", "この一覧を出す")},
      {kQuit,
       "quit",
       {"Ctrl+Q"},
       "Ctrl+Q",
       TSUZURI_WORDS("KeyMap", "終了"),
       TSUZURI_WORDS("KeyMap", "どの状態からでもすぐ終わる")},
  };
  return table;
}

// Appends text to out as a quoted JSON string. Quotes and backslashes are the only characters
// escaped, which is enough for the table because its texts hold no control characters. UTF-8
// passes through unchanged, since no byte of a multi-byte character equals either of the two.
void JsonString(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

}  // namespace

std::span<const KeyAction> KeyMap() { return Table(); }

// The search result is dereferenced without a check, so every Action passed in must have a row in
// the table; a new Action needs its row added with it.
const KeyAction& KeyActionOf(Action action) {
  return *std::find_if(Table().begin(), Table().end(),
                       [action](const KeyAction& entry) { return entry.action == action; });
}

// Compares whole names, case included: "Ctrl+=" finds zoom-in while "=" finds volume-up. No key
// stands in two rows; if one did, the earlier row would win.
const KeyAction* ActionForKey(std::string_view key) {
  for (const KeyAction& entry : Table()) {
    if (std::find(entry.keys.begin(), entry.keys.end(), key) != entry.keys.end()) return &entry;
  }
  return nullptr;
}

// Joins the names that ActionForKey matches, not the shown text: backlog gives "PgUp / WheelUp".
// An action without keys gives an empty string.
std::string KeysText(const KeyAction& action) {
  std::string text;
  for (std::string_view key : action.keys) {
    if (!text.empty()) text += " / ";
    text += key;
  }
  return text;
}

// Writes the entries in table order, one object to a line. key_map_export puts the result into its
// file unchanged, so it has to be a whole JSON document, closing bracket included.
std::string KeyMapJson() {
  std::string out = "[\n";
  for (const KeyAction& entry : Table()) {
    // out starts as the two characters "[\n" and is longer only once an entry has been written.
    // The comma therefore goes before each entry but the first, and none follows the last, which
    // JSON would not allow.
    if (out.size() > 2) out += ",\n";
    out += "  {\"action\": ";
    JsonString(out, entry.name);
    out += ", \"keys\": [";
    // For an action without keys the loop writes nothing, leaving an empty array rather than
    // dropping the field.
    for (size_t i = 0; i < entry.keys.size(); ++i) {
      if (i) out += ", ";
      JsonString(out, entry.keys[i]);
    }
    out += "], \"shown\": ";
    JsonString(out, entry.shown);
    out += ", \"label\": ";
    JsonString(out, entry.label);
    out += ", \"help\": ";
    JsonString(out, entry.help);
    // Written as a bare JSON true or false, not a quoted string; the same literal closes the
    // entry's object.
    out += entry.in_menu ? ", \"menu\": true}" : ", \"menu\": false}";
  }
  return out + "\n]\n";
}

}  // namespace tsuzuri::reader
