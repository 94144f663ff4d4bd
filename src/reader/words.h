// SPDX-License-Identifier: MIT
#pragma once
// The reader's words in the toolkit-free files (saves, own files), written
// in Japanese: Words("Context", "text") is collected by lupdate as
// QCoreApplication::translate is, and TSUZURI_WORDS as QT_TRANSLATE_NOOP
// (the aliases in src/desktop/CMakeLists.txt). The desktop installs the
// translation that replaces them (translations.cpp); without one, the
// Japanese stays.

#include <string>
#include <string_view>

// Marks text for translation under context; it stands for text itself.
#define TSUZURI_WORDS(context, text) text

namespace tsuzuri::reader {

// The reader's words for a marked text of context.
using WordsFunction = std::string (*)(const char* context, const char* text);

// Set once, before any window opens; nullptr: the Japanese as written.
void SetWords(WordsFunction words);

std::string Words(const char* context, const char* text);

// text with each "%1" replaced by value.
std::string WithValue(std::string text, std::string_view value);

}  // namespace tsuzuri::reader
