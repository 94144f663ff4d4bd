// SPDX-License-Identifier: MIT
#include "reader/skip_policy.h"

#include <algorithm>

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

std::optional<std::chrono::milliseconds> CtrlHold::Left(Time now) const {
  if (!down_ || !alone_) return std::nullopt;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*down_ + kSkipHold - now);
  return std::max(left, std::chrono::milliseconds(0));
}

}  // namespace tsuzuri::reader
