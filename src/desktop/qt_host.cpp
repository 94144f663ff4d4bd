// SPDX-License-Identifier: MIT
#include "desktop/qt_host.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <utility>

#include "core/shell/placement.h"
#include "core/shell/player.h"
#include "desktop/back_window.h"
#include "desktop/choice_window.h"
#include "desktop/close_request.h"
#include "desktop/layout.h"
#include "desktop/main_window.h"
#include "desktop/qt_text.h"
#include "desktop/reader_input.h"
#include "desktop/reader_keys.h"
#include "desktop/watch_window.h"
#include "desktop/window_group.h"
#include "desktop/window_hints.h"
#include "desktop/zoom.h"
#include "picture/picture_loader.h"

namespace tsuzuri::desktop {

namespace {

constexpr qint64 kPollMs = 10;            // how often a long run looks at the window events
constexpr qint64 kShowEarlyMs = 1500;     // a first page still running after this shows the windows
constexpr int kChoiceBuildDelayMs = 300;  // after the choice window is loaded, before it is built
constexpr char kTitle[] = "tsuzuri";

// Offscreen has no stacking and says so on every raise.
void Raise(QWidget* window) {
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) window->raise();
}

[[noreturn]] void EndProcess(platform::ExitWhy, int code) {
  std::fflush(nullptr);
  std::_Exit(code);
}

platform::Place PlaceInTwips(QPoint point) {
  return {desktop::ToTwips(point.x()), desktop::ToTwips(point.y())};
}

}  // namespace

// While a long run polls, only the close of Form1 and the reader's quit key
// get through to the player; other input, ticks and activations are dropped,
// as a busy window would not see them either. Painting goes on.
class QtHost::RunGate : public QObject {
 public:
  explicit RunGate(QtHost& host) : host_(host) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Close:
        return watched != host_.main_ && !IsMainWindowHandle(watched);
      case QEvent::Timer:
        return host_.watch_ && watched == &host_.watch_->Timer1();
      case QEvent::WindowActivate:
      case QEvent::WindowDeactivate:
        return watched == host_.main_ || watched == host_.back_;
      case QEvent::KeyPress:
        // A window passes the key on to its focus widget, where it is seen.
        if (!watched->isWidgetType()) return false;
        host_.input_->TakeInRun(watched, event);
        return true;
      case QEvent::Shortcut:
      case QEvent::ShortcutOverride:
      case QEvent::ContextMenu:
        return true;
      default:
        return event->isInputEvent();
    }
  }

 private:
  bool IsMainWindowHandle(QObject* watched) const {
    return host_.main_ && watched == host_.main_->windowHandle();
  }

  QtHost& host_;
};

QtHost::QtHost(platform::Device& midi, platform::Device& wave, HostOptions options)
    : midi_(midi),
      wave_(wave),
      options_(std::move(options)),
      gate_(std::make_unique<RunGate>(*this)) {
  if (!options_.end) options_.end = EndProcess;
  since_start_.start();
  if (!options_.input_clock) options_.input_clock = [this] { return since_start_.elapsed(); };
  commands_ = std::make_unique<ReaderCommands>(*this);
  input_ = std::make_unique<ReaderInput>(*this, ReaderKeys(*commands_), options_.input_clock,
                                         options_.choice_guard_ms);
  qApp->installEventFilter(input_.get());
  group_ = std::make_unique<WindowGroup>([this] { RaiseWaiting(); });
}

QtHost::~QtHost() {
  qApp->removeEventFilter(input_.get());
  close_requests_.reset();
  delete watch_;
  delete choice_;
  delete spare_choice_;
  delete main_;
  delete back_;
}

void QtHost::Start() {
  back_ = new BackWindow(*this);
  back_->UseNativeBackground();
  main_ = new MainWindow(*this);
  group_->Add(main_);
  // Closed while a choice or a box waits: as the reader's quit key, in every state.
  close_requests_ = CloseRequests::Watch(*main_, [this] { Quit(); });
  // The windows' titles are blank, as designed; screen readers name the
  // story instead, by its folder (the current one, where the story is read).
  const QString story = QDir::current().dirName();
  main_->setAccessibleName(story);
  back_->setAccessibleName(story);
  if (options_.first_paint) main_->OnFirstPaint(options_.first_paint);
  Dispatch([](shell::Player& player) { player.OnMainLoad(); });
  if (Ended()) return;
  back_->setGeometry(BackdropRect());
  if (back_->isVisible()) {
    // Shown early by a long first page: its activation may have come already.
    QTimer::singleShot(0, back_, [this] { BackActivated(); });
    return;
  }
  back_->show();
  RaiseWatch();
  back_->activateWindow();
}

void QtHost::Dispatch(const std::function<void(shell::Player&)>& event) {
  if (!player_ || Ended()) return;
  ++depth_;
  try {
    event(*player_);
  } catch (const ProgramEnded& ended) {
    ended_ = ended;
  } catch (...) {
    EndUnexpected(std::current_exception());
  }
  --depth_;
}

// The player catches the core's errors; anything else still must not reach
// Qt: it ends the program.
void QtHost::EndUnexpected(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& known) {
    std::fprintf(stderr, "tsuzuri: %s\n", known.what());
  } catch (...) {
    std::fprintf(stderr, "tsuzuri: unexpected error\n");
  }
  try {
    EndProgram(platform::ExitWhy::kError, 1);
  } catch (const ProgramEnded& ended) {
    ended_ = ended;
  }
}

// --- window events ---

void QtHost::BackActivated() {
  if (!back_activated_) {
    back_activated_ = true;
    Dispatch([](shell::Player& player) { player.OnBackActivate(); });
    return;
  }
  // The backdrop is disabled: coming to it (a click on it) brings the
  // windows back from a minimise, and the one the story waits on to the front.
  if (!shown_ || !main_->isVisible() || back_->isEnabled()) return;
  if (group_->Minimised()) {
    group_->RestoreAll();  // which raises them once they are back
  } else {
    RaiseWaiting();
  }
}

void QtHost::RaiseWaiting() {
  if (!main_ || Ended()) return;
  RaiseWatch();
  Raise(main_);
  ChoiceWindow* choice = choice_waits_.empty() ? nullptr : choice_waits_.back();
  if (choice && choice->isVisible()) {
    Raise(choice);
    choice->activateWindow();
    return;
  }
  main_->activateWindow();
}

void QtHost::MainActivated() {
  Dispatch([](shell::Player& player) { player.OnMainActivate(); });
  if (observer_ && !Ended()) observer_->MainActivated();
}

void QtHost::MainClosing() {
  if (auto hook = std::exchange(before_close_, nullptr)) hook();
  Dispatch([](shell::Player& player) { player.OnMainUnload(); });
}

void QtHost::Unload() {
  if (!main_ || Ended()) return;
  main_->close();
  if (!Ended()) return;
  // The end returned (tests): the waits give way so the run can unwind.
  if (choice_) choice_->Close();
  if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
}

void QtHost::Quit() {
  if (open_box_) {
    quit_after_box_ = true;
    open_box_->accept();
    return;
  }
  Unload();
}

bool QtHost::QuitAfterBox() {
  if (!std::exchange(quit_after_box_, false)) return false;
  Unload();
  return true;
}

void QtHost::PageButtonClicked() {
  if (before_page_button_ && !Ended()) before_page_button_();
  Dispatch([](shell::Player& player) { player.OnPageButtonClick(); });
}

void QtHost::ChoiceActivated() {
  Dispatch([](shell::Player& player) { player.OnChoiceActivate(); });
}

void QtHost::ChoiceEdited() {
  Dispatch([](shell::Player& player) { player.OnChoiceEdit(); });
}

void QtHost::ChoiceDecided() {
  Dispatch([](shell::Player& player) { player.OnChoiceDecide(); });
}

void QtHost::WatchTicked() {
  Dispatch([](shell::Player& player) { player.OnWatchTick(); });
}

// --- Form1 ---

void QtHost::SetPage(const Text& caption) {
  QString lines = CaptionLines(caption);
  if (page_shown_) page_shown_(lines, false);
  main_->SetPage(lines);
}

void QtHost::ShowPage(const Text& caption) { SetPage(caption); }

void QtHost::Refresh(const Text& caption, const Text& pending) {
  SetPage(caption);
  main_->SetPending(ToQString(pending));
  if (main_->isVisible()) main_->repaint();
  if (observer_) observer_->RunStopped();
  if (stopped_) stopped_();
}

void QtHost::SetPendingVisible(bool visible) { main_->SetPendingVisible(visible); }

void QtHost::SetNextPageVisible(bool visible) { main_->SetNextPageVisible(visible); }

platform::Place QtHost::MainPlace() { return PlaceInTwips(main_->pos()); }

void QtHost::PlaceMain(platform::Place place) {
  main_->move(OnScreen(*main_, {ToPixels(place.left), ToPixels(place.top)}));
}

// The place asked for, moved the least distance that brings the whole
// window, frame and all, inside the screen's available area.
QPoint QtHost::OnScreen(const QWidget& window, QPoint place) {
  QRect area =
      options_.screen ? BackdropRect() : QGuiApplication::primaryScreen()->availableGeometry();
  QSize frame = window.frameGeometry().size().expandedTo(window.size());
  int left = std::max(area.left(), std::min(place.x(), area.right() + 1 - frame.width()));
  int top = std::max(area.top(), std::min(place.y(), area.bottom() + 1 - frame.height()));
  return {left, top};
}

void QtHost::PageCleared() {
  if (page_shown_) page_shown_(QString(), true);
}

void QtHost::ShowMain() {
  shown_ = true;
  main_->show();
  TieWatch();
  Raise(main_);
  ReactivateMain();
}

void QtHost::ReactivateMain() {
  if (!main_ || !main_->isVisible() || Ended()) return;
  if (QApplication::activeWindow() != main_) {
    main_->activateWindow();
    return;
  }
  // Already active (a box closed before the platform moved the focus to it,
  // or an activation that came while a long first page ran): no Activate
  // would come.
  QTimer::singleShot(0, main_, [this] { MainActivated(); });
}

// A first page that runs on and on shows the windows, so the reader can close
// them; the Activate sequence comes once the run returns.
void QtHost::ShowEarly() {
  if (!back_ || !main_ || back_->isVisible()) return;
  back_->setGeometry(BackdropRect());
  back_->show();
  main_->show();
  TieWatch();
  RaiseWatch();
}

// --- Back01 ---

// The whole primary screen, where it stands among the screens.
QRect QtHost::BackdropRect() {
  if (options_.screen) {
    return {0, 0, options_.screen->width / kTwipsPerPixel,
            options_.screen->height / kTwipsPerPixel};
  }
  return QGuiApplication::primaryScreen()->geometry();
}

// In the design's twips at the zoom, so that placement keeps its formula.
platform::Size QtHost::ScreenSize() {
  QRect screen = BackdropRect();
  return {ToTwips(screen.width()), ToTwips(screen.height())};
}

void QtHost::SetZoom(double zoom) {
  if (!main_) return;
  ApplyZoom(zoom, {main_, choice_, watch_});
  // The windows move back to the formula's places, at the new size.
  main_->move(OnScreen(*main_, ToPixels(shell::MainPlaceOn(ScreenSize()))));
  if (choice_ && choice_->isVisible()) {
    choice_->move(OnScreen(*choice_, ToPixels(shell::ChoicePlaceBeside(MainPlace()))));
    choice_->RelayList();
  }
}

// Full screen: the largest whole zoom at which the main window and the
// choice window beside it fit the screen; again, the zoom from before.
void QtHost::ToggleFullScreen() {
  if (zoom_before_full_screen_) {
    double before = *zoom_before_full_screen_;
    zoom_before_full_screen_.reset();
    SetZoom(before);
    return;
  }
  zoom_before_full_screen_ = Zoom();
  const QRect screen = BackdropRect();
  // The pair side by side, with room for the window frames.
  constexpr double kFrames = 40 * kTwipsPerPixel;
  const double across =
      screen.width() * double{kTwipsPerPixel} / (kMainClient.width + kChoiceClient.width + kFrames);
  const double down = screen.height() * double{kTwipsPerPixel} / (kMainClient.height + kFrames);
  SetZoom(std::max(1.0, std::floor(std::min(across, down))));
}

void QtHost::SetBackdropEnabled(bool enabled) { back_->setEnabled(enabled); }

void QtHost::HideBackdrop() { back_->hide(); }

// --- boxes and the end ---

void QtHost::ShowMessageBox(const Text& text) {
  if (QuitAfterBox()) {
    if (ended_) throw *ended_;  // an end that returned (tests) unwinds the run
    return;
  }
  QWidget* owner = main_ && main_->isVisible() ? main_ : nullptr;
  ++modal_waits_;
  QMessageBox box(QMessageBox::NoIcon, kTitle, CaptionLines(text), QMessageBox::Ok, owner);
  box.setTextFormat(Qt::PlainText);
  QTimer::singleShot(0, &box, [&box] { box.activateWindow(); });
  if (observer_) observer_->MessageBoxShown(box);
  open_box_ = &box;
  box.exec();
  open_box_ = nullptr;
  if (ended_) throw *ended_;  // closed meanwhile, with an end that returned
  // At the next box, or once the run stops: an error's box ends first.
  if (quit_after_box_ && main_) QTimer::singleShot(0, main_, [this] { QuitAfterBox(); });
  ReactivateMain();
}

void QtHost::EndProgram(platform::ExitWhy why, int code) {
  options_.end(why, code);
  throw ProgramEnded{why, code};
}

// --- SelectForm ---

// The first window is loaded as Form1 first comes up, long before any choice:
// it is built a little later, or when a choice needs it, whichever comes
// first, so that the first page does not wait for it.
void QtHost::LoadChoice() {
  if (choice_ || choice_due_) return;
  if (spare_choice_) {
    choice_ = std::exchange(spare_choice_, nullptr);
    choice_->Reset();
    return;
  }
  choice_due_ = true;
  if (main_) QTimer::singleShot(kChoiceBuildDelayMs, main_, [this] { BuiltChoice(); });
}

ChoiceWindow* QtHost::BuiltChoice() {
  if (choice_due_) {
    choice_due_ = false;
    choice_ = new ChoiceWindow(main_, *this);
    group_->Add(choice_);
  }
  return choice_;
}

void QtHost::AddChoiceItem(const Text& item) {
  LoadChoice();
  BuiltChoice()->AddItem(ToQString(item));
}

void QtHost::ShowChoiceModal() {
  LoadChoice();
  ChoiceWindow* window = BuiltChoice();
  choice_closed_ = false;
  ++modal_waits_;
  if (stopped_) stopped_();
  window->setWindowModality(Qt::ApplicationModal);
  // Not once the choice is decided: a hidden window made active is never
  // activated again when it is next shown.
  QTimer::singleShot(0, window, [this, window] {
    if (window != choice_ || !window->isVisible()) return;
    window->activateWindow();
    if (choice_shown_) choice_shown_();
  });
  choice_waits_.push_back(window);
  while (!choice_closed_ && !Ended()) {
    window->exec();
    if (QCoreApplication::closingDown()) break;
  }
  choice_waits_.pop_back();
  if (window != choice_) Retire(window);
  if (ended_) throw *ended_;  // closed meanwhile, with an end that returned
  ReactivateMain();
}

int QtHost::ChoiceSelectedIndex() { return choice_ ? choice_->SelectedIndex() : -1; }

void QtHost::OpenChoiceList() {
  if (!choice_) return;
  choice_->OpenList();
  if (observer_) observer_->ChoiceListOpened();
}

void QtHost::FocusDecide() {
  if (choice_) choice_->FocusDecide();
}

void QtHost::PlaceChoice(platform::Place place) {
  if (choice_) choice_->move(OnScreen(*choice_, {ToPixels(place.left), ToPixels(place.top)}));
}

// The decision runs inside a click of the window's own button: the window is
// hidden, and kept for the next load once its modal wait has returned.
void QtHost::CloseChoice() {
  choice_due_ = false;
  if (!choice_) return;
  choice_closed_ = true;
  choice_->Close();
  ChoiceWindow* window = std::exchange(choice_, nullptr);
  if (std::find(choice_waits_.begin(), choice_waits_.end(), window) == choice_waits_.end()) {
    Retire(window);
  }
}

// Of the windows closed by a choice inside a choice's body, one is kept.
void QtHost::Retire(ChoiceWindow* window) {
  if (!spare_choice_) {
    spare_choice_ = window;
  } else if (window != spare_choice_) {
    window->deleteLater();
  }
}

// --- DebugForm ---

// The watch window stays above the backdrop: it is raised whenever it is
// shown and whenever the backdrop comes up or is clicked.
void QtHost::ShowWatch() {
  if (!watch_) {
    watch_ = new WatchWindow(*this);
    group_->Add(watch_);
    if (!options_.watch_timer_runs) watch_->Timer1().stop();
  }
  watch_->show();
  TieWatch();
  Raise(watch_);
}

// Form1's own to the window manager: a click in it raises Form1 with it,
// never the backdrop over Form1. Once both are shown: a show clears the
// hint, and a window manager passes over a tie to a window not yet mapped.
void QtHost::TieWatch() {
  if (watch_ && watch_->isVisible() && main_ && main_->isVisible())
    SetTransientFor(*watch_, *main_);
}

void QtHost::RaiseWatch() {
  if (watch_ && watch_->isVisible()) Raise(watch_);
}

bool QtHost::TickWatch() {
  if (!watch_) return false;
  QTimer& timer = watch_->Timer1();
  timer.setSingleShot(true);
  timer.start(0);
  return true;
}

Text QtHost::NameBox(int probe) { return watch_ ? FromQString(watch_->NameBox(probe)) : Text(); }

void QtHost::SetValueBox(int probe, const Text& value) {
  if (watch_) watch_->SetValueBox(probe, ToQString(value));
}

// --- MainCG ---

std::optional<Text> QtHost::LoadPicture(const Text& path) {
  picture::Loaded loaded = picture::LoadPicture(path);
  if (loaded.error) return loaded.error;
  main_->SetPicture(std::move(loaded.image));
  picture_path_ = path;
  return std::nullopt;
}

// --- long runs ---

void QtHost::Poll() {
  if (since_poll_.isValid() && since_poll_.elapsed() < kPollMs) return;
  since_poll_.start();
  if (!shown_ && since_start_.elapsed() > kShowEarlyMs) ShowEarly();
  if (observer_) observer_->RunPolled();
  qApp->installEventFilter(gate_.get());
  QCoreApplication::processEvents();
  qApp->removeEventFilter(gate_.get());
  // Closed while running, with an end that returned (tests): unwind the run.
  if (ended_) throw *ended_;
}

}  // namespace tsuzuri::desktop
