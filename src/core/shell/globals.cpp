// SPDX-License-Identifier: MIT
#include "core/shell/globals.h"

#include "core/media/channel.h"
#include "core/store/record_file.h"

namespace tsuzuri::shell {

// Has to run before the first record is read, which needs MsgPath; the marker names spare each
// channel's first play a stop and close.
void InitGlobals(Globals& globals) {
  globals.CGPath.clear();
  globals.CurMidi = media::kUnusedChannel;
  globals.CurWave = media::kUnusedChannel;
  globals.MsgPath = store::kDefaultMsgPath;
}

}  // namespace tsuzuri::shell
