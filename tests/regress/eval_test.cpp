// SPDX-License-Identifier: MIT
// EvalStmt on statements the fuzzers found it wrong about.

#include <gtest/gtest.h>

#include <string>

#include "core/calc/eval_stmt.h"
#include "core/error.h"

namespace tsuzuri::calc {
namespace {

// The outcome as text: the value yielded, or the box of the error.
std::string Outcome(const Text& stmt) {
  Vars vars;
  try {
    return std::to_string(EvalStmt(stmt, vars));
  } catch (const FatalError& error) {
    return ToUtf8(error.BoxText());
  }
}

// A NUL character (a zero byte in a record) is a joiner like any other
// character of class -1; it used to stand for "no tail", so the tail was lost.
TEST(EvalRegress, NulJoinerActsLikeAComma) {
  const Text cases[] = {u"1+2#3 ", u"A&CA#\\[x ", u"5=AB#1+1 ", u"1?1#2 ", u"7*2#+1 "};
  for (Text with_comma : cases) {
    Text with_nul = with_comma;
    with_comma[with_comma.find(u'#')] = u',';
    with_nul[with_nul.find(u'#')] = u'\0';
    std::string expected = Outcome(with_comma);
    std::string got = Outcome(with_nul);
    // The box quotes the statement, so compare with the comma put back.
    for (char& c : got) {
      if (c == '\0') c = ',';
    }
    EXPECT_EQ(got, expected) << ToUtf8(with_comma);
  }
}

}  // namespace
}  // namespace tsuzuri::calc
