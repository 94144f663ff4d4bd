// SPDX-License-Identifier: MIT
#include "kit/lint_media.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "audio/medium_check.h"
#include "core/os/read_file.h"
#include "core/store/lookup.h"
#include "modules/picture_client.h"

namespace tsuzuri::kit {

namespace {

// The player resolves names against its working folder; the linter borrows
// the story's folder as working folder for the length of one lookup.
class InFolder {
 public:
  // The working folder belongs to the whole process: while an InFolder lives, relative paths in
  // every thread resolve against dir.
  explicit InFolder(const std::string& dir) {
    if (dir.empty() || dir == ".") return;
    // An open descriptor, not a path, remembers the old folder, so fchdir finds the way back even
    // if that folder is renamed meanwhile.
    saved_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (saved_ >= 0 && ::chdir(dir.c_str()) != 0) {
      ::close(saved_);
      // -1 tells the destructor that there is no folder to go back to.
      saved_ = -1;
    }
  }
  ~InFolder() {
    if (saved_ < 0) return;
    if (::fchdir(saved_) != 0) {
      // Nothing sensible is left to do; the next lookup reports what it finds.
    }
    ::close(saved_);
  }
  // A copy would close the same descriptor a second time.
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  int saved_ = -1;
};

bool IsFile(const std::string& path) {
  struct stat st;
  // stat follows symbolic links, so a link to a regular file counts; a folder, FIFO or device does
  // not.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The first bytes of a file; empty when it cannot be read (a FIFO is never waited on).
std::string Head(const std::string& path, size_t n) {
  return os::ReadRegularFile(path, os::Head(n)).bytes;
}

std::optional<MediaProblem> CheckAudioKind(MediaKind kind, const std::string& path,
                                           const std::string& shown) {
  // Twelve bytes reach just past "WAVE": "RIFF" at 0, a four-byte size, then the form type at 8.
  std::string head = Head(path, 12);
  // The size test must come before compare(8, ...), which throws when the position lies beyond the
  // end. An unreadable file gives an empty head and so fails either test.
  bool ok = kind == MediaKind::kMusic ? head.compare(0, 4, "MThd") == 0
                                      : head.size() >= 12 && head.compare(0, 4, "RIFF") == 0 &&
                                            head.compare(8, 4, "WAVE") == 0;
  if (ok) return std::nullopt;
  // Not an error: the player goes on without the sound.
  return MediaProblem{false, std::string(MediaKindName(kind)) + " file \"" + shown +
                                 "\" is not a " +
                                 (kind == MediaKind::kMusic ? "Standard MIDI File" : "WAV file") +
                                 ": it will not play"};
}

// What every player refuses before it opens the file, as it would say it.
std::optional<Text> RefusedByPlayers(MediaKind kind, const std::string& path) {
  // Whatever is not music is taken as a sound, so pictures must not be passed here.
  audio::Channel channel =
      kind == MediaKind::kMusic ? audio::Channel::kMusic : audio::Channel::kSound;
  return audio::RefusedMediumReason(channel, FromUtf8(path));
}

MediaProblem OutsideProblem(MediaKind kind, const std::string& as_written) {
  // A picture outside the folder is an error, since the player stops at it; music and sounds are
  // only left silent.
  bool stops = kind == MediaKind::kPicture;
  return MediaProblem{stops, std::string(MediaKindName(kind)) + " file \"" + as_written +
                                 "\" is outside the story's folder" +
                                 (stops ? ": the player stops here" : ": nothing plays")};
}

}  // namespace

const char* MediaKindName(MediaKind kind) {
  switch (kind) {
    case MediaKind::kPicture:
      return "picture";
    case MediaKind::kMusic:
      return "music";
    case MediaKind::kSound:
      return "sound";
  }
  return "";
}

std::optional<MediaProblem> FolderMediaChecker::Check(MediaKind kind, const Text& name) {
  auto key = std::make_pair(kind, name);
  auto it = seen_.find(key);
  // A stored nullopt is an answer too: a name without a problem is not looked up again, and later
  // changes on disk go unseen by this checker.
  if (it != seen_.end()) return it->second;
  std::optional<MediaProblem> problem = CheckUncached(kind, name);
  seen_.emplace(key, problem);
  return problem;
}

std::optional<MediaProblem> FolderMediaChecker::CheckUncached(MediaKind kind, const Text& name) {
  // Must stand before the first file test and live until the return, as all paths below are
  // relative to the story's folder.
  InFolder in_folder(dir_);
  std::string as_written = ToUtf8(name);
  std::string path = as_written;
  std::optional<MediaProblem> lookup_note;
  // The name as written is judged before the disk is touched; the path the lookup settles on is
  // judged again further down.
  if (store::EscapesStoryFolder(as_written)) return OutsideProblem(kind, as_written);
  if (!IsFile(as_written)) {
    path = store::ResolveStoryPath(as_written);
    // An unchanged path has just failed IsFile, so only a different one is worth testing.
    if (path == as_written || !IsFile(path)) {
      bool stops = kind == MediaKind::kPicture;
      return MediaProblem{stops, std::string(MediaKindName(kind)) + " file \"" + as_written +
                                     "\" does not exist" +
                                     (stops ? ": the player stops here" : ": nothing plays")};
    }
    // Held back, not returned: a graver problem found below takes its place, and it is reported
    // only if the file passes the other checks.
    lookup_note = MediaProblem{false, std::string(MediaKindName(kind)) + " file \"" + as_written +
                                          "\" exists only through the Windows lookup rules (as \"" +
                                          path + "\"): name it exactly as on disk"};
  }
  if (store::LeavesStoryFolder(path)) return OutsideProblem(kind, as_written);
  if (kind == MediaKind::kPicture) {
    modules::PictureCheck loaded = modules::CheckPicture(FromUtf8(path));
    if (loaded.error) {
      return MediaProblem{true, "picture \"" + as_written + "\" cannot be loaded: " +
                                    ToUtf8(*loaded.error) + "; the player stops here"};
    }
  } else if (auto bad_kind = CheckAudioKind(kind, path, as_written)) {
    // A wrong header is reported first, and the players' refusal is then not asked for, so one
    // name yields one problem.
    return bad_kind;
  } else if (auto refused = RefusedByPlayers(kind, path)) {
    return MediaProblem{true, std::string(MediaKindName(kind)) + " file \"" + as_written +
                                  "\" is refused: " + ToUtf8(*refused) + "; the player stops here"};
  }
  return lookup_note;
}

}  // namespace tsuzuri::kit
