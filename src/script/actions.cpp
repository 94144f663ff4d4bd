// SPDX-License-Identifier: MIT
#include "script/actions.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>

#include "core/store/record_file.h"
#include "script/set_option.h"

namespace tsuzuri::script {
namespace {

// Turns the text of an action file into Action values, one line at a time. ActionStream::Next
// reads a line with ReadActionLine, counts it and hands it to ParseAction, which splits off the
// first word and passes what follows to the parser for that word. A blank or comment line gives
// nullopt and Next reads on; a malformed one leaves as an ActionError with its line number.
// Between calls only the stream's position and the line count are kept, and they must advance
// together for the numbers in messages to be right.
constexpr std::string_view kBlanks = " \t";

std::string_view TrimRight(std::string_view s) {
  size_t end = s.find_last_not_of(kBlanks);
  return end == std::string_view::npos ? std::string_view{} : s.substr(0, end + 1);
}

// A decimal number of 1 to 9 digits, nothing else.
std::optional<int> ParseCount(std::string_view digits) {
  // Nine digits make at most 999999999, which fits an int, so the conversion cannot overflow.
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // from_chars stops at the first character it cannot use: for "12x" it reads 12 and end points at
  // the x, so the count is refused.
  if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// The text between the first and the last double quote of args, which must
// hold nothing else.
std::optional<Text> Quoted(std::string_view args) {
  // For blank args find_first_not_of gives npos; min turns that into the size, where substr gives
  // an empty view instead of throwing.
  args = TrimRight(args.substr(std::min(args.size(), args.find_first_not_of(kBlanks))));
  // A lone quote is both front and back, hence the length test. Quotes further in are kept: "a "b"
  // c" gives a "b" c, and "" gives an empty text.
  if (args.size() < 2 || args.front() != '"' || args.back() != '"') return std::nullopt;
  return FromUtf8(args.substr(1, args.size() - 2));
}

Action ParseChoose(std::string_view args, int line) {
  // The quoted form is tried first, so choose "12" looks for the caption 12 and choose 12 for the
  // entry number.
  if (std::optional<Text> caption = Quoted(args))
    return Action{ActionKind::kChooseCaption, line, 0, std::move(*caption)};
  std::optional<int> n = ParseCount(TrimRight(args));
  // from_chars reads a minus sign, so -3 gets this far and is refused here together with 0.
  if (!n || *n < 1)
    throw ActionError(line, "choose needs an entry number (1 or more) or a \"caption\"");
  return Action{ActionKind::kChoose, line, *n, {}};
}

// args is verbatim: the text keeps its spaces.
Action ParseType(std::string_view args, int line) {
  // Exactly one space separates box and text; any more belong to the text. "3  Ann" sets box 3 to
  // " Ann", while "3" and "3 " both set it to nothing.
  if (args.empty() || args[0] < '0' || args[0] > '6' || (args.size() > 1 && args[1] != ' ')) {
    throw ActionError(line, "type needs a name box 0 to 6, then one space and the text");
  }
  Text text = args.size() > 2 ? FromUtf8(args.substr(2)) : Text{};
  return Action{ActionKind::kType, line, args[0] - '0', std::move(text)};
}

Action ParseNext(std::string_view args, int line) {
  std::string_view rest = TrimRight(args);
  if (rest.empty()) return Action{ActionKind::kNext, line, 0, {}};
  if (rest == "until choice") return Action{ActionKind::kNextUntilChoice, line, 0, {}};
  if (rest == "until end") return Action{ActionKind::kNextUntilEnd, line, 0, {}};
  throw ActionError(line, "next takes nothing after it, or \"until choice\" or \"until end\"");
}

// expect NAME=N, expect page "TEXT", expect record N.
Action ParseExpect(std::string_view args, int line) {
  std::string_view rest = TrimRight(args);
  // The trimmed rest of a bare "page" has no space left, so it is matched on its own; otherwise it
  // would fall through to the NAME=N form and get that message instead.
  if (rest.substr(0, 5) == "page " || rest == "page") {
    if (std::optional<Text> text = Quoted(rest.substr(4)))
      return Action{ActionKind::kExpectPage, line, 0, PageFromExpectation(*text)};
    throw ActionError(line, "expect page needs the text in double quotes");
  }
  if (rest.substr(0, 7) == "record ") {
    std::string_view what = rest.substr(7);
    what.remove_prefix(std::min(what.size(), what.find_first_not_of(kBlanks)));
    // A record name, as the story source gives it: number 0 and the name as text.
    if (!what.empty() && (what[0] < '0' || what[0] > '9') &&
        what.find_first_of(kBlanks) == std::string_view::npos) {
      return Action{ActionKind::kExpectRecord, line, 0, FromUtf8(what)};
    }
    std::optional<int> n = ParseCount(what);
    // Number 0 marks an expectation by name, so it must stay refused as a record number. A word
    // that starts with a digit, such as 3rd, also ends here and is never taken for a name.
    if (!n || *n < 1 || *n > store::kMaxRecords)
      throw ActionError(line, "expect record needs a record number from 1 to 32767 or a name");
    return Action{ActionKind::kExpectRecord, line, *n, {}};
  }
  ParsedSet set = ParseSetOption(std::string(rest));
  if (!set.ok()) {
    throw ActionError(line,
                      "expect needs NAME=N (a variable of one or two letters and a whole "
                      "number), page \"TEXT\" or record N");
  }
  return Action{ActionKind::kExpectVar, line, set.value.second, std::move(set.value.first)};
}

Action ParseBare(ActionKind kind, std::string_view word, std::string_view args, int line) {
  if (!TrimRight(args).empty())
    throw ActionError(line, std::string(word) + " takes nothing after it");
  return Action{kind, line, 0, {}};
}

}  // namespace

// Only a backslash followed by n or N is special; before anything else, or at the very end, it
// stays as written. There is no escape for the backslash itself, so two of them and an n give one
// backslash and a break.
Text PageFromExpectation(TextView written) {
  Text page;
  for (size_t i = 0; i < written.size(); ++i) {
    if (written[i] == u'\\' && i + 1 < written.size() &&
        (written[i + 1] == u'n' || written[i + 1] == u'N')) {
      page += kCarriageReturn;
      ++i;
    } else {
      page += written[i];
    }
  }
  return page;
}

std::string VisibleBreaks(TextView page) {
  std::string out;
  size_t from = 0;
  // The step moves from past the break before it searches again, and the text after the last break
  // is added on return. A page that ends in a break leaves from at the size, where substr gives an
  // empty view.
  for (size_t at = page.find(kCarriageReturn); at != TextView::npos;
       from = at + 1, at = page.find(kCarriageReturn, from)) {
    out += ToUtf8(page.substr(from, at - from)) + "\\n";
  }
  return out + ToUtf8(page.substr(from));
}

bool IsExpectation(ActionKind kind) {
  return kind == ActionKind::kExpectVar || kind == ActionKind::kExpectPage ||
         kind == ActionKind::kExpectRecord;
}

ActionError::ActionError(int line, const std::string& reason)
    : std::runtime_error("line " + std::to_string(line) + ": " + reason), line_(line) {}

std::optional<Action> ParseAction(std::string_view line, int line_number) {
  // Dropped before the split, as type would otherwise keep the carriage return in its verbatim
  // text.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  size_t start = line.find_first_not_of(kBlanks);
  if (start == std::string_view::npos || line[start] == '#') return std::nullopt;
  line.remove_prefix(start);
  // Only a space ends the word, not a tab: "tick" and a tab still reads as tick after the trim
  // below, but "choose", a tab and 3 is an unknown action.
  size_t space = line.find(' ');
  std::string_view word = line.substr(0, space);
  std::string_view args =
      space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
  if (word == "type") return ParseType(args, line_number);
  word = TrimRight(word);
  if (word == "choose") return ParseChoose(args, line_number);
  if (word == "next") return ParseNext(args, line_number);
  if (word == "expect") return ParseExpect(args, line_number);
  if (word == "decide") return ParseBare(ActionKind::kDecide, word, args, line_number);
  if (word == "tick") return ParseBare(ActionKind::kTick, word, args, line_number);
  if (word == "close") return ParseBare(ActionKind::kClose, word, args, line_number);
  throw ActionError(line_number, "unknown action \"" + std::string(TrimRight(line)) + "\"");
}

// Takes bytes straight from the stream buffer so that an endless line stops at max_bytes instead
// of filling memory. After kTooLong the rest of that line is still in the stream, so a further
// call would start in the middle of it.
LineRead ReadActionLine(std::istream& in, std::string& line, size_t max_bytes) {
  line.clear();
  // The true keeps the sentry from skipping white space, which would swallow empty lines and put
  // the line count out.
  std::istream::sentry ready(in, true);
  if (!ready) return LineRead::kEnd;
  std::streambuf* buf = in.rdbuf();
  for (;;) {
    int c = buf->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      // A last line without a line feed sets eofbit alone and is still returned; the next call
      // then fails at the sentry and reports kEnd.
      in.setstate(line.empty() ? std::ios::eofbit | std::ios::failbit : std::ios::eofbit);
      return line.empty() ? LineRead::kEnd : LineRead::kLine;
    }
    // Tested before the length, so a line of exactly max_bytes is accepted.
    if (c == '\n') return LineRead::kLine;
    if (line.size() == max_bytes) return LineRead::kTooLong;
    line.push_back(static_cast<char>(c));
  }
}

bool OpenActionFile(const std::string& path, std::ifstream& file, std::string& reason) {
  std::error_code ec;
  // Checked first because POSIX systems can open a folder for reading and fail only at the first
  // read. With ec a missing path does not throw; it counts as no folder and open gives the reason.
  if (std::filesystem::is_directory(path, ec)) {
    reason = "is a folder";
    return false;
  }
  file.open(path, std::ios::binary);
  if (file) return true;
  reason = std::strerror(errno);
  return false;
}

std::optional<Action> ActionStream::Next() {
  std::string line;
  for (;;) {
    LineRead read = ReadActionLine(in_, line);
    // Blank and comment lines count too, so the number is the one an editor shows.
    ++line_;
    if (read == LineRead::kEnd) return std::nullopt;
    if (read == LineRead::kTooLong) {
      throw ActionError(line_, "the line is longer than " + std::to_string(kMaxActionLine) +
                                   " bytes (1 MB), the most an action line may be");
    }
    if (std::optional<Action> action = ParseAction(line, line_)) return action;
  }
}

}  // namespace tsuzuri::script
