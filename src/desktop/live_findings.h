// SPDX-License-Identifier: MIT
#pragma once
// The live preview's findings: a small window beside the player's form, so it
// never covers the page, with one line per finding and its place in the
// source. A long list scrolls; each finding is shown whole.

#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

#include "kit/lint_report.h"

class QLabel;
class QListWidget;

namespace tsuzuri::desktop {

class LiveFindings : public QWidget {
 public:
  // A tool window of form: it stays with the form and above it.
  explicit LiveFindings(QWidget* form);

  // kept_old: the save had errors and the story read so far goes on.
  void Show(bool kept_old, const std::vector<kit::ReportItem>& items);
  QListWidget* List() const { return list_; }

 private:
  QWidget* form_;
  QLabel* head_;
  QListWidget* list_;
};

// "story.src:12:3: warning: message [rule]", as the list shows a finding.
QString FindingLine(const kit::ReportItem& item);

// Where a window of size wanted goes so that it does not overlap form: to its
// right, else left, below or above, within screen; shrunk to the room there is
// when it fits nowhere whole. Rectangles are in the same (global) pixels.
QRect PlaceBeside(const QRect& form, const QRect& screen, const QSize& wanted);

}  // namespace tsuzuri::desktop
