// SPDX-License-Identifier: MIT
#include "core/media/arg_scan.h"

namespace tsuzuri::media {

namespace {

// Both functions measure the name here, so cut and skip agree: "a.bmp/xy" gives "a.bmp" and 6, and
// empty text gives 1.
size_t NameLength(TextView text) {
  size_t slash = text.find(u'/');
  return slash == TextView::npos ? text.size() : slash;
}

}  // namespace

Text ArgName(TextView text) { return Text(text.substr(0, NameLength(text))); }

int32_t ArgSkip(TextView text) { return static_cast<int32_t>(NameLength(text)) + 1; }

}  // namespace tsuzuri::media
