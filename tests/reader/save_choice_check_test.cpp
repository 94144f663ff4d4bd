// SPDX-License-Identifier: MIT
// A save made at a choice keeps the choice's entries and window; read back,
// they must be ones the story could have offered, or the save is refused.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>

#include "reader/save_check.h"
#include "reader/save_format.h"

namespace tsuzuri::reader::testing {
namespace {

// Checks that a save taken while a choice waits survives the format, and that CheckSave refuses
// one whose choice the story could not have produced. Both tests start from the same sound save:
// one sends it through WriteSave and ReadSave, the other spoils a fresh copy in one way per case
// and hands it to CheckSave with the story. The entries, block and items in that save are taken
// from this story text, so the two must be changed together.
const StoryTexts kChoiceStory = {u"一\\P\\?%右,%左@(右へ)@(左へ)@"};

// The save as the player takes it while the choice of kChoiceStory waits.
SaveData AtTheChoice() {
  SaveData save;
  save.story = {"/stories/森/msg.txt", 256, 1};
  save.core.record = 1;
  save.core.MSG = u"一";
  save.core.TBuf = u"";
  choice::ChoiceState& state = save.core.choice;
  state.ChoiceText[1] = u"右";
  state.ChoiceText[2] = u"左";
  state.window.loaded = true;
  state.window.open = true;
  state.window.FullMSG = u"%右,%左@(右へ)@(左へ)@";
  // The block above has 16 characters, so 8 lies inside it, while the 99 of a later case lies past
  // its end.
  state.window.Work = u"8";
  // Items and NoList run in parallel: items[0] carries the number 1 in its brackets and NoList[0]
  // holds the same number.
  state.window.items = {u"(1):右", u"(2):左"};
  state.window.NoList = {u"1", u"2"};
  return save;
}

TEST(SaveChoiceTest, KeepsTheWaitingChoiceThroughTheFormat) {
  auto read = ReadSave(WriteSave(AtTheChoice()));
  // The message is built only when the assertion fails; on success the variant holds no string and
  // std::get would throw.
  ASSERT_TRUE(std::holds_alternative<SaveData>(read)) << std::get<std::string>(read);
  EXPECT_EQ(std::get<SaveData>(read).core.choice, AtTheChoice().core.choice);
  EXPECT_TRUE(std::get<SaveData>(read).core.AtChoice());
}

TEST(SaveChoiceTest, RefusesAChoiceTheStoryCouldNotOffer) {
  struct Case {
    const char* why;
    std::function<void(choice::ChoiceState&)> spoil;
    bool refused;
  };
  const Case cases[] = {
      {"as taken", nullptr, false},
      {"a page with the window never built", [](auto& s) { s.window = {}; }, false},
      {"the window as loaded before a block",
       [](auto& s) {
         s.window = {};
         s.window.loaded = true;
         s.window.FullMSG = s.window.Work = u"Text1";
       },
       false},
      {"an entry not in the story", [](auto& s) { s.ChoiceText[3] = u"上"; }, true},
      {"a condition not in the story", [](auto& s) { s.ChoiceCond[1] = u"AB=9"; }, true},
      {"a block not in the story", [](auto& s) { s.window.FullMSG = u"%上@(上へ)@"; }, true},
      {"an item's caption not in the story", [](auto& s) { s.window.items[0] = u"(1):上"; }, true},
      {"an item for another entry", [](auto& s) { s.window.items[0] = u"(2):右"; }, true},
      {"an entry number past the most",
       [](auto& s) {
         // Number and item change together, so they still agree and the number itself is the only
         // fault.
         s.window.NoList[0] = u"16";
         s.window.items[0] = u"(16):右";
       },
       true},
      {"an entry number that is not a number",
       [](auto& s) {
         s.window.NoList[0] = u"x";
         s.window.items[0] = u"(x):右";
       },
       true},
      {"items and numbers of different lengths", [](auto& s) { s.window.NoList.pop_back(); }, true},
      {"a position past the block", [](auto& s) { s.window.Work = u"99"; }, true},
      {"a position of 0", [](auto& s) { s.window.Work = u"0"; }, true},
      {"open but never loaded", [](auto& s) { s.window.loaded = false; }, true},
  };
  for (const Case& c : cases) {
    SaveData save = AtTheChoice();
    // The first case holds an empty function, and calling one throws std::bad_function_call.
    if (c.spoil) c.spoil(save.core.choice);
    EXPECT_EQ(CheckSave(save, kChoiceStory).has_value(), c.refused) << c.why;
  }
}

}  // namespace
}  // namespace tsuzuri::reader::testing
