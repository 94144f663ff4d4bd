// SPDX-License-Identifier: MIT
#pragma once
// Form1: the scene picture, the gradient strips, the message frame with the
// page and the page button.

#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <functional>

#include "desktop/window_events.h"

class QLineEdit;
class QPushButton;

namespace tsuzuri::desktop {

class PageLabel;
class PictureBox;

class MainWindow : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(MainWindow)

 public:
  explicit MainWindow(WindowEvents& events);

  void SetPage(const QString& caption);
  void SetPending(const QString& text);
  void SetPendingVisible(bool visible);
  void SetNextPageVisible(bool visible);
  void SetPicture(QImage image);

  PageLabel& Msg() { return *msg_; }
  bool Painted() const { return painted_; }  // drawn at least once
  void OnFirstPaint(std::function<void()> then) { on_first_paint_ = std::move(then); }
  QPushButton& NextPage() { return *next_page_; }

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void BuildDrawnControls();
  void BuildWindowedControls();

  WindowEvents& events_;
  PageLabel* msg_ = nullptr;
  QLineEdit* tbuf_ = nullptr;
  PictureBox* main_cg_ = nullptr;
  QPushButton* next_page_ = nullptr;
  bool painted_ = false;
  std::function<void()> on_first_paint_;
};

}  // namespace tsuzuri::desktop
