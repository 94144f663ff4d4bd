// SPDX-License-Identifier: MIT
// The baseline of the desktop benchmark: a bare Qt Widgets program showing one
// label, ending right after its first paint, as `tsuzuri --actions /dev/null`
// ends right after its first page is painted.

#include <QApplication>
#include <QLabel>
#include <QTimer>

namespace {

class Label : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QLabel::paintEvent(event);
    QTimer::singleShot(0, qApp, &QApplication::quit);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Label label("tsuzuri");
  label.resize(434, 398);
  label.show();
  return app.exec();
}
