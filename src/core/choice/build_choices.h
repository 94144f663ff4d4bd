// SPDX-License-Identifier: MIT
#pragma once
// Parsing a choice block, offering its entries and taking the chosen body.

#include "core/calc/vars.h"
#include "core/choice/choice_state.h"
#include "core/platform/host.h"
#include "core/text.h"

namespace tsuzuri::choice {

// First line of the box for a block with more entries than the tables hold.
inline constexpr char16_t kTooManyChoicesMessage[] = u"選択肢が多すぎます。選択肢は15個までです。";

// Thrown by BuildChoices and OfferChoicesAgain once a wait left by
// LeaveChoiceWait has returned: the run that waited is abandoned. Never a
// FatalError; the event method that started the run catches it.
struct ChoiceWaitLeft {};

// Creates SelectForm hidden, with empty lists, unless it exists.
void LoadChoiceWindow(platform::Host& host, ChoiceWindow& window);

// text begins with the "?" of the command. Lists the offered entries and,
// when there is one, shows SelectForm modally (after host.ShowPage(caption))
// until the decision closes it. Returns whether a body was chosen into TBuf;
// when nothing is offered, nothing is shown and TBuf is left alone. A 16th
// entry throws FatalError: at once when it holds text, else after the
// conditions of entries 1 to 15; EvalStmt errors are not caught.
bool BuildChoices(platform::Host& host, ChoiceState& state, calc::Vars& vars, const Text& caption,
                  TextView text);

// Shows SelectForm again for a state whose window was open when it was kept
// (state.window.open, its lists filled): the window is created, given the
// items and shown modally as BuildChoices shows it, with the same result.
bool OfferChoicesAgain(platform::Host& host, ChoiceState& state, const Text& caption);

// Ends the modal wait of an open window without a decision: the window is
// closed, and the waiting BuildChoices or OfferChoicesAgain throws
// ChoiceWaitLeft when the host's wait returns.
void LeaveChoiceWait(platform::Host& host, ChoiceState& state);

// The click of Command1: with an item selected, TBuf := its body and the
// window is closed and destroyed; with none, the list opens again.
void DecideChoice(platform::Host& host, ChoiceState& state, Text& tbuf);

}  // namespace tsuzuri::choice
