// SPDX-License-Identifier: MIT
#pragma once
// The reader's comforts on Form1: backlog, skip and auto, quick save and
// load, screenshot, the volumes and mute, the right-click menu, the help box and
// the settings. Each one either reads the player's state or presses the
// page button, so none changes what a story does. One event filter over the
// application takes their keys and clicks before the windows see them.

#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/reader_settings.h"
#include "reader/key_map.h"
#include "reader/read_text.h"

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class QWidget;

namespace tsuzuri::desktop {

class BacklogView;
class GoingBack;
class MainWindow;
class MusicWatch;
class PageHistory;
class ReaderNote;
class QtHost;
class QuickSave;
class SkipAuto;
struct Comfort;

struct ComfortOptions {
  std::string story_path;                 // the story's msg.txt, absolute
  const MusicWatch* music = nullptr;      // for saves: what the music device plays
  std::function<void(float)> set_volume;  // of everything, 0 (mute) to 1
  std::function<void(float music, float sound)> set_volumes;  // each 0 (mute) to 1
  std::function<void(double)> set_zoom;                       // from the stored settings, at start
  bool zoom_given = false;                                    // --scale was given: it wins at start
  std::function<bool()> ctrl_held;                            // default: the keyboard's state
  // Opens the story at an absolute path (Ctrl+O, the menu); none: no open.
  std::function<void(const std::string&)> open_story;
  // At start, with an autosave there: asks whether to go on from it ("続きから")
  // or start at the beginning; ask_continue answers it (default: a box).
  bool offer_continue = false;
  std::function<bool()> ask_continue;
};

class Comforts : public QObject {
  Q_DECLARE_TR_FUNCTIONS(Comforts)

 public:
  // After host.Start(): Form1 exists.
  Comforts(QtHost& host, ComfortOptions options);
  ~Comforts() override;

  bool eventFilter(QObject* watched, QEvent* event) override;
  // Writes what is kept between runs and not yet written (the pages read):
  // the player may end without destroying the comforts.
  void Keep();

  // What the keys do, for the menu and for tests.
  void OpenBacklog();
  void CloseBacklog();
  void Skip();
  void ToggleAuto();
  void QuickSaveNow();
  void QuickLoadNow();
  void ShowSlots();  // the save/load screen
  void Autosave();   // quietly: at each choice and as the main window closes
  void Screenshot();
  void ChangeVolume(int step);  // percent
  void ChangeMusicVolume(int step);
  void ChangeSoundVolume(int step);
  void ToggleMute();
  void ShowHelp();
  void ShowSettings();
  void OpenStory();  // the open dialog, in the story's folder
  void ShowMenu(const QPoint& global);
  // Back one page, or to the choice before it (Backspace); false when none
  // lies behind or the player cannot go back now.
  bool GoBack();
  // The backlog's "このページに戻る": back to that page of the history.
  void GoBackToPage(uint64_t page);

  const PageHistory& History() const { return *history_; }
  BacklogView& Backlog();  // built on first use
  SkipAuto& Turns() { return *turns_; }
  ReaderNote& Note() { return *note_; }
  QuickSave& Saves() { return *saves_; }
  const GoingBack& Rollback() const { return *going_back_; }
  const ReaderSettings& Settings() const { return settings_; }
  const reader::ReadText& Read() const { return read_; }
  QString StoryName() const;

 private:
  void StartTurns(MainWindow& form1);
  void StartGoingBack();
  void FollowPages();
  bool BacklogOpen() const;
  bool OnKey(QKeyEvent& key);
  bool OnBacklogKey(QKeyEvent& key);
  bool OnChoiceKey(QKeyEvent& key);
  bool InChoiceWindow(const QWidget& widget) const;
  bool OnWheel(QWheelEvent& wheel);
  bool OnMouse(QWidget& widget, QMouseEvent& mouse);
  bool OnAction(reader::Action action, bool repeat);
  std::function<void()> Run(reader::Action action);
  std::vector<Comfort> Table();
  void PageRead();  // the page button went down on a page
  void SendKey(int key, Qt::KeyboardModifiers modifiers);
  void ApplyVolume();
  // Empty when stored, else the line for the note that says why not.
  QString StoreSettings();
  void OfferContinue(int tries_left);
  bool AskContinue();

  QtHost& host_;
  ComfortOptions options_;
  ReaderSettings settings_;
  std::unique_ptr<PageHistory> history_;
  reader::ReadText read_;
  BacklogView* backlog_ = nullptr;  // children of Form1
  ReaderNote* note_ = nullptr;
  std::unique_ptr<SkipAuto> turns_;
  std::unique_ptr<QuickSave> saves_;
  std::unique_ptr<GoingBack> going_back_;
};

}  // namespace tsuzuri::desktop
