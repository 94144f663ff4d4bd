// SPDX-License-Identifier: MIT
#pragma once
// Where Form1 and SelectForm stand, in twips.

#include <cstdint>

#include "core/platform/host.h"

namespace tsuzuri::shell {

// n / 2 stored into a whole-twip edge. The quotient is exact and then
// rounded to the nearest whole twip, halves to the even neighbour: 1861
// gives 930, 1863 gives 932.
int32_t HalfRoundedEven(int32_t n);

// Form1 centred together with SelectForm to its right, on a screen of this
// size.
platform::Place MainPlaceOn(platform::Size screen);

// SelectForm just right of Form1's client area, top edges level.
platform::Place ChoicePlaceBeside(platform::Place main);

}  // namespace tsuzuri::shell
