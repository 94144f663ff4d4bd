// SPDX-License-Identifier: MIT
#pragma once
// What the choice menu keeps: the entry tables and the state of SelectForm,
// whose hidden controls carry the block from BuildChoices to the decision.

#include <array>
#include <vector>

#include "core/text.h"

namespace tsuzuri::choice {

// A choice block offers at most this many entries.
inline constexpr int kMaxEntries = 15;
// Cells 1..kMaxEntries hold entries; cell 0 is never filled.
inline constexpr int kChoiceCells = kMaxEntries + 1;

struct ChoiceWindow {
  bool loaded = false;       // created (hidden or shown)
  bool open = false;         // shown modally
  Text FullMSG;              // the choice block, without its "?"
  Text Work;                 // decimal 1-based position of body 1 in FullMSG
  std::vector<Text> items;   // SelectF: "(" n "):" caption
  std::vector<Text> NoList;  // decimal entry numbers, parallel to items

  bool operator==(const ChoiceWindow&) const = default;
};

struct ChoiceState {
  std::array<Text, kChoiceCells> ChoiceText;
  std::array<Text, kChoiceCells> ChoiceCond;
  ChoiceWindow window;
  bool run_traces = false;  // the run that opened the window shows a box per step
  bool wait_left = false;   // the modal wait was left without a decision (LeaveChoiceWait)

  bool operator==(const ChoiceState&) const = default;
};

}  // namespace tsuzuri::choice
