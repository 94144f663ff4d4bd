// SPDX-License-Identifier: MIT
#include "desktop/quick_save.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <filesystem>
#include <variant>

#include "core/shell/player.h"
#include "desktop/at_page.h"
#include "desktop/main_window.h"
#include "desktop/music_watch.h"
#include "desktop/qt_host.h"
#include "desktop/qt_text.h"
#include "desktop/thumbnail.h"
#include "desktop/watch_window.h"
#include "kit/file_io.h"
#include "picture/picture_loader.h"
#include "reader/save_check.h"
#include "reader/save_words.h"

namespace tsuzuri::desktop {

namespace {

// FNV-1a: the same file name for the same story on every build.
uint64_t PathHash(const std::string& path) {
  uint64_t hash = 14695981039346656037ull;
  // Unsigned char keeps bytes above 0x7F, as in a Japanese folder name, from being sign-extended
  // into the high bits. The product wraps at 64 bits, as FNV-1a requires. Other constants would
  // give other file names, and saves already on disk would no longer be found.
  for (unsigned char c : path) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

QString Note(const char* text) { return QCoreApplication::translate("QuickSave", text); }

std::string Why(const char* text) { return Note(text).toStdString(); }

QString Note(const char* text, const std::string& why) {
  // The reason goes in full-width brackets after the note, each translated on its own.
  return Note(text) +
         QCoreApplication::translate("QuickSave", "（%1）").arg(QString::fromStdString(why));
}

// The story's records as the player reads them, or nothing when the file cannot be read.
std::optional<reader::StoryTexts> ReadStory(const std::string& story_path) {
  std::string image;
  std::string reason;
  if (!kit::ReadWholeFile(story_path, kit::InputKind::kRecordFile, image, reason))
    return std::nullopt;
  return reader::SplitStory(image);
}

QString SavedNote(Slot slot) { return QString::fromStdString(reader::SavedWords(slot)); }

QString LoadedNote(Slot slot) { return QString::fromStdString(reader::LoadedWords(slot)); }

// The note for a load the slots refused, in the library's words.
QString RefusedNote(const reader::SlotLoad& load) {
  return QString::fromStdString(reader::RefusedWords(load));
}

}  // namespace

QString SavesFolder() {
  QString data = qEnvironmentVariable("XDG_DATA_HOME");
  // A relative path counts as unset: XDG_DATA_HOME=data gives ~/.local/share, not a folder that
  // moves with the working directory.
  if (data.isEmpty() || QDir::isRelativePath(data)) data = QDir::homePath() + "/.local/share";
  return data + "/tsuzuri/saves";
}

QString SaveFileFor(const std::string& story_path) {
  std::filesystem::path path(story_path);
  // For /books/rain/msg.txt the folder is "rain", so the name is "rain-", 16 hex digits and
  // ".json". A story directly under / has a parent with no file name, and "story" stands in. The
  // folder name alone is no key, as two stories may share it; the hash covers the whole path.
  QString folder = QString::fromStdString(path.parent_path().filename().string());
  if (folder.isEmpty()) folder = "story";
  return QStringLiteral("%1/%2-%3.json")
      .arg(SavesFolder(), folder)
      .arg(PathHash(story_path), 16, 16, QLatin1Char('0'));
}

std::optional<StoryIdentity> IdentifyStory(const std::string& story_path) {
  struct stat st;
  if (::stat(story_path.c_str(), &st) != 0) return std::nullopt;
  // Seconds are widened to 64 bits before the multiplication, which would overflow a 32-bit type.
  // 2 s and 5 ns become 2'000'000'005.
  const int64_t modified_ns = int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
  return StoryIdentity{story_path, static_cast<uint64_t>(st.st_size), modified_ns};
}

// Members are initialised in the order the class declares them: files_ needs story_path_, and
// slots_ needs files_, so that order must stay. The parameter has been moved from by then, hence
// story_path_ in SaveFileFor.
QuickSave::QuickSave(QtHost& host, const MusicWatch* music, std::string story_path)
    : host_(host),
      music_(music),
      story_path_(std::move(story_path)),
      files_(SaveFileFor(story_path_).toStdString()),
      slots_(files_) {
  // Form1 is looked up at each save, not once here, since the host may have no main window; the
  // save then gets an empty thumbnail.
  thumbnail_ = [this] { return host_.Form1() ? Thumbnail(*host_.Form1()) : std::string(); };
}

QString QuickSave::File(Slot slot) const {
  return QString::fromStdString(files_.FileOf(reader::SlotName(slot)));
}

std::vector<reader::SlotSummary> QuickSave::List() { return slots_.List(); }

bool QuickSave::Holds(Slot slot) {
  // Only a missing file counts as an empty slot; one that is damaged or cannot be read still
  // counts as held.
  return files_.ReadBlob(reader::SlotName(slot)).problem != reader::SlotStore::Problem::kMissing;
}

QString QuickSave::Save(Slot slot, const QWidget* over) {
  if (!WaitsForReader(host_, over)) return Note(kNotNowNote);
  std::optional<StoryIdentity> story = IdentifyStory(story_path_);
  if (!story)
    return Note(kCannotWriteNote,
                Why(QT_TRANSLATE_NOOP("QuickSave", "物語のファイルを調べられません")));
  SaveData save;
  save.story = *story;
  save.core = host_.Player()->TakeSnapshot();
  save.picture = save.core.picture;
  // With a watched device, what it is playing goes into the save; without one, the snapshot's own
  // music does.
  save.music = music_ ? music_->Playing() : save.core.music;
  // The name boxes are read from the watch window itself. Without that window the probes keep
  // their default values.
  if (WatchWindow* watch = host_.DebugForm()) {
    for (int i = 0; i < reader::kSaveProbes; ++i) save.probes[i] = FromQString(watch->NameBox(i));
  }
  if (thumbnail_) save.thumbnail = thumbnail_();
  // A value here is the reason for a failure; an empty optional means the save was written.
  if (std::optional<std::string> why = slots_.Save(slot, std::move(save)))
    return Note(kCannotWriteNote, *why);
  return SavedNote(slot);
}

QString QuickSave::Load(Slot slot, const QWidget* over, bool* loaded) {
  // Cleared first, so that every early return below reports a save that did not go in.
  if (loaded) *loaded = false;
  if (!WaitsForReader(host_, over)) return Note(kNotNowNote);
  std::optional<reader::StoryTexts> texts = ReadStory(story_path_);
  reader::StoryNow now{story_path_, IdentifyStory(story_path_),
                       texts.value_or(reader::StoryTexts())};
  // A story that cannot be read now counts as changed, as one whose identity cannot be taken.
  if (!texts) now.identity.reset();
  reader::SlotLoad load = slots_.Load(slot, now);
  if (load.problem != reader::LoadProblem::kNone) return RefusedNote(load);
  // A trial load: only the error is looked at, so that a missing picture is found while the old
  // page still stands. An empty path means no picture and is not tried.
  const bool unloadable =
      !load.save.picture.empty() && picture::LoadPicture(load.save.picture).error;
  if (unloadable) return Note(kChangedNote);
  if (load.save.core.AtChoice()) {
    // Shown once the caller is done: the choice then waits for the reader
    // from the event loop, not inside this call or a screen over the page.
    QTimer::singleShot(0, host_.Form1(), [this, save = std::move(load.save)]() mutable {
      // The program may end before the timer fires, so this is asked again. Form1 as the timer's
      // context drops the call if the window is destroyed first.
      if (!host_.Ended()) Apply(std::move(save));
    });
  } else {
    Apply(std::move(load.save));
  }
  // For a save at a choice, this is set before the timer has run Apply: true then means accepted,
  // not yet on the screen.
  if (loaded) *loaded = true;
  return LoadedNote(slot);
}

// Everything was checked before: nothing changes until here.
void QuickSave::Apply(SaveData save) {
  // Load tried save.picture, not the path inside core, so the tried one is copied over for Restore
  // to use.
  save.core.picture = save.picture;
  host_.Player()->Restore(save.core, save.music);
  if (WatchWindow* watch = host_.DebugForm()) {
    for (int i = 0; i < reader::kSaveProbes; ++i) watch->SetNameBox(i, ToQString(save.probes[i]));
  }
}

}  // namespace tsuzuri::desktop
