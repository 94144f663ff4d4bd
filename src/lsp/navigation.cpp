// SPDX-License-Identifier: MIT
#include <nlohmann/json.hpp>

#include "kit/jump_scan.h"
#include "lsp/features.h"

namespace tsuzuri::lsp {

namespace {

// The record a token names: by name or by number; 0 when none.
int TargetOf(StoryView& view, const Token& t) {
  // A name that FindName does not know gives 0, the same as a token that names nothing, so callers
  // need only one test.
  if (t.kind == TokenKind::kNameUse || t.kind == TokenKind::kNameDef) {
    const kit::RecordName* name = view.FindName(t.text);
    return name == nullptr ? 0 : name->record;
  }
  if (t.kind == TokenKind::kJumpNumber) return NumberOf(t.text);
  return 0;
}

Json RecordLocation(StoryView& view, int record) {
  LinePlace place = view.RecordPlace(record);
  if (place.file < 0) return nullptr;
  // 1 << 30 is a unit count no real line reaches, so the range runs to the line's end.
  int length = CharsAt(view.Files()[place.file].lines[place.line], 1 << 30);
  return LocationJson(view, place.file, RangeJson(view, place.file, place.line, 0, length));
}

// Every jump to record, by name or number, as locations.
Json JumpsTo(StoryView& view, int record) {
  Json out = Json::array();
  const auto& records = view.Input().source.records;
  for (const kit::SourceRecord& rec : records) {
    if (rec.line == 0) continue;
    for (const kit::JumpDigits& jump : kit::FindJumps(rec.bytes)) {
      // The offset indexes columns below, so its bound is tested here first.
      if (jump.size == 0 || jump.target != record || jump.offset >= rec.columns.size()) continue;
      // columns counts from 1 and tokens from 0: a stored 5 becomes column 4.
      int column = static_cast<int>(rec.columns[jump.offset]) - 1;
      // With a token found, the range covers all of it, such as the whole "{@name}"; otherwise it
      // is the single character at the jump's column.
      const Token* t = TokenAt(view.Scan(rec.file, rec.line - 1), column);
      Json range = t != nullptr ? TokenRange(view, rec.file, rec.line - 1, *t)
                                : RangeJson(view, rec.file, rec.line - 1, column, column + 1);
      out.push_back(LocationJson(view, rec.file, range));
    }
  }
  return out;
}

}  // namespace

Json Definition(StoryView& view, const Json& params) {
  Spot spot = SpotOf(view, params);
  if (spot.file < 0) return nullptr;
  // t points into the scan, so it must come from Scan, which the view keeps. ScanOnce returns a
  // temporary, and t would dangle after this statement.
  const Token* t = TokenAt(view.Scan(spot.file, spot.line), spot.column);
  if (t == nullptr) return nullptr;
  int record = TargetOf(view, *t);
  return record > 0 ? RecordLocation(view, record) : Json(nullptr);
}

Json References(StoryView& view, const Json& params) {
  Spot spot = SpotOf(view, params);
  if (spot.file < 0) return Json::array();
  const Token* t = TokenAt(view.Scan(spot.file, spot.line), spot.column);
  int record = t != nullptr ? TargetOf(view, *t) : 0;
  // Away from a name or jump number, the question is taken to be about the record that the
  // cursor's line holds.
  if (record == 0) record = view.RecordOn(spot.file, spot.line);
  if (record == 0) return Json::array();
  Json out = JumpsTo(view, record);
  bool declaration = params.value("context", Json::object()).value("includeDeclaration", false);
  if (declaration) {
    for (const kit::RecordName& n : view.Input().source.names) {
      // The loop goes on after a match because one record can appear under more than one entry.
      // Places count lines from 1, so anything lower has no line to scan.
      if (n.record != record || n.place.line < 1) continue;
      int line = n.place.line - 1;
      for (const Token& d : view.Scan(n.place.file, line).tokens) {
        if (d.kind == TokenKind::kNameDef)
          out.push_back(LocationJson(view, n.place.file, TokenRange(view, n.place.file, line, d)));
      }
    }
  }
  return out;
}

}  // namespace tsuzuri::lsp
