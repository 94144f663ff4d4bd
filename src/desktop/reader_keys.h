// SPDX-License-Identifier: MIT
#pragma once
// What the reader's keys and clicks do, and the table that binds them. Every
// command goes through the windows' own controls (the page button, the list,
// the decide button, the close of Form1), so a key does exactly what the
// click it stands for does.

#include <QString>
#include <functional>
#include <vector>

#include "desktop/reader_input.h"
#include "reader/key_map.h"

namespace tsuzuri::desktop {

class QtHost;

class ReaderCommands {
 public:
  explicit ReaderCommands(QtHost& host) : host_(host) {}

  bool NextPage();                // clicks NextPage while it is shown
  bool Quit();                    // the reader quits, from any state
  bool PickEntry(int entry);      // picks the listed item of this entry number
  bool DecideChoice();            // clicks 決定, once the key or click is over
  bool Ignore() { return true; }  // takes an input so that it does nothing
  bool Zoom(int steps);           // +1 larger, -1 smaller, 0 back to 1x
  bool FullScreen();
  bool GoBack();  // back one page (or to the choice before it)

 private:
  QtHost& host_;
};

// Every binding of the player, first match first.
std::vector<Binding> ReaderKeys(ReaderCommands& commands);

// A key press by the key map's portable name: "Ctrl+Q", "PgUp", "+". Shift
// alone is dropped, as layouts need it for "+" or "_".
QString KeyName(int key, Qt::KeyboardModifiers modifiers);
// The bindings of an action's keys, clicks and wheel turns in the key map;
// a Ctrl key that is not a letter or digit is bound with Shift too.
std::vector<Binding> BindingsOf(reader::Action action, InputWhere where,
                                std::function<bool()> command, bool in_runs = false);

}  // namespace tsuzuri::desktop
