// SPDX-License-Identifier: MIT
#include "core/shell/placement.h"

#include "core/platform/window_sizes.h"

namespace tsuzuri::shell {

using platform::kChoiceClient;
using platform::kMainClient;

namespace {

// Works out window places from the fixed client sizes by arithmetic alone. This gap counts only in
// ChoicePlaceBeside, not in the centring.
constexpr int32_t kChoiceGap = 100;

}  // namespace

int32_t HalfRoundedEven(int32_t n) {
  int64_t wide = n;
  // Floors negatives as well, where plain division would truncate: -3 gives -2, already even,
  // while -1 gives -1 and moves up to 0.
  int64_t floor_half = wide >= 0 ? wide / 2 : -((-wide + 1) / 2);
  bool odd = (wide - 2 * floor_half) != 0;
  // floor + 0.5 lies between floor and floor + 1: take whichever is even.
  if (odd && floor_half % 2 != 0) ++floor_half;
  return static_cast<int32_t>(floor_half);
}

platform::Place MainPlaceOn(platform::Size screen) {
  // On 12000 by 9000 this gives left 930 (1860 halved) and top 1515.
  return {HalfRoundedEven(screen.width - (kMainClient.width + kChoiceClient.width)),
          HalfRoundedEven(screen.height - kMainClient.height)};
}

platform::Place ChoicePlaceBeside(platform::Place main) {
  return {main.left + kMainClient.width + kChoiceGap, main.top};
}

}  // namespace tsuzuri::shell
