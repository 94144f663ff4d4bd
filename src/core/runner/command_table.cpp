// SPDX-License-Identifier: MIT
#include "core/runner/commands.h"

namespace tsuzuri::runner {

using K = CommandKind;

// Pairs command letters with handlers, searched from the top. Case counts: "n" and "N" both break
// a line, but "m" finds nothing, and CommandStep then emits the backslash alone and drops the
// letter.
const Command kCommandTable[kCommandCount] = {
    {u'ﾃ', TraceOn, K::kTrace},
    {u'=', ShowWatchWindow, K::kWatch},
    {u'N', LineBreak, K::kLineBreak},
    {u'n', LineBreak, K::kLineBreak},
    {u'P', PageBreak, K::kPageBreak},
    {u'p', PageBreak, K::kPageBreak},
    {u'c', ClearPage, K::kClearPage},
    {u'C', ClearPage, K::kClearPage},
    {u'/', Picture, K::kPicture},
    {u'?', Choice, K::kChoice},
    {u'#', Jump, K::kJump},
    {u'M', Music, K::kMusic},
    {u'W', Sound, K::kSound},
    {u'[', Calculation, K::kCalculation},
    {u'!', Conditional, K::kConditional},
    {u'E', EndProgram, K::kEnd},
    {u'e', EndProgram, K::kEnd},
};

// The wider parameter type lets kNoChar (-1) fail every comparison, as a char16_t is never
// negative.
const Command* FindCommand(int32_t letter) {
  for (const Command& command : kCommandTable) {
    if (command.letter == letter) return &command;
  }
  return nullptr;
}

}  // namespace tsuzuri::runner
