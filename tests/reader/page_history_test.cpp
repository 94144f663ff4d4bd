// SPDX-License-Identifier: MIT
#include "reader/page_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tsuzuri::reader {
namespace {

// Feeds captions and clears to a PageHistory and checks which pages count as finished. A row lists
// what is shown in order, then the finished pages and the current page that must result. A second
// test overfills the history, once by number of pages and once by characters, and checks that the
// newest page survives.
struct HistoryCase {
  const char* why;
  std::vector<Text> shown;  // u"" after a page: the clear command
  std::vector<Text> finished;
  Text current;
};

// A caption that is a prefix of the current page takes its place without finishing it: 一二, 一, 一四
// and a clear finish only 一四. An unrelated caption finishes the old page even without a clear, as
// か does after あいう.
TEST(PageHistory, KeepsEachPageOnceAsItStoodWhenCleared) {
  const HistoryCase cases[] = {
      {"a page that grows is one page", {u"一", u"一二", u"一二三"}, {}, u"一二三"},
      {"a clear starts a new page", {u"一", u"一二", u"", u"三"}, {u"一二"}, u"三"},
      {"the same page again after a clear", {u"一", u"", u"一"}, {u"一"}, u"一"},
      {"a caption that is no longer the page's start", {u"あいう", u"か"}, {u"あいう"}, u"か"},
      {"the same page shown again before a box", {u"一", u"一"}, {}, u"一"},
      {"an empty page between clears is not kept", {u"一", u"", u"", u"二"}, {u"一"}, u"二"},
      // A load of a save taken earlier on the same page: the page grows again.
      {"an earlier state of the page, then grown again",
       {u"一二", u"一", u"一二三", u""},
       {u"一二三"},
       u""},
      {"an earlier state of the page that goes another way",
       {u"一二", u"一", u"一四", u""},
       {u"一四"},
       u""},
  };
  for (const HistoryCase& c : cases) {
    PageHistory history;
    for (const Text& caption : c.shown) {
      if (caption.empty()) {
        history.Cleared();
      } else {
        history.Shown(caption);
      }
    }
    EXPECT_EQ(std::vector<Text>(history.Finished().begin(), history.Finished().end()), c.finished)
        << c.why;
    EXPECT_EQ(history.Current(), c.current) << c.why;
  }
}

TEST(PageHistory, IsBoundedByPagesAndByCharacters) {
  PageHistory by_pages;
  for (int i = 0; i < 1500; ++i) {
    by_pages.Shown(FromUtf8(std::to_string(i)));
    by_pages.Cleared();
  }
  EXPECT_EQ(by_pages.Finished().size(), PageHistory::kMaxPages - 1);
  EXPECT_EQ(by_pages.Finished().back(), u"1499");
  // FinishedEver must count all 1500 pages, whatever the page bound has dropped.
  EXPECT_EQ(by_pages.FinishedEver(), 1500u);

  PageHistory by_chars;
  // A page is this quarter plus one digit, so four pages exceed kMaxChars by at least one
  // character and only three fit.
  const Text long_page(PageHistory::kMaxChars / 4, u'長');
  for (int i = 0; i < 10; ++i) {
    by_chars.Shown(long_page + char16_t(u'0' + i));
    by_chars.Cleared();
  }
  EXPECT_LE(by_chars.FinishedChars(), PageHistory::kMaxChars);
  EXPECT_EQ(by_chars.Finished().size(), 3u);
  EXPECT_EQ(by_chars.Finished().back().back(), u'9');

  PageHistory one_huge;
  one_huge.Shown(Text(PageHistory::kMaxChars + 1, u'巨'));
  one_huge.Cleared();
  EXPECT_EQ(one_huge.Finished().size(), 1u) << "the newest page stays, whatever its size";
}

}  // namespace
}  // namespace tsuzuri::reader
