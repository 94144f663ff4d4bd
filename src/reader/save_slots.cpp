// SPDX-License-Identifier: MIT
#include "reader/save_slots.h"

#include <chrono>
#include <variant>

#include "reader/words.h"

namespace tsuzuri::reader {

std::string SlotName(Slot slot) {
  switch (slot.kind) {
    case SlotKind::kQuick:
      return "quick";
    case SlotKind::kAuto:
      return "auto";
    case SlotKind::kNumbered:
      break;
  }
  return "slot-" + std::to_string(slot.number);
}

std::vector<Slot> AllSlots() {
  std::vector<Slot> slots;
  for (int n = 1; n <= kNumberedSlots; ++n) slots.push_back(NumberedSlot(n));
  slots.push_back(kQuickSlot);
  slots.push_back(kAutoSlot);
  return slots;
}

int64_t SystemClockNs() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

std::optional<std::string> SaveSlots::Save(Slot slot, SaveData save) {
  save.saved_ns = clock_();
  save.first_line = FirstLine(save.core.MSG);
  if (save.thumbnail.size() > kMaxThumbnailBytes) save.thumbnail.clear();
  const std::string text = WriteSave(save);
  if (text.size() > kMaxSaveBytes) return Words("SaveSlots", "セーブが大きすぎます");
  return store_->WriteBlob(SlotName(slot), text);
}

// The slot's save as written, before any check against the story.
SlotLoad SaveSlots::Fetch(Slot slot) {
  SlotStore::Read read = store_->ReadBlob(SlotName(slot));
  if (read.problem == SlotStore::Problem::kMissing) return {LoadProblem::kEmpty, {}, {}};
  if (read.problem != SlotStore::Problem::kNone) return {LoadProblem::kUnreadable, read.why, {}};
  if (read.bytes.size() > kMaxSaveBytes)
    return {LoadProblem::kUnreadable, Words("SaveSlots", "セーブが大きすぎます"), {}};
  auto parsed = ReadSave(read.bytes);
  if (auto* why = std::get_if<std::string>(&parsed)) return {LoadProblem::kDamaged, *why, {}};
  return {LoadProblem::kNone, {}, std::move(std::get<SaveData>(parsed))};
}

SlotLoad SaveSlots::Load(Slot slot, const StoryNow& now) {
  SlotLoad load = Fetch(slot);
  if (load.problem != LoadProblem::kNone) return load;
  if (load.save.story.path != now.path) return {LoadProblem::kForeign, {}, {}};
  if (!now.identity || !(load.save.story == *now.identity)) return {LoadProblem::kChanged, {}, {}};
  if (std::optional<std::string> why = CheckSave(load.save, now.texts))
    return {LoadProblem::kImpossible, *why, {}};
  return load;
}

std::vector<SlotSummary> SaveSlots::List() {
  std::vector<SlotSummary> summaries;
  for (Slot slot : AllSlots()) {
    SlotLoad load = Fetch(slot);
    SlotSummary summary;
    summary.slot = slot;
    summary.problem = load.problem;
    if (load.problem == LoadProblem::kNone) {
      summary.saved_ns = load.save.saved_ns;
      summary.record = load.save.core.record;
      summary.first_line = std::move(load.save.first_line);
      summary.thumbnail = std::move(load.save.thumbnail);
    }
    summaries.push_back(std::move(summary));
  }
  return summaries;
}

}  // namespace tsuzuri::reader
