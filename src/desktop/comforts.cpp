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
#include "desktop/choice_window.h"
#include "desktop/controls.h"
#include "desktop/going_back.h"
#include "desktop/main_window.h"
#include "desktop/page_history.h"
#include "desktop/qt_host.h"
#include "desktop/quick_save.h"
#include "desktop/read_text_file.h"
#include "desktop/reader_keys.h"
#include "desktop/reader_menu.h"
#include "desktop/reader_note.h"
#include "desktop/screenshot.h"
#include "desktop/skip_auto.h"
#include "desktop/slot_screen.h"
#include "desktop/story_open.h"
#include "reader/key_map.h"
#include "reader/story_identity.h"

namespace tsuzuri::desktop {

namespace {

constexpr int kVolumeStep = 10;            // percent a key press
constexpr size_t kReadStoreEvery = 16;     // pages newly read between stores of the read text
constexpr int kBacklogBuildDelayMs = 300;  // after the comforts start, before the backlog is built
constexpr int kOfferRetryMs = 50;  // the offer to continue waits for the first page this often,
constexpr int kOfferTries = 200;   // and this many times at most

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
      history_(std::make_unique<PageHistory>()),
      read_(LoadReadText(reader::PlaceKey({options_.story_path}))) {
  MainWindow& form1 = *host_.Form1();
  history_->Shown(form1.Msg().Caption());
  note_ = new ReaderNote(form1);
  StartTurns(form1);
  saves_ = std::make_unique<QuickSave>(host_, options_.music, options_.story_path);
  StartGoingBack();
  FollowPages();
  ApplyVolume();
  if (options_.set_zoom && !options_.zoom_given && settings_.zoom != 1.0)
    options_.set_zoom(settings_.zoom);
  host_.OnChoiceShown([this] { Autosave(); });
  host_.SetBeforeClose([this] { Autosave(); });
  qApp->installEventFilter(this);
  if (options_.offer_continue && saves_->Holds(reader::kAutoSlot)) {
    QTimer::singleShot(0, this, [this] { OfferContinue(kOfferTries); });
  }
}

void Comforts::StartTurns(MainWindow& form1) {
  if (!options_.ctrl_held) options_.ctrl_held = CtrlHeld;
  turns_ = std::make_unique<SkipAuto>(
      host_, options_.ctrl_held, [this] { return BacklogOpen(); }, &read_);
  turns_->SetDelay(settings_.auto_delay);
  turns_->SetPolicy({settings_.skip});
  // Pressed comes before the click turns the page: the page is still the one read.
  connect(&form1.NextPage(), &QPushButton::pressed, this, [this] { PageRead(); });
}

void Comforts::StartGoingBack() {
  going_back_ = std::make_unique<GoingBack>(host_, [this] { return history_->FinishedEver(); });
  host_.OnStopped([this] { going_back_->Stopped(); });
  host_.OnGoBack([this] { return GoBack(); });
  going_back_->Stopped();  // the first page, shown before the comforts came
}

// The history and the backlog follow every page shown; the backlog is built soon after.
void Comforts::FollowPages() {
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
}

Comforts::~Comforts() {
  Keep();
  qApp->removeEventFilter(this);
  host_.OnPageShown(nullptr);
  host_.OnChoiceShown(nullptr);
  host_.SetBeforeClose(nullptr);
  host_.OnStopped(nullptr);
  host_.OnGoBack(nullptr);
}

// Built soon after the first page, not on it: its text view costs a first
// page several milliseconds. From then on it takes each page as it is
// cleared, so an open never builds the text of many pages at once.
BacklogView& Comforts::Backlog() {
  if (!backlog_) {
    backlog_ = new BacklogView(*host_.Form1());
    backlog_->OnGoBack([this](uint64_t page) { GoBackToPage(page); });
  }
  return *backlog_;
}

void Comforts::Keep() { StoreReadText(read_); }

void Comforts::PageRead() {
  if (!WaitsAtPage(host_)) return;
  const size_t before = read_.Count();
  read_.MarkRead(PageHere(host_));
  if (read_.Count() != before && read_.Count() % kReadStoreEvery == 0) StoreReadText(read_);
}

bool Comforts::BacklogOpen() const { return backlog_ && backlog_->IsOpen(); }

QString Comforts::StoryName() const {
  std::filesystem::path path(options_.story_path);
  // The name of the folder holding the story file: "/stories/rain/msg.txt" gives "rain", and a
  // bare "msg.txt" gives an empty name.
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
  // Enabled before the focus is set, because a disabled widget cannot take it.
  form1.NextPage().setEnabled(true);
  if (form1.NextPage().isVisible()) form1.NextPage().setFocus(Qt::OtherFocusReason);
  if (turns_->Auto()) turns_->SetAuto(true);  // waits afresh for the page under it
}

bool Comforts::GoBack() {
  CloseBacklog();
  if (going_back_->Back()) return true;
  note_->Show(tr("これより前には戻れません"));
  return false;
}

// Queued: the backlog's button is still in its click when it asks.
void Comforts::GoBackToPage(uint64_t page) {
  QTimer::singleShot(0, this, [this, page] {
    CloseBacklog();
    if (!going_back_->BackToPage(page)) note_->Show(tr("このページには戻れません"));
  });
}

void Comforts::Skip() { turns_->StartSkip(); }

void Comforts::ToggleAuto() {
  turns_->SetAuto(!turns_->Auto());
  note_->Show(turns_->Auto() ? tr("オート ON") : tr("オート OFF"));
}

void Comforts::QuickSaveNow() { note_->Show(saves_->Save(), 2 * ReaderNote::kShownMs); }

void Comforts::QuickLoadNow() { note_->Show(saves_->Load(), 2 * ReaderNote::kShownMs); }

void Comforts::ShowSlots() {
  if (!WaitsForReader(host_) || BacklogOpen()) {
    note_->Show(QCoreApplication::translate("QuickSave", kNotNowNote));
    return;
  }
  note_->hide();  // never in a thumbnail
  SlotScreen* screen = nullptr;
  SlotScreenCalls calls;
  calls.list = [this] { return saves_->List(); };
  calls.save = [this, &screen](reader::Slot slot) { return saves_->Save(slot, screen); };
  calls.load = [this, &screen](reader::Slot slot, QString& note) {
    bool loaded = false;
    note = saves_->Load(slot, screen, &loaded);
    return loaded;
  };
  QWidget* over = WaitsAtChoice(host_) ? static_cast<QWidget*>(host_.SelectForm()) : host_.Form1();
  SlotScreen dialog(over, std::move(calls));
  screen = &dialog;
  dialog.exec();
}

// The autosave keeps the last state it could: one taken while a run is
// under way or a box waits is left out, and the one before stays.
void Comforts::Autosave() { saves_->Save(reader::kAutoSlot); }

bool Comforts::AskContinue() {
  if (options_.ask_continue) return options_.ask_continue();
  QMessageBox box(QMessageBox::Question, tr("続きから"), tr("前回の続きから始めますか？"),
                  QMessageBox::NoButton, host_.Form1());
  box.setObjectName("ContinueBox");
  QPushButton* go_on = box.addButton(tr("続きから"), QMessageBox::AcceptRole);
  go_on->setObjectName("ContinueFromAutosave");
  box.addButton(tr("はじめから"), QMessageBox::RejectRole)->setObjectName("StartAtBeginning");
  box.setDefaultButton(go_on);
  box.exec();
  return box.clickedButton() == go_on;
}

// Asked once the first page stands on the screen, so the story's start has
// run as always; a start that never waits at a page is never asked.
void Comforts::OfferContinue(int tries_left) {
  if (host_.Ended()) return;
  if (!WaitsAtPage(host_)) {
    if (tries_left > 0)
      QTimer::singleShot(kOfferRetryMs, this,
                         [this, tries_left] { OfferContinue(tries_left - 1); });
    return;
  }
  if (!AskContinue() || host_.Ended()) return;
  note_->Show(saves_->Load(reader::kAutoSlot), 2 * ReaderNote::kShownMs);
}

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

void Comforts::ChangeMusicVolume(int step) {
  settings_.music_volume = std::clamp(settings_.music_volume + step, 0, 100);
  settings_.muted = false;
  note_->Show(WithLine(tr("音楽の音量 %1%").arg(settings_.music_volume), StoreSettings()));
}

void Comforts::ChangeSoundVolume(int step) {
  settings_.sound_volume = std::clamp(settings_.sound_volume + step, 0, 100);
  settings_.muted = false;
  note_->Show(WithLine(tr("効果音の音量 %1%").arg(settings_.sound_volume), StoreSettings()));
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
  turns_->SetPolicy({settings_.skip});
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
  // popup() returns while the menu is still open, so the menu cannot be a local; it deletes itself
  // on closing.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(global);
}

namespace {

QString KeyMapWords(std::string_view text) {
  return QCoreApplication::translate("KeyMap", std::string(text).c_str());
}

}  // namespace

// The key map's comforts, each with what it runs here. Keys the main
// window's own table binds (zoom, full screen, quit) are sent to Form1 as
// the key itself, so the menu does exactly what the key does.
std::function<void()> Comforts::Run(reader::Action action) {
  using enum reader::Action;
  auto key = [this](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    return [this, k, m] { SendKey(k, m); };
  };
  switch (action) {
    case kNextPage:
    case kSkip:
      return nullptr;  // in the help box only
    case kBacklog:
      return [this] { OpenBacklog(); };
    case kAuto:
      return [this] { ToggleAuto(); };
    case kZoomIn:
      return key(Qt::Key_Plus, Qt::ControlModifier);
    case kZoomOut:
      return key(Qt::Key_Minus, Qt::ControlModifier);
    case kZoomReset:
      return key(Qt::Key_0, Qt::ControlModifier);
    case kFullScreen:
      return key(Qt::Key_F11);
    case kQuickSave:
      return [this] { QuickSaveNow(); };
    case kQuickLoad:
      return [this] { QuickLoadNow(); };
    case kScreenshot:
      return [this] { Screenshot(); };
    case kVolumeDown:
      return [this] { ChangeVolume(-kVolumeStep); };
    case kVolumeUp:
      return [this] { ChangeVolume(kVolumeStep); };
    case kMusicDown:
      return [this] { ChangeMusicVolume(-kVolumeStep); };
    case kMusicUp:
      return [this] { ChangeMusicVolume(kVolumeStep); };
    case kSoundDown:
      return [this] { ChangeSoundVolume(-kVolumeStep); };
    case kSoundUp:
      return [this] { ChangeSoundVolume(kVolumeStep); };
    case kMute:
      return [this] { ToggleMute(); };
    case kOpenStory:
      return [this] { OpenStory(); };
    case kSettings:
      return [this] { ShowSettings(); };
    case kHelp:
      return [this] { ShowHelp(); };
    case kGoBack:
      return [this] { GoBack(); };
    case kSaveScreen:
      return [this] { ShowSlots(); };
    case kQuit:
      return key(Qt::Key_Q, Qt::ControlModifier);
  }
  return nullptr;
}

std::vector<Comfort> Comforts::Table() {
  std::vector<Comfort> table;
  for (const reader::KeyAction& entry : reader::KeyMap()) {
    if (entry.action == reader::Action::kOpenStory && !options_.open_story) continue;
    table.push_back({KeyMapWords(entry.label), KeyMapWords(entry.shown),
                     entry.in_menu ? Run(entry.action) : nullptr, KeyMapWords(entry.help)});
  }
  return table;
}

void Comforts::SendKey(int key, Qt::KeyboardModifiers modifiers) {
  QWidget* target = host_.Form1();
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers);
  // These events pass through this object's own filter as well. With the backlog closed, OnKey
  // lets them by: they carry Ctrl, or are F11, which has no case there.
  QApplication::sendEvent(target, &press);
  // The press may have ended the player, as Ctrl+Q does, and then no release is sent.
  if (!host_.Ended()) QApplication::sendEvent(target, &release);
}

void Comforts::ApplyVolume() {
  if (options_.set_volume) options_.set_volume(settings_.Level());
  if (options_.set_volumes) options_.set_volumes(settings_.MusicLevel(), settings_.SoundLevel());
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
  if (!widget || host_.Ended()) return false;
  if (event->type() == QEvent::KeyPress && InChoiceWindow(*widget))
    return OnChoiceKey(static_cast<QKeyEvent&>(*event));
  if (widget->window() != host_.Form1()) return false;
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
  const reader::KeyAction* entry =
      reader::ActionForKey(KeyName(key.key(), key.modifiers()).toStdString());
  if (!entry) return false;
  if (entry->action == reader::Action::kOpenStory && !options_.open_story) return false;
  return OnAction(entry->action, key.isAutoRepeat());
}

// A key of the key map that the comforts run; the main window's own (zoom,
// full screen, quit, the page's keys) go on to its bindings.
bool Comforts::OnAction(reader::Action action, bool repeat) {
  using enum reader::Action;
  switch (action) {
    case kNextPage:
    case kSkip:
    case kZoomIn:
    case kZoomOut:
    case kZoomReset:
    case kFullScreen:
    case kGoBack:  // the windows' own bindings, which guard a fresh choice
    case kQuit:
      return false;
    case kAuto:
    case kMute:
    case kOpenStory:
    case kSaveScreen:
      if (repeat) return true;  // a toggle or a dialog: once a press
      break;
    default:
      break;
  }
  if (std::function<void()> run = Run(action)) run();
  return true;
}

// The choice window or a part of it, its open list (a window of its own) included.
bool Comforts::InChoiceWindow(const QWidget& widget) const {
  const QWidget* choice = host_.SelectForm();
  for (const QWidget* at = &widget; choice && at; at = at->parentWidget()) {
    if (at == choice) return true;
  }
  return false;
}

// At a choice only the save/load screen's key is the comforts'; the
// choice window's own keys stay its own.
bool Comforts::OnChoiceKey(QKeyEvent& key) {
  const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
  if (key.key() != Qt::Key_F2 || mods != Qt::NoModifier) return false;
  if (!key.isAutoRepeat()) ShowSlots();
  return true;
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
      // Above the end, the view scrolls itself. At the end a fresh press closes it, while repeats
      // of a held key are swallowed, so scrolling down with the key held stops at the newest page.
      if (!backlog_->AtEnd()) return false;
      if (!key.isAutoRepeat()) CloseBacklog();
      return true;
    case Qt::Key_PageUp:
    case Qt::Key_Up:
    case Qt::Key_Home:
    case Qt::Key_End:
      return false;
    case Qt::Key_Q:  // Ctrl+Q still quits
      // With Ctrl the key is passed on; a plain Q is swallowed like the other keys.
      return !key.modifiers().testFlag(Qt::ControlModifier);
    default:
      return true;
  }
}

bool Comforts::OnWheel(QWheelEvent& wheel) {
  const int delta = wheel.angleDelta().y();
  if (BacklogOpen()) {
    // Turning down at the newest page closes the backlog. The event is consumed, so the same turn
    // does not reach the page button.
    if (delta < 0 && backlog_->AtEnd()) {
      CloseBacklog();
      return true;
    }
    return false;
  }
  // An upward turn is consumed even when OpenBacklog declines because no page is waiting. A
  // downward one passes on as the next-page input.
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
