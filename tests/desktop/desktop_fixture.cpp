// SPDX-License-Identifier: MIT
#include "desktop_fixture.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "desktop/layout.h"
#include "desktop/main_window.h"
#include "script/event_log.h"

namespace tsuzuri::desktop::testing {

// The player was built on the host, so it goes first. The zoom is not a member of the fixture and
// would otherwise carry over into the next test.
DesktopTest::~DesktopTest() {
  player_.reset();
  host_.reset();
  SetZoom(1.0);
  // Windows deleted later (the choice window) go now, before the next test.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Set screen_ and choice_guard_ms_ before the call, as they are read once here; clock_ms_ is read
// anew at each query and may move later.
void DesktopTest::Start(std::map<int16_t, Text> records, bool wait) {
  records_ = std::make_unique<MemoryRecords>(std::move(records));
  HostOptions options;
  options.screen = screen_;
  options.end = [this](platform::ExitWhy why, int code) {
    log_.push_back("end " + std::string(script::ExitWhyWord(why)) + " " + std::to_string(code));
  };
  options.input_clock = [this] { return clock_ms_; };
  options.choice_guard_ms = choice_guard_ms_;
  midi_.media_length = wave_.media_length = 0;  // as a device with nothing open answers
  host_ = std::make_unique<QtHost>(midi_, wave_, std::move(options));
  player_ = std::make_unique<shell::Player>(*host_, *records_);
  host_->SetPlayer(player_.get());
  host_->SetObserver(this);
  host_->Start();
  if (wait) {
    // A story may end without activating Form1, so the end also stops the wait. A timeout leaves
    // only Start; the test body goes on.
    ASSERT_TRUE(WaitFor([this] { return activations_ > 0 || host_->Ended(); }));
  }
}

void DesktopTest::ClickNextPage() {
  QTest::mouseClick(&host_->Form1()->NextPage(), Qt::LeftButton);
}

bool DesktopTest::WaitFor(const std::function<bool()>& pred) { return QTest::qWaitFor(pred, 3000); }

void DesktopTest::MessageBoxShown(QWidget& box) {
  auto* message = qobject_cast<QMessageBox*>(&box);
  // A box of another kind adds an empty text here and nothing to box_looks_, so the two lists'
  // indexes can part.
  boxes_.push_back(message ? message->text() : QString());
  if (message) {
    // Title "T", no icon and a lone OK button give "T|no icon|OK".
    box_looks_.push_back(
        QStringLiteral("%1|%2|%3")
            .arg(message->windowTitle())
            .arg(message->icon() == QMessageBox::NoIcon ? "no icon" : "icon")
            .arg(message->buttons().size() == 1 && message->standardButtons() == QMessageBox::Ok
                     ? "OK"
                     : "other buttons"));
  }
  boxes_before_main_.push_back(!host_->Form1()->isVisible());
  // Asked relative to Form1, so NextPage can count as visible while Form1 itself is hidden.
  next_page_at_box_.push_back(host_->Form1()->NextPage().isVisibleTo(host_->Form1()));
  // Closing waits for the event loop, after this callback has returned; with the box as context,
  // the timer lapses if the box is destroyed first.
  QTimer::singleShot(0, &box, [&box] { box.close(); });
}

void DesktopTest::ChoiceListOpened() {
  ++lists_opened_;
  // With no answer queued, the list stays open for the test to handle.
  if (choice_answers_.empty()) return;
  std::function<void()> answer = std::move(choice_answers_.front());
  choice_answers_.pop_front();
  QTimer::singleShot(0, host_.get() ? static_cast<QObject*>(host_->Form1()) : nullptr,
                     std::move(answer));
}

}  // namespace tsuzuri::desktop::testing
