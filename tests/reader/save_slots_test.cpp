// SPDX-License-Identifier: MIT
// The save slots over a store in memory: each slot keeps its own save with
// its time, first line and thumbnail; a failed write leaves the old save; a
// load refuses what does not belong to the story as it stands.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "reader/base64.h"
#include "reader/save_slots.h"

namespace tsuzuri::reader::testing {
namespace {

// Runs SaveSlots over a store held in memory and a clock set by hand, so a test controls both
// failures and times. Save stamps the clock's time and writes through the store; List and Load
// read the blobs back, and Load also holds the save against the StoryNow it is given. Between a
// save and a load the tests change the store's public members directly to fill the disk, lose a
// blob or damage one. Saves and loads share one story identity and one set of texts, so a refusal
// comes from what a case changes.
class MemoryStore : public SlotStore {
 public:
  Read ReadBlob(const std::string& name) override {
    // This comes before the lookup, so a marked name reads as unreadable even though its blob is
    // still in the map.
    if (unreadable_.count(name)) return {Problem::kUnreadable, {}, "読めません"};
    auto found = blobs_.find(name);
    if (found == blobs_.end()) return {Problem::kMissing, {}, {}};
    return {Problem::kNone, found->second, {}};
  }
  std::optional<std::string> WriteBlob(const std::string& name, std::string_view bytes) override {
    // Returning before blobs_ is touched leaves the earlier blob whole, which the failed write
    // test relies on.
    if (full_) return std::string("ディスクに空きがありません");
    blobs_[name] = std::string(bytes);
    return std::nullopt;
  }
  std::map<std::string, std::string> blobs_;
  std::set<std::string> unreadable_;
  bool full_ = false;
};

const StoryTexts kStory = {u"始め\\P森を出た。\\P続き", u"終わり"};
const StoryIdentity kIdentity = {"/stories/森/msg.txt", 512, 1798632000123456789};

// The page need not occur in the story for the save to load: 頁 alone is not a page of kStory, yet
// the case that loads it as saved succeeds.
SaveData AtPage(const char16_t* page) {
  SaveData save;
  save.story = kIdentity;
  save.core.record = 1;
  save.core.MSG = page;
  // This is the text of record 1 still to run, and the first text of kStory ends with it. The
  // rewritten story no longer contains it, and there the load gives kImpossible.
  save.core.TBuf = u"続き";
  // These are the eight bytes of the PNG signature. They hold no NUL, so the literal is copied
  // whole, and the tests only compare them.
  save.thumbnail = "\x89PNG\r\n\x1a\n";
  return save;
}

// The path stands apart from the identity, so a story can be named and yet have no identity, as in
// the case where it cannot be looked at.
StoryNow Now() { return {kIdentity.path, kIdentity, kStory}; }

class SaveSlotsTest : public ::testing::Test {
 protected:
  MemoryStore store_;
  int64_t now_ns_ = 1798632000000000000;
  // Members are built in the order they are declared, so slots_ stands after the store it is
  // given. The lambda reads now_ns_ at each call, so a test that moves now_ns_ sets the time of
  // the next save.
  SaveSlots slots_{store_, [this] { return now_ns_; }};
};

TEST_F(SaveSlotsTest, EverySlotHasANameOfItsOwn) {
  const std::vector<Slot> all = AllSlots();
  std::set<std::string> names;
  for (Slot slot : all) names.insert(SlotName(slot));
  // The set drops duplicates, so equal sizes mean that no two slots share a name.
  EXPECT_EQ(names.size(), all.size());
  // The 2 are the quick slot and the auto slot, which come on top of the numbered ones.
  EXPECT_GE(all.size(), size_t{kNumberedSlots} + 2);
  EXPECT_TRUE(names.count(SlotName(kQuickSlot)));
  EXPECT_TRUE(names.count(SlotName(kAutoSlot)));
  EXPECT_TRUE(names.count(SlotName(NumberedSlot(9))));
}

TEST_F(SaveSlotsTest, EachSlotKeepsItsOwnSaveWithTimeLineAndThumbnail) {
  // Save returns an optional holding the error text, so a false result means the write succeeded.
  ASSERT_FALSE(slots_.Save(NumberedSlot(3), AtPage(u"三の頁\r\n二行目")));
  now_ns_ += 1000;
  ASSERT_FALSE(slots_.Save(kAutoSlot, AtPage(u"\r\n自動の頁")));
  const std::vector<SlotSummary> list = slots_.List();
  for (const SlotSummary& summary : list) {
    const std::string name = SlotName(summary.slot);
    if (summary.slot == NumberedSlot(3)) {
      EXPECT_EQ(summary.problem, LoadProblem::kNone);
      EXPECT_EQ(summary.saved_ns, 1798632000000000000);
      EXPECT_EQ(summary.first_line, u"三の頁");
      EXPECT_EQ(summary.record, 1);
      EXPECT_EQ(summary.thumbnail, "\x89PNG\r\n\x1a\n");
    } else if (summary.slot == kAutoSlot) {
      EXPECT_EQ(summary.saved_ns, 1798632000000001000);
      EXPECT_EQ(summary.first_line, u"自動の頁");
    } else {
      // List includes slots that were never written and marks them kEmpty.
      EXPECT_EQ(summary.problem, LoadProblem::kEmpty) << name;
    }
  }
  SlotLoad three = slots_.Load(NumberedSlot(3), Now());
  ASSERT_EQ(three.problem, LoadProblem::kNone) << three.why;
  EXPECT_EQ(three.save.core.MSG, u"三の頁\r\n二行目");
  EXPECT_EQ(slots_.Load(NumberedSlot(4), Now()).problem, LoadProblem::kEmpty);
}

TEST_F(SaveSlotsTest, AFailedWriteLeavesTheOldSave) {
  ASSERT_FALSE(slots_.Save(NumberedSlot(1), AtPage(u"古い頁")));
  store_.full_ = true;
  EXPECT_EQ(slots_.Save(NumberedSlot(1), AtPage(u"新しい頁")), "ディスクに空きがありません");
  SlotLoad load = slots_.Load(NumberedSlot(1), Now());
  ASSERT_EQ(load.problem, LoadProblem::kNone);
  EXPECT_EQ(load.save.core.MSG, u"古い頁");
}

TEST_F(SaveSlotsTest, AThumbnailTooLargeIsLeftOutAndTheSaveKept) {
  SaveData save = AtPage(u"頁");
  // One byte over the limit; the save must still succeed, without the picture.
  save.thumbnail.assign(kMaxThumbnailBytes + 1, 'x');
  ASSERT_FALSE(slots_.Save(kQuickSlot, save));
  SlotLoad load = slots_.Load(kQuickSlot, Now());
  ASSERT_EQ(load.problem, LoadProblem::kNone);
  EXPECT_TRUE(load.save.thumbnail.empty());
}

TEST_F(SaveSlotsTest, RefusesWhatDoesNotBelongToTheStoryAsItStands) {
  struct Case {
    const char* why;
    std::function<void(MemoryStore&)> spoil;  // done to the store after the save
    StoryNow now;
    LoadProblem problem;
  };
  // Only the path changes and the identity is still the saved one, so kForeign here comes from
  // comparing the path.
  StoryNow other_story = Now();
  other_story.path = "/stories/海/msg.txt";
  StoryNow grown = Now();
  grown.identity->size += 256;
  StoryNow touched = Now();
  touched.identity->modified_ns += 1;
  StoryNow gone = Now();
  gone.identity.reset();
  StoryNow rewritten = Now();
  rewritten.texts = {u"別の話", u"終わり"};
  const std::string name = SlotName(NumberedSlot(2));
  // In the case over the size limit the blob is padded with spaces, which JSON allows after its
  // end, so the length alone is at fault.
  const Case cases[] = {
      {"as saved", nullptr, Now(), LoadProblem::kNone},
      {"nothing saved", [&](MemoryStore& s) { s.blobs_.erase(name); }, Now(), LoadProblem::kEmpty},
      {"the store cannot read it", [&](MemoryStore& s) { s.unreadable_.insert(name); }, Now(),
       LoadProblem::kUnreadable},
      {"not a save", [&](MemoryStore& s) { s.blobs_[name] = "{}"; }, Now(), LoadProblem::kDamaged},
      {"cut short", [&](MemoryStore& s) { s.blobs_[name].resize(40); }, Now(),
       LoadProblem::kDamaged},
      {"over the size a save may have",
       [&](MemoryStore& s) { s.blobs_[name].append(kMaxSaveBytes, ' '); }, Now(),
       LoadProblem::kUnreadable},
      {"another story's", nullptr, other_story, LoadProblem::kForeign},
      {"the story grew", nullptr, grown, LoadProblem::kChanged},
      {"the story was touched", nullptr, touched, LoadProblem::kChanged},
      {"the story cannot be looked at", nullptr, gone, LoadProblem::kChanged},
      {"the story's text is not where the save stood", nullptr, rewritten,
       LoadProblem::kImpossible},
  };
  for (const Case& c : cases) {
    // Marks and blobs would otherwise carry over from the case before: a name left in unreadable_
    // would spoil each later load.
    store_.blobs_.clear();
    store_.unreadable_.clear();
    ASSERT_FALSE(slots_.Save(NumberedSlot(2), AtPage(u"頁")));
    if (c.spoil) c.spoil(store_);
    SlotLoad load = slots_.Load(NumberedSlot(2), c.now);
    EXPECT_EQ(load.problem, c.problem) << c.why << ": " << load.why;
    if (c.problem == LoadProblem::kUnreadable || c.problem == LoadProblem::kDamaged ||
        c.problem == LoadProblem::kImpossible) {
      EXPECT_FALSE(load.why.empty()) << c.why;
    }
  }
}

TEST(Base64Test, ReadsBackWhatItWroteAndRefusesWhatIsNotBase64) {
  // One byte is padded with two signs, two bytes with one, and three need none. The last input
  // holds a NUL, so its length is given, as a plain literal would end there.
  const std::pair<std::string, std::string> written[] = {
      {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
      {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {std::string("\0\xff\x10", 3), "AP8Q"},
  };
  for (const auto& [bytes, text] : written) {
    EXPECT_EQ(ToBase64(bytes), text);
    EXPECT_EQ(FromBase64(text), bytes) << text;
  }
  // Refused are lengths that are not a multiple of four, three padding signs, padding before other
  // characters, and characters outside the alphabet, a space included.
  for (const char* bad : {"Zg=", "Zg", "Z===", "=Zg=", "Zg==Zg==", "Zm9*", "Zm 9", "Zg=a"}) {
    EXPECT_FALSE(FromBase64(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace tsuzuri::reader::testing
