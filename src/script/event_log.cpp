// SPDX-License-Identifier: MIT
#include "script/event_log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tsuzuri::script {
namespace {

// Builds each event as one line of JSON and writes it out at once. An event method starts its line
// with Head, adds its values, with texts going through JsonString, and ends in Line, the one place
// that writes, counts bytes against the bound and keeps the first write error. Follow and
// BoundBytes affect only the events that come after them.
bool IsOpen(TextView command) {
  if (command.size() != 4) return false;
  constexpr char16_t kOpen[] = u"open";
  for (size_t i = 0; i < 4; ++i) {
    char16_t c = command[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != kOpen[i]) return false;
  }
  return true;
}

void AppendEscaped(std::string& out, char c) {
  switch (c) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\f':
      out += "\\f";
      return;
    default:
      break;
  }
  if (static_cast<unsigned char>(c) < 0x20) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
    out += buf;
  } else {
    out += c;
  }
}

}  // namespace

std::string JsonString(TextView text) {
  std::string utf8 = ToUtf8(text);
  std::string out;
  out.reserve(utf8.size() + 2);
  out += '"';
  for (char c : utf8) AppendEscaped(out, c);
  out += '"';
  return out;
}

std::string_view ExitWhyWord(platform::ExitWhy why) {
  switch (why) {
    case platform::ExitWhy::kEnd:
      return "end";
    case platform::ExitWhy::kClose:
      return "close";
    case platform::ExitWhy::kError:
      return "error";
    case platform::ExitWhy::kEof:
      return "eof";
  }
  return "error";
}

// Leaves the object open, as in {"ev":"box","record":12, so the caller must add the closing brace.
// The record is asked for at each event, so player_ must outlive the logging.
std::string EventLog::Head(std::string_view ev) const {
  std::string head = "{\"ev\":\"";
  head += ev;
  head += '"';
  if (player_) head += ",\"record\":" + std::to_string(player_->Record());
  return head;
}

void EventLog::BoundBytes(uint64_t max_bytes, std::function<void()> on_full) {
  max_bytes_ = max_bytes;
  on_full_ = std::move(on_full);
}

void EventLog::Line(const std::string& line) {
  const uint64_t bytes = line.size() + 1;
  // The newline counts. With a bound of 100 and 90 bytes written, a line of 9 characters still
  // fits, while one of 10 calls on_full_ and is dropped.
  if (max_bytes_ != 0 && bytes_written_ + bytes > max_bytes_) {
    if (on_full_) on_full_();
    return;
  }
  bytes_written_ += bytes;
  // Cleared so that an old error is not blamed on this write. A stream may fail without setting
  // errno, and EIO then stands in, since 0 means no failure.
  errno = 0;
  out_ << line << '\n';
  out_.flush();
  // A stream with no buffer is the log of a run that keeps none.
  if (!out_ && out_.rdbuf() != nullptr && write_errno_ == 0) write_errno_ = errno ? errno : EIO;
}

std::string EventLog::WriteError() const {
  return write_errno_ == 0 ? std::string() : std::strerror(write_errno_);
}

void EventLog::Refresh(TextView page, TextView pending) {
  Line(Head("refresh") + ",\"page\":" + JsonString(page) + ",\"pending\":" + JsonString(pending) +
       "}");
}

void EventLog::Box(TextView text) { Line(Head("box") + ",\"text\":" + JsonString(text) + "}"); }

void EventLog::Choices(const std::vector<Text>& items) {
  std::string line = Head("choices") + ",\"items\":[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) line += ',';
    line += JsonString(items[i]);
  }
  Line(line + "]}");
}

void EventLog::Device(std::string_view device, TextView command, TextView file) {
  std::string line = Head("device") + ",\"device\":\"";
  // The device name goes in without escaping, so it must hold no quote, backslash or control
  // character, as is true of kSequencer and kWaveAudio.
  line += device;
  line += "\",\"cmd\":" + JsonString(command);
  if (IsOpen(command)) line += ",\"file\":" + JsonString(file);
  Line(line + "}");
}

void EventLog::Picture(TextView file) {
  Line(Head("picture") + ",\"file\":" + JsonString(file) + "}");
}

void EventLog::Watch() { Line(Head("watch") + "}"); }

void EventLog::Probes(const std::array<Text, debug::kProbes>& values) {
  std::string line = Head("probes") + ",\"values\":[";
  for (int i = 0; i < debug::kProbes; ++i) {
    if (i > 0) line += ',';
    line += JsonString(values[i]);
  }
  Line(line + "]}");
}

void EventLog::Exit(int code, platform::ExitWhy why) {
  std::string line = Head("exit") + ",\"code\":" + std::to_string(code) + ",\"why\":\"";
  line += ExitWhyWord(why);
  Line(line + "\"}");
}

}  // namespace tsuzuri::script
