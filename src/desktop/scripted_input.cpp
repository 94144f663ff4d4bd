// SPDX-License-Identifier: MIT
#include "desktop/scripted_input.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace tsuzuri::desktop {

namespace {

// Builds mouse, key and input-method events on the stack and delivers them with sendEvent, which
// returns once filters and handlers are done. A press is therefore fully handled before its
// release is sent.
void SendMouse(QWidget& widget, QEvent::Type type, Qt::MouseButtons held) {
  const QPointF local = QRectF(widget.rect()).center();
  QMouseEvent event(type, local, widget.mapToGlobal(local), Qt::LeftButton, held, Qt::NoModifier);
  QApplication::sendEvent(&widget, &event);
}

void SendKey(QWidget& widget, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QKeyEvent event(type, key, modifiers);
  QApplication::sendEvent(&widget, &event);
}

}  // namespace

void ClickWidget(QWidget& widget) {
  // The last argument is the buttons held after the event, as Qt defines it: the left one after
  // the press, none after the release.
  SendMouse(widget, QEvent::MouseButtonPress, Qt::LeftButton);
  SendMouse(widget, QEvent::MouseButtonRelease, Qt::NoButton);
}

void PressKey(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  SendKey(widget, QEvent::KeyPress, key, modifiers);
  SendKey(widget, QEvent::KeyRelease, key, modifiers);
}

void CommitText(QWidget& widget, const QString& text) {
  QInputMethodEvent event;
  event.setCommitString(text);
  QApplication::sendEvent(&widget, &event);
}

}  // namespace tsuzuri::desktop
