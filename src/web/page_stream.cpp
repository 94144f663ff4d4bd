// SPDX-License-Identifier: MIT
#include "web/page_stream.h"

#include "web/page_bridge.h"

namespace tsuzuri::web {

// Collects characters until a newline, then passes the line to PageEvent; with no buffer area set,
// each character arrives through here.
PageLineBuffer::int_type PageLineBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  if (traits_type::to_char_type(c) != '\n') {
    line_ += traits_type::to_char_type(c);
    return c;
  }
  PageEvent(line_);
  line_.clear();
  return c;
}

}  // namespace tsuzuri::web
