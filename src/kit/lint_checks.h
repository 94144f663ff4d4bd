// SPDX-License-Identifier: MIT
#pragma once
// The checks that look at the whole story once the walk has seen every
// record: what the statements do to variables, and loops nothing leaves.

#include <map>
#include <string>
#include <vector>

#include "kit/lint.h"

namespace tsuzuri::kit {

struct Site {
  int record = 0;
  int column = 1;
};

// Every variable the statements name, by the name the player reads.
struct VarUses {
  std::map<std::string, std::vector<Site>> reads;
  std::map<std::string, std::vector<Site>> writes;
  // A variable a calculation that stores nothing starts with: the storing form.
  std::map<std::string, std::string> unstored;
};

// A variable read and never written, written and never read; reads before
// the first write are no finding (every variable starts at 0).
void CheckVariables(const VarUses& uses, std::vector<Finding>& out);

// The nearest name within one edit (or one swap of neighbours) of name
// among names, "" when none.
std::string NearestName(const std::string& name, const std::vector<std::string>& names);

// How a record's text can go on, over every path the walk followed.
struct RecordFlow {
  bool leaves = false;    // some path waits for the reader, ends or stops
  bool exits = false;     // some path ends, offers a choice or stops the run
  bool pages = false;     // some path waits for the page button
  std::vector<int> next;  // the records its paths jump to
};

// Cycles of records reached from record 1 that never wait, end or stop and
// jump only to one another: the player runs them for ever.
void CheckLoops(const std::vector<RecordFlow>& flows, const std::vector<bool>& reached,
                std::vector<Finding>& out);

// Sets of records reached from record 1 that show pages but have no path to
// an end, a choice or a record outside the set: the reader pages for ever.
void CheckStuckLoops(const std::vector<RecordFlow>& flows, const std::vector<bool>& reached,
                     std::vector<Finding>& out);

}  // namespace tsuzuri::kit
