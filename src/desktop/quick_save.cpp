// SPDX-License-Identifier: MIT
#include "desktop/quick_save.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <filesystem>
#include <variant>

#include "core/shell/player.h"
#include "desktop/at_page.h"
#include "desktop/music_watch.h"
#include "desktop/qt_host.h"
#include "desktop/qt_text.h"
#include "desktop/save_check.h"
#include "desktop/watch_window.h"
#include "kit/file_io.h"
#include "picture/picture_loader.h"

namespace tsuzuri::desktop {

namespace {

// FNV-1a: the same file name for the same story on every build.
uint64_t PathHash(const std::string& path) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : path) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

QString Note(const char* text) { return QCoreApplication::translate("QuickSave", text); }

std::string Why(const char* text) { return Note(text).toStdString(); }

QString Note(const char* text, const std::string& why) {
  return Note(text) +
         QCoreApplication::translate("QuickSave", "（%1）").arg(QString::fromStdString(why));
}

// The story's records as the player reads them, or nothing when the file cannot be read.
std::optional<StoryTexts> ReadStory(const std::string& story_path) {
  std::string image;
  std::string reason;
  if (!kit::ReadWholeFile(story_path, kit::InputKind::kRecordFile, image, reason))
    return std::nullopt;
  return SplitStory(image);
}

}  // namespace

QString SavesFolder() {
  QString data = qEnvironmentVariable("XDG_DATA_HOME");
  if (data.isEmpty() || QDir::isRelativePath(data)) data = QDir::homePath() + "/.local/share";
  return data + "/tsuzuri/saves";
}

QString SaveFileFor(const std::string& story_path) {
  std::filesystem::path path(story_path);
  QString folder = QString::fromStdString(path.parent_path().filename().string());
  if (folder.isEmpty()) folder = "story";
  return QStringLiteral("%1/%2-%3.json")
      .arg(SavesFolder(), folder)
      .arg(PathHash(story_path), 16, 16, QLatin1Char('0'));
}

std::optional<StoryIdentity> IdentifyStory(const std::string& story_path) {
  struct stat st;
  if (::stat(story_path.c_str(), &st) != 0) return std::nullopt;
  const int64_t modified_ns = int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
  return StoryIdentity{story_path, static_cast<uint64_t>(st.st_size), modified_ns};
}

QuickSave::QuickSave(QtHost& host, const MusicWatch* music, std::string story_path)
    : host_(host), music_(music), story_path_(std::move(story_path)) {}

QString QuickSave::Save() {
  if (!WaitsAtPage(host_)) return Note(kNotNowNote);
  std::optional<StoryIdentity> story = IdentifyStory(story_path_);
  if (!story)
    return Note(kCannotWriteNote,
                Why(QT_TRANSLATE_NOOP("QuickSave", "物語のファイルを調べられません")));
  SaveData save;
  save.story = *story;
  save.core = host_.Player()->TakeSnapshot();
  save.picture = save.core.picture;
  save.music = music_ ? music_->Playing() : save.core.music;
  if (WatchWindow* watch = host_.DebugForm()) {
    for (int i = 0; i < kSaveProbes; ++i) save.probes[i] = FromQString(watch->NameBox(i));
  }
  const QString file = File();
  if (!QDir().mkpath(QFileInfo(file).path())) {
    return Note(kCannotWriteNote,
                Why(QT_TRANSLATE_NOOP("QuickSave", "保存先のフォルダを作れません")));
  }
  const FileStatus written =
      WriteOwnFile(file.toStdString(), WriteSave(save), kMaxSaveBytes, *calls_);
  if (!written.Ok()) return Note(kCannotWriteNote, ProblemText(written, kMaxSaveBytes));
  return Note(kSavedNote);
}

QString QuickSave::Load() {
  if (!WaitsAtPage(host_)) return Note(kNotNowNote);
  const FileRead read = ReadOwnFile(File().toStdString(), kMaxSaveBytes);
  if (read.status.problem == FileProblem::kMissing) return Note(kNoSaveNote);
  if (!read.status.Ok()) return Note(kUnreadableNote, ProblemText(read.status, kMaxSaveBytes));
  auto parsed = ReadSave(read.bytes);
  if (auto* why = std::get_if<std::string>(&parsed)) return Note(kDamagedNote, *why);
  return Apply(std::move(std::get<SaveData>(parsed)));
}

// Everything is checked before anything changes.
QString QuickSave::Apply(SaveData save) {
  if (save.story.path != story_path_) return Note(kForeignNote);
  std::optional<StoryIdentity> now = IdentifyStory(story_path_);
  if (!now || !(*now == save.story)) return Note(kChangedNote);
  std::optional<StoryTexts> story = ReadStory(story_path_);
  if (!story) return Note(kChangedNote);
  if (std::optional<std::string> why = CheckSave(save, *story)) return Note(kImpossibleNote, *why);
  if (!save.picture.empty() && picture::LoadPicture(save.picture).error) {
    return Note(kChangedNote);
  }
  save.core.picture = save.picture;
  host_.Player()->Restore(save.core, save.music);
  if (WatchWindow* watch = host_.DebugForm()) {
    for (int i = 0; i < kSaveProbes; ++i) watch->SetNameBox(i, ToQString(save.probes[i]));
  }
  return Note(kLoadedNote);
}

}  // namespace tsuzuri::desktop
