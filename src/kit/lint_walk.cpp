// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cstdio>
#include <deque>
#include <limits>
#include <set>
#include <tuple>

#include "core/choice/choice_body.h"
#include "core/choice/choice_entries.h"
#include "core/runner/commands.h"
#include "kit/lint.h"
#include "kit/lint_checks.h"
#include "kit/lint_stmt.h"
#include "kit/lint_text.h"

namespace tsuzuri::kit {

namespace {

using runner::CommandKind;

// Follows a story's records without running them and reports what would stop, strand or mislead
// the reader. Run checks each record by itself, follows jumps from record 1 through queue_, then
// walks the unreached records before the end marker that hold text. Walk passes each backslash to
// Command, which returns where to go on or kStop; conditionals and choices call Walk again for
// their branches. The walks fill uses_ and flows_, so the whole-story checks come after them, and
// Finish sorts and counts last.
constexpr size_t kStop = std::string::npos;
constexpr char kUnreachable[] = " (unreachable, so only a warning)";

// A text the player may run, with each character's column in its record.
struct Span {
  Text t;
  // As long as t: pos[k] is the 1-based column of t[k]. It is stored rather than counted because a
  // choice body takes its columns from the indices that TakeBody reports.
  std::vector<int> pos;

  Span Sub(size_t from, size_t to) const {
    // Both ends are clamped, so kStop as to means up to the end, and a from past the end gives an
    // empty span instead of an exception: on 10 characters, Sub(4, kStop) holds indices 4 to 9 and
    // Sub(12, kStop) nothing.
    to = std::min(to, t.size());
    from = std::min(from, to);
    return Span{t.substr(from, to - from), std::vector<int>(pos.begin() + from, pos.begin() + to)};
  }
};

size_t Find(const Text& t, size_t from, char16_t c) {
  return from >= t.size() ? kStop : t.find(c, from);
}

std::string Join(const std::string& label, const std::string& more) {
  // Nested branches build up a path, such as "[AB?1] / (2) Go" for an entry inside a conditional's
  // first branch.
  return label.empty() ? more : label + " / " + more;
}

class Walker {
 public:
  Walker(const Story& story, MediaChecker& media, LintResult& out)
      : story_(story), media_(media), out_(out) {
    // These vectors have one slot per record, with record n at n - 1.
    out_.reached.assign(story.records.size(), false);
    out_.facts.assign(story.records.size(), RecordFacts{});
    flows_.assign(story.records.size(), RecordFlow{});
  }

  void Run() {
    for (const StoryRecord& rec : story_.records) CheckRecord(rec);
    // Reach(1) indexes the first slot of reached, which an empty story does not have.
    if (story_.records.empty()) {
      Report(Severity::kWarning, 1, 1, "the story has no record 1: the player shows nothing",
             "no-record-1");
    } else {
      Reach(1);
    }
    // Ends because Reach queues a record once at most. It must finish before the next loop, which
    // takes whatever is still unmarked as unreachable.
    while (!queue_.empty()) {
      int n = queue_.front();
      queue_.pop_front();
      WalkRecord(n, true);
    }
    // With the end marker at record 10 the last one looked at is 9; with no marker it is the last
    // record. The loop starts at 2 because record 1 is reached whenever there is one.
    int last = story_.end_marker > 0 ? story_.end_marker - 1 : story_.Count();
    for (int n = 2; n <= last; ++n) {
      const StoryRecord& rec = story_.records[n - 1];
      if (out_.reached[n - 1] || rec.text.empty()) continue;
      Report(Severity::kWarning, n, 1,
             "record " + std::to_string(n) + " is never reached from record 1",
             "unreachable-record");
      // Walked without following: when unreached record 7 jumps to unreached record 8, record 8
      // stays unmarked and gets its own warning.
      WalkRecord(n, false);
    }
    std::vector<Finding> whole;
    // Needs the uses of unreached records as well, so that a variable set only in one of them does
    // not count as never set.
    CheckVariables(uses_, whole);
    CheckLoops(flows_, out_.reached, whole);
    CheckStuckLoops(flows_, out_.reached, whole);
    // Sent through Report so that repeats are dropped here too; the fix is copied only when the
    // finding was really added.
    for (Finding& f : whole) {
      size_t before = out_.findings.size();
      Report(f.severity, f.record, f.column, f.message, f.rule);
      if (out_.findings.size() > before) out_.findings.back().fix = f.fix;
    }
    // Must come last: sorting moves findings about, and attaching a fix relies on the newest one
    // being at the back.
    Finish();
  }

 private:
  void Report(Severity severity, int record, int column, std::string message, const char* rule) {
    Report(severity, record, column, std::move(message), std::string(rule));
  }
  void Report(Severity severity, int record, int column, std::string message,
              const std::string& rule) {
    // The same text can be walked twice, as when a conditional lacks its second comma, and would
    // report everything again. The message is copied into the key, so it can still be moved into
    // the finding below.
    if (!seen_.emplace(record, column, message).second) return;
    out_.findings.push_back({severity, record, column, std::move(message), rule});
  }
  // In a record the player never reaches nothing can stop it: a warning there.
  void Error(const Span& s, size_t i, std::string message, const char* rule) {
    if (!follow_) message += kUnreachable;
    Report(follow_ ? Severity::kError : Severity::kWarning, record_, Column(s, i),
           std::move(message), rule);
  }
  // Sets the fix on the finding just reported, the statement's indices made record columns.
  void AttachFix(const Span& s, size_t from, const StmtFix& fix) {
    // A length of 0 has no last character to point at, so no fix is attached.
    if (out_.findings.empty() || fix.length == 0) return;
    int first = Column(s, from + fix.at);
    // With from 11, at 2 and length 2 in a plain record, the indices 13 and 14 are columns 14 and
    // 15, so the fix is 2 long. Where a body's columns skip, the length covers the skipped ones
    // too.
    int last = Column(s, from + fix.at + fix.length - 1);
    out_.findings.back().fix = FindingFix{first, last - first + 1, fix.text};
  }
  // A warning whose advice is to write the whole statement from as fixed.
  void WarnFixed(const Span& s, size_t from, std::string message, const char* rule, size_t length,
                 const std::string& fixed) {
    // Report may drop the warning as a repeat; without comparing sizes the fix would then land on
    // an older, unrelated finding.
    size_t before = out_.findings.size();
    Warn(s, from, std::move(message), rule);
    if (!fixed.empty() && out_.findings.size() > before) AttachFix(s, from, {0, length, fixed});
  }
  // A failing statement: "or-equal" with its fix when it is a "<=" or ">=".
  void StatementFails(const Span& s, size_t from, std::string message, const StmtFacts& facts) {
    if (!facts.or_equal_fix) {
      size_t before = out_.findings.size();
      Error(s, from, std::move(message), "statement-fails");
      if (facts.operator_fix && out_.findings.size() > before) {
        AttachFix(s, from, *facts.operator_fix);
      }
      return;
    }
    size_t before = out_.findings.size();
    Error(s, from, std::move(message), "or-equal");
    if (out_.findings.size() > before) AttachFix(s, from, *facts.or_equal_fix);
  }
  void Warn(const Span& s, size_t i, std::string message, const char* rule) {
    Report(Severity::kWarning, record_, Column(s, i), std::move(message), rule);
  }
  static int Column(const Span& s, size_t i) {
    // An index past the end points at the last character: index 9 of a 5-character text gives the
    // fifth one's column. An empty span has no columns to lend, so callers that may hold one pass
    // a better place themselves.
    if (s.pos.empty()) return 1;
    return s.pos[std::min(i, s.pos.size() - 1)];
  }

  void Finish() {
    // Stable, so findings at the same place stay in the order they were reported.
    std::stable_sort(out_.findings.begin(), out_.findings.end(),
                     [](const Finding& a, const Finding& b) {
                       return std::tie(a.record, a.column) < std::tie(b.record, b.column);
                     });
    for (const Finding& f : out_.findings) {
      (f.severity == Severity::kError ? out_.errors : out_.warnings)++;
    }
    for (RecordFacts& facts : out_.facts) {
      // unique drops only equal neighbours, so the names are sorted first; a variable that the
      // record stores into twice is then listed once.
      std::sort(facts.sets.begin(), facts.sets.end());
      facts.sets.erase(std::unique(facts.sets.begin(), facts.sets.end()), facts.sets.end());
      std::sort(facts.choices.begin(), facts.choices.end(), [](const auto& a, const auto& b) {
        return std::tie(a.column, a.entry) < std::tie(b.column, b.entry);
      });
      facts.choices.erase(std::unique(facts.choices.begin(), facts.choices.end()),
                          facts.choices.end());
    }
  }

  void CheckRecord(const StoryRecord& rec) {
    if (rec.damage != Damage::kNone) {
      Report(Severity::kError, rec.number, 1,
             "record " + std::to_string(rec.number) + " is damaged: " + rec.damage_text,
             "damaged-record");
    }
    if (!rec.undecodable.empty()) {
      // One finding stands for all of them, placed at the first; the + 1 turns its 0-based index
      // into a column.
      Report(Severity::kWarning, rec.number, static_cast<int>(rec.undecodable[0]) + 1,
             std::to_string(rec.undecodable.size()) +
                 " byte(s) of this record do not decode in CP932: the player shows each as "
                 "\"・\"",
             "undecodable-bytes");
    }
    for (const WideMark& mark : FindWideMarks(rec.text)) {
      Report(Severity::kWarning, rec.number, static_cast<int>(mark.at) + 1, mark.message,
             "full-width-command");
    }
  }

  void Reach(int n) {
    if (out_.reached[n - 1]) return;
    // Marked when queued, not when walked, so a record that many jumps lead to, or that jumps to
    // itself, is queued once. The caller must pass an n from 1 to the record count.
    out_.reached[n - 1] = true;
    queue_.push_back(n);
  }

  void WalkRecord(int n, bool follow) {
    const StoryRecord& rec = story_.records[n - 1];
    if (rec.damage != Damage::kNone) return;  // the player cannot read it at all
    // Findings, flows and facts are filed under record_, and follow_ decides both severity and
    // whether jumps are followed, so both are set before anything is walked.
    record_ = n;
    follow_ = follow;
    Span s{rec.text, {}};
    s.pos.resize(rec.text.size());
    for (size_t i = 0; i < s.pos.size(); ++i) s.pos[i] = static_cast<int>(i) + 1;
    // Target reports the jump that leads to an empty record; here only the stop is marked.
    if (rec.text.empty()) {
      Exit();
      return;
    }
    Walk(s, "");
  }

  RecordFlow& Flow() { return flows_[record_ - 1]; }
  // The run ends, offers a choice or stops here.
  void Exit() {
    // A page break sets leaves as well, but not exits. CheckStuckLoops depends on the difference:
    // a loop that only turns pages has no exits.
    Flow().leaves = true;
    Flow().exits = true;
  }

  void AddEdge(int to, const std::string& label) {
    Edge edge{record_, to, label};
    // The label is part of the key, so two branches that jump to the same record give two edges,
    // while the same branch walked twice gives one.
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
      // next is the last character the command used, and ++i steps past it. Conditionals and
      // choices return kStop, having walked their own branches, so reaching the end of the loop
      // means the text simply ran out.
      i = next;
    }
    Exit();
    // An unreached record has its own warning already, but the stop above is still marked in its
    // flow.
    if (!follow_) return;
    // The run stops with nothing parked for the page button but what an
    // earlier page break left, so the reader is stuck or sees text again.
    Report(Severity::kWarning, record_, s.t.empty() ? empty_column : Column(s, s.t.size() - 1),
           s.t.empty() ? "nothing to run here: the story stops (end it with \\E, or jump on)"
                       : "the text ends without a jump, a choice or \\E: the story stops here",
           "story-stops");
  }

  // A stop that the walk cannot follow: the run waits, ends or fails here.
  size_t Leave() {
    Exit();
    return kStop;
  }

  // Carries out the command whose backslash is at i; returns the index of its
  // last character, or kStop when the text that the walk follows ends here.
  size_t Command(const Span& s, size_t i, const std::string& label) {
    if (i + 1 >= s.t.size()) {
      Warn(s, i, "a backslash that ends the text is shown as a backslash", "trailing-backslash");
      return Leave();
    }
    const runner::Command* command = runner::FindCommand(s.t[i + 1]);
    if (command != nullptr) return Known(s, i, command->kind, label);
    std::string letter = Letter(s.t[i + 1]);
    std::string message = "\\" + letter +
                          " is not a command: the player shows a backslash and drops \"" + letter +
                          "\"";
    // The letter is no command as written, yet it may be the full-width form of one: for "\＃" the
    // message adds the half-width "\#" and the rule changes to match.
    std::string narrow = HalfWidthCommand(s.t[i + 1]);
    if (!narrow.empty()) message += "; write the half-width \\" + narrow;
    Warn(s, i, message, narrow.empty() ? "unknown-command" : "full-width-command");
    return i + 1;
  }

  size_t Known(const Span& s, size_t i, CommandKind kind, const std::string& label) {
    switch (kind) {
      case CommandKind::kEnd:
        // Record numbers start at 1, so an edge to 0 stands for the end.
        AddEdge(0, label);
        NeverRuns(s, i + 2, "end command");
        return Leave();
      case CommandKind::kPicture:
        return Picture(s, i);
      case CommandKind::kMusic:
        return Channel(s, i, MediaKind::kMusic);
      case CommandKind::kSound:
        return Channel(s, i, MediaKind::kSound);
      case CommandKind::kCalculation:
        return Calculation(s, i);
      case CommandKind::kJump:
        return Jump(s, i, label);
      case CommandKind::kConditional:
        return Conditional(s, i, label);
      case CommandKind::kChoice:
        return Choice(s, i, label);
      case CommandKind::kPageBreak:
      case CommandKind::kTrace:
        Flow().leaves = true;  // the reader is asked before the run goes on
        Flow().pages = true;
        return i + 1;
      default:
        return i + 1;  // a command of the page alone
    }
  }

  void NeverRuns(const Span& s, size_t from, const std::string& what) {
    // Only the first character that is not blank is reported; line ends and full-width spaces
    // after a jump or an end pass silently.
    for (size_t j = from; j < s.t.size(); ++j) {
      char16_t c = s.t[j];
      if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\u3000') continue;
      Warn(s, j, "the text after the " + what + " never runs", "never-runs");
      return;
    }
  }

  void CheckMedia(const Span& s, size_t at, MediaKind kind, const Text& name) {
    if (name.empty()) return;
    std::vector<std::string>& media = out_.facts[record_ - 1].media;
    std::string shown = Shown(name);
    // Listed before the check, so a file with a problem is among the record's media too. Each name
    // appears once, in the order first met.
    if (std::find(media.begin(), media.end(), shown) == media.end()) media.push_back(shown);
    std::optional<MediaProblem> problem = media_.Check(kind, name);
    if (!problem) return;
    if (problem->error) {
      Error(s, at, problem->message, "media-file");
    } else {
      Warn(s, at, problem->message, "media-file");
    }
  }

  size_t Picture(const Span& s, size_t i) {
    size_t slash = Find(s.t, i + 2, u'/');
    if (slash == kStop) {
      Error(s, i, "picture name without its closing \"/\"", "unclosed-name");
      return Leave();
    }
    // The name lies between the command letter and the slash: with i at 4 and the slash at 9 it is
    // indices 6 to 8, and 9 - 4 - 2 gives its length of 3.
    CheckMedia(s, i + 2, MediaKind::kPicture, s.t.substr(i + 2, slash - i - 2));
    return slash;
  }

  size_t Channel(const Span& s, size_t i, MediaKind kind) {
    const char* what = kind == MediaKind::kMusic ? "music" : "sound";
    size_t m = i + 2;
    if (m >= s.t.size()) {
      Warn(s, i, std::string(what) + " command without its mode letter P, S or R: nothing plays",
           "media-mode");
      return Leave();
    }
    char16_t mode = s.t[m];
    if (mode != u'P' && mode != u'S' && mode != u'R') {
      Warn(s, m,
           std::string(what) + " mode letter \"" + Letter(mode) +
               "\" is not P, S or R: nothing plays and the name after it is shown as text",
           "media-mode");
      // Only the mode letter is used up, so the walk reads the name as plain text and a backslash
      // inside it still counts as a command.
      return m;
    }
    size_t slash = Find(s.t, m + 1, u'/');
    if (slash == kStop) {
      Error(s, i, std::string(what) + " name without its closing \"/\"", "unclosed-name");
      return Leave();
    }
    // A name is looked up only for P, but S and R need the closing slash just the same.
    if (mode == u'P') CheckMedia(s, m + 1, kind, s.t.substr(m + 1, slash - m - 1));
    return slash;
  }

  // The variables a statement at index from of s names, for the whole-story checks.
  // A statement that always fails says nothing about its variables.
  void NoteUses(const Span& s, size_t from, const StmtFacts& facts, bool condition) {
    if (facts.failure) return;
    for (const NameUse& use : facts.uses) {
      Site site{record_, Column(s, from + use.at)};
      // One use can be both a read and a write, and is then noted on both sides.
      if (use.read) uses_.reads[use.name].push_back(site);
      if (use.write) {
        uses_.writes[use.name].push_back(site);
        out_.facts[record_ - 1].sets.push_back(use.name);
      }
      if (use.written.size() > use.name.size()) {
        Warn(s, from + use.at,
             "the player reads the name " + use.written + " as " + use.name +
                 ": only a name's first two letters count, so " + use.written +
                 " is the same variable as " + use.name,
             "long-name");
      }
    }
    if (condition && !facts.and_target.empty()) {
      Warn(s, from + facts.and_at,
           "the second condition stores into " + facts.and_target +
               " and is never true: \"&\" takes a variable after it as the place to store; test "
               "one condition per \\! and jump to a record that tests the next",
           "and-stores");
    }
  }

  // The statement at index from of s, checked and its variables noted.
  StmtFacts Statement(const Span& s, size_t from, const Text& stmt, bool condition) {
    StmtFacts facts = CheckStatement(stmt + u" ");
    NoteUses(s, from, facts, condition);
    return facts;
  }

  static std::string Failure(const StmtFacts& facts) {
    // failure must hold a value here; both callers test it first.
    std::string text = *facts.failure;
    if (!facts.hint.empty()) text += " (" + facts.hint + ")";
    return text;
  }

  size_t Calculation(const Span& s, size_t i) {
    size_t close = Find(s.t, i + 2, u']');
    if (close == kStop) {
      Error(s, i, "calculation without its closing \"]\"", "unclosed-calculation");
      return Leave();
    }
    Text stmt = s.t.substr(i + 2, close - i - 2);
    StmtFacts facts = Statement(s, i + 2, stmt, false);
    if (facts.failure) {
      StatementFails(
          s, i + 2,
          "calculation \"" + Shown(stmt) + "\" always stops the player: " + Failure(facts), facts);
      // Unlike a failing condition, a failing calculation ends the walk of this text.
      return Leave();
    }
    if (!facts.stores) {
      std::string fix = StoringForm(stmt);
      // CheckVariables offers this as advice when the variable is never set. It is filed under the
      // first variable the calculation names, and a later calculation on the same variable
      // replaces it.
      if (!fix.empty() && !facts.uses.empty()) uses_.unstored[facts.uses.front().name] = fix;
      WarnFixed(s, i + 2,
                "calculation \"" + Shown(stmt) +
                    "\" stores nothing: its second operand is a number, so it has no effect (" +
                    (fix.empty() ? std::string("to store, end with the variable: 5=AB")
                                 : "to store into the variable, end with it: " + fix) +
                    ")",
                "stores-nothing", stmt.size(), fix);
    }
    return close;
  }

  // Index past the digits of a jump's record number from j, with their value
  // in n; it stops growing once past what any record number can be.
  static size_t ReadJumpNumber(TextView t, size_t j, int64_t& n) {
    n = 0;
    for (; j < t.size() && t[j] >= u'0' && t[j] <= u'9'; ++j) {
      // Growth stops once n passes 2147483647, so n stays below 21474836480 and cannot overflow
      // however many digits follow. Fourteen nines stop at 9999999999, still far beyond the range
      // JumpTo accepts, while j goes on past the last digit.
      if (n <= std::numeric_limits<int32_t>::max()) n = n * 10 + (t[j] - u'0');
    }
    return j;
  }

  void NoRecordNumber(const Span& s, size_t i, size_t j) {
    std::string message = "jump without a record number: the player stops (record 0)";
    if (j < s.t.size() && IsWideDigit(s.t[j])) {
      message += "; the digits are full-width: write them half-width, as in \\#2";
    }
    Error(s, i, message, "bad-jump");
  }

  size_t Jump(const Span& s, size_t i, const std::string& label) {
    size_t j = i + 2;
    bool negative = j < s.t.size() && s.t[j] == u'-';
    if (negative) ++j;
    // Set after the minus sign, so a "-" with no digits behind it also counts as a missing number.
    size_t digits_from = j;
    int64_t n = 0;
    j = ReadJumpNumber(s.t, j, n);
    if (j == digits_from) {
      NoRecordNumber(s, i, j);
      return Leave();
    }
    if (negative) n = -n;
    // The number is shown as written, sign and leading zeros included: for "007" the jump goes to
    // record 7 and a message would say "007".
    JumpTo(s, i, n, Shown(s.t.substr(i + 2, j - i - 2)), label);
    NeverRuns(s, j, "jump");
    // No Leave here: JumpTo has already recorded either the next record or an exit, and an exit
    // added to a good jump would hide loops from CheckStuckLoops.
    return kStop;
  }

  // Follows a jump to record n, written as shown, or says why the run ends there.
  void JumpTo(const Span& s, size_t i, int64_t n, const std::string& shown,
              const std::string& label) {
    // The range is tested first, so the casts to int further down cannot lose anything.
    if (n > std::numeric_limits<int16_t>::max() || n < std::numeric_limits<int16_t>::min()) {
      Error(s, i, "jump to " + shown + ": record numbers past 32767 overflow and stop the player",
            "bad-jump");
      Exit();
    } else if (n < 1) {
      Error(s, i, "jump to record " + shown + ": records start at 1, the player stops", "bad-jump");
      Exit();
    } else if (n > story_.Count()) {
      Error(s, i,
            "jump to record " + shown + ", past the last record (" +
                std::to_string(story_.Count()) +
                "): it runs the empty text and the reader is stuck on this page",
            "jump-past-end");
      // The edge is kept although no such record exists, but next is left alone and the flow is
      // marked as an exit.
      AddEdge(static_cast<int>(n), label);
      Exit();
    } else {
      Target(s, i, static_cast<int>(n));
      AddEdge(static_cast<int>(n), label);
      if (follow_) Reach(static_cast<int>(n));
      // Noted for unreached records too; CheckStuckLoops sorts those out with the reached list.
      Flow().next.push_back(static_cast<int>(n));
    }
  }

  void Target(const Span& s, size_t i, int n) {
    if (n == story_.end_marker) {
      Warn(s, i,
           "jump to record " + std::to_string(n) +
               ", the end-marker record: the player shows the marker as text",
           "jump-to-end-marker");
    } else if (story_.records[n - 1].text.empty() &&
               story_.records[n - 1].damage == Damage::kNone) {
      // A damaged record is left out even when it has no text, since CheckRecord reports it.
      Error(s, i,
            "jump to record " + std::to_string(n) +
                ", which is empty: the run stops and the reader is stuck on this page",
            "jump-to-empty");
    }
  }

  // The statement facts of a condition. The walk goes on past one that always
  // stops the player, so that one run of the checker shows all it can.
  void Condition(const Span& s, size_t at, const Text& cond, const std::string& what,
                 StmtFacts& facts) {
    facts = Statement(s, at, cond, true);
    if (facts.failure) {
      std::string message =
          what + " \"" + Shown(cond) + "\" always stops the player: " + Failure(facts);
      StatementFails(s, at, message, facts);
      // The player stops here, so the record must count as a way out and not as part of an endless
      // loop, even though the walk goes on.
      Exit();
    }
  }

  static std::string CompareHint(const Text& cond, const StmtFacts& facts) {
    std::string swapped = ComparingForm(cond);
    if (!swapped.empty()) return "the variable comes first in a comparison: write " + swapped;
    return "compare with a number, as in " + facts.first_target + "?1";
  }

  // Warns of a condition whose value is known before the run.
  void ConstantCondition(const Span& s, size_t at, const Text& cond, const StmtFacts& facts,
                         bool never_true) {
    if (facts.yields_zero_by_store) {
      WarnFixed(s, at,
                "condition \"" + Shown(cond) + "\" stores into " + facts.first_target +
                    " and is never true: its first branch never runs (" + CompareHint(cond, facts) +
                    ")",
                "condition-stores", cond.size(), ComparingForm(cond));
    } else if (facts.result && facts.and_target.empty()) {
      // When "&" stores into a variable, NoteUses has already warned of this condition, so it is
      // not called constant as well.
      Warn(s, at,
           "condition \"" + Shown(cond) + "\" is always " +
               (never_true ? "false: its first" : "true: its second") + " branch never runs",
           "condition-constant");
    }
  }

  void UnclosedBranch(const Span& s, size_t i, size_t c2, size_t c3) {
    if (c2 == kStop) {
      Error(s, i, "conditional without the \",\" that ends its first branch",
            "unclosed-conditional");
    } else if (c3 == kStop) {
      Error(s, i, "conditional without the \",\" that ends its second branch",
            "unclosed-conditional");
    }
  }

  size_t Conditional(const Span& s, size_t i, const std::string& label) {
    size_t c1 = Find(s.t, i + 2, u',');
    if (c1 == kStop) {
      Error(s, i, "conditional without the \",\" that ends its condition", "unclosed-conditional");
      return Leave();
    }
    // For "\!AB?1,\#2,\#3," with i at 0 the commas are at 6, 10 and 14: the condition is the 4
    // characters from index 2, "AB?1", and the branches are "\#2" and "\#3".
    Text cond = s.t.substr(i + 2, c1 - i - 2);
    StmtFacts facts;
    Condition(s, i + 2, cond, "condition", facts);
    // Only -1 counts as true, so a known result of 0 or 5 both mean that the first branch never
    // runs.
    bool never_true = facts.yields_zero_by_store || (facts.result && *facts.result != -1);
    ConstantCondition(s, i + 2, cond, facts, never_true);
    // A plain search: the first comma after the condition ends the first branch, whatever stands
    // around it.
    size_t c2 = Find(s.t, c1 + 1, u',');
    // kStop is the largest size_t, so kStop + 1 would wrap to 0 and search from the start of the
    // text; hence the test.
    size_t c3 = c2 == kStop ? kStop : Find(s.t, c2 + 1, u',');
    UnclosedBranch(s, i, c2, c3);
    std::string shown = Shown(cond);
    bool never_false = facts.result && *facts.result == -1;
    if (!never_true) Walk(s.Sub(c1 + 1, c2), Join(label, "[" + shown + "]"), Column(s, c1));
    if (!never_false) {
      // Without a second comma both branches are the same text up to the end. It is walked again
      // under the "not" label, which gives its jumps edges of their own, while repeated findings
      // are dropped.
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
    // Cleared by NeverOffered; Bodies then passes over the entry's body.
    bool offered_maybe = true;
  };

  // The player stops on an entry past the fifteenth: at once when it holds
  // text, else only once the conditions before it have been evaluated.
  void TooManyEntries(const Span& s, size_t from, const choice::EntryList& list) {
    Error(s, from + list.too_many_at,
          "a choice block holds at most " + std::to_string(choice::kMaxEntries) +
              " entries: the player stops at the next",
          "too-many-entries");
  }

  size_t Choice(const Span& s, size_t i, const std::string& label) {
    Exit();                     // the reader chooses
    const size_t from = i + 2;  // the block after the "?"
    choice::EntryList list = choice::ScanEntries(TextView(s.t).substr(std::min(from, s.t.size())));
    std::vector<Entry> entries;
    for (choice::BlockEntry& e : list.entries) {
      // ScanEntries counts from the start of the block, so from is added to make cond_at an index
      // into s.
      entries.push_back(Entry{std::move(e.cond), std::move(e.caption), from + e.cond_at, true});
    }
    if (list.too_many) {
      // The bodies are not walked in this case; only the conditions may still be evaluated before
      // the player stops.
      if (!list.text_past_cells) CheckConditions(s, entries);
      TooManyEntries(s, from, list);
      return kStop;
    }
    size_t at = from + list.close;
    if (at >= s.t.size()) {
      std::string message = "choice block without the \"@\" that closes its entries";
      if (s.t.find(u'＠', from) != Text::npos) message += "; a full-width ＠ does not: write @";
      Error(s, i, message, "unclosed-choice");
      return kStop;
    }
    for (size_t k = 0; k < entries.size(); ++k) {
      out_.facts[record_ - 1].choices.push_back(ChoiceFact{
          static_cast<int>(k) + 1, Shown(entries[k].caption), Column(s, entries[k].cond_at)});
    }
    // Has to run before Bodies, because it clears offered_maybe on entries that can never be
    // chosen.
    bool one_always_offered = CheckConditions(s, entries);
    if (!one_always_offered) {
      Warn(s, i,
           "every entry of the choice block has a condition: when none holds, nothing "
           "is offered and the run stops here",
           "no-entry-offered");
    }
    Bodies(s, i, at + 1, entries, label);
    return kStop;
  }

  // Each entry's condition, as the player evaluates it; true when one entry is
  // surely offered.
  bool CheckConditions(const Span& s, std::vector<Entry>& entries) {
    bool one_always_offered = false;
    for (size_t k = 0; k < entries.size(); ++k) {
      // Not ||: every entry's condition is checked.
      one_always_offered |= CheckEntryCondition(s, k, entries[k]);
    }
    return one_always_offered;
  }

  // Checks the condition of entry k (0-based); true when it surely holds.
  bool CheckEntryCondition(const Span& s, size_t k, Entry& e) {
    if (e.cond.empty()) return true;
    std::string entry = "entry (" + std::to_string(k + 1) + ")";
    if (e.cond.find(u'％') != Text::npos) {
      Warn(s, e.cond_at,
           entry +
               " has a full-width ％: write the half-width % between condition and "
               "caption",
           "full-width-command");
    }
    StmtFacts facts;
    Condition(s, e.cond_at, e.cond, "condition of " + entry, facts);
    std::string why;
    if (facts.yields_zero_by_store) {
      why = "stores into " + facts.first_target + " and is never true (" +
            CompareHint(e.cond, facts) + ")";
    } else if (facts.result && *facts.result != -1) {
      why = "is always false";
    } else if (facts.result) {
      return true;
    }
    // A condition that depends on variables leaves why empty: its entry may be offered and its
    // body is walked, but it does not count as surely offered.
    if (!why.empty()) NeverOffered(s, entry, e, facts, why);
    return false;
  }

  void NeverOffered(const Span& s, const std::string& entry, Entry& e, const StmtFacts& facts,
                    const std::string& why) {
    // Jumps in the body of this entry then add no edges and reach no records, so a record found
    // only through it is reported as unreachable.
    e.offered_maybe = false;
    std::string swapped = facts.yields_zero_by_store ? ComparingForm(e.cond) : "";
    WarnFixed(s, e.cond_at,
              entry + " is never offered: its condition \"" + Shown(e.cond) + "\" " + why,
              "entry-never-offered", e.cond.size(), swapped);
  }

  void Bodies(const Span& s, size_t i, size_t p, const std::vector<Entry>& entries,
              const std::string& label) {
    TextView text = s.t;
    for (size_t k = 0; k < entries.size(); ++k) {
      const Entry& e = entries[k];
      std::string entry(1, '(');
      entry += std::to_string(k + 1);
      entry += ')';
      if (p >= s.t.size()) {
        Error(s, i, "entry " + entry + " \"" + Shown(e.caption) + "\" has no body",
              "entry-without-body");
        return;
      }
      // Bodies carry no number of their own: they belong to the entries by order, and p moves from
      // the start of one to the start of the next.
      choice::BodyEnd end = choice::ScanBody(text, p);
      // Without a reliable end for this body the start of the next is unknown, so the remaining
      // entries are not checked.
      if (!end.balanced) {
        Error(s, p, "body of entry " + entry + ": unbalanced parentheses", "unbalanced-body");
        return;
      }
      if (!end.closed) {
        Error(s, p, "body of entry " + entry + " without its closing \"@\"", "unclosed-body");
      }
      if (e.offered_maybe) {
        std::string edge = entry + " " + Shown(e.caption);
        if (!e.cond.empty()) edge += " [" + Shown(e.cond) + "]";
        Walk(BodySpan(s, p), Join(label, edge), Column(s, p));
      }
      // Moves on even when the body was not walked, or the next entry would be given this one's
      // body.
      p = end.close + 1;
    }
    NeverRuns(s, p, "choice block");
  }

  static Span BodySpan(const Span& s, size_t p) {
    std::vector<size_t> kept;
    Span body{choice::TakeBody(s.t, p, &kept), {}};
    body.pos.reserve(kept.size());
    // kept holds indices into s.t, and s.pos turns them into record columns, so findings stay in
    // place when one choice sits inside another's body.
    for (size_t k : kept) body.pos.push_back(s.pos[k]);
    return body;
  }

  const Story& story_;
  MediaChecker& media_;
  LintResult& out_;
  std::deque<int> queue_;
  std::set<std::tuple<int, int, std::string>> seen_;
  std::set<std::tuple<int, int, std::string>> edges_;
  std::vector<RecordFlow> flows_;
  VarUses uses_;
  // Flow and the facts index with record_ - 1, so they may be used only once WalkRecord has set
  // it.
  int record_ = 0;
  bool follow_ = true;
};

}  // namespace

LintResult LintStory(const Story& story, MediaChecker& media) {
  LintResult result;
  // Walker fills result through a reference. Its queue, flows and uses build up during Run, so
  // each story gets a new one.
  Walker(story, media, result).Run();
  return result;
}

}  // namespace tsuzuri::kit
