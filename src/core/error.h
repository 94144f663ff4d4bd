// SPDX-License-Identifier: MIT
#pragma once
// The one error type for whatever ends the program: a script error with its
// exact box text, or a platform-level report (overflow, bad record, missing
// file, picture that cannot be loaded). Thrown where found, caught only by the
// event methods of shell::Player, which show the box and end the program.

#include <stdexcept>

#include "core/text.h"

namespace tsuzuri {

class FatalError : public std::runtime_error {
 public:
  explicit FatalError(Text box_text)
      : std::runtime_error(ToUtf8(box_text)), box_text_(std::move(box_text)) {}
  const Text& BoxText() const { return box_text_; }

 private:
  Text box_text_;
};

// Reports worded by this program, kept stable for tools that read them.
// Each is followed by a carriage return and "<" the text at fault ">".
inline constexpr char16_t kOverflowMessage[] = u"オーバーフローしました。";
inline constexpr char16_t kInvalidCallMessage[] = u"不正な呼び出しです。";

// message, a carriage return, "<", culprit, ">".
inline Text QuotedReport(TextView message, TextView culprit) {
  Text out(message);
  out += kCarriageReturn;
  out += u'<';
  out += culprit;
  out += u'>';
  return out;
}

}  // namespace tsuzuri
