// SPDX-License-Identifier: MIT
#pragma once
// The files the editor has open, by path, with the text it last sent: these
// stand in for the files on disk while they are open.

#include <map>
#include <string>

namespace tsuzuri::lsp {

class Documents {
 public:
  void Set(const std::string& path, std::string text) { texts_[path] = std::move(text); }
  void Close(const std::string& path) { texts_.erase(path); }
  // The open text of path, nullptr when it is not open.
  const std::string* Find(const std::string& path) const;
  const std::map<std::string, std::string>& All() const { return texts_; }

 private:
  std::map<std::string, std::string> texts_;  // by absolute path
};

}  // namespace tsuzuri::lsp
