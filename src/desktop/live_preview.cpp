// SPDX-License-Identifier: MIT
#include "desktop/live_preview.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "core/calc/scan.h"
#include "core/calc/vars.h"
#include "desktop/main_window.h"
#include "desktop/qt_host.h"
#include "desktop/qt_text.h"
#include "kit/lint.h"
#include "kit/lint_report.h"
#include "kit/playable.h"

namespace tsuzuri::desktop {

namespace {

// Keeps a running player in step with a story source on disk. File and folder notices start a
// settle timer, which leads to a rebuild once the file's stamp holds still. A good build yields a
// new player at the old one's record and variables; a bad one leaves the old player in place and
// shows the findings. Open must succeed first, because a reload reads the position from the
// current player.
constexpr int kSettleMs = 25;  // a save is taken once it has stood this long unchanged
constexpr int kRetryMs = 50;   // the reader is in a run, a box or the choice window
constexpr char kProgram[] = "tsuzuri";

}  // namespace

shell::StartOptions WhereItStands(const shell::Player& player) {
  shell::StartOptions options;
  options.start_record = player.Record();
  for (char16_t first = u'A'; first <= u'Z'; ++first) {
    // The leading space stands for no second letter, so A is tried before AA to AZ: 27 names per
    // first letter, 702 in all.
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
    // With 0 bytes at the notice and 400 at the timeout, another 25 ms round starts; two equal
    // stamps in a row lead to Reload.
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

// Unlike a reload, this does not call OnMainLoad. When the build fails no player is made, so
// Player() must not be called after false.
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
  return true;
}

// A nonzero lint status ends the build before the source is opened. Opening can fail too, and then
// err alone explains it.
std::unique_ptr<store::RecordSource> LivePreview::Build(std::string& findings) const {
  std::ostringstream out, err;
  int status = kit::LintPath(source_, "", false, kit::RuleSettings{}, out, err);
  if (status != 0) {
    findings = out.str() + err.str();
    return nullptr;
  }
  std::unique_ptr<store::RecordSource> records = kit::OpenPlayable(source_, kProgram, err);
  findings = records ? "" : err.str();
  return records;
}

void LivePreview::Watch() {
  if (!watcher_.files().contains(ToQString(FromUtf8(source_))))
    watcher_.addPath(ToQString(FromUtf8(source_)));
  QString folder = QFileInfo(ToQString(FromUtf8(source_))).absolutePath();
  if (!watcher_.directories().contains(folder)) watcher_.addPath(folder);
}

bool LivePreview::ReaderBetweenRuns() const {
  return !host_.Busy() && QApplication::activeModalWidget() == nullptr;
}

std::string LivePreview::Stamp() const {
  std::error_code error;
  auto size = std::filesystem::file_size(source_, error);
  auto time = std::filesystem::last_write_time(source_, error);
  if (error) return "";
  return std::to_string(size) + "@" + std::to_string(time.time_since_epoch().count());
}

void LivePreview::Reload() {
  if (host_.Ended()) return;
  // A file replaced by a rename drops out of the watcher, so it is added back even when the stamp
  // turns out unchanged.
  Watch();
  if (Stamp() == stamp_) return;
  if (!ReaderBetweenRuns()) {
    settle_.start(kRetryMs);
    return;
  }
  // Taken before the build, so a save that lands during it still differs at the next check. It is
  // kept after a failed build too: the same bad file is not built again until it changes.
  stamp_ = Stamp();
  std::unique_ptr<store::RecordSource> records = Build(findings_);
  if (!records) {
    ShowFindings();
    return;
  }
  if (box_) box_->close();
  auto player = std::make_unique<shell::Player>(player_host_, *records, WhereItStands(*player_));
  log_.Follow(*player);
  host_.SetPlayer(player.get());
  // The old story goes only once nothing of it runs any more.
  std::swap(player, player_);
  // The locals now hold the old pair until the return. player was declared after records, so it is
  // destroyed first, before the records it was built on.
  std::swap(records, records_);
  host_.Run([](shell::Player& fresh) { fresh.OnMainLoad(); });
}

void LivePreview::ShowFindings() {
  std::cerr << findings_;
  if (!box_) {
    box_ = new QMessageBox(QMessageBox::Warning, QStringLiteral("tsuzuri"), QString(),
                           QMessageBox::Ok, host_.Form1());
    box_->setAttribute(Qt::WA_DeleteOnClose);
    // A modal box would make ReaderBetweenRuns false and hold back the very reload that closes it.
    box_->setModal(false);
    box_->setObjectName(QStringLiteral("LiveFindings"));
  }
  box_->setText(tr("保存されたストーリーにエラーがあります。前のストーリーのまま続けます。"));
  box_->setDetailedText(QString::fromStdString(findings_));
  box_->setInformativeText(QString::fromStdString(findings_).left(2000));
  box_->show();
}

}  // namespace tsuzuri::desktop
