// SPDX-License-Identifier: MIT
#include "reader/story_identity.h"

#include <gtest/gtest.h>

namespace tsuzuri::reader {
namespace {

// Shows that PlaceKey follows a story's path and ignores its size and change time, while comparing
// identities takes an edit into account.
TEST(StoryIdentity, PlaceKeyOutlivesAnEditOfTheStory) {
  StoryIdentity before{"/home/a/story/msg.txt", 100, 1};
  StoryIdentity after{"/home/a/story/msg.txt", 120, 2};
  EXPECT_NE(before, after);
  EXPECT_EQ(PlaceKey(before), PlaceKey(after));
  EXPECT_NE(PlaceKey(before), PlaceKey({"/home/a/other/msg.txt", 100, 1}));
}

}  // namespace
}  // namespace tsuzuri::reader
