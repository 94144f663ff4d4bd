// SPDX-License-Identifier: MIT
#include "desktop/choice_window.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTimer>

#include "desktop/fonts.h"
#include "desktop/layout.h"
#include "desktop/window_hints.h"
#include "desktop/zoom.h"

namespace tsuzuri::desktop {

namespace {

void Colour(QWidget* widget, QPalette::ColorRole role, QColor colour) {
  QPalette colours = widget->palette();
  colours.setColor(role, colour);
  widget->setPalette(colours);
}

}  // namespace

ChoiceWindow::ChoiceWindow(QWidget* owner, WindowEvents& events)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      events_(events) {
  setObjectName("SelectForm");
  setWindowTitle("   ");
  setAccessibleName(tr("選択肢"));
  SetFrame(*this, Frame::kCaptionOnly);
  FixSizeInTwips(*this, kChoiceClient.width, kChoiceClient.height);
  move(ToPixels(kChoiceDesignPlace));
  Colour(this, QPalette::Window, kChoiceBack);
  setAutoFillBackground(true);
  AddLabel();
  AddList();
  AddDecideButton();
}

void ChoiceWindow::AddLabel() {
  auto* label = new QLabel(tr("選 択 肢"), this);
  label->setObjectName("Label1");
  PlaceInTwips(*label, select_form::kLabel1);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  SetGothicBold(*label, 21.75);
}

void ChoiceWindow::AddList() {
  select_f_ = new QComboBox(this);
  select_f_->setObjectName("SelectF");
  PlaceInTwips(*select_f_, select_form::kSelectF);
  select_f_->setEditable(true);
  select_f_->setInsertPolicy(QComboBox::NoInsert);
  SetGothicBold(*select_f_, 12);
  Colour(select_f_, QPalette::Base, kChoiceListBack);
  Colour(select_f_->lineEdit(), QPalette::Base, kChoiceListBack);
  QObject::connect(select_f_->lineEdit(), &QLineEdit::textEdited, this, [this] {
    edited_ = true;
    events_.ChoiceEdited();
  });
  QObject::connect(select_f_, &QComboBox::activated, this, [this] { edited_ = false; });
}

void ChoiceWindow::AddDecideButton() {
  command1_ = new QPushButton(tr("決定"), this);
  command1_->setObjectName("Command1");
  PlaceInTwips(*command1_, select_form::kCommand1);
  SetGothicBold(*command1_, 19.5);
  command1_->setAutoDefault(false);
  command1_->setDefault(false);
  QObject::connect(command1_, &QPushButton::clicked, this, [this] { events_.ChoiceDecided(); });
}

void ChoiceWindow::AddItem(const QString& item) {
  select_f_->addItem(item);
  // A filled list starts with nothing picked and an empty edit field.
  select_f_->setCurrentIndex(-1);
  select_f_->setEditText(QString());
}

int ChoiceWindow::SelectedIndex() const { return edited_ ? -1 : select_f_->currentIndex(); }

void ChoiceWindow::OpenList() {
  select_f_->setFocus(Qt::OtherFocusReason);
  select_f_->showPopup();
}

void ChoiceWindow::RelayList() {
  QAbstractItemView* list = select_f_->view();
  if (!list || !list->isVisible()) return;
  list->setFont(select_f_->font());
  select_f_->hidePopup();
  select_f_->showPopup();
}

void ChoiceWindow::Pick(int row) {
  select_f_->hidePopup();
  select_f_->setCurrentIndex(row);
  edited_ = false;
}

void ChoiceWindow::FocusDecide() { command1_->setFocus(Qt::OtherFocusReason); }

void ChoiceWindow::Close() {
  closing_ = true;
  select_f_->hidePopup();
  // Hidden, not closed: closing a dialog destroys its native window, so every
  // choice would make a new one, and the platform keeps a record of each.
  setResult(QDialog::Accepted);
  hide();
}

void ChoiceWindow::Reset() {
  // Calls queued for the last choice (a decision by key) must not reach this one.
  QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
  select_f_->clear();
  select_f_->setEditText(QString());
  edited_ = false;
  closing_ = false;
  move(ToPixels(kChoiceDesignPlace));
  select_f_->setFocus(Qt::OtherFocusReason);
}

bool ChoiceWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && !closing_) events_.ChoiceActivated();
  // A window taken again may be shown still active from its last choice (the
  // main window's reactivation can land on it once hidden), or still holding
  // the focus window Qt gave it then, so a new focus on it is no change: no
  // Activate follows then, so its show stands for one.
  if (event->type() == QEvent::Show && !closing_ &&
      (isActiveWindow() || QGuiApplication::focusWindow() == windowHandle())) {
    QTimer::singleShot(0, this, [this] {
      if (isVisible() && !closing_) events_.ChoiceActivated();
    });
  }
  return QDialog::event(event);
}

void ChoiceWindow::closeEvent(QCloseEvent* event) {
  if (!closing_) event->ignore();
}

void ChoiceWindow::reject() {}

}  // namespace tsuzuri::desktop
