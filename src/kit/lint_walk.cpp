#include <algorithm>
#include <cstdio>
#include <deque>
#include <limits>
#include <set>
#include <tuple>

#include "core/choice/choice_state.h"
#include "kit/lint.h"
#include "kit/lint_stmt.h"

namespace tsuzuri::kit {

namespace {

constexpr size_t kStop = std::string::npos;
using choice::kMaxEntries;

// A text the player may run, with each character's column in its record.
struct Span {
  Text t;
  std::vector<int> pos;

  Span Sub(size_t from, size_t to) const {
    to = std::min(to, t.size());
    from = std::min(from, to);
    return Span{t.substr(from, to - from), std::vector<int>(pos.begin() + from, pos.begin() + to)};
  }
  void Append(const Span& s, size_t i) {
    t += s.t[i];
    pos.push_back(s.pos[i]);
  }
};

size_t Find(const Text& t, size_t from, char16_t c) {
  return from >= t.size() ? kStop : t.find(c, from);
}

std::string Shown(TextView t) { return ToUtf8(t); }

std::string Letter(char16_t c) {
  if (c < 0x20 || c == 0x7F) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
  }
  return ToUtf8(Text(1, c));
}

std::string Join(const std::string& label, const std::string& more) {
  return label.empty() ? more : label + " / " + more;
}

struct Body {
  enum class Status { kOk, kNoClose, kUnbalanced } status = Status::kOk;
  Span span;
  size_t next = 0;  // just past the closing "@"
};

// A choice body from p: outer parentheses dropped, "@" inside them kept.
Body TakeBody(const Span& s, size_t p) {
  Body body;
  int depth = 0;
  bool below_zero = false;
  for (size_t j = p; j < s.t.size(); ++j) {
    char16_t c = s.t[j];
    if (c == u'@' && depth == 0) {
      body.next = j + 1;
      if (below_zero) body.status = Body::Status::kUnbalanced;
      return body;
    }
    if (c == u'(') {
      if (depth > 0) body.span.Append(s, j);
      ++depth;
    } else if (c == u')') {
      if (depth > 1) body.span.Append(s, j);
      if (--depth < 0) below_zero = true;
    } else {
      body.span.Append(s, j);
    }
  }
  body.next = s.t.size();
  body.status = depth != 0 || below_zero ? Body::Status::kUnbalanced : Body::Status::kNoClose;
  return body;
}

class Walker {
 public:
  Walker(const Story& story, MediaChecker& media, LintResult& out)
      : story_(story), media_(media), out_(out) {
    out_.reached.assign(story.records.size(), false);
  }

  void Run() {
    for (const StoryRecord& rec : story_.records) CheckRecord(rec);
    if (story_.records.empty()) {
      Report(Severity::kWarning, 1, 1, "the story has no record 1: the player shows nothing");
    } else {
      Reach(1);
    }
    while (!queue_.empty()) {
      int n = queue_.front();
      queue_.pop_front();
      WalkRecord(n, true);
    }
    int last = story_.end_marker > 0 ? story_.end_marker - 1 : story_.Count();
    for (int n = 2; n <= last; ++n) {
      const StoryRecord& rec = story_.records[n - 1];
      if (out_.reached[n - 1] || rec.text.empty()) continue;
      Report(Severity::kWarning, n, 1,
             "record " + std::to_string(n) + " is never reached from record 1");
      WalkRecord(n, false);
    }
    Finish();
  }

 private:
  void Report(Severity severity, int record, int column, std::string message) {
    if (!seen_.emplace(record, column, message).second) return;
    out_.findings.push_back({severity, record, column, std::move(message)});
  }
  // In a record the player never reaches nothing can stop it: a warning there.
  void Error(const Span& s, size_t i, std::string message) {
    Report(follow_ ? Severity::kError : Severity::kWarning, record_, Column(s, i),
           std::move(message));
  }
  void Warn(const Span& s, size_t i, std::string message) {
    Report(Severity::kWarning, record_, Column(s, i), std::move(message));
  }
  static int Column(const Span& s, size_t i) {
    if (s.pos.empty()) return 1;
    return s.pos[std::min(i, s.pos.size() - 1)];
  }

  void Finish() {
    std::stable_sort(out_.findings.begin(), out_.findings.end(),
                     [](const Finding& a, const Finding& b) {
                       return std::tie(a.record, a.column) < std::tie(b.record, b.column);
                     });
    for (const Finding& f : out_.findings) {
      (f.severity == Severity::kError ? out_.errors : out_.warnings)++;
    }
  }

  void CheckRecord(const StoryRecord& rec) {
    if (rec.damage != Damage::kNone) {
      Report(Severity::kError, rec.number, 1,
             "record " + std::to_string(rec.number) + " is damaged: " + rec.damage_text);
    }
    if (!rec.undecodable.empty()) {
      Report(Severity::kWarning, rec.number, static_cast<int>(rec.undecodable[0]) + 1,
             std::to_string(rec.undecodable.size()) +
                 " byte(s) of this record do not decode in CP932: the player shows each as "
                 "\"・\"");
    }
  }

  void Reach(int n) {
    if (out_.reached[n - 1]) return;
    out_.reached[n - 1] = true;
    queue_.push_back(n);
  }

  void WalkRecord(int n, bool follow) {
    const StoryRecord& rec = story_.records[n - 1];
    if (rec.damage != Damage::kNone) return;  // the player cannot read it at all
    record_ = n;
    follow_ = follow;
    Span s{rec.text, {}};
    s.pos.resize(rec.text.size());
    for (size_t i = 0; i < s.pos.size(); ++i) s.pos[i] = static_cast<int>(i) + 1;
    if (!rec.text.empty()) Walk(s, "");
  }

  void AddEdge(int to, const std::string& label) {
    Edge edge{record_, to, label};
    auto key = std::make_tuple(edge.from, edge.to, edge.label);
    if (!edges_.insert(key).second) return;
    out_.edges.push_back(std::move(edge));
  }

  // empty_column: where to point when s is empty (a branch or body with nothing in it).
  void Walk(const Span& s, const std::string& label, int empty_column = 1) {
    for (size_t i = 0; i < s.t.size(); ++i) {
      if (s.t[i] != kBackslash) continue;
      size_t next = Command(s, i, label);
      if (next == kStop) return;
      i = next;
    }
    if (!follow_) return;
    // The run stops with nothing parked for the page button but what an
    // earlier page break left, so the reader is stuck or sees text again.
    Report(Severity::kWarning, record_, s.t.empty() ? empty_column : Column(s, s.t.size() - 1),
           s.t.empty() ? "nothing to run here: the story stops (end it with \\E, or jump on)"
                       : "the text ends without a jump, a choice or \\E: the story stops here");
  }

  // Carries out the command whose backslash is at i; returns the index of its
  // last character, or kStop when the text that the walk follows ends here.
  size_t Command(const Span& s, size_t i, const std::string& label) {
    if (i + 1 >= s.t.size()) {
      Warn(s, i, "a backslash that ends the text is shown as a backslash");
      return kStop;
    }
    switch (s.t[i + 1]) {
      case u'\uFF83':
      case u'=':
      case u'N':
      case u'n':
      case u'P':
      case u'p':
      case u'c':
      case u'C':
        return i + 1;
      case u'E':
      case u'e':
        AddEdge(0, label);
        NeverRuns(s, i + 2, "end command");
        return kStop;
      case u'/':
        return Picture(s, i);
      case u'M':
        return Channel(s, i, MediaKind::kMusic);
      case u'W':
        return Channel(s, i, MediaKind::kSound);
      case u'[':
        return Calculation(s, i);
      case u'#':
        return Jump(s, i, label);
      case u'!':
        return Conditional(s, i, label);
      case u'?':
        return Choice(s, i, label);
      default:
        break;
    }
    std::string letter = Letter(s.t[i + 1]);
    Warn(s, i,
         "\\" + letter + " is not a command: the player shows a backslash and drops \"" + letter +
             "\"");
    return i + 1;
  }

  void NeverRuns(const Span& s, size_t from, const std::string& what) {
    for (size_t j = from; j < s.t.size(); ++j) {
      char16_t c = s.t[j];
      if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\u3000') continue;
      Warn(s, j, "the text after the " + what + " never runs");
      return;
    }
  }

  void CheckMedia(const Span& s, size_t at, MediaKind kind, const Text& name) {
    if (name.empty()) return;
    std::optional<MediaProblem> problem = media_.Check(kind, name);
    if (!problem) return;
    if (problem->error) {
      Error(s, at, problem->message);
    } else {
      Warn(s, at, problem->message);
    }
  }

  size_t Picture(const Span& s, size_t i) {
    size_t slash = Find(s.t, i + 2, u'/');
    if (slash == kStop) {
      Error(s, i, "picture name without its closing \"/\"");
      return kStop;
    }
    CheckMedia(s, i + 2, MediaKind::kPicture, s.t.substr(i + 2, slash - i - 2));
    return slash;
  }

  size_t Channel(const Span& s, size_t i, MediaKind kind) {
    const char* what = kind == MediaKind::kMusic ? "music" : "sound";
    size_t m = i + 2;
    if (m >= s.t.size()) {
      Warn(s, i, std::string(what) + " command without its mode letter P, S or R: nothing plays");
      return kStop;
    }
    char16_t mode = s.t[m];
    if (mode != u'P' && mode != u'S' && mode != u'R') {
      Warn(s, m,
           std::string(what) + " mode letter \"" + Letter(mode) +
               "\" is not P, S or R: nothing plays and the name after it is shown as text");
      return m;
    }
    size_t slash = Find(s.t, m + 1, u'/');
    if (slash == kStop) {
      Error(s, i, std::string(what) + " name without its closing \"/\"");
      return kStop;
    }
    if (mode == u'P') CheckMedia(s, m + 1, kind, s.t.substr(m + 1, slash - m - 1));
    return slash;
  }

  size_t Calculation(const Span& s, size_t i) {
    size_t close = Find(s.t, i + 2, u']');
    if (close == kStop) {
      Error(s, i, "calculation without its closing \"]\"");
      return kStop;
    }
    Text stmt = s.t.substr(i + 2, close - i - 2);
    StmtFacts facts = CheckStatement(stmt + u" ");
    if (facts.failure) {
      Error(s, i + 2,
            "calculation \"" + Shown(stmt) + "\" always stops the player: " + *facts.failure);
    } else if (!facts.stores) {
      Warn(s, i + 2,
           "calculation \"" + Shown(stmt) +
               "\" stores nothing: its second operand is a number, so it has no effect");
    }
    return close;
  }

  size_t Jump(const Span& s, size_t i, const std::string& label) {
    size_t j = i + 2;
    bool negative = j < s.t.size() && s.t[j] == u'-';
    if (negative) ++j;
    size_t digits_from = j;
    int64_t n = 0;
    for (; j < s.t.size() && s.t[j] >= u'0' && s.t[j] <= u'9'; ++j) {
      if (n <= std::numeric_limits<int32_t>::max()) n = n * 10 + (s.t[j] - u'0');
    }
    if (j == digits_from) {
      Error(s, i, "jump without a record number: the player stops (record 0)");
      return kStop;
    }
    if (negative) n = -n;
    std::string shown = Shown(s.t.substr(i + 2, j - i - 2));
    if (n > std::numeric_limits<int16_t>::max() || n < std::numeric_limits<int16_t>::min()) {
      Error(s, i, "jump to " + shown + ": record numbers past 32767 overflow and stop the player");
    } else if (n < 1) {
      Error(s, i, "jump to record " + shown + ": records start at 1, the player stops");
    } else if (n > story_.Count()) {
      Warn(s, i,
           "jump to record " + shown + ", past the last record (" + std::to_string(story_.Count()) +
               "): it runs the empty text");
      AddEdge(static_cast<int>(n), label);
    } else {
      Target(s, i, static_cast<int>(n));
      AddEdge(static_cast<int>(n), label);
      if (follow_) Reach(static_cast<int>(n));
    }
    NeverRuns(s, j, "jump");
    return kStop;
  }

  void Target(const Span& s, size_t i, int n) {
    if (n == story_.end_marker) {
      Warn(s, i,
           "jump to record " + std::to_string(n) +
               ", the end-marker record: the player shows the marker as text");
    } else if (story_.records[n - 1].text.empty() &&
               story_.records[n - 1].damage == Damage::kNone) {
      Warn(s, i, "jump to record " + std::to_string(n) + ", which is empty");
    }
  }

  // The statement facts of a condition. The walk goes on past one that always
  // stops the player, so that one run of the checker shows all it can.
  void Condition(const Span& s, size_t at, const Text& cond, const std::string& what,
                 StmtFacts& facts) {
    facts = CheckStatement(cond + u" ");
    if (facts.failure) {
      Error(s, at, what + " \"" + Shown(cond) + "\" always stops the player: " + *facts.failure);
    }
  }

  size_t Conditional(const Span& s, size_t i, const std::string& label) {
    size_t c1 = Find(s.t, i + 2, u',');
    if (c1 == kStop) {
      Error(s, i, "conditional without the \",\" that ends its condition");
      return kStop;
    }
    Text cond = s.t.substr(i + 2, c1 - i - 2);
    StmtFacts facts;
    Condition(s, i + 2, cond, "condition", facts);
    bool never_true = facts.yields_zero_by_store || (facts.result && *facts.result != -1);
    if (facts.yields_zero_by_store) {
      Warn(s, i + 2,
           "condition \"" + Shown(cond) + "\" stores into " + facts.first_target +
               " and is never true: its first branch never runs (compare with a "
               "number, as in " +
               facts.first_target + "?1)");
    } else if (facts.result) {
      Warn(s, i + 2,
           "condition \"" + Shown(cond) + "\" is always " +
               (never_true ? "false: its first" : "true: its second") + " branch never runs");
    }
    size_t c2 = Find(s.t, c1 + 1, u',');
    size_t c3 = c2 == kStop ? kStop : Find(s.t, c2 + 1, u',');
    if (c2 == kStop) {
      Error(s, i, "conditional without the \",\" that ends its first branch");
    } else if (c3 == kStop) {
      Error(s, i, "conditional without the \",\" that ends its second branch");
    }
    std::string shown = Shown(cond);
    bool never_false = facts.result && *facts.result == -1;
    if (!never_true) Walk(s.Sub(c1 + 1, c2), Join(label, "[" + shown + "]"), Column(s, c1));
    if (!never_false) {
      Walk(c2 == kStop ? s.Sub(c1 + 1, kStop) : s.Sub(c2 + 1, c3),
           Join(label, "[not " + shown + "]"), Column(s, c2 == kStop ? c1 : c2));
    }
    if (c3 != kStop) NeverRuns(s, c3 + 1, "conditional");
    return kStop;
  }

  struct Entry {
    Text cond;
    Text caption;
    size_t cond_at = 0;
    bool offered_maybe = true;
  };

  size_t Choice(const Span& s, size_t i, const std::string& label) {
    std::vector<Entry> entries(1);
    entries[0].cond_at = i + 2;
    bool in_caption = false;
    size_t at = i + 2;
    for (; at < s.t.size() && s.t[at] != u'@'; ++at) {
      char16_t c = s.t[at];
      Entry& e = entries.back();
      if (!in_caption) {
        if (c == u'%') {
          in_caption = true;
        } else {
          e.cond += c;
        }
      } else if (c == u',') {
        if (entries.size() == kMaxEntries) {
          Error(s, at + 1, "a choice block holds at most 15 entries: the player stops at the 16th");
          return kStop;
        }
        entries.push_back(Entry{{}, {}, at + 1, true});
        in_caption = false;
      } else {
        e.caption += c;
      }
    }
    if (at >= s.t.size()) {
      Error(s, i, "choice block without the \"@\" that closes its entries");
      return kStop;
    }
    bool one_always_offered = false;
    for (size_t k = 0; k < entries.size(); ++k) {
      Entry& e = entries[k];
      if (e.cond.empty()) {
        one_always_offered = true;
        continue;
      }
      std::string entry = "entry (" + std::to_string(k + 1) + ")";
      StmtFacts facts;
      Condition(s, e.cond_at, e.cond, "condition of " + entry, facts);
      std::string why;
      if (facts.yields_zero_by_store) {
        why = "stores into " + facts.first_target + " and is never true";
      } else if (facts.result && *facts.result != -1) {
        why = "is always false";
      } else if (facts.result) {
        one_always_offered = true;
      }
      if (!why.empty()) {
        e.offered_maybe = false;
        Warn(s, e.cond_at,
             entry + " is never offered: its condition \"" + Shown(e.cond) + "\" " + why);
      }
    }
    if (!one_always_offered) {
      Warn(s, i,
           "every entry of the choice block has a condition: when none holds, nothing "
           "is offered and the run stops here");
    }
    Bodies(s, i, at + 1, entries, label);
    return kStop;
  }

  void Bodies(const Span& s, size_t i, size_t p, const std::vector<Entry>& entries,
              const std::string& label) {
    for (size_t k = 0; k < entries.size(); ++k) {
      const Entry& e = entries[k];
      std::string entry(1, '(');
      entry += std::to_string(k + 1);
      entry += ')';
      if (p >= s.t.size()) {
        Error(s, i, "entry " + entry + " \"" + Shown(e.caption) + "\" has no body");
        return;
      }
      Body body = TakeBody(s, p);
      if (body.status == Body::Status::kUnbalanced) {
        Error(s, p, "body of entry " + entry + ": unbalanced parentheses");
        return;
      }
      if (body.status == Body::Status::kNoClose) {
        Error(s, p, "body of entry " + entry + " without its closing \"@\"");
      }
      if (e.offered_maybe) {
        std::string edge = entry + " " + Shown(e.caption);
        if (!e.cond.empty()) edge += " [" + Shown(e.cond) + "]";
        Walk(body.span, Join(label, edge), Column(s, p));
      }
      p = body.next;
    }
    NeverRuns(s, p, "choice block");
  }

  const Story& story_;
  MediaChecker& media_;
  LintResult& out_;
  std::deque<int> queue_;
  std::set<std::tuple<int, int, std::string>> seen_;
  std::set<std::tuple<int, int, std::string>> edges_;
  int record_ = 0;
  bool follow_ = true;
};

}  // namespace

LintResult LintStory(const Story& story, MediaChecker& media) {
  LintResult result;
  Walker(story, media, result).Run();
  return result;
}

}  // namespace tsuzuri::kit
