// SPDX-License-Identifier: MIT
#pragma once
// The event transcript of a player run, as JSON Lines: one event per line in
// the order the events happen, keys in a fixed order, UTF-8, each line flushed
// at once. Stories are tested against these lines, so their form stays stable;
// every player that writes a transcript goes through this class.

#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/debug/watch.h"
#include "core/platform/host.h"
#include "core/shell/player.h"
#include "core/text.h"

namespace tsuzuri::script {

// The device names of the transcript: MIDIPlay and WavePlay.
inline constexpr char kSequencer[] = "sequencer";
inline constexpr char kWaveAudio[] = "waveaudio";

class EventLog {
 public:
  // name: how messages call out ("standard output" or the file's name).
  explicit EventLog(std::ostream& out, std::string name = "standard output")
      : out_(out), name_(std::move(name)) {}

  // Every event from now on carries the record player is running ("record":N).
  void Follow(const shell::Player& player) { player_ = &player; }

  // Form1 refreshed at a stop of a run: the caption of MSG and the text of TBuf.
  void Refresh(TextView page, TextView pending);
  // A message box shown: trace box, script error or platform report.
  void Box(TextView text);
  // The choice window shown, or its list opened again: the items of SelectF.
  void Choices(const std::vector<Text>& items);
  // One command word sent to a device, as sent. file is written for "open"
  // (in any letter case): the FileName set before it.
  void Device(std::string_view device, TextView command, TextView file);
  // A picture handed to the loader for MainCG.
  void Picture(TextView file);
  // The watch window shown (each watch command).
  void Watch();
  // The seven value boxes after a tick of the watch window's timer.
  void Probes(const std::array<Text, debug::kProbes>& values);
  // The last line of a transcript.
  void Exit(int code, platform::ExitWhy why);

  // At most max_bytes of lines go out (0: no bound). The line that would pass
  // the bound is not written: on_full is called instead, and ends the program.
  void BoundBytes(uint64_t max_bytes, std::function<void()> on_full);
  // The bytes of the lines written so far, newlines included.
  uint64_t BytesWritten() const { return bytes_written_; }

  // Why the first line that could not be written failed; "" while all went out.
  std::string WriteError() const;
  const std::string& Name() const { return name_; }

 private:
  // The start of an event's line: {"ev":"NAME" and the record, if followed.
  std::string Head(std::string_view ev) const;
  void Line(const std::string& line);
  std::ostream& out_;
  const shell::Player* player_ = nullptr;
  std::string name_;
  int write_errno_ = 0;
  uint64_t max_bytes_ = 0;
  uint64_t bytes_written_ = 0;
  std::function<void()> on_full_;
};

// "end", "close", "error" or "eof".
std::string_view ExitWhyWord(platform::ExitWhy why);

// text as a JSON string literal, quotes included: UTF-8, with ", \ and the
// control characters escaped (\r, \n, \t, \b, \f by name, others as \u00XX).
std::string JsonString(TextView text);

}  // namespace tsuzuri::script
