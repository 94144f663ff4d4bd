// SPDX-License-Identifier: MIT
#include "cli/web/export_site.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <vector>

#include "cli/web/font_subset.h"
#include "core/store/lookup.h"
#include "kit/lint.h"
#include "kit/lint_report.h"
#include "kit/story_input.h"

namespace tsuzuri::webexport {

namespace fs = std::filesystem;

namespace {

constexpr char kProgram[] = "tsuzuri-cli export-web";

// The synthesizer's files, wanted only by a story that plays music.
// The player's own messages, gathered by the web build for the font only.
constexpr char kMessages[] = "messages.txt";

const std::set<std::string> kSynthFiles = {"libfluidsynth-2.4.6.js", "js-synthesizer.min.js",
                                           "LICENSE.fluidsynth.txt"};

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
  explicit InFolder(const fs::path& dir) : old_(fs::current_path()) { fs::current_path(dir); }
  ~InFolder() { fs::current_path(old_); }

 private:
  fs::path old_;
};

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

void CopyInto(const fs::path& from, const fs::path& to) {
  fs::create_directories(to.parent_path());
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

struct StoryPaths {
  std::vector<std::string> files;
  // Folders the story names as media: the page makes them, so its player says
  // what every player says of a folder, not that nothing is there.
  std::vector<std::string> folders;
};

// The files under their real names, found from the names as the script wrote them.
StoryPaths CopyStoryFiles(const fs::path& story, const std::set<Text>& names,
                          const fs::path& site_story) {
  InFolder here(story);
  std::set<std::string> files;
  std::set<std::string> folders;
  if (fs::is_regular_file("msg.txt")) files.insert("msg.txt");
  for (const Text& name : names) {
    std::string written = ToUtf8(name);
    if (written.empty() || store::EscapesStoryFolder(written)) continue;
    std::string found = store::ResolveStoryPath(written);
    std::string real = fs::path(found).lexically_normal().generic_string();
    std::error_code error;
    if (fs::is_regular_file(found, error)) {
      files.insert(real);
    } else if (fs::is_directory(found, error) && real != ".") {
      folders.insert(real);
    }
  }
  for (const std::string& file : files) CopyInto(story / file, site_story / file);
  return {{files.begin(), files.end()}, {folders.begin(), folders.end()}};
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
  for (const auto& entry : fs::directory_iterator(page)) {
    std::string ext = entry.path().extension().string();
    if (ext == ".html" || ext == ".js" || ext == ".css" || ext == ".txt") {
      if (!kSynthFiles.contains(entry.path().filename().string())) {
        AddUtf8Text(ReadWhole(entry.path()), chars);
      }
    }
  }
  return chars;
}

bool CopyPage(const fs::path& page, const fs::path& site, bool music) {
  for (const auto& entry : fs::directory_iterator(page)) {
    if (!entry.is_regular_file()) continue;
    std::string name = entry.path().filename().string();
    if (!music && kSynthFiles.contains(name)) continue;
    if (name == kMessages) continue;
    CopyInto(entry.path(), site / name);
  }
  return true;
}

bool WriteFont(const ExportOptions& options, const std::set<char32_t>& chars, const fs::path& site,
               std::ostream& err) {
  fs::create_directories(site / "font");
  std::string reason;
  if (!SubsetFont(options.font, chars, (site / "font" / "gothic-subset.woff2").string(), reason)) {
    err << kProgram << ": cannot cut the font " << options.font << ": " << reason << '\n';
    return false;
  }
  CopyInto(options.font_licence, site / "font" / "LICENSE.txt");
  return true;
}

}  // namespace

int ExportSite(const ExportOptions& options, std::ostream& out, std::ostream& err) {
  fs::path story = fs::absolute(options.story_dir);
  fs::path site = fs::absolute(options.site_dir);
  fs::path page = fs::absolute(options.page_dir);
  if (!fs::is_regular_file(page / "tsuzuri_web.wasm")) {
    err << kProgram << ": the page is not built in " << page.string()
        << " (scripts/web --build-only, or --page DIR)\n";
    return 1;
  }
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
  std::error_code ignored;
  fs::remove_all(site / "story", ignored);
  std::set<Text> names;
  for (auto kind : {kit::MediaKind::kPicture, kit::MediaKind::kMusic, kit::MediaKind::kSound}) {
    names.insert(media.Names(kind).begin(), media.Names(kind).end());
  }
  StoryPaths paths = CopyStoryFiles(story, names, site / "story");
  const std::vector<std::string>& files = paths.files;
  bool music = !media.Names(kit::MediaKind::kMusic).empty();
  bool sound = !media.Names(kit::MediaKind::kSound).empty();
  CopyPage(page, site, music);
  if (music) CopyInto(options.soundfont, site / "TimGM6mb.sf2");
  if (!WriteFont(options, ShownCharacters(in.story, page), site, err)) return 1;
  nlohmann::json manifest = {
      {"files", files}, {"folders", paths.folders}, {"music", music}, {"sound", sound}};
  std::ofstream(site / "site.json") << manifest.dump(1) << '\n';
  out << "exported " << story.string() << " to " << site.string() << ": " << files.size()
      << " story files" << (music ? ", with music" : "") << '\n';
  return 0;
}

}  // namespace tsuzuri::webexport
