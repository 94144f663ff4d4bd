// SPDX-License-Identifier: MIT
#include "desktop/main_window.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTimer>

#include "desktop/controls.h"
#include "desktop/fonts.h"
#include "desktop/layout.h"
#include "desktop/window_hints.h"
#include "desktop/zoom.h"

namespace tsuzuri::desktop {

namespace {

template <class W, class... Args>
W* Place(QWidget* parent, const char* name, const TwipRect& rect, Args&&... args) {
  auto* widget = new W(parent, std::forward<Args>(args)...);
  widget->setObjectName(name);
  PlaceInTwips(*widget, rect);
  return widget;
}

}  // namespace

MainWindow::MainWindow(WindowEvents& events)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint),
      events_(events) {
  setObjectName("Form1");
  setWindowTitle("   ");
  SetFrame(*this, Frame::kTitleAndClose);
  FixSizeInTwips(*this, kMainClient.width, kMainClient.height);
  move(ToPixels(kMainDesignPlace));
  QPalette colours = palette();
  colours.setColor(QPalette::Window, kDarkBlue);
  setPalette(colours);
  setAutoFillBackground(true);
  // Later siblings stand in front: the drawn controls first, back to front,
  // then the windowed ones.
  BuildDrawnControls();
  BuildWindowedControls();
}

void MainWindow::BuildDrawnControls() {
  Place<StretchedImage>(this, "Image1", form1::kImage1, GradientStrip(true));
  Place<StretchedImage>(this, "Image2", form1::kImage2, GradientStrip(false));
  Place<ShapeBox>(this, "Shape2", form1::kShape2, kOlive, std::nullopt);
  const QPalette& system = QWidget::palette();
  Place<ShapeBox>(this, "Shape1", form1::kShape1, system.color(QPalette::Base),
                  system.color(QPalette::Text));
  msg_ = Place<PageLabel>(this, "MSG", form1::kMSG);
  SetGothicBold(*msg_, 11.25);
}

void MainWindow::BuildWindowedControls() {
  // The pending text lies out of sight behind the picture: it takes neither
  // the focus nor keys, so nothing typed can change what the next page runs.
  tbuf_ = Place<QLineEdit>(this, "TBuf", form1::kTBuf);
  tbuf_->setVisible(false);
  tbuf_->setReadOnly(true);
  tbuf_->setFocusPolicy(Qt::NoFocus);
  main_cg_ = Place<PictureBox>(this, "MainCG", form1::kMainCG);
  next_page_ = Place<QPushButton>(this, "NextPage", form1::kNextPage);
  next_page_->setText(QString::fromUtf8("▼"));
  next_page_->setAccessibleName(tr("次のページ"));
  next_page_->setAutoDefault(false);
  QObject::connect(next_page_, &QPushButton::clicked, this,
                   [this] { events_.PageButtonClicked(); });
}

void MainWindow::SetPage(const QString& caption) { msg_->SetCaption(caption); }

void MainWindow::SetPending(const QString& text) {
  if (tbuf_->text() != text) tbuf_->setText(text);
}

void MainWindow::SetPendingVisible(bool visible) { tbuf_->setVisible(visible); }

// Hiding the button took the focus away; the keyboard gets it back with it.
void MainWindow::SetNextPageVisible(bool visible) {
  next_page_->setVisible(visible);
  if (visible && !focusWidget()) next_page_->setFocus(Qt::OtherFocusReason);
}

void MainWindow::SetPicture(QImage image) { main_cg_->SetPicture(std::move(image)); }

bool MainWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) events_.MainActivated();
  return QWidget::event(event);
}

void MainWindow::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (painted_) return;
  painted_ = true;
  // After this paint has reached the screen.
  if (on_first_paint_) QTimer::singleShot(0, this, std::move(on_first_paint_));
}

// The player decides; if it lets the program go on, the window stays.
void MainWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  events_.MainClosing();
}

}  // namespace tsuzuri::desktop
