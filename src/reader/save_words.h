// SPDX-License-Identifier: MIT
#pragma once
// What the reader is told of a load the slots refused, in the reader's words
// (words.h): every frontend says the same for the same refusal.

#include <string>

#include "reader/save_slots.h"

namespace tsuzuri::reader {

// Empty for a load that went in; those with a reason end in "（reason）".
std::string RefusedWords(const SlotLoad& load);
// What a save to the slot, and a load from it, tell the reader once done.
std::string SavedWords(Slot slot);
std::string LoadedWords(Slot slot);

}  // namespace tsuzuri::reader
