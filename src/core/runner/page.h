// SPDX-License-Identifier: MIT
#pragma once
// The page state of Form1 that outlives a run.

#include "core/text.h"

namespace tsuzuri::runner {

struct Page {
  Text MSG;   // the caption shown to the reader; only the runner writes it
  Text TBuf;  // the pending text, run by the page button
  bool tbuf_visible = false;
};

}  // namespace tsuzuri::runner
