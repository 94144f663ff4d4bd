// SPDX-License-Identifier: MIT
#include "desktop/slot_screen.h"

#include <QColor>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/qt_text.h"

namespace tsuzuri::desktop {

namespace {

// Shows the slots as a grid of cards and hands saving and loading to the caller's functions.
// Refresh fills slots_ and list_ in the same order, so a row number indexes both. A change of the
// current row goes to Chosen, which enables or disables the buttons, and the save and load
// handlers check those buttons before they act. After a save the list is read again; after a
// successful load the dialog closes.
constexpr int kThumbnailWidth = 160;  // pixels in the list, before zoom
constexpr int kThumbnailHeight = 120;

QIcon ThumbnailIcon(const std::string& png) {
  QPixmap pixmap(kThumbnailWidth, kThumbnailHeight);
  pixmap.fill(QColor(0xE0, 0xE0, 0xE0));  // an empty slot: a light card, not a black hole
  QPixmap shot;
  // Empty or undecodable bytes leave the grey card. KeepAspectRatio can give a pixmap smaller than
  // the card: a 320x180 shot becomes 160x90.
  if (!png.empty() && shot.loadFromData(reinterpret_cast<const uchar*>(png.data()),
                                        static_cast<uint>(png.size()), "PNG")) {
    pixmap = shot.scaled(kThumbnailWidth, kThumbnailHeight, Qt::KeepAspectRatio,
                         Qt::SmoothTransformation);
  }
  return QIcon(pixmap);
}

}  // namespace

QString SlotTitle(reader::Slot slot) {
  switch (slot.kind) {
    case reader::SlotKind::kQuick:
      return SlotScreen::tr("クイック");
    case reader::SlotKind::kAuto:
      return SlotScreen::tr("オート");
    case reader::SlotKind::kNumbered:
      break;
  }
  return SlotScreen::tr("スロット %1").arg(slot.number);
}

SlotScreen::SlotScreen(QWidget* parent, SlotScreenCalls calls)
    : QDialog(parent), calls_(std::move(calls)) {
  setObjectName("SlotScreen");
  setWindowTitle(tr("セーブ・ロード"));
  list_ = new QListWidget(this);
  list_->setObjectName("SlotList");
  list_->setViewMode(QListView::IconMode);
  list_->setIconSize(QSize(kThumbnailWidth, kThumbnailHeight));
  list_->setResizeMode(QListView::Adjust);
  list_->setMovement(QListView::Static);
  list_->setWordWrap(true);
  list_->setGridSize(QSize(kThumbnailWidth + 24, kThumbnailHeight + 72));
  // Room for four columns and three rows of grid cells plus 8 pixels: 4 * 184 + 8 = 744 wide, 3 *
  // 192 + 8 = 584 high.
  list_->setMinimumSize(4 * (kThumbnailWidth + 24) + 8, 3 * (kThumbnailHeight + 72) + 8);
  note_ = new QLabel(this);
  note_->setObjectName("SlotNote");
  save_ = new QPushButton(tr("セーブ (&S)"), this);
  save_->setObjectName("SlotSave");
  load_ = new QPushButton(tr("ロード (&L)"), this);
  load_->setObjectName("SlotLoad");
  auto* close = new QPushButton(tr("閉じる"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(note_, 1);
  buttons->addWidget(save_);
  buttons->addWidget(load_);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addLayout(buttons);
  connect(list_, &QListWidget::currentRowChanged, this, [this] { Chosen(); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { LoadChosen(); });
  connect(save_, &QPushButton::clicked, this, [this] { SaveChosen(); });
  connect(load_, &QPushButton::clicked, this, [this] { LoadChosen(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  Refresh();
  list_->setCurrentRow(0);
  // Called by hand as well, since choosing a row in an empty list sends no signal and both buttons
  // would stay enabled.
  Chosen();
}

int SlotScreen::RowOf(reader::Slot slot) const {
  for (size_t row = 0; row < slots_.size(); ++row) {
    if (slots_[row].slot == slot) return static_cast<int>(row);
  }
  return -1;
}

QString SlotScreen::Label(const reader::SlotSummary& summary) const {
  const QString title = SlotTitle(summary.slot);
  switch (summary.problem) {
    case reader::LoadProblem::kEmpty:
      return title + '\n' + tr("（空き）");
    case reader::LoadProblem::kNone:
      break;
    default:
      return title + '\n' + tr("（読めません）");
  }
  // Nanoseconds cut to the milliseconds Qt takes. A time of 0 counts as unknown and leaves its
  // line blank.
  const QDateTime when = QDateTime::fromMSecsSinceEpoch(summary.saved_ns / 1'000'000);
  return title + '\n' + (summary.saved_ns ? when.toString("yyyy-MM-dd HH:mm") : QString()) + '\n' +
         ToQString(summary.first_line);
}

void SlotScreen::Refresh() {
  // Taken before clear(), which drops the current row; the choice is put back once the list is
  // filled again.
  const int row = list_->currentRow();
  slots_ = calls_.list();
  list_->clear();
  for (const reader::SlotSummary& summary : slots_) {
    auto* item = new QListWidgetItem(ThumbnailIcon(summary.thumbnail), Label(summary), list_);
    item->setToolTip(ToQString(summary.first_line));
  }
  if (row >= 0) list_->setCurrentRow(row);
}

// Only a numbered slot takes a save here (the quick slot has F5, the
// autosave its own times); any slot that holds a save may be loaded.
void SlotScreen::Chosen() {
  const int row = list_->currentRow();
  // The row is -1 with nothing chosen; this keeps both lookups below inside slots_.
  const bool any = row >= 0 && static_cast<size_t>(row) < slots_.size();
  save_->setEnabled(any && slots_[row].slot.kind == reader::SlotKind::kNumbered);
  // A slot with a problem other than kEmpty can still be tried; a load that fails then shows its
  // note.
  load_->setEnabled(any && slots_[row].problem != reader::LoadProblem::kEmpty);
}

void SlotScreen::SaveChosen() {
  const int row = list_->currentRow();
  if (row < 0 || !save_->isEnabled()) return;
  note_->setText(calls_.save(slots_[row].slot));
  Refresh();
  Chosen();
}

void SlotScreen::LoadChosen() {
  const int row = list_->currentRow();
  // A double-click comes here without the button, so the button's state is checked again: on an
  // empty slot nothing happens.
  if (row < 0 || !load_->isEnabled()) return;
  QString note;
  if (calls_.load(slots_[row].slot, note)) {
    accept();
    return;
  }
  note_->setText(note);
}

}  // namespace tsuzuri::desktop
