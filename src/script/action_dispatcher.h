// SPDX-License-Identifier: MIT
#pragma once
// The rules of an action file, once for every host that plays one: which
// action applies where the reader stands, the texts of the actions that
// cannot, the end of the actions, and a run that never stops. A host only
// says what each action does on its windows (ReaderHands).

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/host.h"
#include "core/shell/player.h"
#include "core/text.h"
#include "script/actions.h"
#include "script/player_args.h"  // kUsageStatus

namespace tsuzuri::script {

// A run that has gone on this long without stopping is taken for one that
// never stops. Long enough that a story's real loops finish first.
inline constexpr double kDefaultRunawaySeconds = 10.0;

// Exit status of a run whose expectation does not hold.
inline constexpr int kExpectFailedStatus = 1;

// "next until choice" / "until end" gives up after this many pages.
inline constexpr int kMaxRepeatedPages = 100000;

// The most bytes of events one run writes by default (--max-output): the page
// cap bounds pages, not their size, and a page that is never cleared grows.
inline constexpr uint64_t kDefaultMaxOutputBytes = uint64_t{64} << 20;

// Exit status of a run whose events reached that bound.
inline constexpr int kOutputFullStatus = 1;

// Where the reader stands when an action comes.
enum class Where {
  kMain,    // the main window, between runs
  kChoice,  // the choice window, open and waiting
};

// What each action does on one host's windows. Called only for an action
// that applies where the reader stands.
class ReaderHands {
 public:
  virtual ~ReaderHands() = default;
  virtual void ClickNextPage() = 0;
  virtual void CloseMain() = 0;
  // Picks item `index` (0-based, in the order of the list) and decides.
  virtual void ChooseItem(int index) = 0;
  // Decides with nothing picked.
  virtual void DecideNothing() = 0;
  virtual void TypeName(int box, const Text& text) = 0;
  virtual void TickWatch() = 0;
  virtual bool WatchShown() const = 0;
  // The entry numbers of the open choice window, parallel to its items.
  virtual const std::vector<Text>& ChoiceEntries() const = 0;
  // The story's state, which expectations are checked against.
  virtual const shell::Player& Story() const = 0;
};

class ActionDispatcher {
 public:
  // `ender` is the host the player was given: the end of the actions ends the
  // program through it, so a transcript gets its exit line. `program` names
  // the command in usage messages ("tsuzuri-cli run").
  ActionDispatcher(ActionStream& actions, ReaderHands& hands, platform::Host& ender,
                   std::string program);

  // Seconds after which a run that has not stopped takes the next action
  // (see PollRun); 0 never does.
  void SetRunawaySeconds(double seconds) { runaway_seconds_ = seconds; }
  // Running out of actions ends the program with status 1 instead of 0.
  void SetFailOnEof(bool fail) { fail_on_eof_ = fail; }
  // The story source's record names, for expect record NAME: load gives them,
  // asked the first time a name is expected.
  void SetRecordNames(std::function<std::map<std::string, int>()> load) {
    load_names_ = std::move(load);
  }
  // Ends the program with the status of a usage error, a failed expectation or
  // full output, once the message is written; without it the process _Exits.
  void SetEnd(std::function<void(int status)> end) { end_ = std::move(end); }
  // Told the record and the entry number of every entry the actions choose.
  void OnChoose(std::function<void(int record, int entry)> note) { on_choose_ = std::move(note); }

  // The next action for a reader standing at `where`: a "next until" still
  // going on gives its next click; expectations are checked on the way and
  // never returned. At the end of the actions the program ends (eof); a line
  // that cannot be read ends it with kUsageStatus, an expectation that does
  // not hold with kExpectFailedStatus.
  Action Next(Where where);
  // Applies `action` where the reader stands, or ends the program with
  // kUsageStatus when it cannot apply there.
  void Apply(Where where, const Action& action);
  // Next, then Apply.
  void Step(Where where) { Apply(where, Next(where)); }

  // A run has stopped (a page shown): the runaway clock starts again.
  void Stopped() { last_stop_ = std::chrono::steady_clock::now(); }
  // Called while a run goes on. Once it has gone on for the runaway time
  // without stopping, it is taken for one that never will: the next action is
  // taken inside it, where only close applies, as in a window where the
  // reader can do nothing else. True when an action was taken.
  bool PollRun();

  // Writes "program: actions line N: reason" to stderr and ends the process
  // with kUsageStatus.
  [[noreturn]] void UsageError(const ActionError& error) const;
  // The same for an expectation that does not hold, with kExpectFailedStatus.
  [[noreturn]] void ExpectFailed(int line, const std::string& what) const;
  // The events reached max_bytes: says so on stderr and ends the process with
  // kOutputFullStatus, the events so far flushed.
  [[noreturn]] void OutputFull(uint64_t max_bytes) const;

 private:
  void ApplyOnMain(const Action& action);
  void ApplyInChoice(const Action& action);
  // The actions both windows accept; false when the action is not one of them.
  bool ApplyWatchAction(const Action& action);
  void Choose(const Action& action);
  void ChooseCaption(const Action& action);
  // Chooses item index, telling on_choose_ first.
  void Pick(size_t index);
  void StartRepeat(const Action& action);
  void Check(const Action& action) const;
  [[noreturn]] void End(int status) const;
  // The number of the record expect record NAME names; a usage error when none is.
  int NamedRecord(const Action& action) const;

  enum class Repeat { kNone, kUntilChoice, kUntilEnd };

  ActionStream& actions_;
  ReaderHands& hands_;
  platform::Host& ender_;
  std::string program_;
  double runaway_seconds_ = kDefaultRunawaySeconds;
  bool fail_on_eof_ = false;
  Repeat repeat_ = Repeat::kNone;
  int repeat_line_ = 0;
  int repeated_pages_ = 0;
  std::chrono::steady_clock::time_point last_stop_ = std::chrono::steady_clock::now();
  std::function<void(int record, int entry)> on_choose_;
  std::function<std::map<std::string, int>()> load_names_;
  std::function<void(int status)> end_;
  mutable std::optional<std::map<std::string, int>> record_names_;
};

}  // namespace tsuzuri::script
