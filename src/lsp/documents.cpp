// SPDX-License-Identifier: MIT
#include "lsp/documents.h"

namespace tsuzuri::lsp {

// Looks up a path's open text; the pointer lasts until Close(path).
const std::string* Documents::Find(const std::string& path) const {
  auto it = texts_.find(path);
  return it == texts_.end() ? nullptr : &it->second;
}

}  // namespace tsuzuri::lsp
