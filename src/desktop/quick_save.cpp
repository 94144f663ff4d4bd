// SPDX-License-Identifier: MIT
#include "desktop/quick_save.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <chrono>
#include <filesystem>
#include <variant>

#include "core/shell/player.h"
#include "desktop/at_page.h"
#include "desktop/music_watch.h"
#include "desktop/qt_host.h"
#include "desktop/qt_text.h"
#include "desktop/watch_window.h"
#include "picture/picture_loader.h"

namespace tsuzuri::desktop {

namespace {

// FNV-1a: the same file name for the same story on every build.
uint64_t PathHash(const std::string& path) {
  uint64_t hash = 14695981039346656037ull;
  // Read as unsigned so that a byte above 127 is not sign-extended, which would change the hash
  // where char is signed.
  for (unsigned char c : path) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

QString Note(const char* text) { return QString::fromUtf8(text); }

}  // namespace

QString SavesFolder() {
  QString data = qEnvironmentVariable("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME counts as unset, so the saves never depend on the current directory.
  if (data.isEmpty() || QDir::isRelativePath(data)) data = QDir::homePath() + "/.local/share";
  return data + "/tsuzuri/saves";
}

QString SaveFileFor(const std::string& story_path) {
  std::filesystem::path path(story_path);
  // The folder name is for people to read: /a/rain/main gives "rain", and a bare file name, having
  // no parent, gives "story". The hash of the whole path tells apart stories whose folders share a
  // name.
  QString folder = QString::fromStdString(path.parent_path().filename().string());
  if (folder.isEmpty()) folder = "story";
  return QStringLiteral("%1/%2-%3.json")
      .arg(SavesFolder(), folder)
      .arg(PathHash(story_path), 16, 16, QLatin1Char('0'));
}

// Gives nullopt when the size or the time cannot be read, as for a missing file. The time is
// counted from the file clock's own epoch, so it is a mark to compare, not a calendar date.
std::optional<StoryIdentity> IdentifyStory(const std::string& story_path) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(story_path, error);
  if (error) return std::nullopt;
  const auto modified = std::filesystem::last_write_time(story_path, error);
  if (error) return std::nullopt;
  const auto since_epoch = modified.time_since_epoch();
  return StoryIdentity{
      story_path, size,
      std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count()};
}

QuickSave::QuickSave(QtHost& host, const MusicWatch* music, std::string story_path)
    : host_(host), music_(music), story_path_(std::move(story_path)) {}

// Gathers the whole save in memory before touching the disk. Without a watch window the probes
// keep their default values.
QString QuickSave::Save() {
  if (!WaitsAtPage(host_)) return Note(kNotNowNote);
  std::optional<StoryIdentity> story = IdentifyStory(story_path_);
  if (!story) return Note(kCannotWriteNote);
  SaveData save;
  save.story = *story;
  save.core = host_.Player()->TakeSnapshot();
  save.picture = host_.PicturePath();
  if (music_) save.music = music_->Playing();
  if (WatchWindow* watch = host_.DebugForm()) {
    for (int i = 0; i < kSaveProbes; ++i) save.probes[i] = FromQString(watch->NameBox(i));
  }
  const QString file = File();
  QSaveFile out(file);
  const std::string text = WriteSave(save);
  // Each step runs only if the one before it worked. The folder must exist before open, as
  // QSaveFile puts its temporary file there, and a short write never reaches commit, so an earlier
  // save stays whole.
  bool written = QDir().mkpath(QFileInfo(file).path()) && out.open(QIODevice::WriteOnly) &&
                 out.write(text.data(), static_cast<qint64>(text.size())) ==
                     static_cast<qint64>(text.size()) &&
                 out.commit();
  return Note(written ? kSavedNote : kCannotWriteNote);
}

QString QuickSave::Load() {
  if (!WaitsAtPage(host_)) return Note(kNotNowNote);
  QFile in(File());
  // Asked before open, so that having no save is told apart from having one that cannot be read.
  if (!in.exists()) return Note(kNoSaveNote);
  if (!in.open(QIODevice::ReadOnly)) return Note(kDamagedNote);
  const QByteArray bytes = in.readAll();
  auto read = ReadSave(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
  // ReadSave gives either the reason it refused the bytes, shown in the note, or the data, which
  // still has to pass the checks in Apply.
  if (auto* why = std::get_if<std::string>(&read)) {
    return Note(kDamagedNote) + QStringLiteral("（%1）").arg(QString::fromStdString(*why));
  }
  return Apply(std::get<SaveData>(read));
}

// Everything is checked before anything changes.
QString QuickSave::Apply(const SaveData& save) {
  if (save.story.path != story_path_) return Note(kForeignNote);
  // A story file that is gone is answered like one that was edited: either way the snapshot may no
  // longer fit it.
  if (std::optional<StoryIdentity> now = IdentifyStory(story_path_); !now || !(*now == save.story)) {
    return Note(kChangedNote);
  }
  // A trial load whose image is thrown away: a picture that no longer opens turns the save down
  // while the player is still untouched.
  if (!save.picture.empty() && picture::LoadPicture(save.picture).error) {
    return Note(kChangedNote);
  }
  host_.Player()->Restore(save.core, save.music);
  host_.LoadPicture(save.picture);
  if (WatchWindow* watch = host_.DebugForm()) {
    for (int i = 0; i < kSaveProbes; ++i) watch->SetNameBox(i, ToQString(save.probes[i]));
  }
  return Note(kLoadedNote);
}

}  // namespace tsuzuri::desktop
