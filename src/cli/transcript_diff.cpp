// SPDX-License-Identifier: MIT
#include "cli/transcript_diff.h"

#include <algorithm>
#include <vector>

namespace tsuzuri::cli {

namespace {

constexpr size_t kContext = 3;
// Past this many cells the middle is shown as removed and added whole rather
// than matched line by line: transcripts that far apart gain nothing from it.
constexpr size_t kMaxCells = size_t{16} << 20;

std::vector<std::string_view> LinesWithEnds(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    size_t take = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(0, take));
    text.remove_prefix(take);
  }
  return lines;
}

enum class Op { kSame, kRemove, kAdd };
struct Edit {
  Op op;
  std::string_view line;
};

// A shortest edit script by longest common subsequence.
std::vector<Edit> Edits(const std::vector<std::string_view>& a,
                        const std::vector<std::string_view>& b) {
  size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head &&
         a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
    ++tail;
  std::vector<Edit> edits;
  for (size_t i = 0; i < head; ++i) edits.push_back({Op::kSame, a[i]});
  size_t n = a.size() - head - tail;
  size_t m = b.size() - head - tail;
  if ((n + 1) * (m + 1) > kMaxCells) {
    for (size_t i = 0; i < n; ++i) edits.push_back({Op::kRemove, a[head + i]});
    for (size_t j = 0; j < m; ++j) edits.push_back({Op::kAdd, b[head + j]});
  } else {
    // lcs[i][j]: the common length of a's middle from i and b's from j.
    std::vector<uint32_t> lcs((n + 1) * (m + 1), 0);
    auto at = [&](size_t i, size_t j) -> uint32_t& { return lcs[i * (m + 1) + j]; };
    for (size_t i = n; i-- > 0;)
      for (size_t j = m; j-- > 0;)
        at(i, j) = a[head + i] == b[head + j] ? at(i + 1, j + 1) + 1
                                              : std::max(at(i + 1, j), at(i, j + 1));
    size_t i = 0, j = 0;
    while (i < n || j < m) {
      if (i < n && j < m && a[head + i] == b[head + j]) {
        edits.push_back({Op::kSame, a[head + i]});
        ++i, ++j;
      } else if (i < n && (j == m || at(i + 1, j) >= at(i, j + 1))) {
        edits.push_back({Op::kRemove, a[head + i++]});
      } else {
        edits.push_back({Op::kAdd, b[head + j++]});
      }
    }
  }
  for (size_t i = a.size() - tail; i < a.size(); ++i) edits.push_back({Op::kSame, a[i]});
  return edits;
}

void AppendLine(std::string& out, char mark, std::string_view line) {
  out += mark;
  out += line;
  if (line.empty() || line.back() != '\n') out += "\n\\ No newline at end of file\n";
}

std::string Range(size_t start, size_t count) {
  // A hunk that holds no line of a side names the line before it.
  if (count == 0) return std::to_string(start) + ",0";
  return std::to_string(start + 1) + (count == 1 ? "" : "," + std::to_string(count));
}

// Where the hunk whose first change is edits[change] stops changing: after the
// last change that is not followed by 2 * kContext same lines.
size_t LastChangeEnd(const std::vector<Edit>& edits, size_t change) {
  size_t end = change;
  size_t same_run = 0;
  for (size_t e = change; e < edits.size(); ++e) {
    if (edits[e].op == Op::kSame) {
      if (++same_run > 2 * kContext) break;
    } else {
      same_run = 0;
      end = e + 1;
    }
  }
  return end;
}

// Appends the hunk of edits[start, stop), whose sides begin after line_a and
// line_b lines, and moves both past it.
void AppendHunk(std::string& out, const std::vector<Edit>& edits, size_t start, size_t stop,
                size_t& line_a, size_t& line_b) {
  size_t count_a = 0, count_b = 0;
  for (size_t e = start; e < stop; ++e) {
    if (edits[e].op != Op::kAdd) ++count_a;
    if (edits[e].op != Op::kRemove) ++count_b;
  }
  out += "@@ -" + Range(line_a, count_a) + " +" + Range(line_b, count_b) + " @@\n";
  for (size_t e = start; e < stop; ++e) {
    char mark = edits[e].op == Op::kSame ? ' ' : edits[e].op == Op::kRemove ? '-' : '+';
    AppendLine(out, mark, edits[e].line);
  }
  line_a += count_a;
  line_b += count_b;
}

}  // namespace

std::string UnifiedDiff(std::string_view expected, std::string_view actual,
                        std::string_view expected_name, std::string_view actual_name) {
  if (expected == actual) return "";
  std::vector<Edit> edits = Edits(LinesWithEnds(expected), LinesWithEnds(actual));
  std::string out =
      "--- " + std::string(expected_name) + "\n+++ " + std::string(actual_name) + "\n";
  size_t k = 0;
  size_t line_a = 0, line_b = 0;  // lines of each side before edits[k]
  while (k < edits.size()) {
    size_t change = k;
    while (change < edits.size() && edits[change].op == Op::kSame) ++change;
    if (change == edits.size()) break;
    // The hunk starts kContext lines before the change and runs kContext lines past its end.
    size_t start = change - std::min(kContext, change - k);
    size_t skipped = start - k;
    line_a += skipped;
    line_b += skipped;
    size_t stop = std::min(edits.size(), LastChangeEnd(edits, change) + kContext);
    AppendHunk(out, edits, start, stop, line_a, line_b);
    k = stop;
  }
  return out;
}

}  // namespace tsuzuri::cli
