// SPDX-License-Identifier: MIT
// What a screen reader is told, read through Qt's accessibility interfaces.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include "desktop/back_window.h"
#include "desktop/choice_window.h"
#include "desktop/controls.h"
#include "desktop/main_window.h"
#include "desktop/watch_window.h"
#include "desktop_fixture.h"

namespace tsuzuri::desktop::testing {
namespace {

// Qt returns a null interface for an object it cannot describe. The placeholder text then fails
// the comparison with the expected name, so the test reports the mismatch instead of crashing on a
// null pointer.
QString Name(QObject* object) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
  return face ? face->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

// Every descendant's name with this role, depth first.
QStringList NamesWithRole(QAccessibleInterface* face, QAccessible::Role role) {
  QStringList names;
  // Ends the recursion for a child that has no interface, and gives an empty list if the top
  // widget itself has none.
  if (!face) return names;
  if (face->role() == role) names << face->text(QAccessible::Name);
  for (int i = 0; i < face->childCount(); ++i) names << NamesWithRole(face->child(i), role);
  return names;
}

class AccessibilityTest : public DesktopTest {};

TEST_F(AccessibilityTest, WindowsPageButtonAndListItemsHaveTheirNames) {
  QStringList items;
  QString choice_name;
  // Runs while the choice window is open, inside ClickNextPage. The names are copied into the
  // locals above because they are compared after the decision, when the window has been left.
  choice_answers_.push_back([&, this] {
    choice_name = Name(host_->SelectForm());
    items = NamesWithRole(QAccessible::queryAccessibleInterface(&host_->SelectForm()->SelectF()),
                          QAccessible::ListItem);
    // Rows count from 0, so Pick(1) takes the entry shown as "(2):南へ" and its body, 南, is what
    // joins the page text checked at the end.
    host_->SelectForm()->Pick(1);
    QTest::mouseClick(&host_->SelectForm()->Command1(), Qt::LeftButton);
  });
  Start({{1, u"\\=最初の頁\\N二行目\\P\\?%北へ,%南へ@(北)@(南)@"}});
  // The windows take the story's name from the current directory, so the expected name is computed
  // here and not written out.
  const QString story = QDir::current().dirName();
  const struct {
    const char* what;
    QObject* object;
    QString name;
  } cases[] = {
      {"Form1", host_->Form1(), story},
      {"Back01", host_->Back01(), story},
      {"DebugForm", host_->DebugForm(), QString::fromUtf8("デバッグ")},
      {"NextPage", &host_->Form1()->NextPage(), QString::fromUtf8("次のページ")},
      // A line break in the page is a line break in what is read.
      {"MSG", &host_->Form1()->Msg(), QString::fromUtf8("最初の頁\n二行目")},
  };
  for (const auto& c : cases) EXPECT_EQ(Name(c.object), c.name) << c.what;

  ClickNextPage();
  EXPECT_EQ(choice_name, QString::fromUtf8("選択肢"));
  EXPECT_EQ(items, QStringList({QString::fromUtf8("(1):北へ"), QString::fromUtf8("(2):南へ")}));
  // The page's name follows the page.
  EXPECT_EQ(Name(&host_->Form1()->Msg()), QString::fromUtf8("最初の頁\n二行目南"));
}

}  // namespace
}  // namespace tsuzuri::desktop::testing
