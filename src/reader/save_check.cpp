// SPDX-License-Identifier: MIT
#include "reader/save_check.h"

#include "core/choice/choice_state.h"
#include "core/media/channel.h"
#include "core/store/codepage.h"
#include "core/store/record_file.h"
#include "reader/words.h"

namespace tsuzuri::reader {

namespace {

bool Bracket(char16_t c) { return c == u'(' || c == u')'; }

// part, from whole's position start on. Taking a bracket that matches is
// never worse than leaving it out: a later one could only match after the
// same brackets were left out in between.
bool CutFromAt(TextView whole, size_t start, TextView part) {
  size_t at = start;
  for (char16_t c : part) {
    while (at < whole.size() && whole[at] != c && Bracket(whole[at])) ++at;
    if (at == whole.size() || whole[at] != c) return false;
    ++at;
  }
  return true;
}

bool FromAnyRecord(const StoryTexts& story, TextView part) {
  for (const Text& text : story) {
    if (CutFrom(text, part)) return true;
  }
  return false;
}

// A name the story can give a channel or the picture: none, the unused
// channel's sentinel, or a stretch of some record.
bool StoryName(const StoryTexts& story, TextView name) {
  return name.empty() || name == media::kUnusedChannel || FromAnyRecord(story, name);
}

// The record the pending text may come from: the saved one first, as a page
// break in it leaves, then any (a choice that offered nothing keeps older
// pending text of the record before the jump). 0 when none fits.
int16_t PendingRecord(const SaveData& save, const StoryTexts& story) {
  const int16_t saved = save.core.record;
  const TextView pending = save.core.TBuf;
  if (saved >= 1 && CutFrom(story[static_cast<size_t>(saved - 1)], pending)) return saved;
  for (size_t i = 0; i < story.size(); ++i) {
    if (CutFrom(story[i], pending)) return saved >= 1 ? saved : static_cast<int16_t>(i + 1);
  }
  return 0;
}

std::optional<std::string> CheckNames(const SaveData& save, const StoryTexts& story) {
  if (!StoryName(story, save.picture))
    return Words("SaveCheck", "画像の名前が物語のどこにもありません");
  if (save.music && !StoryName(story, *save.music))
    return Words("SaveCheck", "音楽の名前が物語のどこにもありません");
  if (!StoryName(story, save.core.CurMidi) || !StoryName(story, save.core.CurWave)) {
    return Words("SaveCheck", "音のチャンネルの名前が物語のどこにもありません");
  }
  return std::nullopt;
}

// A decimal entry number of a choice block, 1 to its most entries.
bool EntryNumber(TextView text) {
  if (text.empty() || text.size() > 2) return false;
  int number = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
    number = number * 10 + (c - u'0');
  }
  return number >= 1 && number <= choice::kMaxEntries;
}

// What a window holds in FullMSG and Work before a block fills them.
constexpr char16_t kUnbuilt[] = u"Text1";

// Decimal, from 1 to one past the end of the block, or as before a block is built.
bool BlockPosition(TextView text, size_t block_size) {
  if (text.empty() || text == kUnbuilt) return true;
  if (text.size() > 6) return false;
  size_t position = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
    position = position * 10 + static_cast<size_t>(c - u'0');
  }
  return position >= 1 && position <= block_size + 1;
}

// The window's items are "(" number "):" and a caption from the story, one per listed entry.
bool ChoiceItems(const choice::ChoiceWindow& window, const StoryTexts& story) {
  if (window.items.size() != window.NoList.size()) return false;
  for (size_t i = 0; i < window.items.size(); ++i) {
    if (!EntryNumber(window.NoList[i])) return false;
    const Text head = u"(" + window.NoList[i] + u"):";
    const TextView item = window.items[i];
    if (!item.starts_with(head) || !StoryName(story, item.substr(head.size()))) return false;
  }
  return true;
}

std::optional<std::string> CheckChoice(const choice::ChoiceState& state, const StoryTexts& story) {
  const choice::ChoiceWindow& window = state.window;
  bool fits = (!window.open || window.loaded) &&
              (window.FullMSG == kUnbuilt || StoryName(story, window.FullMSG)) &&
              BlockPosition(window.Work, window.FullMSG.size()) && ChoiceItems(window, story);
  for (size_t i = 0; fits && i < state.ChoiceText.size(); ++i) {
    fits = StoryName(story, state.ChoiceText[i]) && StoryName(story, state.ChoiceCond[i]);
  }
  if (fits) return std::nullopt;
  return Words("SaveCheck", "選択肢が物語のどこにもありません");
}

}  // namespace

StoryTexts SplitStory(const std::string& image) {
  StoryTexts story;
  for (size_t start = 0; start < image.size(); start += store::kRecLen) {
    // The player refuses to read a damaged record (cut short, or a length
    // past its end), so nothing can stand in one.
    const bool whole = image.size() - start >= static_cast<size_t>(store::kRecLen);
    const size_t length =
        !whole ? 0
               : static_cast<uint8_t>(image[start]) | (static_cast<uint8_t>(image[start + 1]) << 8);
    const bool sound = whole && length <= static_cast<size_t>(store::kMaxTextBytes);
    story.push_back(sound ? store::DecodeCp932(image.substr(start + 2, length)) : Text());
  }
  return story;
}

bool CutFrom(TextView whole, TextView part) {
  if (part.empty()) return true;
  for (size_t start = 0; start + part.size() <= whole.size(); ++start) {
    if (whole[start] == part.front() && CutFromAt(whole, start, part)) return true;
  }
  return false;
}

std::optional<std::string> CheckSave(SaveData& save, const StoryTexts& story) {
  const int16_t saved = save.core.record;
  if (saved < 0 || static_cast<size_t>(saved) > story.size() || (saved == 0 && story.empty())) {
    return WithValue(Words("SaveCheck", "レコード %1 はこの物語にありません"),
                     std::to_string(saved));
  }
  const int16_t from = PendingRecord(save, story);
  if (from == 0) return Words("SaveCheck", "続きのテキストが物語のどのレコードにもありません");
  if (std::optional<std::string> why = CheckNames(save, story)) return why;
  if (std::optional<std::string> why = CheckChoice(save.core.choice, story)) return why;
  save.core.record = from;
  return std::nullopt;
}

}  // namespace tsuzuri::reader
