// SPDX-License-Identifier: MIT
#pragma once
// A Player on a FakeHost with records from memory.

#include <gtest/gtest.h>

#include <memory>

#include "core/shell/player.h"
#include "support/fake_host.h"

namespace tsuzuri::testing {

class PlayerTest : public ::testing::Test {
 protected:
  // Record 1 is text; the player loads it as at start-up. Returns whether
  // the program ended, leaving the reason in ended_.
  bool Start(const Text& text, shell::StartOptions options = {}) {
    records_.records[options.start_record] = text;
    player_ = std::make_unique<shell::Player>(host_, records_, std::move(options));
    host_.player = player_.get();
    return Ends([&] { player_->OnMainLoad(); });
  }

  bool ClickPage() {
    return Ends([&] { player_->OnPageButtonClick(); });
  }

  template <class Fn>
  bool Ends(Fn&& fn) {
    try {
      fn();
    } catch (const ProgramEnded& end) {
      ended_ = end;
      return true;
    }
    return false;
  }

  const Text& Page() const { return player_->Page(); }

  FakeHost host_;
  MemoryRecords records_;
  std::unique_ptr<shell::Player> player_;
  ProgramEnded ended_{platform::ExitWhy::kEof, -1};
};

}  // namespace tsuzuri::testing
