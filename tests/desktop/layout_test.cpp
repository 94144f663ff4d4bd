// SPDX-License-Identifier: MIT
// Places, sizes, colours, captions and fonts of every window and control, in
// pixels at 15 twips a pixel, found by their names.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "desktop/back_window.h"
#include "desktop/choice_window.h"
#include "desktop/controls.h"
#include "desktop/main_window.h"
#include "desktop/watch_window.h"
#include "desktop_fixture.h"

namespace tsuzuri::desktop::testing {
namespace {

// The name is borrowed, not copied: its characters must outlive the Box.
struct Box {
  const char* name;
  QRect pixels;
};

// Geometry is relative to each widget's parent. A missing widget ends this helper at once, while a
// wrong place is reported and the remaining boxes are still checked; in both cases the calling
// test itself runs on.
void ExpectBoxes(QWidget* window, const std::vector<Box>& boxes) {
  ASSERT_NE(window, nullptr);
  for (const Box& box : boxes) {
    auto* widget = window->findChild<QWidget*>(QString::fromLatin1(box.name));
    ASSERT_NE(widget, nullptr) << box.name;
    EXPECT_EQ(widget->geometry(), box.pixels) << box.name;
  }
}

void ExpectGothic(QWidget* widget, double points) {
  ASSERT_NE(widget, nullptr);
  // QFont::family gives the name that was asked for, not the installed font that serves it, so
  // this holds on a machine without that font.
  EXPECT_EQ(widget->font().family(), QString::fromUtf8("ＭＳ ゴシック")) << widget->objectName();
  EXPECT_DOUBLE_EQ(widget->font().pointSizeF(), points) << widget->objectName();
  EXPECT_TRUE(widget->font().bold()) << widget->objectName();
}

// Steps at least once, then on past widgets that Tab does not reach, such as labels. The focus
// chain is a ring, so it must hold at least one tab stop for the loop to end.
QWidget* NextTabStop(QWidget* widget) {
  do {
    widget = widget->nextInFocusChain();
  } while (!(widget->focusPolicy() & Qt::TabFocus));
  return widget;
}

class LayoutTest : public DesktopTest {};

TEST_F(LayoutTest, Form1ControlsStandWhereTheDesignPutsThem) {
  Start({{1, u"abc"}});
  MainWindow* form1 = host_->Form1();
  // 6510 x 5970 twips at 15 twips a pixel.
  EXPECT_EQ(form1->size(), QSize(434, 398));
  EXPECT_EQ(form1->minimumSize(), form1->maximumSize());  // fixed border
  EXPECT_EQ(form1->windowTitle(), "   ");
  // Neighbours share an edge pixel: MainCG covers x 56 to 376 and y 8 to 248, Image1 ends at x 56,
  // Image2 starts at x 376 and Shape2 starts at y 248.
  ExpectBoxes(form1, {
                         {"NextPage", {8, 376, 417, 17}},
                         {"MainCG", {56, 8, 321, 241}},
                         {"TBuf", {57, 9, 34, 18}},
                         {"MSG", {16, 280, 401, 105}},
                         {"Shape1", {8, 272, 417, 121}},
                         {"Shape2", {56, 248, 321, 17}},
                         {"Image2", {376, 0, 57, 265}},
                         {"Image1", {0, 0, 57, 265}},
                     });
  EXPECT_EQ(Find<QPushButton>(form1, "NextPage")->text(), QString::fromUtf8("▼"));
  EXPECT_TRUE(form1->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(form1->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(form1->windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(LayoutTest, Form1StacksWindowedControlsInFrontAndTBufBehindMainCG) {
  Start({{1, u"abc"}});
  // Children are painted in order: the last stands in front.
  QStringList order;
  for (QObject* child : host_->Form1()->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    // Children that are no widgets fail the cast, and child windows are left out because they
    // don't stack among the controls.
    if (widget && !widget->isWindow()) order << widget->objectName();
  }
  EXPECT_EQ(order, QStringList({"Image1", "Image2", "Shape2", "Shape1", "MSG", "TBuf", "MainCG",
                                "NextPage"}));
  // Together with the order above this hides TBuf from the reader: MainCG is painted later and
  // covers its whole rectangle, although Qt still counts TBuf as visible.
  EXPECT_TRUE(ToPixels(form1::kMainCG).contains(ToPixels(form1::kTBuf)));
}

TEST_F(LayoutTest, ColoursFontsAndStartingState) {
  Start({{1, u"abc"}});
  MainWindow* form1 = host_->Form1();
  EXPECT_EQ(form1->palette().color(QPalette::Window), QColor(0, 0, 128));
  EXPECT_EQ(host_->Back01()->palette().color(QPalette::Window), QColor(0, 0, 128));
  EXPECT_EQ(Find<ShapeBox>(form1, "Shape2")->Fill(), QColor(128, 128, 0));
  ExpectGothic(Find<QWidget>(form1, "MSG"), 11.25);
  // The record has no \P, so no text is left pending; the flow tests find TBuf shown when there is
  // some.
  EXPECT_FALSE(Find<QLineEdit>(form1, "TBuf")->isVisibleTo(form1));
  EXPECT_TRUE(Find<QPushButton>(form1, "NextPage")->isVisibleTo(form1));
}

TEST_F(LayoutTest, GradientStripsRunBetweenRed255AndBlack) {
  QImage left = GradientStrip(true);
  QImage right = GradientStrip(false);
  ASSERT_EQ(left.size(), QSize(80, 20));
  // The first and last rows, so that a strip that also changed from top to bottom at its ends
  // would fail.
  for (int y : {0, 19}) {
    EXPECT_EQ(left.pixel(0, y), qRgb(255, 0, 0));
    EXPECT_EQ(left.pixel(79, y), qRgb(0, 0, 0));
    EXPECT_EQ(right.pixel(0, y), qRgb(0, 0, 0));
    EXPECT_EQ(right.pixel(79, y), qRgb(255, 0, 0));
  }
  // Starts at 1 because each column is compared with the one to its left. Red must fall at every
  // step: 255 levels over 79 steps is a little more than 3 a column, so no two neighbours need
  // round to the same value.
  for (int x = 1; x < 80; ++x) {
    EXPECT_LT(qRed(left.pixel(x, 0)), qRed(left.pixel(x - 1, 0)));
    // The right strip is the exact complement: where the left has red 200, the right must have 55.
    EXPECT_EQ(qRed(left.pixel(x, 0)), 255 - qRed(right.pixel(x, 0)));
    // Neither channel can be negative, so a sum of 0 proves both are 0.
    EXPECT_EQ(qGreen(left.pixel(x, 0)) + qBlue(left.pixel(x, 0)), 0);
  }
}

TEST_F(LayoutTest, BackdropCoversTheScreenWithoutBorderOrTaskBarEntry) {
  Start({{1, u"abc"}});
  BackWindow* back = host_->Back01();
  EXPECT_EQ(back->geometry(), QRect(0, 0, 800, 600));
  EXPECT_TRUE(back->windowFlags() & Qt::FramelessWindowHint);
  // Window types share bits in Qt, so the type is masked out and compared whole; testing for the
  // Qt::Tool bits alone would also accept other types. A tool window is what keeps the backdrop
  // off the task bar.
  EXPECT_EQ(back->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_FALSE(back->isEnabled());
}

TEST_F(LayoutTest, SelectFormLayout) {
  Start({{1, u"abc"}});
  // Loaded hidden by the first Activate, and built a little after the first page.
  ASSERT_TRUE(WaitFor([this] { return host_->SelectForm() != nullptr; }));
  ChoiceWindow* form = host_->SelectForm();
  EXPECT_FALSE(form->isVisible());
  // 242 pixels are the 3630 twips that the centring of Form1 leaves free for this window.
  EXPECT_EQ(form->size(), QSize(242, 291));
  EXPECT_EQ(form->windowTitle(), "   ");
  EXPECT_EQ(form->palette().color(QPalette::Window), QColor(128, 128, 255));
  EXPECT_FALSE(form->windowFlags() & Qt::WindowSystemMenuHint);
  EXPECT_FALSE(form->windowFlags() & Qt::WindowCloseButtonHint);
  ExpectBoxes(form, {
                        {"Label1", {0, 8, 241, 33}},
                        {"SelectF", {0, 48, 241, 24}},
                        {"Command1", {24, 240, 193, 49}},
                    });
  auto* label = Find<QLabel>(form, "Label1");
  EXPECT_EQ(label->text(), QString::fromUtf8("選 択 肢"));
  EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
  ExpectGothic(label, 21.75);
  auto* select_f = Find<QComboBox>(form, "SelectF");
  EXPECT_TRUE(select_f->isEditable());
  EXPECT_EQ(select_f->palette().color(QPalette::Base), QColor(255, 255, 192));
  ExpectGothic(select_f, 12);
  auto* command1 = Find<QPushButton>(form, "Command1");
  EXPECT_EQ(command1->text(), QString::fromUtf8("決定"));
  ExpectGothic(command1, 19.5);
}

TEST_F(LayoutTest, DebugFormProbesFontsAndFocusOrder) {
  Start({{1, u"\\=abc"}});
  WatchWindow* form = host_->DebugForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->size(), QSize(792, 94));
  EXPECT_EQ(form->pos(), QPoint(0, 0));
  EXPECT_EQ(form->windowTitle(), QString());
  EXPECT_FALSE(form->windowFlags() & Qt::WindowTitleHint);
  const int tops[] = {3, 3, 3, 36, 36, 33, 69};  // probe 5 stands 3 pixels higher
  // Label, value box and name box of each of the three columns. Probe i uses column i % 3 and its
  // own entry in tops: probe 4 has its label at 267,36, while probe 5 has it at 540,33. Tops needs
  // an entry for every probe.
  const int lefts[][3] = {{3, 66, 126}, {267, 330, 390}, {540, 603, 663}};
  std::vector<Box> boxes;
  std::vector<std::string> names;
  // The boxes keep pointers into these strings. Without the full capacity reserved, a later
  // push_back could move the strings and leave the earlier pointers dangling.
  names.reserve(3 * kProbes);
  for (int i = 0; i < kProbes; ++i) {
    const int* left = lefts[i % 3];
    names.push_back("Label1_" + std::to_string(i));
    names.push_back("Text1_" + std::to_string(i));
    names.push_back("Text2_" + std::to_string(i));
    // The last three names pushed belong to this probe: label, value box, name box.
    boxes.push_back({names[names.size() - 3].c_str(), {left[0], tops[i], 64, 25}});
    boxes.push_back({names[names.size() - 2].c_str(), {left[1], tops[i], 55, 25}});
    boxes.push_back({names[names.size() - 1].c_str(), {left[2], tops[i], 37, 25}});
  }
  ExpectBoxes(form, boxes);
  QWidget* focus = Find<QWidget>(form, "Text1_0");
  // The form must open with the first value box focused, which is also where the walk along the
  // tab chain starts.
  EXPECT_EQ(form->focusWidget(), focus);
  for (int i = 0; i < kProbes; ++i) {
    // Captions count from 1 and object names from 0, so Label1_0 reads Debug1.
    EXPECT_EQ(Find<QLabel>(form, ("Label1_" + std::to_string(i)).c_str())->text(),
              QString("Debug%1").arg(i + 1));
    for (const char* array : {"Label1_", "Text1_", "Text2_"})
      ExpectGothic(Find<QWidget>(form, (array + std::to_string(i)).c_str()), 12);
    // The tab chain: value box, name box, then the next probe.
    EXPECT_EQ(focus->objectName(), QString("Text1_%1").arg(i));
    // Two steps for each probe carry the walk from Text1_i over Text2_i to the next Text1. The
    // step after the last probe is taken but its result is not checked.
    focus = NextTabStop(focus);
    EXPECT_EQ(focus->objectName(), QString("Text2_%1").arg(i));
    focus = NextTabStop(focus);
  }
  // Find works here because a QTimer is a QObject child with a name, like the widgets.
  auto* timer = Find<QTimer>(form, "Timer1");
  ASSERT_NE(timer, nullptr);
  // In milliseconds, so the form ticks once a second.
  EXPECT_EQ(timer->interval(), 1000);
  EXPECT_TRUE(timer->isActive());
}

}  // namespace
}  // namespace tsuzuri::desktop::testing
