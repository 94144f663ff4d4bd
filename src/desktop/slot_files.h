// SPDX-License-Identifier: MIT
#pragma once
// A story's save slots as the reader's own files, one per slot, beside each
// other under the saves folder. The quick slot keeps the file quick saves
// always had, so an old quick save loads as it is.

#include <optional>
#include <string>
#include <string_view>

#include "desktop/own_file.h"
#include "reader/save_slots.h"

namespace tsuzuri::desktop {

class SlotFiles : public reader::SlotStore {
 public:
  // quick_file: the quick slot's file; the others take its name with the slot's.
  explicit SlotFiles(std::string quick_file) : quick_file_(std::move(quick_file)) {}

  Read ReadBlob(const std::string& name) override;
  std::optional<std::string> WriteBlob(const std::string& name, std::string_view bytes) override;

  std::string FileOf(const std::string& name) const;
  void SetFileCalls(os::WriteCalls& calls) { calls_ = &calls; }

 private:
  std::string quick_file_;
  os::WriteCalls* calls_ = &os::SystemWriteCalls();
};

}  // namespace tsuzuri::desktop
