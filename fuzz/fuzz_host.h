// SPDX-License-Identifier: MIT
#pragma once
// A host for the fuzz targets: plays the whole core from records held in
// memory, answering the reader's part from a byte stream of actions. It ends
// every run within a bounded number of events, as a reader closing the window
// would, and checks that every error end shows its box and exits with 1.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/platform/host.h"
#include "core/platform/silent_device.h"
#include "core/shell/player.h"
#include "core/store/codepage.h"
#include "core/store/record_file.h"
#include "core/text.h"

namespace tsuzuri::fuzz {

// EndProgram throws this, so a fuzz run unwinds instead of exiting. No event
// method catches it: it is not a FatalError.
struct ProgramEnded {
  platform::ExitWhy why;
  int code;
  Text last_box;  // the text of the last message box shown, if any
};

[[noreturn]] inline void Finding(const char* what) {
  std::fprintf(stderr, "fuzz finding: %s\n", what);
  std::abort();
}

// Records fed from memory, refused below 1 as the store refuses them; a number
// past the last record reads as the empty text, as past the end of a file.
class MemoryRecords : public store::RecordSource {
 public:
  std::vector<Text> records;
  std::vector<bool> damaged;  // per record, when known: refused as the store refuses it

  Text ReadRec(const std::string&, int16_t n) override {
    if (n < 1) throw FatalError(QuotedReport(store::kBadRecordNumberMessage, DecimalText(n)));
    if (static_cast<size_t>(n) > records.size()) return Text();
    if (static_cast<size_t>(n) <= damaged.size() && damaged[n - 1]) {
      throw FatalError(QuotedReport(store::kDamagedRecordMessage, DecimalText(n)));
    }
    return records[n - 1];
  }
};

class NullDevice : public platform::SilentDevice {
 public:
  int32_t MediaLength() override { return 4321; }
};

// The reader's actions, one byte each (the low three bits choose the kind);
// once the bytes are used up every action reads as byte 0, so a run goes on
// clicking the page button and picking the first item until its budget ends.
class ActionBytes {
 public:
  ActionBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Next() { return pos_ < size_ ? data_[pos_++] : 0; }
  std::optional<uint8_t> Peek() const {
    return pos_ < size_ ? std::optional<uint8_t>(data_[pos_]) : std::nullopt;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

enum : uint8_t { kNext = 0, kChoose = 1, kDecide = 2, kType = 3, kTick = 4, kClose = 5 };

class FuzzHost : public platform::Host {
 public:
  explicit FuzzHost(ActionBytes actions, int event_budget = 120, int poll_budget = 24)
      : actions_(actions), event_budget_(event_budget), poll_budget_(poll_budget) {}

  shell::Player* player = nullptr;
  bool watch_shown = false;
  bool main_shown = false;
  bool activate_due = false;

  // One top-level event of the reader; false once the budget is spent.
  bool Step() {
    if (++events_ > event_budget_) {
      player->OnMainUnload();
      Finding("OnMainUnload returned");
    }
    uint8_t b = actions_.Next();
    switch (b & 7) {
      case kType:
        TypeName(b);
        break;
      case kTick:
        player->OnWatchTick();
        break;
      case kClose:
        player->OnMainUnload();
        Finding("OnMainUnload returned");
      default:
        if (player->NextPageVisible()) player->OnPageButtonClick();
        break;
    }
    if (activate_due) {
      activate_due = false;
      player->OnMainActivate();
    }
    return true;
  }

  void ShowPage(const Text&) override {}
  void Refresh(const Text&, const Text&) override {}
  void SetPendingVisible(bool) override {}
  void SetNextPageVisible(bool) override {}
  platform::Place MainPlace() override { return main_place_; }
  void PlaceMain(platform::Place place) override { main_place_ = place; }
  void ShowMain() override {
    main_shown = true;
    activate_due = true;
  }

  platform::Size ScreenSize() override { return {12000, 9000}; }
  void SetBackdropEnabled(bool) override {}
  void HideBackdrop() override {}

  void ShowMessageBox(const Text& text) override {
    ++boxes_;
    last_box_ = text;
    // The watch window's timer goes on while a box waits.
    if (actions_.Peek() && (*actions_.Peek() & 7) == kTick && ++events_ <= event_budget_) {
      actions_.Next();
      player->OnWatchTick();
    }
  }
  [[noreturn]] void EndProgram(platform::ExitWhy why, int code) override {
    if (why == platform::ExitWhy::kError && (code != 1 || boxes_ == 0)) {
      Finding("an error ended the program without its box or with a status other than 1");
    }
    throw ProgramEnded{why, code, last_box_};
  }

  void LoadChoice() override { items_ = 0; }
  void AddChoiceItem(const Text&) override { ++items_; }
  void ShowChoiceModal() override {
    if (choice_shown_) Finding("the choice window was shown while shown");
    choice_shown_ = true;
    player->OnChoiceActivate();
    while (choice_shown_) ChoiceStep();
    activate_due = true;
  }
  int ChoiceSelectedIndex() override { return selected_; }
  void OpenChoiceList() override {}
  void FocusDecide() override {}
  void PlaceChoice(platform::Place) override {}
  void CloseChoice() override {
    choice_shown_ = false;
    items_ = 0;
  }

  void ShowWatch() override { watch_shown = true; }
  Text NameBox(int probe) override { return names_.at(probe); }
  void SetValueBox(int probe, const Text& value) override { values_.at(probe) = value; }

  platform::Device& MidiPlay() override { return midi_; }
  platform::Device& WavePlay() override { return wave_; }
  // Names of odd length fail to load, so both outcomes are reached.
  std::optional<Text> LoadPicture(const Text& path) override {
    if (path.size() % 2 == 1) return Text(u"cannot load");
    return std::nullopt;
  }

  // A run that never stops: the reader closes the window after a while.
  void Poll() override {
    if (++polls_ > poll_budget_) {
      player->OnMainUnload();
      Finding("OnMainUnload returned");
    }
  }

 private:
  // One event while the choice window waits modally.
  void ChoiceStep() {
    if (++events_ > event_budget_) throw ProgramEnded{platform::ExitWhy::kEof, 0, last_box_};
    uint8_t b = actions_.Next();
    switch (b & 7) {
      case kDecide:
        selected_ = -1;
        player->OnChoiceDecide();
        break;
      case kType:
        TypeName(b);
        break;
      case kTick:
        player->OnWatchTick();
        break;
      case kClose:
        selected_ = -1;
        player->OnChoiceEdit();
        break;
      default: {
        // An index one past the last item stands for a stale selection.
        int pick = items_ == 0 ? -1 : static_cast<int>((b >> 3) % (items_ + 1));
        selected_ = pick == items_ ? -1 : pick;
        player->OnChoiceDecide();
        break;
      }
    }
  }

  // Up to three characters into a name box; bytes above 0x7F stand as
  // half-width katakana or other non-ASCII characters.
  void TypeName(uint8_t b) {
    int probe = (b >> 3) % 7;
    int length = actions_.Next() % 4;
    Text name;
    for (int i = 0; i < length; ++i) {
      uint8_t c = actions_.Next();
      name += c < 0x80 ? static_cast<char16_t>(c) : static_cast<char16_t>(0xFF00 + (c & 0x7F));
    }
    names_.at(probe) = name;
  }

  ActionBytes actions_;
  Text last_box_;
  int event_budget_;
  int poll_budget_;
  int events_ = 0;
  int polls_ = 0;
  int boxes_ = 0;
  int items_ = 0;
  int selected_ = -1;
  bool choice_shown_ = false;
  platform::Place main_place_{2100, 1710};
  std::array<Text, 7> names_;
  std::array<Text, 7> values_;
  NullDevice midi_;
  NullDevice wave_;
};

// Plays the records with the actions from start-up until the program ends,
// and says how it ended.
inline ProgramEnded PlayStory(MemoryRecords& records, ActionBytes actions, int event_budget = 120,
                              int poll_budget = 24) {
  FuzzHost host(actions, event_budget, poll_budget);
  shell::Player player(host, records);
  host.player = &player;
  try {
    player.OnMainLoad();
    player.OnBackActivate();
    if (host.activate_due) {
      host.activate_due = false;
      player.OnMainActivate();
    }
    while (host.Step()) {
    }
  } catch (const ProgramEnded& end) {
    return end;
  }
  Finding("the player stopped without ending the program");
}

}  // namespace tsuzuri::fuzz
