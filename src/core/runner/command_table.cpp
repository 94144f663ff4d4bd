#include "core/runner/commands.h"

namespace tsuzuri::runner {

const Command kCommandTable[kCommandCount] = {
    {u'ﾃ', TraceOn},    {u'=', ShowWatchWindow}, {u'N', LineBreak},   {u'n', LineBreak},
    {u'P', PageBreak},  {u'p', PageBreak},       {u'c', ClearPage},   {u'C', ClearPage},
    {u'/', Picture},    {u'?', Choice},          {u'#', Jump},        {u'M', Music},
    {u'W', Sound},      {u'[', Calculation},     {u'!', Conditional}, {u'E', EndProgram},
    {u'e', EndProgram},
};

const Command* FindCommand(int32_t letter) {
  for (const Command& command : kCommandTable) {
    if (command.letter == letter) return &command;
  }
  return nullptr;
}

}  // namespace tsuzuri::runner
