#pragma once
// Action files: the reader's part of a scripted run, one action a line.
//   next          click the page button
//   choose N      select the item of entry N in the choice window and decide
//   decide        press the decide button with nothing selected
//   type I TEXT   set name box I (0-6) of the watch window to TEXT (the rest of
//                 the line after one space; may be empty)
//   tick          one tick of the watch window's timer
//   close         close the main window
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

enum class ActionKind { kNext, kChoose, kDecide, kType, kTick, kClose };

struct Action {
  ActionKind kind = ActionKind::kNext;
  int line = 0;    // 1-based line of the action file
  int number = 0;  // choose: the entry number; type: the name box
  Text text;       // type: the text for the name box
};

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
