// SPDX-License-Identifier: MIT
#include "desktop/live_preview.h"

#include <QApplication>
#include <QFileInfo>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "core/calc/scan.h"
#include "core/calc/vars.h"
#include "desktop/live_findings.h"
#include "desktop/main_window.h"
#include "desktop/qt_host.h"
#include "desktop/qt_text.h"
#include "kit/lint.h"
#include "kit/lint_report.h"
#include "kit/playable.h"
#include "kit/source_files.h"
#include "kit/story_input.h"

namespace tsuzuri::desktop {

namespace {

constexpr int kSettleMs = 25;  // a save is taken once it has stood this long unchanged
constexpr int kRetryMs = 50;   // the reader is in a run, a box or the choice window
constexpr char kProgram[] = "tsuzuri";

// The size and time of one file, "" when it cannot be read.
std::string FileStamp(const std::string& path) {
  std::error_code error;
  auto size = std::filesystem::file_size(path, error);
  if (error) return "";
  auto time = std::filesystem::last_write_time(path, error);
  if (error) return "";
  return std::to_string(size) + "@" + std::to_string(time.time_since_epoch().count());
}

std::string Lines(const std::vector<kit::ReportItem>& items) {
  std::string text;
  for (const kit::ReportItem& item : items) text += FindingLine(item).toStdString() + "\n";
  return text;
}

}  // namespace

shell::StartOptions WhereItStands(const shell::Player& player) {
  shell::StartOptions options;
  options.start_record = player.Record();
  for (char16_t first = u'A'; first <= u'Z'; ++first) {
    for (char16_t second : std::u16string_view(u" ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
      Text name(1, first);
      if (second != u' ') name += second;
      int32_t value = player.Vars()[calc::VarIndex(name)];
      if (value != 0) options.sets.emplace_back(name, value);
    }
  }
  return options;
}

LivePreview::LivePreview(QtHost& host, platform::Host& player_host, script::EventLog& log)
    : host_(host), player_host_(player_host), log_(log) {
  settle_.setSingleShot(true);
  // A save in place truncates, then writes: only a file that has stopped
  // changing is taken in.
  connect(&settle_, &QTimer::timeout, this, [this] {
    std::string now = Stamp();
    if (now != settling_) {
      settling_ = now;
      settle_.start(kSettleMs);
      return;
    }
    Reload();
  });
  // Editors save in place or write a new file and rename it over the old one:
  // the folder hears of the second, and the file is watched again.
  auto changed = [this] {
    settling_ = Stamp();
    settle_.start(kSettleMs);
  };
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this, changed);
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, changed);
}

LivePreview::~LivePreview() = default;

bool LivePreview::Open(const std::string& source, shell::StartOptions start, std::ostream& err) {
  std::error_code error;
  source_ = std::filesystem::absolute(source, error).string();
  stamp_ = Stamp();
  records_ = Build(findings_);
  if (!records_) {
    err << findings_;
    return false;
  }
  player_ = std::make_unique<shell::Player>(player_host_, *records_, std::move(start));
  log_.Follow(*player_);
  host_.SetPlayer(player_.get());
  host_.SetBeforePageButton([this] { Reload(); });
  Watch();
  if (!items_.empty()) ShowFindings(false);
  return true;
}

std::unique_ptr<store::RecordSource> LivePreview::Build(std::string& findings) {
  std::ostringstream err;
  kit::StoryInput in;
  items_.clear();
  if (!kit::LoadStoryInput(source_, "", in, err)) {
    items_ = kit::SourceErrorItems(in);
    findings = Lines(items_) + err.str();
    return nullptr;
  }
  kit::LintResult result = kit::LintStoryInput(in);
  items_ = kit::ReportItems(in, result);
  if (result.errors > 0) {
    findings = Lines(items_);
    return nullptr;
  }
  std::unique_ptr<store::RecordSource> records = kit::OpenPlayable(source_, kProgram, err);
  findings = records ? "" : err.str();
  return records;
}

void LivePreview::Watch() {
  std::vector<std::string> files = kit::IncludedFiles(source_);
  files.insert(files.begin(), source_);
  for (const std::string& file : files) {
    QString path = QFileInfo(ToQString(FromUtf8(file))).absoluteFilePath();
    if (!watcher_.files().contains(path)) watcher_.addPath(path);
    QString folder = QFileInfo(path).absolutePath();
    if (!watcher_.directories().contains(folder)) watcher_.addPath(folder);
  }
}

bool LivePreview::ReaderBetweenRuns() const {
  return !host_.Busy() && QApplication::activeModalWidget() == nullptr;
}

std::string LivePreview::Stamp() const {
  std::string stamp = FileStamp(source_);
  if (stamp.empty()) return "";
  for (const std::string& chapter : kit::IncludedFiles(source_)) stamp += ";" + FileStamp(chapter);
  return stamp;
}

void LivePreview::Reload() {
  if (host_.Ended()) return;
  Watch();
  if (Stamp() == stamp_) return;
  if (!ReaderBetweenRuns()) {
    settle_.start(kRetryMs);
    return;
  }
  stamp_ = Stamp();
  std::unique_ptr<store::RecordSource> records = Build(findings_);
  if (!records) {
    ShowFindings(true);
    return;
  }
  if (items_.empty()) {
    if (list_) list_->hide();
  } else {
    ShowFindings(false);
  }
  auto player = std::make_unique<shell::Player>(player_host_, *records, WhereItStands(*player_));
  log_.Follow(*player);
  host_.SetPlayer(player.get());
  // The old story goes only once nothing of it runs any more.
  std::swap(player, player_);
  std::swap(records, records_);
  host_.Run([](shell::Player& fresh) { fresh.OnMainLoad(); });
}

void LivePreview::ShowFindings(bool kept_old) {
  std::cerr << (kept_old ? findings_ : Lines(items_));
  if (!list_) list_ = new LiveFindings(host_.Form1());
  list_->Show(kept_old, items_);
}

}  // namespace tsuzuri::desktop
