// SPDX-License-Identifier: MIT
#pragma once
// Action files: the reader's part of a scripted run, one action a line.
//   next          click the page button
//   choose N      select the item of entry N in the choice window and decide
//   decide        press the decide button with nothing selected
//   type I TEXT   set name box I (0-6) of the watch window to TEXT (the rest of
//                 the line after one space; may be empty)
//   tick          one tick of the watch window's timer
//   close         close the main window
// and, for story tests that survive edits:
//   choose "CAPTION"     choose the entry with this caption (both trimmed)
//   next until choice    click the page button until the choice window opens
//   next until end       click it until the story ends
//   expect NAME=N        the story variable NAME holds N
//   expect page "TEXT"   the page (MSG) shows TEXT somewhere
//   expect record N      the record being run is N
// A caption or text is what stands between the first and the last double quote.
// Blank lines and lines whose first non-blank character is "#" are skipped; a
// carriage return ending a line is dropped, so files saved with CRLF read alike.

#include <fstream>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/text.h"

namespace tsuzuri::script {

enum class ActionKind {
  kNext,
  kChoose,
  kDecide,
  kType,
  kTick,
  kClose,
  kChooseCaption,
  kNextUntilChoice,
  kNextUntilEnd,
  kExpectVar,
  kExpectPage,
  kExpectRecord,
};

struct Action {
  ActionKind kind = ActionKind::kNext;
  int line = 0;    // 1-based line of the action file
  int number = 0;  // choose: the entry; type: the name box; expect: the value or record
  Text text;       // type: the text; choose: the caption; expect: the name or page text
};

// The expectations: checked against the story's state, never sent to a window.
bool IsExpectation(ActionKind kind);

// A page's line breaks as expect page writes them: "\n" (or "\N", as in the
// script) stands for one. PageFromExpectation reads that form, VisibleBreaks
// writes a page in it, for messages.
Text PageFromExpectation(TextView written);
std::string VisibleBreaks(TextView page);

// A line that is no action, or an action that cannot apply where it stands.
// what() reads "line N: reason".
class ActionError : public std::runtime_error {
 public:
  ActionError(int line, const std::string& reason);
  int Line() const { return line_; }

 private:
  int line_;
};

// One line of an action file: nullopt for a blank or comment line. Throws
// ActionError for a malformed line.
std::optional<Action> ParseAction(std::string_view line, int line_number);

// The longest action line read: a longer one is an error, not memory spent.
inline constexpr size_t kMaxActionLine = size_t{1} << 20;

enum class LineRead { kLine, kEnd, kTooLong };

// One line of in, without its line feed; the last line needs none. A line
// longer than max_bytes is read no further than that (kTooLong).
LineRead ReadActionLine(std::istream& in, std::string& line, size_t max_bytes = kMaxActionLine);

// Opens an action file for reading; false with a reason, a folder included.
bool OpenActionFile(const std::string& path, std::ifstream& file, std::string& reason);

// The actions of a stream, read one line at a time as they are asked for, so a
// driving program may write actions in answer to the events it reads.
class ActionStream {
 public:
  explicit ActionStream(std::istream& in) : in_(in) {}
  // The next action; nullopt once the input is used up. Throws ActionError,
  // for a line longer than kMaxActionLine too.
  std::optional<Action> Next();

 private:
  std::istream& in_;
  int line_ = 0;
};

}  // namespace tsuzuri::script
