// SPDX-License-Identifier: MIT
#include "cli/web/export_site.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "audio/media_device.h"
#include "cli/web/font_subset.h"
#include "cli/web/site_folder.h"
#include "cli/web/site_writer.h"
#include "core/store/lookup.h"
#include "kit/file_io.h"
#include "kit/lint.h"
#include "kit/lint_report.h"
#include "kit/story_input.h"
#include "modules/picture_client.h"
#include "picture/picture_file.h"

namespace tsuzuri::webexport {

namespace fs = std::filesystem;

namespace {

constexpr char kProgram[] = "tsuzuri-cli export-web";

// The synthesizer's files, wanted only by a story that plays music.
// The player's own messages, gathered by the web build for the font only.
constexpr char kMessages[] = "messages.txt";

const std::set<std::string> kSynthFiles = {"libfluidsynth-2.4.6.js", "js-synthesizer.min.js",
                                           "LICENSE.fluidsynth.txt"};

const char* KindName(kit::MediaKind kind) {
  switch (kind) {
    case kit::MediaKind::kPicture:
      return "picture";
    case kit::MediaKind::kMusic:
      return "music";
    case kit::MediaKind::kSound:
      return "sound";
  }
  return "";
}

// Lints as usual and remembers every name the story gives a media command.
class NamingMedia : public kit::MediaChecker {
 public:
  explicit NamingMedia(std::string dir) : folder_(std::move(dir)) {}
  std::optional<kit::MediaProblem> Check(kit::MediaKind kind, const Text& name) override {
    names_[kind].insert(name);
    return folder_.Check(kind, name);
  }
  const std::set<Text>& Names(kit::MediaKind kind) { return names_[kind]; }

 private:
  kit::FolderMediaChecker folder_;
  std::map<kit::MediaKind, std::set<Text>> names_;
};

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

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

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
      err_ << kProgram << ": " << KindName(kind) << " file \"" << written
           << "\" is outside the story's folder: it is never exported\n";
      return false;
    }
    // Lint has said why; the page stays silent or stops there, as the players do.
    if (file.fault != store::FileFault::kNone) return true;
    std::string found =
        fs::path(store::ResolveStoryPath(written)).lexically_normal().generic_string();
    if (kind != kit::MediaKind::kPicture) return Put(found, file.bytes);
    // A picture the players refuse goes as bytes the page refuses in the same
    // words, never as what a browser might show.
    modules::PictureCheck check = modules::CheckPicture(name);
    if (!check.error) return Put(found, file.bytes);
    std::optional<std::vector<uint8_t>> stand_in =
        picture::RefusedStandIn(file.bytes, *check.error);
    return !stand_in || Put(found, *stand_in);
  }

  // The story's own record file; a folder with only a story source has none.
  bool AddRecords() {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status("msg.txt", ec))) return true;
    store::StoryFile file = store::ReadStoryFile("msg.txt", kit::InputLimit{}.RecordFileBytes());
    if (file.fault == store::FileFault::kNone) return Put("msg.txt", file.bytes);
    err_ << kProgram << ": msg.txt cannot be exported: " << store::FaultText(file) << '\n';
    return false;
  }

  const std::set<std::string>& Files() const { return files_; }

 private:
  bool Put(const std::string& file, const std::vector<uint8_t>& bytes) {
    if (!files_.insert(file).second) return true;
    std::string reason;
    std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (writer_.Write("story/" + file, data, reason)) return true;
    err_ << kProgram << ": " << reason << '\n';
    return false;
  }

  SiteWriter& writer_;
  std::ostream& err_;
  std::set<std::string> files_;
};

// Every file the story names, and msg.txt; false when any of them stops the export.
bool CopyStoryFiles(const fs::path& story, NamingMedia& media, StoryCopy& copy, std::ostream& err) {
  InFolder here(story);
  if (!here.Entered()) {
    err << kProgram << ": cannot enter " << story.string() << ": " << std::strerror(errno) << '\n';
    return false;
  }
  bool ok = copy.AddRecords();
  for (auto kind : {kit::MediaKind::kPicture, kit::MediaKind::kMusic, kit::MediaKind::kSound}) {
    for (const Text& name : media.Names(kind)) ok = copy.Add(kind, name) && ok;
  }
  return ok;
}

void AddUtf8Text(const std::string& utf8, std::set<char32_t>& chars) {
  for (char16_t c : FromUtf8(utf8)) chars.insert(c);
}

// What the page may show: the story's text, the page's own words and the
// player's messages.
std::set<char32_t> ShownCharacters(const kit::Story& story, const fs::path& page) {
  std::set<char32_t> chars;
  for (char32_t c = 0x20; c < 0x7F; ++c) chars.insert(c);
  for (const kit::StoryRecord& record : story.records) {
    for (char16_t c : record.text) chars.insert(c);
  }
  std::error_code ec;
  for (fs::directory_iterator it(page, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    std::string ext = it->path().extension().string();
    if (ext == ".html" || ext == ".js" || ext == ".css" || ext == ".txt") {
      if (!kSynthFiles.contains(it->path().filename().string())) {
        AddUtf8Text(ReadWhole(it->path()), chars);
      }
    }
  }
  return chars;
}

bool CopyPage(const fs::path& page, SiteWriter& writer, bool music, std::string& reason) {
  std::error_code ec;
  for (fs::directory_iterator it(page, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    std::error_code type_error;
    if (!it->is_regular_file(type_error)) continue;
    std::string name = it->path().filename().string();
    if (!music && kSynthFiles.contains(name)) continue;
    if (name == kMessages) continue;
    if (!writer.Copy(it->path(), name, reason)) return false;
  }
  if (ec) reason = "cannot list " + page.string() + ": " + ec.message();
  return !ec;
}

bool WriteFont(const ExportOptions& options, const std::set<char32_t>& chars, SiteWriter& writer,
               std::string& reason) {
  constexpr char kSubset[] = "font/gothic-subset.woff2";
  fs::path path;
  if (!writer.Prepare(kSubset, path, reason)) return false;
  if (!SubsetFont(options.font, chars, path.string(), reason)) {
    reason = "cannot cut the font " + options.font + ": " + reason;
    return false;
  }
  return writer.Adopt(kSubset, reason) &&
         writer.Copy(options.font_licence, "font/LICENSE.txt", reason);
}

// Removes the build folder unless it became the site.
class BuildFolder {
 public:
  explicit BuildFolder(fs::path path) : path_(std::move(path)) {}
  ~BuildFolder() {
    std::error_code ignored;
    if (!kept_) fs::remove_all(path_, ignored);
  }
  BuildFolder(const BuildFolder&) = delete;
  BuildFolder& operator=(const BuildFolder&) = delete;
  const fs::path& Path() const { return path_; }
  void Keep() { kept_ = true; }

 private:
  fs::path path_;
  bool kept_ = false;
};

// The story folder as the other kit commands name a folder they cannot read.
bool StoryFolderReadable(const fs::path& story, std::ostream& err) {
  std::error_code ec;
  fs::file_status status = fs::status(story, ec);
  if (fs::is_directory(status)) return true;
  err << kProgram << ": " << story.string() << ": error: ";
  if (status.type() == fs::file_type::not_found || ec) {
    err << "cannot read: " << (ec ? ec.message() : std::strerror(ENOENT)) << '\n';
  } else {
    err << "not a folder: export-web takes the folder that holds the story\n";
  }
  return false;
}

// The site's real place: its folder's symlinks followed, no trailing separator.
fs::path RealSite(const std::string& site_dir) {
  fs::path site = fs::absolute(site_dir).lexically_normal();
  if (site.filename().empty()) site = site.parent_path();
  std::error_code ec;
  fs::path real = fs::weakly_canonical(site, ec);
  return ec ? site : real;
}

bool SeparateFolders(const fs::path& story, const fs::path& site, std::ostream& err) {
  const char* how = nullptr;
  switch (FolderOverlap(story, site)) {
    case Overlap::kNone:
      return true;
    case Overlap::kSame:
      how = " is the story folder ";
      break;
    case Overlap::kSiteInsideStory:
      how = " lies inside the story folder ";
      break;
    case Overlap::kStoryInsideSite:
      how = " holds the story folder ";
      break;
  }
  err << kProgram << ": the site folder " << site.string() << how << story.string()
      << ": nothing was written (choose a site folder outside the story's)\n";
  return false;
}

bool ReplaceableSite(const fs::path& site, std::ostream& err) {
  std::string refusal = ReplaceRefusal(site);
  if (refusal.empty()) return true;
  err << kProgram << ": " << refusal
      << "; nothing was changed (export into a new or empty folder, or one that holds a site "
         "export-web wrote)\n";
  return false;
}

struct SiteContents {
  bool music = false;
  bool sound = false;
  std::vector<std::string> files;
};

// Everything but the story's own files, written after them.
bool WriteRest(const ExportOptions& options, const fs::path& page, const kit::Story& story,
               SiteContents& contents, SiteWriter& writer, std::string& reason) {
  if (!CopyPage(page, writer, contents.music, reason)) return false;
  if (contents.music && !writer.Copy(options.soundfont, "TimGM6mb.sf2", reason)) return false;
  if (!WriteFont(options, ShownCharacters(story, page), writer, reason)) return false;
  nlohmann::json site_json = {
      {"files", contents.files}, {"music", contents.music}, {"sound", contents.sound}};
  return writer.Write("site.json", site_json.dump(1) + '\n', reason) &&
         writer.WriteManifest(reason);
}

}  // namespace

int ExportSite(const ExportOptions& options, std::ostream& out, std::ostream& err) {
  fs::path story = fs::absolute(options.story_dir);
  fs::path page = fs::absolute(options.page_dir);
  if (!fs::is_regular_file(page / "tsuzuri_web.wasm")) {
    err << kProgram << ": the page is not built in " << page.string()
        << " (scripts/web --build-only, or --page DIR)\n";
    return 1;
  }
  if (!StoryFolderReadable(story, err)) return 1;
  story = fs::canonical(story);
  fs::path site = RealSite(options.site_dir);
  if (!SeparateFolders(story, site, err) || !ReplaceableSite(site, err)) return 1;
  // Lint's own verdict, with the author's default rules, decides; its report
  // is shown only when the export is refused.
  std::ostringstream report;
  int lint_status = kit::LintPath(story.string(), "", false, kit::RuleSettings{}, report, report);
  if (lint_status != 0 && !options.force) {
    err << report.str();
    err << kProgram << ": the story has errors; fix them, or export anyway with --force\n";
    return 1;
  }
  kit::StoryInput in;
  std::ostringstream load_errors;
  bool loaded = kit::LoadStoryInput(story.string(), "", in, load_errors);
  NamingMedia media(loaded ? in.media_dir : story.string());
  if (loaded) kit::LintStory(in.story, media);

  RemoveStaleBuilds(site);
  fs::path build_path;
  std::string reason;
  if (!MakeBuildFolder(site, build_path, reason)) {
    err << kProgram << ": " << reason << '\n';
    return 1;
  }
  BuildFolder build(build_path);
  SiteWriter writer(build.Path());
  StoryCopy copy(writer, err);
  if (!CopyStoryFiles(story, media, copy, err)) {
    err << kProgram << ": nothing was changed in " << site.string() << '\n';
    return 1;
  }
  SiteContents contents{!media.Names(kit::MediaKind::kMusic).empty(),
                        !media.Names(kit::MediaKind::kSound).empty(),
                        {copy.Files().begin(), copy.Files().end()}};
  std::string warning;
  if (!WriteRest(options, page, in.story, contents, writer, reason) ||
      !SwapIn(build.Path(), site, reason, warning)) {
    err << kProgram << ": " << site.string() << ": " << reason << "; nothing was changed\n";
    return 1;
  }
  build.Keep();
  if (!warning.empty()) err << kProgram << ": warning: " << warning << '\n';
  out << "exported " << story.string() << " to " << site.string() << ": " << contents.files.size()
      << " story files" << (contents.music ? ", with music" : "") << '\n';
  return 0;
}

}  // namespace tsuzuri::webexport
