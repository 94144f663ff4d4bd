// SPDX-License-Identifier: MIT
#include "reader/words.h"

namespace tsuzuri::reader {

namespace {

WordsFunction installed_words = nullptr;

}  // namespace

void SetWords(WordsFunction words) { installed_words = words; }

std::string Words(const char* context, const char* text) {
  return installed_words ? installed_words(context, text) : std::string(text);
}

std::string WithValue(std::string text, std::string_view value) {
  for (size_t at = text.find("%1"); at != std::string::npos;
       at = text.find("%1", at + value.size())) {
    text.replace(at, 2, value);
  }
  return text;
}

}  // namespace tsuzuri::reader
