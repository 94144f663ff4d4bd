// SPDX-License-Identifier: MIT
#pragma once
// The native players' watch on the record files they hold: inotify on the
// file and every folder on its path, on local file systems only.

#include <memory>

#include "core/store/record_file.h"

namespace tsuzuri::kit {

// A watch for store::FileRecords; nullptr when inotify is not to be had, so
// every record is read anew.
std::unique_ptr<store::ChangeWatch> MakeInotifyWatch();

}  // namespace tsuzuri::kit
