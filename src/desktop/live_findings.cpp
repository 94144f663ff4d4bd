// SPDX-License-Identifier: MIT
#include "desktop/live_findings.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace tsuzuri::desktop {

namespace {

// Shows a saved story's findings in a tool window next to the player's form. Show() fills the
// heading and the list, one row per finding from FindingLine, then asks PlaceBeside for a spot
// computed from the form's frame and its screen. PlaceBeside works on plain rectangles and touches
// no widget.
constexpr int kGap = 8;  // px between the form and the list
constexpr QSize kWanted(440, 260);

QString HeadText(bool kept_old, size_t count) {
  if (kept_old) {
    return QCoreApplication::translate(
        "LivePreview", "保存されたストーリーにエラーがあります。前のストーリーのまま続けます。");
  }
  return QCoreApplication::translate("LivePreview",
                                     "保存されたストーリーを読み込みました。警告が %1 件あります。")
      .arg(static_cast<qulonglong>(count));
}

// A source line wins over a record number; with neither above 0 the file name stands alone. The
// numbers go into the pattern before the file name is joined on, so a "%1" in the name stays as it
// is.
QString Where(const kit::ReportItem& item) {
  QString where = QString::fromStdString(item.file);
  if (item.line > 0) return where + QStringLiteral(":%1:%2").arg(item.line).arg(item.column);
  if (item.record > 0) return where + QStringLiteral(":%1:%2").arg(item.record).arg(item.column);
  return where;
}

}  // namespace

QString FindingLine(const kit::ReportItem& item) {
  return Where(item) + QStringLiteral(": ") + QString::fromUtf8(kit::SeverityName(item.severity)) +
         QStringLiteral(": ") + QString::fromStdString(item.message) + QStringLiteral(" [") +
         QString::fromStdString(item.rule) + QStringLiteral("]");
}

// QRect's right() and bottom() are the last pixel inside, hence the + 1 in the places below. With
// a screen 0 to 1919 across and a form from 100 to 899, right_room is 1919 - 899 - 8 = 1012, so a
// 440 wide window fits and starts at 908.
QRect PlaceBeside(const QRect& form, const QRect& screen, const QSize& wanted) {
  const int right_room = screen.right() - form.right() - kGap;
  const int left_room = form.left() - screen.left() - kGap;
  const int below_room = screen.bottom() - form.bottom() - kGap;
  const int above_room = form.top() - screen.top() - kGap;
  const int h = std::min(wanted.height(), screen.height());
  const int w = std::min(wanted.width(), screen.width());
  // Level with the form's top, but shifted to keep the full height on the screen: with rows 0 to
  // 1079 and h 260, top is at most 820.
  const int top =
      std::clamp(form.top(), screen.top(), std::max(screen.top(), screen.bottom() - h + 1));
  const int left =
      std::clamp(form.left(), screen.left(), std::max(screen.left(), screen.right() - w + 1));
  if (right_room >= wanted.width()) return QRect(form.right() + 1 + kGap, top, wanted.width(), h);
  if (left_room >= wanted.width())
    return QRect(form.left() - kGap - wanted.width(), top, wanted.width(), h);
  if (below_room >= wanted.height())
    return QRect(left, form.bottom() + 1 + kGap, w, wanted.height());
  if (above_room >= wanted.height())
    return QRect(left, form.top() - kGap - wanted.height(), w, wanted.height());
  // Nowhere whole: the widest side, narrowed to it.
  const int side = std::max({right_room, left_room, below_room, above_room});
  // No side has even one pixel beyond the gap, as with a maximized form: the bottom right corner
  // is used, over the form.
  if (side <= 0) return QRect(screen.right() - w + 1, screen.bottom() - h + 1, w, h);
  if (side == right_room) return QRect(form.right() + 1 + kGap, top, right_room, h);
  if (side == left_room) return QRect(screen.left(), top, left_room, h);
  if (side == below_room) return QRect(left, form.bottom() + 1 + kGap, w, below_room);
  return QRect(left, screen.top(), w, above_room);
}

LiveFindings::LiveFindings(QWidget* form)
    : QWidget(form, Qt::Tool), form_(form), head_(new QLabel(this)), list_(new QListWidget(this)) {
  setObjectName(QStringLiteral("LiveFindings"));
  setWindowTitle(QStringLiteral("tsuzuri"));
  // Showing the findings leaves the keyboard focus where it was, so the reader's keys still reach
  // the form.
  setAttribute(Qt::WA_ShowWithoutActivating);
  head_->setObjectName(QStringLiteral("LiveFindingsHead"));
  head_->setWordWrap(true);
  list_->setObjectName(QStringLiteral("LiveFindingsList"));
  // A finding is wrapped onto as many lines as it needs, never cut off.
  list_->setWordWrap(true);
  list_->setTextElideMode(Qt::ElideNone);
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Rows are laid out again when the list's width changes, so the wrapping follows it.
  list_->setResizeMode(QListView::Adjust);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(head_);
  layout->addWidget(list_, 1);
}

void LiveFindings::Show(bool kept_old, const std::vector<kit::ReportItem>& items) {
  head_->setText(HeadText(kept_old, items.size()));
  // Deletes the rows of the previous save; each new row is appended and owned by the list through
  // its constructor.
  list_->clear();
  for (const kit::ReportItem& item : items) {
    auto* row = new QListWidgetItem(FindingLine(item), list_);
    row->setToolTip(row->text());
  }
  // Without any screen, an area of 1760 x 1040 at the origin stands in.
  QScreen* screen = form_->screen() ? form_->screen() : QGuiApplication::primaryScreen();
  QRect room = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), kWanted * 4);
  setGeometry(PlaceBeside(form_->frameGeometry(), room, kWanted));
  show();
}

}  // namespace tsuzuri::desktop
