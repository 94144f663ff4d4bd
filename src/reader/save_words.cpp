// SPDX-License-Identifier: MIT
#include "reader/save_words.h"

#include "reader/words.h"

namespace tsuzuri::reader {

namespace {

std::string Said(const char* text) { return Words("QuickSave", text); }

std::string Said(const char* text, const std::string& why) {
  return Said(text) + WithValue(Words("QuickSave", "（%1）"), why);
}

}  // namespace

std::string SavedWords(Slot slot) {
  if (slot.kind == SlotKind::kNumbered)
    return WithValue(Said("スロット %1 にセーブしました"), std::to_string(slot.number));
  return Said("クイックセーブしました");
}

std::string LoadedWords(Slot slot) {
  switch (slot.kind) {
    case SlotKind::kNumbered:
      return WithValue(Said("スロット %1 をロードしました"), std::to_string(slot.number));
    case SlotKind::kAuto:
      return Said("オートセーブから続けます");
    case SlotKind::kQuick:
      break;
  }
  return Said("クイックロードしました");
}

std::string RefusedWords(const SlotLoad& load) {
  using enum LoadProblem;
  switch (load.problem) {
    case kEmpty:
      return Said("この物語のセーブはまだありません");
    case kUnreadable:
      return Said("セーブファイルを読めません", load.why);
    case kDamaged:
      return Said("セーブファイルが壊れています", load.why);
    case kForeign:
      return Said("別の物語のセーブです");
    case kChanged:
      return Said("物語のファイルが変わったため、このセーブは使えません");
    case kImpossible:
      return Said("この物語ではありえない状態のセーブです", load.why);
    case kNone:
      break;
  }
  return {};
}

}  // namespace tsuzuri::reader
