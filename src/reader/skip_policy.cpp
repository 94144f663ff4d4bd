// SPDX-License-Identifier: MIT
#include "reader/skip_policy.h"

namespace tsuzuri::reader {

void CtrlHold::CtrlDown(Time now) {
  if (down_) return;
  down_ = now;
  alone_ = true;
}

bool CtrlHold::StartsSkip(Time now, bool ctrl_held) {
  if (!ctrl_held) down_.reset();
  if (!down_ || !alone_ || now - *down_ < kSkipHold) return false;
  alone_ = false;
  return true;
}

}  // namespace tsuzuri::reader
