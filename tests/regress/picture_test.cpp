// SPDX-License-Identifier: MIT
// The picture checks on sizes the fuzzer found them wrong about.

#include <gtest/gtest.h>

#include <cstdint>

#include "picture/picture_file.h"

namespace tsuzuri::picture {
namespace {

// A PNG header holds two sides of 32 bits each: their product overflowed the
// size test (undefined, and under the sanitizers a crash) instead of refusing.
TEST(PictureRegress, TheLargestSidesAHeaderHoldsAreTooLarge) {
  constexpr int64_t kSide = 0xFFFFFFFF;
  struct Case {
    int64_t width;
    int64_t height;
    bool too_large;
  };
  const Case cases[] = {
      {kSide, kSide, true}, {kSide, 1, true},    {1, kSide, true},   {kSide, 0, false},
      {0, kSide, false},    {8192, 8192, false}, {8192, 8193, true}, {-kSide, -kSide, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TooLargeToDecode(c.width, c.height, kAllocationLimitMb), c.too_large)
        << c.width << "x" << c.height;
  }
}

}  // namespace
}  // namespace tsuzuri::picture
