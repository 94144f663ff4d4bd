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

namespace {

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

}  // namespace

struct Player::State {
  State(platform::Host& h, store::RecordSource& r, StartOptions o)
      : host(h), options(std::move(o)), records(r, options.start_record) {}

  platform::Host& host;
  StartOptions options;
  TrackedRecords records;
  Globals globals;
  runner::Page page;
  calc::Vars vars;
  choice::ChoiceState choice;
  bool watch_shown = false;
  bool next_page_visible = true;

  runner::Env MakeEnv() { return {host, records, globals, page, vars, choice, watch_shown}; }

  void Run(TextView text) {
    runner::Env env = MakeEnv();
    runner::RunText(env, text);
  }

  // The event boundary: the one place a FatalError is caught.
  template <class Fn>
  void Guarded(Fn&& fn) {
    try {
      fn();
    } catch (const FatalError& error) {
      host.ShowMessageBox(error.BoxText());
      host.EndProgram(platform::ExitWhy::kError, 1);
    }
  }
};

Player::Player(platform::Host& host, store::RecordSource& records, StartOptions options)
    : state_(std::make_unique<State>(host, records, std::move(options))) {}

Player::~Player() = default;

void Player::OnMainLoad() {
  State& s = *state_;
  s.Guarded([&] {
    InitGlobals(s.globals);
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
    s.next_page_visible = false;
    s.host.SetNextPageVisible(false);
    s.Run(Text(s.page.TBuf));
    s.next_page_visible = true;
    s.host.SetNextPageVisible(true);
  });
}

void Player::OnChoiceActivate() {
  State& s = *state_;
  s.Guarded([&] {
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
  s.Guarded([&] { choice::DecideChoice(s.host, s.choice, s.page.TBuf); });
}

void Player::OnWatchTick() {
  State& s = *state_;
  if (!s.watch_shown) return;
  s.Guarded([&] { debug::RefreshWatch(s.host, s.vars); });
}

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
  return {s.vars,
          s.page.MSG,
          s.page.TBuf,
          s.page.tbuf_visible,
          s.globals.CurMidi,
          s.globals.CurWave,
          s.watch_shown,
          s.records.Last()};
}

void Player::Restore(const Snapshot& snapshot, const std::optional<Text>& music_path) {
  State& s = *state_;
  s.Guarded([&] {
    s.vars = snapshot.vars;
    s.page.MSG = snapshot.MSG;
    s.page.TBuf = snapshot.TBuf;
    s.page.tbuf_visible = snapshot.tbuf_visible;
    s.host.Refresh(s.page.MSG, s.page.TBuf);
    s.host.SetPendingVisible(s.page.tbuf_visible);
    if (snapshot.watch_shown && !s.watch_shown) s.host.ShowWatch();
    s.watch_shown = s.watch_shown || snapshot.watch_shown;
    platform::Device& music = s.host.MidiPlay();
    music.SendCommand(u"stop");
    music.SendCommand(u"close");
    // Played as on an unused channel: the device was just closed.
    Text fresh(media::kUnusedChannel);
    if (music_path) media::PlayChannel(music, fresh, u"", *music_path, media::kModePlay);
    s.globals.CurMidi = snapshot.CurMidi;
    s.globals.CurWave = snapshot.CurWave;
    s.records.SetLast(snapshot.record);
  });
}

}  // namespace tsuzuri::shell
