// SPDX-License-Identifier: MIT
#include "core/shell/player.h"

#include "core/calc/scan.h"
#include "core/choice/build_choices.h"
#include "core/debug/watch.h"
#include "core/error.h"
#include "core/media/channel.h"
#include "core/runner/env.h"
#include "core/runner/run_text.h"
#include "core/shell/globals.h"
#include "core/shell/placement.h"

namespace tsuzuri::shell {

// The parts of Player::State: a named namespace, not a file-local one, since
// State is Player's and the types of its members may not be less visible.
namespace player_state {

// Remembers the record last read for the run: the one whose text is running.
class TrackedRecords : public store::RecordSource {
 public:
  TrackedRecords(store::RecordSource& inner, int16_t first) : inner_(inner), last_(first) {}
  // A record that cannot be read leaves the one whose jump asked for it.
  Text ReadRec(const std::string& msg_path, int16_t n) override {
    Text text = inner_.ReadRec(msg_path, n);
    last_ = n;
    return text;
  }
  int16_t Last() const { return last_; }
  void SetLast(int16_t n) { last_ = n; }

 private:
  store::RecordSource& inner_;
  int16_t last_;
};

// Counts what is under way for as long as it lasts.
class Counted {
 public:
  explicit Counted(int& count) : count_(count) { ++count_; }
  ~Counted() { --count_; }
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;

 private:
  int& count_;
};

struct DueRestore {
  Snapshot snapshot;
  std::optional<Text> music;
};

}  // namespace player_state

struct Player::State {
  State(platform::Host& h, store::RecordSource& r, StartOptions o)
      : host(h), options(std::move(o)), records(r, options.start_record) {}

  platform::Host& host;
  StartOptions options;
  player_state::TrackedRecords records;
  Globals globals;
  runner::Page page;
  calc::Vars vars;
  choice::ChoiceState choice;
  bool watch_shown = false;
  bool next_page_visible = true;
  int runs = 0;    // runs under way; a choice waits inside one
  int events = 0;  // event methods under way, nested through modal waits
  std::optional<player_state::DueRestore> due_restore;  // asked for while a choice waited

  // Env holds references, so what a run changes lands directly in this State and outlasts the Env.
  runner::Env MakeEnv() { return {host, records, globals, page, vars, choice, watch_shown}; }

  void Run(TextView text) {
    player_state::Counted running(runs);
    runner::Env env = MakeEnv();
    runner::RunText(env, text);
  }

  // The event boundary: the one place a FatalError is caught. A run left
  // for a restore unwinds to here, and the outermost event restores.
  template <class Fn>
  void Guarded(Fn&& fn) {
    player_state::Counted in_event(events);
    try {
      Unwound(fn);
      if (events == 1) RestoreDue();
    } catch (const FatalError& error) {
      host.ShowMessageBox(error.BoxText());
      host.EndProgram(platform::ExitWhy::kError, 1);
    }
  }

  template <class Fn>
  static void Unwound(Fn&& fn) {
    try {
      fn();
    } catch (const choice::ChoiceWaitLeft&) {
      // the run waited at a choice that a restore took away
    }
  }

  // A restored choice may itself be left for another restore: one at a time.
  void RestoreDue() {
    while (due_restore) {
      player_state::DueRestore due = std::move(*due_restore);
      due_restore.reset();
      Unwound([&] { RestoreNow(due.snapshot, due.music); });
    }
  }

  void ShowNextPage(bool visible) {
    if (next_page_visible == visible) return;
    next_page_visible = visible;
    host.SetNextPageVisible(visible);
  }

  void RestoreNow(const Snapshot& snapshot, const std::optional<Text>& music_path);
  void RestoreMusic(const std::optional<Text>& music_path);
  void RestorePicture(const Text& path);
  void OfferChoiceAgain(const Snapshot& snapshot);
};

// All of the state first, then what the host shows: a host that keeps a
// snapshot at each refresh sees the whole of it.
void Player::State::RestoreNow(const Snapshot& snapshot, const std::optional<Text>& music_path) {
  vars = snapshot.vars;
  page.MSG = snapshot.MSG;
  page.TBuf = snapshot.TBuf;
  page.tbuf_visible = snapshot.tbuf_visible;
  globals.CurMidi = snapshot.CurMidi;
  globals.CurWave = snapshot.CurWave;
  records.SetLast(snapshot.record);
  if (!snapshot.AtChoice()) {
    // The tables as they were; the window stays as the host has it (closed).
    choice.ChoiceText = snapshot.choice.ChoiceText;
    choice.ChoiceCond = snapshot.choice.ChoiceCond;
    choice.run_traces = snapshot.choice.run_traces;
  }
  RestoreMusic(music_path);
  RestorePicture(snapshot.picture);
  if (snapshot.watch_shown && !watch_shown) host.ShowWatch();
  watch_shown = watch_shown || snapshot.watch_shown;
  host.SetPendingVisible(page.tbuf_visible);
  if (snapshot.AtChoice()) {
    OfferChoiceAgain(snapshot);
    return;
  }
  host.Refresh(page.MSG, page.TBuf);
  ShowNextPage(true);
}

void Player::State::RestoreMusic(const std::optional<Text>& music_path) {
  platform::Device& music = host.MidiPlay();
  music.SendCommand(u"stop");
  music.SendCommand(u"close");
  globals.music_file.clear();
  globals.music_playing = false;
  if (!music_path) return;
  // Played as on an unused channel: the device was just closed.
  Text fresh(media::kUnusedChannel);
  media::PlayChannel(music, fresh, u"", *music_path, media::kModePlay);
  globals.music_file = *music_path;
  globals.music_playing = !music_path->empty();
}

void Player::State::RestorePicture(const Text& path) {
  if (path == globals.picture) return;
  if (host.LoadPicture(path)) {
    host.LoadPicture(Text());
    globals.picture.clear();
    return;
  }
  globals.picture = path;
}

// As the decision of the kept choice would have gone on in its run.
void Player::State::OfferChoiceAgain(const Snapshot& snapshot) {
  choice = snapshot.choice;
  ShowNextPage(false);
  {
    player_state::Counted running(runs);
    if (choice::OfferChoicesAgain(host, choice, page.MSG)) {
      runner::Env env = MakeEnv();
      runner::RunAfterChoice(env, snapshot.choice.run_traces);
    } else {
      host.Refresh(page.MSG, page.TBuf);
    }
  }
  ShowNextPage(true);
}

Player::Player(platform::Host& host, store::RecordSource& records, StartOptions options)
    : state_(std::make_unique<State>(host, records, std::move(options))) {}

Player::~Player() = default;

void Player::OnMainLoad() {
  State& s = *state_;
  s.Guarded([&] {
    InitGlobals(s.globals);
    // Set before the first run so that the script sees these values. If two names give the same
    // cell, the later one wins.
    for (const auto& [name, value] : s.options.sets) s.vars[calc::VarIndex(name)] = value;
    s.Run(s.records.ReadRec(s.globals.MsgPath, s.options.start_record));
  });
}

void Player::OnBackActivate() {
  State& s = *state_;
  s.Guarded([&] { s.host.ShowMain(); });
}

void Player::OnMainActivate() {
  State& s = *state_;
  s.Guarded([&] {
    choice::LoadChoiceWindow(s.host, s.choice.window);
    s.host.PlaceMain(MainPlaceOn(s.host.ScreenSize()));
    s.host.SetBackdropEnabled(false);
  });
}

void Player::OnMainUnload() {
  State& s = *state_;
  s.Guarded([&] {
    s.host.MidiPlay().SendCommand(u"close");
    s.host.WavePlay().SendCommand(u"CLOSE");
    s.host.HideBackdrop();
    s.host.EndProgram(platform::ExitWhy::kClose, 0);
  });
}

void Player::OnPageButtonClick() {
  State& s = *state_;
  s.Guarded([&] {
    // Stays hidden for the whole run, waits in modal boxes included, and returns only when Run
    // ends normally.
    s.next_page_visible = false;
    s.host.SetNextPageVisible(false);
    // A page break in this run puts the rest of the text in TBuf for the next click; with neither
    // a break nor a choice, TBuf stays as it was.
    s.Run(Text(s.page.TBuf));
    s.next_page_visible = true;
    s.host.SetNextPageVisible(true);
  });
}

void Player::OnChoiceActivate() {
  State& s = *state_;
  s.Guarded([&] {
    // Uses Form1's current place, so a moved window is followed: 930, 1515 puts SelectForm at
    // 7540, 1515.
    s.host.PlaceChoice(ChoicePlaceBeside(s.host.MainPlace()));
    s.host.OpenChoiceList();
  });
}

void Player::OnChoiceEdit() {
  State& s = *state_;
  s.Guarded([&] { s.host.FocusDecide(); });
}

void Player::OnChoiceDecide() {
  State& s = *state_;
  // TBuf is passed along because the Choice command goes on with its text once BuildChoices
  // reports a choice.
  s.Guarded([&] { choice::DecideChoice(s.host, s.choice, s.page.TBuf); });
}

void Player::OnWatchTick() {
  State& s = *state_;
  // The flag is set by the watch command or by Restore; until then no name box is read.
  if (!s.watch_shown) return;
  s.Guarded([&] { debug::RefreshWatch(s.host, s.vars); });
}

// The accessors returning references expose live state, so a caller that needs a value beyond the
// next event must copy it.
const Text& Player::Page() const { return state_->page.MSG; }
int16_t Player::Record() const { return state_->records.Last(); }
const Text& Player::Pending() const { return state_->page.TBuf; }
bool Player::PendingVisible() const { return state_->page.tbuf_visible; }
bool Player::NextPageVisible() const { return state_->next_page_visible; }
bool Player::ChoiceOpen() const { return state_->choice.window.open; }
const std::vector<Text>& Player::ChoiceItems() const { return state_->choice.window.items; }
const std::vector<Text>& Player::NoList() const { return state_->choice.window.NoList; }
const calc::Vars& Player::Vars() const { return state_->vars; }

Snapshot Player::TakeSnapshot() const {
  const State& s = *state_;
  std::optional<Text> music;
  if (s.globals.music_playing) music = s.globals.music_file;
  Snapshot snapshot{s.vars,
                    s.page.MSG,
                    s.page.TBuf,
                    s.page.tbuf_visible,
                    s.globals.CurMidi,
                    s.globals.CurWave,
                    s.watch_shown,
                    s.records.Last(),
                    s.globals.picture,
                    std::move(music),
                    s.choice};
  snapshot.choice.wait_left = false;
  // A closed window is the host's bookkeeping (loaded or not), never restored.
  if (!snapshot.AtChoice()) snapshot.choice.window = choice::ChoiceWindow{};
  return snapshot;
}

bool Player::Restore(const Snapshot& snapshot) { return Restore(snapshot, snapshot.music); }

bool Player::Restore(const Snapshot& snapshot, const std::optional<Text>& music_path) {
  State& s = *state_;
  if (s.runs > 0) {
    if (!s.choice.window.open) return false;
    s.due_restore = player_state::DueRestore{snapshot, music_path};
    choice::LeaveChoiceWait(s.host, s.choice);
    return true;
  }
  s.Guarded([&] { s.RestoreNow(snapshot, music_path); });
  return true;
}

}  // namespace tsuzuri::shell
