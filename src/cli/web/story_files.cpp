// SPDX-License-Identifier: MIT
#include "cli/web/story_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>

#include "audio/media_device.h"
#include "audio/story_programs.h"
#include "cli/web/export_site.h"
#include "core/store/lookup.h"
#include "kit/file_io.h"
#include "modules/picture_client.h"
#include "picture/picture_file.h"

namespace tsuzuri::webexport {

namespace fs = std::filesystem;

namespace {

// Media files up to this size, up to kEarlyBytes in all, are asked for early.
constexpr size_t kEarlyFileBytes = 32 * 1024;
constexpr size_t kEarlyBytes = 128 * 1024;

// Works inside the story's folder, where the player's lookup rules apply.
class InFolder {
 public:
  explicit InFolder(const fs::path& dir) : saved_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    entered_ = saved_ >= 0 && ::chdir(dir.c_str()) == 0;
  }
  ~InFolder() {
    if (entered_ && ::fchdir(saved_) != 0) {
      // Every path used after this is absolute.
    }
    if (saved_ >= 0) ::close(saved_);
  }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;
  bool Entered() const { return entered_; }

 private:
  int saved_;
  bool entered_ = false;
};

// What a site needs from the story's folder, read as the players read it.
class StoryCopy {
 public:
  StoryCopy(SiteWriter& writer, std::ostream& err) : writer_(writer), err_(err) {}

  // Copies the file the name stands for as the players read it; false when
  // it cannot be exported at all.
  bool Add(kit::MediaKind kind, const Text& name) {
    std::string written = ToUtf8(name);
    if (written.empty()) return true;
    store::StoryFile file = store::ReadStoryFile(written, audio::kMaxMediaBytes);
    if (file.fault == store::FileFault::kEscapes) {
      err_ << kExportProgram << ": " << kit::MediaKindName(kind) << " file \"" << written
           << "\" is outside the story's folder: it is never exported\n";
      return false;
    }
    std::string found =
        fs::path(store::ResolveStoryPath(written)).lexically_normal().generic_string();
    if (file.fault == store::FileFault::kFolder && found != ".") paths_.folders.insert(found);
    // Lint has said why; the page stays silent or stops there, as the players do.
    if (file.fault != store::FileFault::kNone) return true;
    if (kind != kit::MediaKind::kPicture) return Put(found, file.bytes);
    return AddPicture(name, found, file.bytes);
  }

  // A picture the players refuse goes as bytes the page refuses in the same
  // words, never as what a browser might show.
  bool AddPicture(const Text& name, const std::string& found, const std::vector<uint8_t>& bytes) {
    std::string why;
    if (!modules::CanCheckPictures(&why)) {
      err_ << kExportProgram << ": picture \"" << ToUtf8(name)
           << "\" cannot be checked as the players check it: " << why << '\n';
      return false;
    }
    modules::PictureCheck check = modules::CheckPicture(name);
    if (!check.error) return Put(found, Smallest(name, bytes));
    std::optional<std::vector<uint8_t>> stand_in = picture::RefusedStandIn(bytes, *check.error);
    if (stand_in) return Put(found, *stand_in);
    err_ << kExportProgram << ": warning: picture \"" << ToUtf8(name)
         << "\" is left out of the site: " << ToUtf8(*check.error) << '\n';
    return true;
  }

  // A bitmap, or a PNG without colour data of its own, goes as a PNG of the
  // same pixels under its own name (the page decodes by content), when that is
  // smaller. JPEG and GIF are left as they are: re-encoding would lose or alter them.
  static std::vector<uint8_t> Smallest(const Text& name, const std::vector<uint8_t>& bytes) {
    std::string format = picture::SignedFormat(bytes);
    if (format != "bmp" && (format != "png" || HasColourData(bytes))) return bytes;
    std::optional<std::vector<uint8_t>> png = modules::PictureAsPng(name);
    return png && png->size() < bytes.size() ? *png : bytes;
  }

  // A PNG chunk that tells the browser how to show its colours, which a
  // re-encoding would drop.
  static bool HasColourData(const std::vector<uint8_t>& bytes) {
    std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (std::string_view chunk : {"gAMA", "iCCP", "sRGB", "cHRM", "sBIT"}) {
      if (all.find(chunk) != std::string_view::npos) return true;
    }
    return false;
  }

  // The story's own record file; a folder with only a story source has none.
  bool AddRecords() {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status("msg.txt", ec))) return true;
    store::StoryFile file = store::ReadStoryFile("msg.txt", kit::InputLimit{}.RecordFileBytes());
    if (file.fault == store::FileFault::kNone) return Put("msg.txt", file.bytes);
    err_ << kExportProgram << ": msg.txt cannot be exported: " << store::FaultText(file) << '\n';
    return false;
  }

  const StoryPaths& Paths() const { return paths_; }

 private:
  bool Put(const std::string& file, const std::vector<uint8_t>& bytes) {
    if (!paths_.files.insert(file).second) return true;
    // msg.txt is asked for early anyway.
    if (file != "msg.txt" && bytes.size() <= kEarlyFileBytes &&
        early_bytes_ + bytes.size() <= kEarlyBytes) {
      early_bytes_ += bytes.size();
      paths_.early.push_back(file);
    }
    std::string reason;
    std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (writer_.Write("story/" + file, data, reason)) return true;
    err_ << kExportProgram << ": " << reason << '\n';
    return false;
  }

  SiteWriter& writer_;
  std::ostream& err_;
  StoryPaths paths_;
  size_t early_bytes_ = 0;
};

}  // namespace

bool CopyStoryFiles(const fs::path& story, const std::vector<MediaName>& names, SiteWriter& writer,
                    StoryPaths& paths, std::ostream& err) {
  InFolder here(story);
  if (!here.Entered()) {
    err << kExportProgram << ": cannot enter " << story.string() << ": " << std::strerror(errno)
        << '\n';
    return false;
  }
  StoryCopy copy(writer, err);
  bool ok = copy.AddRecords();
  for (const MediaName& media : names) ok = copy.Add(media.kind, media.name) && ok;
  paths = copy.Paths();
  paths.programs = audio::StoryPrograms(".");
  return ok;
}

}  // namespace tsuzuri::webexport
