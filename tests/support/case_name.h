// SPDX-License-Identifier: MIT
#pragma once
// Test names from the sentences that describe table cases: "a body that
// never closes" names its case ABodyThatNeverCloses in ctest, instead of a
// number that says nothing and shifts when a case is added.

#include <cctype>
#include <string>
#include <string_view>

namespace tsuzuri::testing {

inline std::string CaseName(std::string_view why) {
  std::string name;
  bool word_start = true;
  for (char c : why) {
    if (!std::isalnum(static_cast<unsigned char>(c))) {
      word_start = true;
      continue;
    }
    name += word_start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    word_start = false;
  }
  return name;
}

// For INSTANTIATE_TEST_SUITE_P over cases that have a `why`.
struct CaseNameFromWhy {
  template <class Info>
  std::string operator()(const Info& info) const {
    return CaseName(info.param.why);
  }
};

}  // namespace tsuzuri::testing
