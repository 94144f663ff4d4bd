// SPDX-License-Identifier: MIT
#pragma once
// A note on the top of a window that goes by itself: for what the reader
// should know but need not answer (music that cannot play), so it never
// stops the story the way a message box would.

#include <QString>
#include <string>

class QWidget;

namespace tsuzuri::desktop {

inline constexpr int kPageNoteMs = 12000;

// Shows text over the top of window for shown_ms, or until clicked. The
// label's objectName is "PageNote".
void ShowPageNote(QWidget* window, const QString& text, int shown_ms = kPageNoteMs);

// The note for a SoundFont that did not load: what is wrong and what to do.
QString SoundFontNote(const std::string& problem);

}  // namespace tsuzuri::desktop
