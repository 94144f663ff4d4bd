// SPDX-License-Identifier: MIT
#include "core/choice/build_choices.h"

#include "core/calc/eval_stmt.h"
#include "core/choice/choice_body.h"
#include "core/choice/choice_entries.h"
#include "core/error.h"

namespace tsuzuri::choice {

namespace {

void ClearTables(ChoiceState& state) {
  for (Text& cell : state.ChoiceText) cell.clear();
  for (Text& cell : state.ChoiceCond) cell.clear();
}

[[noreturn]] void TooManyEntries(TextView block) {
  throw FatalError(QuotedReport(kTooManyChoicesMessage, block));
}

// Fills the tables from the entry list; returns the number of entries, the
// ones past the cells included, and sets close to the index of the "@" that
// closes the list (the block's length when the block ends first).
int ParseEntries(ChoiceState& state, TextView block, size_t& close) {
  EntryList list = ScanEntries(block);
  if (list.text_past_cells) TooManyEntries(block);
  int k = 0;
  for (BlockEntry& entry : list.entries) {
    ++k;
    state.ChoiceCond[k] = std::move(entry.cond);
    state.ChoiceText[k] = std::move(entry.caption);
  }
  close = list.close;
  return list.count;
}

bool Offered(const Text& cond, calc::Vars& vars) {
  if (cond.empty()) return true;
  Text stmt = cond;
  stmt += u' ';
  return calc::EvalStmt(stmt, vars) == -1;
}

// Lists entries 1..k whose condition holds, each condition evaluated once,
// in entry order. An entry without a cell ends the program when its turn
// comes, so an earlier condition's error is reported first.
void OfferEntries(platform::Host& host, ChoiceState& state, calc::Vars& vars, int k,
                  TextView block) {
  ChoiceWindow& window = state.window;
  for (int i = 1; i <= k; ++i) {
    if (i > kMaxEntries) TooManyEntries(block);
    if (!Offered(state.ChoiceCond[i], vars)) continue;
    Text item = u"(";
    item += DecimalText(i);
    item += u"):";
    item += state.ChoiceText[i];
    host.AddChoiceItem(item);
    window.items.push_back(std::move(item));
    window.NoList.push_back(DecimalText(i));
  }
}

void ResetWindow(ChoiceWindow& window) { window = ChoiceWindow{}; }

int SelectedEntry(platform::Host& host, const ChoiceWindow& window) {
  int index = host.ChoiceSelectedIndex();
  if (index < 0 || index >= static_cast<int>(window.NoList.size())) return 0;
  int n = 0;
  for (char16_t c : window.NoList[index]) n = n * 10 + (c - u'0');
  return n;
}

// Shows the listed window modally until the decision, the host's giving up
// or LeaveChoiceWait ends the wait.
bool WaitForDecision(platform::Host& host, ChoiceState& state, const Text& caption) {
  ChoiceWindow& window = state.window;
  host.ShowPage(caption);
  window.open = true;
  state.wait_left = false;
  host.ShowChoiceModal();
  if (state.wait_left) {
    state.wait_left = false;
    throw ChoiceWaitLeft{};
  }
  if (!window.open) return true;
  // The host gave up the wait without a decision: nothing was chosen, and
  // the window goes as the decision would have taken it.
  ResetWindow(window);
  host.CloseChoice();
  return false;
}

}  // namespace

void LoadChoiceWindow(platform::Host& host, ChoiceWindow& window) {
  if (window.loaded) return;
  ResetWindow(window);
  window.FullMSG = u"Text1";
  window.Work = u"Text1";
  window.loaded = true;
  host.LoadChoice();
}

bool BuildChoices(platform::Host& host, ChoiceState& state, calc::Vars& vars, const Text& caption,
                  TextView text) {
  ClearTables(state);
  ChoiceWindow& window = state.window;
  TextView block = text.empty() ? text : text.substr(1);
  LoadChoiceWindow(host, window);
  window.FullMSG = Text(block);
  size_t close = 0;
  int k = ParseEntries(state, block, close);
  OfferEntries(host, state, vars, k, block);
  if (window.items.empty()) return false;
  // Work is 1-based: the character after the closing "@".
  window.Work = DecimalText(static_cast<int64_t>(close) + 2);
  return WaitForDecision(host, state, caption);
}

bool OfferChoicesAgain(platform::Host& host, ChoiceState& state, const Text& caption) {
  ChoiceWindow kept = std::move(state.window);
  state.window.loaded = false;
  LoadChoiceWindow(host, state.window);
  ChoiceWindow& window = state.window;
  window.FullMSG = std::move(kept.FullMSG);
  window.Work = std::move(kept.Work);
  for (size_t i = 0; i < kept.items.size() && i < kept.NoList.size(); ++i) {
    host.AddChoiceItem(kept.items[i]);
    window.items.push_back(std::move(kept.items[i]));
    window.NoList.push_back(std::move(kept.NoList[i]));
  }
  if (window.items.empty()) return false;
  return WaitForDecision(host, state, caption);
}

void LeaveChoiceWait(platform::Host& host, ChoiceState& state) {
  if (!state.window.open) return;
  state.wait_left = true;
  ResetWindow(state.window);
  host.CloseChoice();
}

void DecideChoice(platform::Host& host, ChoiceState& state, Text& tbuf) {
  ChoiceWindow& window = state.window;
  if (!window.open) return;  // a stray click after the window has closed
  int n = SelectedEntry(host, window);
  if (n == 0) {
    host.OpenChoiceList();
    return;
  }
  TextView block = window.FullMSG;
  size_t first = 0;
  for (char16_t c : window.Work) first = first * 10 + (c - u'0');
  tbuf = TakeBody(block, FindBody(block, first - 1, n));
  ResetWindow(window);
  host.CloseChoice();
}

}  // namespace tsuzuri::choice
