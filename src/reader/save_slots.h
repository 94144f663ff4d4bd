// SPDX-License-Identifier: MIT
#pragma once
// A story's save slots: nine numbered ones, the quick slot and the autosave,
// each one blob in a SlotStore that the frontend provides (own files on the
// desktop). A slot keeps the whole save, its time, the first line of its
// page and a thumbnail the frontend rendered. A store writes a slot so that
// its old contents stay until the new ones are safely kept; a load refuses a
// damaged slot, a foreign story's, a changed story's, or a state the story
// could not reach, and changes nothing then.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reader/save_check.h"
#include "reader/save_format.h"

namespace tsuzuri::reader {

inline constexpr int kNumberedSlots = 9;

enum class SlotKind { kNumbered, kQuick, kAuto };

struct Slot {
  SlotKind kind = SlotKind::kNumbered;
  int number = 0;  // 1 to kNumberedSlots for a numbered slot, else 0
  bool operator==(const Slot&) const = default;
};

inline Slot NumberedSlot(int number) { return {SlotKind::kNumbered, number}; }
inline constexpr Slot kQuickSlot{SlotKind::kQuick, 0};
inline constexpr Slot kAutoSlot{SlotKind::kAuto, 0};

// The name a slot is stored under: "slot-1" to "slot-9", "quick", "auto".
std::string SlotName(Slot slot);
// Every slot, as the save screen lists them: the numbered ones, the quick slot, the autosave.
std::vector<Slot> AllSlots();

// Named blobs, kept per story. Each call either does all of its work or none.
class SlotStore {
 public:
  enum class Problem { kNone, kMissing, kUnreadable };
  struct Read {
    Problem problem = Problem::kNone;
    std::string bytes;
    std::string why;  // for kUnreadable, in the reader's words
  };
  virtual ~SlotStore() = default;
  virtual Read ReadBlob(const std::string& name) = 0;
  // Nothing when bytes are safely kept under name, else why not; a failed
  // write leaves the old bytes as they were.
  virtual std::optional<std::string> WriteBlob(const std::string& name, std::string_view bytes) = 0;
};

enum class LoadProblem {
  kNone,
  kEmpty,       // nothing saved in the slot
  kUnreadable,  // the store could not read it (why says so)
  kDamaged,     // not a save (why says what is wrong)
  kForeign,     // another story's save
  kChanged,     // the story's file changed since (or cannot be looked at now)
  kImpossible,  // a state the story cannot reach (why says so)
};

struct SlotLoad {
  LoadProblem problem = LoadProblem::kNone;
  std::string why;
  SaveData save;  // when problem is kNone
};

// What the save screen shows of one slot.
struct SlotSummary {
  Slot slot;
  LoadProblem problem = LoadProblem::kEmpty;  // kNone: a save is there
  int64_t saved_ns = 0;
  int16_t record = 0;
  Text first_line;
  std::string thumbnail;  // PNG bytes
};

// The story a load is checked against, as it stands now.
struct StoryNow {
  std::string path;                       // the story file's absolute path
  std::optional<StoryIdentity> identity;  // nothing: it cannot be looked at
  StoryTexts texts;                       // its records, as the player reads them
};

using Clock = std::function<int64_t()>;  // nanoseconds since 1970-01-01 UTC
int64_t SystemClockNs();

class SaveSlots {
 public:
  explicit SaveSlots(SlotStore& store, Clock clock = SystemClockNs)
      : store_(&store), clock_(std::move(clock)) {}

  // Stamps save with the time and its page's first line, and keeps it in
  // slot. A thumbnail over kMaxThumbnailBytes is left out. Nothing: saved.
  std::optional<std::string> Save(Slot slot, SaveData save);

  // The save in slot, checked against the story as it is now.
  SlotLoad Load(Slot slot, const StoryNow& now);

  std::vector<SlotSummary> List();

 private:
  SlotLoad Fetch(Slot slot);

  SlotStore* store_;  // not owned
  Clock clock_;
};

}  // namespace tsuzuri::reader
