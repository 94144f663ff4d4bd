// SPDX-License-Identifier: MIT
// Going back and reading on the same way shows what the read that never went
// back showed: for random stories and the golden ones, a reader keeps a
// rollback step at every stop (each page and each choice), goes back k steps
// at a random stop, takes the same decisions again, and must see the same
// calls and reach the same states as the read that went straight on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/store/codepage.h"
#include "kit/source_format.h"
#include "reader/rollback.h"
#include "support/fake_host.h"
#include "support/memory_records.h"
#include "support/story_generator.h"

namespace tsuzuri::reader {
namespace {

namespace fs = std::filesystem;
using testing::FakeHost;
using testing::MemoryRecords;
using testing::ProgramEnded;

constexpr size_t kMaxStops = 120;
// Polls between two stops before a run is taken for one that never stops.
constexpr int kRunawayPolls = 400;

struct Runaway {};

// Where to go back: at stop `at`, k steps.
struct GoBack {
  size_t at = 0;
  size_t k = 0;
};

// What one read saw: the state at each stop, and the calls between a stop
// and the next (the last entry: after the last stop, to the end).
struct Read {
  std::vector<shell::Snapshot> states;
  std::vector<std::vector<std::string>> between;
  std::vector<size_t> decided;  // decisions taken before each stop
  bool runaway = false;
  size_t back_to = 0;  // the stop gone back to; its calls are the restore's own
  bool went_back = false;
};

// The page button's hiding during a run and the mere count of list clicks
// are not what the reader reads.
bool Shown(const std::string& call) { return call.rfind("SetNextPageVisible", 0) != 0; }

class Reader {
 public:
  Reader(const std::map<int16_t, Text>& records, const std::vector<int>& decisions,
         std::optional<GoBack> go_back)
      : decisions_(decisions), go_back_(go_back) {
    records_.records = records;
    host_.decide_selections.assign(decisions.begin(), decisions.end());
    host_.during_modal = [this] {
      if (player_->ChoiceOpen()) AtStop();
    };
    host_.on_poll = [this] {
      if (++polls_ > kRunawayPolls) throw Runaway{};
    };
    player_ = std::make_unique<shell::Player>(host_, records_);
    host_.player = player_.get();
  }

  Read ReadOn() {
    try {
      player_->OnMainLoad();
      AtStop();
      while (!Done()) {
        if (go_back_due_) {
          go_back_due_ = false;
          player_->Restore(Back());
        } else {
          player_->OnPageButtonClick();
        }
        AtStop();
      }
    } catch (const ProgramEnded&) {
    } catch (const Runaway&) {
      read_.runaway = true;
    } catch (const std::logic_error&) {
      // the decisions ran out: the read ends here in both reads alike
    }
    read_.between.push_back(TakeCalls());
    return read_;
  }

 private:
  bool Done() const { return read_.states.size() >= kMaxStops; }

  std::vector<std::string> TakeCalls() {
    std::vector<std::string> calls;
    for (std::string& call : host_.calls) {
      if (Shown(call)) calls.push_back(std::move(call));
    }
    host_.calls.clear();
    return calls;
  }

  size_t Decided() const { return decisions_.size() - host_.decide_selections.size(); }

  void AtStop() {
    if (Done()) return;
    polls_ = 0;
    if (!read_.states.empty() || !host_.calls.empty()) read_.between.push_back(TakeCalls());
    shell::Snapshot state = player_->TakeSnapshot();
    rollback_.Keep(state, read_.states.size());
    read_.states.push_back(std::move(state));
    read_.decided.push_back(Decided());
    if (!go_back_ || read_.went_back || read_.states.size() - 1 != go_back_->at) return;
    if (go_back_->k > rollback_.StepsBehind()) return;
    read_.went_back = true;
    if (player_->ChoiceOpen()) {
      player_->Restore(Back());  // leaves this wait; the event method restores
    } else {
      go_back_due_ = true;
    }
  }

  // Goes back, and the reader will decide from there as the first time.
  shell::Snapshot Back() {
    std::optional<shell::Snapshot> back = rollback_.Back(go_back_->k);
    const size_t to = rollback_.Mark();  // the stop where that state was first kept
    read_.back_to = to;
    host_.decide_selections.assign(decisions_.begin() + static_cast<long>(read_.decided[to]),
                                   decisions_.end());
    // From here on the stops are those of the read gone back: what was kept
    // after the stop gone back to is read again.
    read_.states.resize(to);
    read_.decided.resize(to);
    read_.between.resize(to);
    return *back;
  }

  FakeHost host_;
  MemoryRecords records_;
  std::unique_ptr<shell::Player> player_;
  Rollback rollback_;
  std::vector<int> decisions_;
  std::optional<GoBack> go_back_;
  bool go_back_due_ = false;
  int polls_ = 0;
  Read read_;
};

std::string Quoted(const Text& text) { return "\"" + testing::U8(text) + "\""; }

}  // namespace
}  // namespace tsuzuri::reader

namespace tsuzuri::shell {
void PrintTo(const Snapshot& s, std::ostream* out) {
  *out << "record " << s.record << " MSG " << reader::Quoted(s.MSG) << " TBuf "
       << reader::Quoted(s.TBuf) << (s.tbuf_visible ? " shown" : " hidden") << " CurMidi "
       << reader::Quoted(s.CurMidi) << " CurWave " << reader::Quoted(s.CurWave) << " picture "
       << reader::Quoted(s.picture) << " music " << (s.music ? reader::Quoted(*s.music) : "none")
       << (s.AtChoice() ? " at a choice" : "") << " vars";
  for (int i = 0; i < calc::kVarCells; ++i) {
    if (s.vars[i] != 0) *out << " " << i << "=" << s.vars[i];
  }
}
}  // namespace tsuzuri::shell

namespace tsuzuri::reader {
namespace {

// The watch window stays once shown, whatever is restored.
shell::Snapshot Comparable(shell::Snapshot state) {
  state.watch_shown = false;
  return state;
}

void ExpectSameFrom(const Read& straight, const Read& back, const std::string& story) {
  SCOPED_TRACE(story);
  const size_t from = back.back_to;
  // A runaway's last stretch may be cut at another poll: compare up to it.
  const size_t stops = std::min(straight.states.size(), back.states.size());
  if (!straight.runaway && !back.runaway) {
    ASSERT_EQ(back.states.size(), straight.states.size());
  }
  for (size_t i = from; i < stops; ++i) {
    SCOPED_TRACE("stop " + std::to_string(i));
    ASSERT_EQ(Comparable(back.states[i]), Comparable(straight.states[i]));
    const bool last = i + 1 >= stops;
    if (last && (straight.runaway || back.runaway)) break;
    if (i + 1 < back.between.size() && i + 1 < straight.between.size()) {
      ASSERT_EQ(back.between[i + 1], straight.between[i + 1]);
    }
  }
}

std::map<int16_t, Text> Records(const std::vector<std::string>& bytes) {
  std::map<int16_t, Text> records;
  for (size_t i = 0; i < bytes.size(); ++i) {
    records[static_cast<int16_t>(i + 1)] = store::DecodeCp932(bytes[i]);
  }
  return records;
}

// Returns how many times the reader went back.
int CheckStory(const std::map<int16_t, Text>& records, std::mt19937& rng, const std::string& name) {
  int went_back = 0;
  std::vector<int> decisions(400);
  for (int& d : decisions) d = std::uniform_int_distribution<int>(-1, 3)(rng);
  const Read straight = Reader(records, decisions, std::nullopt).ReadOn();
  if (straight.states.size() < 2) return 0;
  for (int trial = 0; trial < 3; ++trial) {
    GoBack go_back;
    go_back.at = std::uniform_int_distribution<size_t>(1, straight.states.size() - 1)(rng);
    go_back.k = std::uniform_int_distribution<size_t>(1, std::min<size_t>(go_back.at, 8))(rng);
    const Read back = Reader(records, decisions, go_back).ReadOn();
    if (!back.went_back) continue;  // fewer steps than k behind: equal states are kept once
    ++went_back;
    ExpectSameFrom(
        straight, back,
        name + " back " + std::to_string(go_back.k) + " at " + std::to_string(go_back.at));
    if (::testing::Test::HasFatalFailure()) break;
  }
  return went_back;
}

TEST(RollbackReplay, RandomStoriesReadOnAsIfNeverGoneBack) {
  std::mt19937 rng(20261231);
  testing::StoryGenerator generator(7);
  int went_back = 0;
  for (int story = 0; story < 2000; ++story) {
    went_back +=
        CheckStory(Records(generator.Next()), rng, "random story " + std::to_string(story));
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(went_back, 100);
}

TEST(RollbackReplay, GoldenStoriesReadOnAsIfNeverGoneBack) {
  std::mt19937 rng(31);
  int stories = 0;
  int went_back = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(TSUZURI_SOURCE_DIR) / "tests/golden")) {
    const fs::path source = entry.path() / "story.src";
    if (!fs::exists(source)) continue;
    std::ifstream in(source, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const kit::ParsedSource parsed = kit::ParseSource(text.str(), source.string());
    if (!parsed.errors.empty()) continue;
    std::vector<std::string> bytes;
    for (const kit::SourceRecord& record : parsed.records) bytes.push_back(record.bytes);
    ++stories;
    went_back += CheckStory(Records(bytes), rng, entry.path().filename().string());
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(stories, 10);
  EXPECT_GT(went_back, 10);
}

}  // namespace
}  // namespace tsuzuri::reader
