// SPDX-License-Identifier: MIT
#include "cli/web/export_site.h"

#include <algorithm>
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

#include "audio/sf2_file_cut.h"
#include "cli/web/font_subset.h"
#include "cli/web/licence_files.h"
#include "cli/web/precompressed.h"
#include "cli/web/site_folder.h"
#include "cli/web/site_writer.h"
#include "cli/web/story_files.h"
#include "kit/lint.h"
#include "kit/lint_report.h"
#include "kit/story_input.h"

namespace tsuzuri::webexport {

namespace fs = std::filesystem;

namespace {

// Turns a story folder into a static web site. ExportSite checks that the page is built, PlaceSite
// works out both real folders and refuses a site that overlaps the story or may not be replaced,
// and LintAllows stops on lint errors unless forced. BuildSite then lints again through
// NamingMedia to collect the media names, fills a build folder through one SiteWriter and swaps it
// in. The story's files go first, because they yield the lists and SoundFont programs WriteRest
// needs; the manifest goes last. BuildFolder deletes a build that did not become the site.
constexpr const char* kProgram = kExportProgram;

// The synthesizer's files, wanted only by a story that plays music.
// The player's own messages, gathered by the web build for the font only.
constexpr char kMessages[] = "messages.txt";

// Compared with whole file names in two places: CopyPage leaves these out of a site without music,
// and ShownCharacters never reads them for the font. If one is renamed in the page folder, rename
// it here too, or it is copied into every site.
const std::set<std::string> kSynthFiles = {"libfluidsynth-2.4.6.js", "js-synthesizer.min.js",
                                           "LICENSE.fluidsynth.txt", "LICENSE.js-synthesizer.txt"};

// Lints as usual and remembers every name the story gives a media command.
class NamingMedia : public kit::MediaChecker {
 public:
  explicit NamingMedia(std::string dir) : folder_(std::move(dir)) {}
  std::optional<kit::MediaProblem> Check(kit::MediaKind kind, const Text& name) override {
    // Recorded before the folder is asked, so a name whose file turns out to be missing is still
    // remembered and still counts for Any and All.
    names_[kind].insert(name);
    return folder_.Check(kind, name);
  }
  // Check creates a kind's entry together with its first name, so an entry's presence means that
  // at least one name was given.
  bool Any(kit::MediaKind kind) const { return names_.contains(kind); }
  // The map and sets fix the order, by kind and then by name, and hold a name once per kind
  // however often the story repeats it.
  std::vector<MediaName> All() const {
    std::vector<MediaName> all;
    for (const auto& [kind, names] : names_) {
      for (const Text& name : names) all.push_back({kind, name});
    }
    return all;
  }

 private:
  kit::FolderMediaChecker folder_;
  std::map<kit::MediaKind, std::set<Text>> names_;
};

// A file that cannot be opened gives an empty string, not an error.
std::string ReadTextFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

void AddUtf8Text(const std::string& utf8, std::set<char32_t>& chars) {
  for (char16_t c : FromUtf8(utf8)) chars.insert(c);
}

// What the page may show: the story's text, the page's own words and the
// player's messages.
std::set<char32_t> ShownCharacters(const kit::Story& story, const fs::path& page) {
  std::set<char32_t> chars;
  // Printable ASCII, 0x20 to 0x7E, goes in whatever the texts hold; the set then drops characters
  // that the story and the page repeat.
  for (char32_t c = 0x20; c < 0x7F; ++c) chars.insert(c);
  for (const kit::StoryRecord& record : story.records) {
    for (char16_t c : record.text) chars.insert(c);
  }
  std::error_code ec;
  for (fs::directory_iterator it(page, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    std::string ext = it->path().extension().string();
    // The .txt ending brings in messages.txt, which CopyPage leaves out of the site: its
    // characters reach the font although the file is not published.
    if (ext == ".html" || ext == ".js" || ext == ".css" || ext == ".txt") {
      if (!kSynthFiles.contains(it->path().filename().string())) {
        AddUtf8Text(ReadTextFile(it->path()), chars);
      }
    }
  }
  return chars;
}

bool CopyPage(const fs::path& page, SiteWriter& writer, bool music, std::string& reason) {
  std::error_code ec;
  for (fs::directory_iterator it(page, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    // Kept apart from ec, which steers the loop: an entry whose type cannot be read is skipped
    // like a subfolder and does not end the listing.
    std::error_code type_error;
    if (!it->is_regular_file(type_error)) continue;
    std::string name = it->path().filename().string();
    if (!music && kSynthFiles.contains(name)) continue;
    if (name == kMessages) continue;
    if (!writer.Copy(it->path(), name, reason)) return false;
  }
  // A failed listing ends the loop just as the last entry does, so ec tells a complete copy from
  // one cut short.
  if (ec) reason = "cannot list " + page.string() + ": " + ec.message();
  return !ec;
}

bool WriteFont(const ExportOptions& options, const std::set<char32_t>& chars,
               const LicencePlaces& places, SiteWriter& writer, std::string& reason) {
  constexpr char kSubset[] = "font/gothic-subset.woff2";
  fs::path path;
  // The subsetter writes the file itself instead of passing bytes through the writer. Prepare
  // therefore supplies the path beforehand, and Adopt hands the finished file to the writer
  // afterwards.
  if (!writer.Prepare(kSubset, path, reason)) return false;
  if (!SubsetFont(options.font, chars, path.string(), reason)) {
    reason = "cannot cut the font " + options.font + ": " + reason;
    return false;
  }
  return writer.Adopt(kSubset, reason) &&
         WriteLicence(options.font_licence, "font", places, writer, reason);
}

// The SoundFont in soundfont/ under its own name (a link's target's, which
// names the work its licence is for), cut to the programs the story's music
// selects, with that licence beside it. A font that cannot be cut goes whole.
bool WriteSoundFont(const ExportOptions& options, const audio::ProgramSet& programs,
                    const LicencePlaces& places, SiteWriter& writer, std::string& name,
                    std::vector<std::string>& warnings, std::string& reason) {
  std::error_code ec;
  // Resolving links first matters twice: the published name comes from the target, and FindLicence
  // searches the target's folder, not the link's.
  const fs::path real = fs::canonical(options.soundfont, ec);
  if (ec) {
    reason = "cannot read " + options.soundfont + ": " + ec.message();
    return false;
  }
  name = "soundfont/" + real.filename().string();
  std::optional<std::vector<uint8_t>> cut = audio::CutSoundFontFile(real.string(), programs);
  if (cut) {
    std::string_view bytes(reinterpret_cast<const char*>(cut->data()), cut->size());
    if (!writer.Write(name, bytes, reason)) return false;
  } else if (!writer.Copy(real, name, reason)) {
    return false;
  }
  fs::path licence = options.soundfont_licence;
  // A licence given in the options wins; the search runs only when that option is empty.
  if (licence.empty()) licence = FindLicence(real, places);
  if (licence.empty()) {
    warnings.push_back("no licence found for the SoundFont " + real.string() +
                       ": the site carries it without one (give it with --soundfont-licence)");
    // A missing licence is a warning, not a failure. BuildSite prints it once the site is in
    // place, so a refused export does not mention it.
    return true;
  }
  return WriteLicence(licence, "soundfont", places, writer, reason);
}

// The early files in the order the story first names them, so that the first
// page's come first (a browser fetches a few at a time from one host).
std::vector<std::string> InStoryOrder(std::vector<std::string> files, const kit::Story& story) {
  // The key is the index of the first record whose text contains the file name, or the record
  // count when none does, which sorts unnamed files last.
  auto first_named = [&story](const std::string& file) {
    const Text name = FromUtf8(file);
    for (size_t i = 0; i < story.records.size(); ++i) {
      if (story.records[i].text.find(name) != Text::npos) return i;
    }
    return story.records.size();
  };
  std::vector<std::pair<size_t, std::string>> keyed;
  for (std::string& file : files) keyed.emplace_back(first_named(file), std::move(file));
  // Stability keeps files with equal keys in their incoming order. With three records, a first
  // named in record 2, b in record 0 and c nowhere get keys 2, 0 and 3, giving b, a, c.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  files.clear();
  for (auto& [at, file] : keyed) files.push_back(std::move(file));
  return files;
}

// Removes the build folder unless it became the site.
class BuildFolder {
 public:
  explicit BuildFolder(fs::path path) : path_(std::move(path)) {}
  // Runs on every way out of BuildSite once the folder exists. A removal error is dropped, since a
  // destructor has nobody to report it to.
  ~BuildFolder() {
    std::error_code ignored;
    if (!kept_) fs::remove_all(path_, ignored);
  }
  // A copy would have its own kept_ flag and could delete the folder after the original had been
  // told to keep it.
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
  // A missing folder may be reported by type alone, with ec clear; the ENOENT text then stands in
  // for the system's message.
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
  // Normalizing "/tmp/site/" keeps the trailing slash, which leaves an empty filename; the parent
  // path is then "/tmp/site", the same folder without it.
  if (site.filename().empty()) site = site.parent_path();
  std::error_code ec;
  // The site need not exist yet: weakly_canonical resolves the part that does and appends the
  // rest. If that fails, the normalized path is used.
  fs::path real = fs::weakly_canonical(site, ec);
  return ec ? site : real;
}

// Expects both paths with links already resolved, as PlaceSite passes them; otherwise a link could
// make overlapping folders look separate.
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

// BuildSite fills this by position, so a field added or moved here must be matched in its
// initializer.
struct SiteContents {
  bool music = false;
  bool sound = false;
  std::vector<std::string> files;
  std::vector<std::string> folders;
  std::vector<std::string> early;     // story files the page asks for as it starts
  std::vector<std::string> warnings;  // said once the site is in place
  audio::ProgramSet programs;         // what the SoundFont is cut to
};

// Everything but the story's own files, written after them.
bool WriteRest(const ExportOptions& options, const fs::path& page, const kit::Story& story,
               SiteContents& contents, SiteWriter& writer, std::string& reason) {
  const LicencePlaces places = SystemLicencePlaces();
  if (!CopyPage(page, writer, contents.music, reason)) return false;
  std::string soundfont;
  if (contents.music && !WriteSoundFont(options, contents.programs, places, writer, soundfont,
                                        contents.warnings, reason)) {
    return false;
  }
  // Reads the characters from the page folder, not from the build, because messages.txt exists
  // only there.
  if (!WriteFont(options, ShownCharacters(story, page), places, writer, reason)) return false;
  nlohmann::json site_json = {{"files", contents.files},
                              {"folders", contents.folders},
                              {"music", contents.music},
                              {"sound", contents.sound}};
  // The key is present only with music; WriteSoundFont has set the name by then.
  if (contents.music) site_json["soundfont"] = soundfont;
  site_json["early"] = contents.early;
  // What the page's service worker keeps for visits without a network.
  site_json["offline"] = writer.Names();
  // The order counts: site.json must exist before the precompressed step, and the manifest follows
  // both so that it can account for what they wrote. The first failure stops the chain with its
  // reason.
  return writer.Write("site.json", site_json.dump(1) + '\n', reason) &&
         WritePrecompressed(writer, reason) && writer.WriteManifest(reason);
}

// The story's real folder and the site's, when the site may go there.
bool PlaceSite(const ExportOptions& options, fs::path& story, fs::path& site, std::ostream& err) {
  story = fs::absolute(options.story_dir);
  if (!StoryFolderReadable(story, err)) return false;
  std::error_code ec;
  // Done after the readability check, which gives the clearer message for a missing folder, and
  // before the overlap test, which compares real locations.
  story = fs::canonical(story, ec);
  if (ec) {
    err << kProgram << ": " << options.story_dir << ": error: cannot read: " << ec.message()
        << '\n';
    return false;
  }
  site = RealSite(options.site_dir);
  return SeparateFolders(story, site, err) && ReplaceableSite(site, err);
}

// Lint's own verdict, with the author's default rules, decides; its report
// is shown only when the export is refused.
bool LintAllows(const fs::path& story, bool force, std::ostream& err) {
  std::ostringstream report;
  int lint_status = kit::LintPath(story.string(), "", false, kit::RuleSettings{}, report, report);
  // With force the lint still runs, but its verdict and its report are both dropped.
  if (lint_status == 0 || force) return true;
  err << report.str();
  err << kProgram << ": the story has errors; fix them, or export anyway with --force\n";
  return false;
}

// Builds the whole site beside it and swaps it in; SITE is untouched on failure.
int BuildSite(const ExportOptions& options, const fs::path& story, const fs::path& site,
              std::ostream& out, std::ostream& err) {
  kit::StoryInput in;
  std::ostringstream load_errors;
  bool loaded = kit::LoadStoryInput(story.string(), "", in, load_errors);
  // Under force the story may fail to load. The media checker then gets the story folder itself,
  // no names are collected, and the site counts as having neither music nor sound.
  NamingMedia media(loaded ? in.media_dir : story.string());
  // Run only for the names it passes to media; LintAllows has already given the verdict, so the
  // result is ignored here.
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
  StoryPaths paths;
  // Must come before SiteContents is built, because it fills paths. It receives err directly, so
  // only the closing line is added here.
  if (!CopyStoryFiles(story, media.All(), writer, paths, err)) {
    err << kProgram << ": nothing was changed in " << site.string() << '\n';
    return 1;
  }
  SiteContents contents{media.Any(kit::MediaKind::kMusic),
                        media.Any(kit::MediaKind::kSound),
                        {paths.files.begin(), paths.files.end()},
                        {paths.folders.begin(), paths.folders.end()},
                        InStoryOrder(paths.early, in.story),
                        {},
                        paths.programs};
  std::string warning;
  // SwapIn is reached only when WriteRest has succeeded, so a half-written build never takes the
  // site's place.
  if (!WriteRest(options, fs::absolute(options.page_dir), in.story, contents, writer, reason) ||
      !SwapIn(build.Path(), site, reason, warning)) {
    err << kProgram << ": " << site.string() << ": " << reason << "; nothing was changed\n";
    return 1;
  }
  // Called only after a successful swap; each earlier return leaves the flag unset and lets the
  // destructor remove the build.
  build.Keep();
  if (!warning.empty()) contents.warnings.push_back(warning);
  for (const std::string& line : contents.warnings) {
    err << kProgram << ": warning: " << line << '\n';
  }
  out << "exported " << story.string() << " to " << site.string() << ": " << paths.files.size()
      << " story files" << (contents.music ? ", with music" : "") << '\n';
  return 0;
}

}  // namespace

int ExportSite(const ExportOptions& options, std::ostream& out, std::ostream& err) {
  if (options.page_dir.empty()) {
    err << kProgram << ": no browser page is installed beside this program (share/tsuzuri/web "
        << "under its prefix): give one with --page DIR (scripts/web --build-only builds it)\n";
    return 1;
  }
  fs::path page = fs::absolute(options.page_dir);
  // The wasm file stands for the whole build: a page folder without it counts as not built.
  if (!fs::is_regular_file(page / "tsuzuri_web.wasm")) {
    err << kProgram << ": the page is not built in " << page.string()
        << " (scripts/web --build-only, or --page DIR)\n";
    return 1;
  }
  fs::path story;
  fs::path site;
  // Placement is checked before lint, so a wrong folder is reported without linting the story.
  // Either refusal returns before BuildSite creates anything.
  if (!PlaceSite(options, story, site, err) || !LintAllows(story, options.force, err)) return 1;
  return BuildSite(options, story, site, out, err);
}

}  // namespace tsuzuri::webexport
