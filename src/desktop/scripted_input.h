// SPDX-License-Identifier: MIT
#pragma once
// The reader's input as the application gets it from the window system: mouse
// presses and releases, keys, and text committed by an input method (how
// Japanese text arrives). Each is sent through the application, so filters
// and the widgets' own handlers see it as they see the reader's.

#include <QString>
#include <Qt>

class QWidget;

namespace tsuzuri::desktop {

// A left-button press and release at the middle of the widget.
void ClickWidget(QWidget& widget);
// A press and release of one key.
void PressKey(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Text committed by an input method at the cursor, in one event however long.
void CommitText(QWidget& widget, const QString& text);

}  // namespace tsuzuri::desktop
