// SPDX-License-Identifier: MIT
#pragma once
// Source to record file and back, as the pack and unpack commands do them.

#include <ostream>
#include <string>

#include "kit/file_io.h"
#include "kit/source_format.h"

namespace tsuzuri::kit {

// Packs the source file into the record file ("-" for out); errors go to err
// as "SOURCE:LINE:COLUMN: error: ...". Nothing is written unless all is well.
// Returns the exit status: 0, or 1 on any error. A failed write to out is
// left to out's owner to report.
int PackFile(const std::string& source_path, const std::string& out_path, std::ostream& out,
             std::ostream& err, const InputLimit& limit = {});

// The msg.txt in the folder of source_path: where pack writes by default.
std::string RecordFileBeside(const std::string& source_path);

// Unpacks the record file into the source file ("-" for out); names says
// whether jumps name their records or keep their numbers.
int UnpackFile(const std::string& msg_path, const std::string& out_path, std::ostream& out,
               std::ostream& err, const InputLimit& limit = {},
               JumpNames names = JumpNames::kNamed);

}  // namespace tsuzuri::kit
