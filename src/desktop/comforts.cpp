// SPDX-License-Identifier: MIT
#include "desktop/comforts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <filesystem>

#include "desktop/at_page.h"
#include "desktop/backlog_view.h"
#include "desktop/controls.h"
#include "desktop/main_window.h"
#include "desktop/page_history.h"
#include "desktop/qt_host.h"
#include "desktop/quick_save.h"
#include "desktop/reader_menu.h"
#include "desktop/reader_note.h"
#include "desktop/screenshot.h"
#include "desktop/skip_auto.h"
#include "desktop/story_open.h"

namespace tsuzuri::desktop {

namespace {

constexpr int kVolumeStep = 10;            // percent a key press
constexpr int kBacklogBuildDelayMs = 300;  // after the comforts start, before the backlog is built

// A note's text with a second line, when there is one.
QString WithLine(const QString& first, const QString& second) {
  return second.isEmpty() ? first : first + '\n' + second;
}

bool CtrlHeld() { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier); }

}  // namespace

Comforts::Comforts(QtHost& host, ComfortOptions options)
    : host_(host),
      options_(std::move(options)),
      settings_(ReaderSettings::Load()),
      history_(std::make_unique<PageHistory>()) {
  MainWindow& form1 = *host_.Form1();
  history_->Shown(form1.Msg().Caption());
  note_ = new ReaderNote(form1);
  if (!options_.ctrl_held) options_.ctrl_held = CtrlHeld;
  turns_ = std::make_unique<SkipAuto>(host_, options_.ctrl_held, [this] { return BacklogOpen(); });
  turns_->SetDelay(settings_.auto_delay);
  saves_ = std::make_unique<QuickSave>(host_, options_.music, options_.story_path);
  host_.OnPageShown([this](const QString& caption, bool cleared) {
    if (cleared) {
      history_->Cleared();
      if (backlog_) backlog_->CatchUp(*history_);
      return;
    }
    history_->Shown(caption);
    turns_->PageShown(caption);
  });
  QTimer::singleShot(kBacklogBuildDelayMs, this, [this] {
    if (!host_.Form1()) return;
    Backlog().Fit(host_.Form1()->Msg().font());
    backlog_->CatchUp(*history_);
  });
  ApplyVolume();
  if (options_.set_zoom && !options_.zoom_given && settings_.zoom != 1.0)
    options_.set_zoom(settings_.zoom);
  qApp->installEventFilter(this);
}

Comforts::~Comforts() {
  qApp->removeEventFilter(this);
  host_.OnPageShown(nullptr);
}

// Built soon after the first page, not on it: its text view costs a first
// page several milliseconds. From then on it takes each page as it is
// cleared, so an open never builds the text of many pages at once.
BacklogView& Comforts::Backlog() {
  if (!backlog_) backlog_ = new BacklogView(*host_.Form1());
  return *backlog_;
}

bool Comforts::BacklogOpen() const { return backlog_ && backlog_->IsOpen(); }

QString Comforts::StoryName() const {
  std::filesystem::path path(options_.story_path);
  return QString::fromStdString(path.parent_path().filename().string());
}

// --- the comforts ---

void Comforts::OpenBacklog() {
  if (BacklogOpen() || !WaitsAtPage(host_)) return;
  // Under the backlog the page button takes nothing: a click or wheel turn
  // there scrolls the backlog and turns no page.
  host_.Form1()->NextPage().setEnabled(false);
  Backlog().Open(*history_, host_.Form1()->Msg().font());
}

void Comforts::CloseBacklog() {
  if (!BacklogOpen()) return;
  backlog_->Close();
  MainWindow& form1 = *host_.Form1();
  form1.NextPage().setEnabled(true);
  if (form1.NextPage().isVisible()) form1.NextPage().setFocus(Qt::OtherFocusReason);
  if (turns_->Auto()) turns_->SetAuto(true);  // waits afresh for the page under it
}

void Comforts::Skip() { turns_->StartSkip(); }

void Comforts::ToggleAuto() {
  turns_->SetAuto(!turns_->Auto());
  note_->Show(turns_->Auto() ? tr("オート ON") : tr("オート OFF"));
}

void Comforts::QuickSaveNow() { note_->Show(saves_->Save(), 2 * ReaderNote::kShownMs); }

void Comforts::QuickLoadNow() { note_->Show(saves_->Load(), 2 * ReaderNote::kShownMs); }

// The note comes after the picture is taken, so it is never in it.
void Comforts::Screenshot() {
  note_->hide();
  std::optional<QString> file = TakeScreenshot(*host_.Form1(), StoryName());
  if (!file) return note_->Show(tr("スクリーンショットを保存できません"));
  // Where it went, so that the reader can find it: the folder on a line of its own.
  const QString folder = QDir::toNativeSeparators(QFileInfo(*file).absolutePath());
  note_->Show(WithLine(tr("スクリーンショットを保存しました"), folder), 2 * ReaderNote::kShownMs);
}

void Comforts::ChangeVolume(int step) {
  settings_.volume = std::clamp(settings_.volume + step, 0, 100);
  settings_.muted = false;
  note_->Show(WithLine(tr("音量 %1%").arg(settings_.volume), StoreSettings()));
}

void Comforts::ToggleMute() {
  settings_.muted = !settings_.muted;
  note_->Show(WithLine(settings_.muted ? tr("ミュート") : tr("ミュート解除"), StoreSettings()));
}

void Comforts::ShowHelp() {
  QMessageBox box(QMessageBox::NoIcon, tr("操作一覧"), ReaderHelpText(Table()), QMessageBox::Ok,
                  host_.Form1());
  box.setObjectName("ReaderHelp");
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void Comforts::ShowSettings() {
  ReaderSettings edited = settings_;
  SettingsDialog dialog(host_.Form1(), edited);
  if (dialog.exec() != QDialog::Accepted) return;
  const bool zoomed = edited.zoom != settings_.zoom;
  settings_ = edited;
  turns_->SetDelay(settings_.auto_delay);
  if (const QString failed = StoreSettings(); !failed.isEmpty()) note_->Show(failed);
  if (zoomed && options_.set_zoom) options_.set_zoom(settings_.zoom);
}

void Comforts::OpenStory() {
  if (!options_.open_story || !WaitsAtPage(host_)) return;
  const std::string folder = std::filesystem::path(options_.story_path).parent_path().string();
  const std::string chosen = AskForStory(host_.Form1(), folder);
  if (!chosen.empty() && !host_.Ended()) options_.open_story(chosen);
}

void Comforts::ShowMenu(const QPoint& global) {
  QMenu* menu = BuildReaderMenu(host_.Form1(), Table());
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(global);
}

// Keys the main window's own table binds (zoom, full screen, quit) are sent
// to Form1 as the key itself, so the menu does exactly what the key does.
std::vector<Comfort> Comforts::Table() {
  auto key = [this](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    return [this, k, m] { SendKey(k, m); };
  };
  std::vector<Comfort> table = {
      {tr("次のページ"), tr("Space / Enter / クリック / ホイール下"), nullptr},
      {tr("バックログ"), tr("Page Up / ホイール上"), [this] { OpenBacklog(); }},
      {tr("スキップ"), tr("Ctrl（単独で押し続ける）"), nullptr},
      {tr("オート"), QStringLiteral("A"), [this] { ToggleAuto(); }},
      {tr("拡大"), QStringLiteral("Ctrl++"), key(Qt::Key_Plus, Qt::ControlModifier)},
      {tr("縮小"), QStringLiteral("Ctrl+-"), key(Qt::Key_Minus, Qt::ControlModifier)},
      {tr("等倍"), QStringLiteral("Ctrl+0"), key(Qt::Key_0, Qt::ControlModifier)},
      {tr("全画面"), QStringLiteral("F11 / Alt+Enter"), key(Qt::Key_F11)},
      {tr("クイックセーブ"), QStringLiteral("F5"), [this] { QuickSaveNow(); }},
      {tr("クイックロード"), QStringLiteral("F9"), [this] { QuickLoadNow(); }},
      {tr("スクリーンショット"), QStringLiteral("F12"), [this] { Screenshot(); }},
      {tr("音量を下げる"), QStringLiteral("-"), [this] { ChangeVolume(-kVolumeStep); }},
      {tr("音量を上げる"), QStringLiteral("+"), [this] { ChangeVolume(kVolumeStep); }},
      {tr("ミュート"), QStringLiteral("M"), [this] { ToggleMute(); }},
      {tr("設定"), QString(), [this] { ShowSettings(); }},
      {tr("操作一覧"), QStringLiteral("F1"), [this] { ShowHelp(); }},
      {tr("終了"), QStringLiteral("Ctrl+Q"), key(Qt::Key_Q, Qt::ControlModifier)},
  };
  if (options_.open_story) {
    table.insert(table.end() - 3,
                 {tr("物語を開く"), QStringLiteral("Ctrl+O"), [this] { OpenStory(); }});
  }
  return table;
}

void Comforts::SendKey(int key, Qt::KeyboardModifiers modifiers) {
  QWidget* target = host_.Form1();
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers);
  QApplication::sendEvent(target, &press);
  if (!host_.Ended()) QApplication::sendEvent(target, &release);
}

void Comforts::ApplyVolume() {
  if (options_.set_volume) options_.set_volume(settings_.Level());
}

QString Comforts::StoreSettings() {
  std::optional<std::string> failed = settings_.Store();
  ApplyVolume();
  if (!failed) return {};
  return tr("設定を保存できません（%1）").arg(QString::fromStdString(*failed));
}

// --- input ---

bool Comforts::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || host_.Ended() || widget->window() != host_.Form1()) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
      return OnKey(static_cast<QKeyEvent&>(*event));
    case QEvent::Wheel:
      return OnWheel(static_cast<QWheelEvent&>(*event));
    case QEvent::MouseButtonPress:
      turns_->OtherInput();
      return OnMouse(*widget, static_cast<QMouseEvent&>(*event));
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      return OnMouse(*widget, static_cast<QMouseEvent&>(*event));
    case QEvent::ContextMenu:
      return true;  // the press opened the menu already
    default:
      return false;
  }
}

bool Comforts::OnKey(QKeyEvent& key) {
  if (key.key() == Qt::Key_Control) {
    if (!key.isAutoRepeat() && !BacklogOpen()) turns_->CtrlPressed();
    return false;
  }
  turns_->OtherInput();
  if (BacklogOpen()) return OnBacklogKey(key);
  const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
  if (key.key() == Qt::Key_O && mods == Qt::ControlModifier && options_.open_story) {
    if (!key.isAutoRepeat()) OpenStory();
    return true;
  }
  if (mods != Qt::NoModifier && mods != Qt::ShiftModifier) return false;
  switch (key.key()) {
    case Qt::Key_PageUp:
      OpenBacklog();
      return true;
    case Qt::Key_A:
      if (key.isAutoRepeat()) return true;
      ToggleAuto();
      return true;
    case Qt::Key_F5:
      QuickSaveNow();
      return true;
    case Qt::Key_F9:
      QuickLoadNow();
      return true;
    case Qt::Key_F12:
      Screenshot();
      return true;
    case Qt::Key_F1:
      ShowHelp();
      return true;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
      ChangeVolume(-kVolumeStep);
      return true;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      ChangeVolume(kVolumeStep);
      return true;
    case Qt::Key_M:
      if (key.isAutoRepeat()) return true;
      ToggleMute();
      return true;
    default:
      return false;
  }
}

// While the backlog is open only its own scrolling and closing keys count:
// nothing turns the page under it.
bool Comforts::OnBacklogKey(QKeyEvent& key) {
  switch (key.key()) {
    case Qt::Key_Escape:
      CloseBacklog();
      return true;
    case Qt::Key_PageDown:
    case Qt::Key_Down:
      if (!backlog_->AtEnd()) return false;
      if (!key.isAutoRepeat()) CloseBacklog();
      return true;
    case Qt::Key_PageUp:
    case Qt::Key_Up:
    case Qt::Key_Home:
    case Qt::Key_End:
      return false;
    case Qt::Key_Q:  // Ctrl+Q still quits
      return !key.modifiers().testFlag(Qt::ControlModifier);
    default:
      return true;
  }
}

bool Comforts::OnWheel(QWheelEvent& wheel) {
  const int delta = wheel.angleDelta().y();
  if (BacklogOpen()) {
    if (delta < 0 && backlog_->AtEnd()) {
      CloseBacklog();
      return true;
    }
    return false;
  }
  if (delta > 0) {
    OpenBacklog();
    return true;
  }
  return false;
}

bool Comforts::OnMouse(QWidget& widget, QMouseEvent& mouse) {
  const bool right = mouse.button() == Qt::RightButton;
  if (BacklogOpen()) {
    if (right && mouse.type() == QEvent::MouseButtonPress) CloseBacklog();
    // Its own scroll bar and text take clicks; nothing under it does.
    return right || !(backlog_ == &widget || backlog_->isAncestorOf(&widget));
  }
  if (!right) return false;
  if (mouse.type() == QEvent::MouseButtonPress && WaitsAtPage(host_))
    ShowMenu(mouse.globalPosition().toPoint());
  return true;
}

}  // namespace tsuzuri::desktop
