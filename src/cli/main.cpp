// SPDX-License-Identifier: MIT
#include <iostream>
#include <string>

#include "args/command.h"
#include "cli/boundary.h"
#include "cli/checked_output.h"
#include "cli/commands.h"
#include "modules/audio_client.h"
#include "modules/picture_client.h"
#include "version/version.h"

namespace {

// Qt and the audio libraries are asked only when the version is: they live in
// the modules.
std::string VersionText() {
  return "tsuzuri-cli " + tsuzuri::version::Described() + "\n" + tsuzuri::modules::PictureAbout() +
         "\n" + tsuzuri::modules::AudioAbout("");
}

}  // namespace

// Registers the commands and hands the arguments to Parse. The commands share one status variable
// by reference, so an exit code travels back through it and not through a return value.
int main(int argc, char** argv) {
  // Comes before parsing because a command can end the process itself, as TerminalHost does with
  // std::exit, and then nothing later in main runs.
  tsuzuri::cli::CheckStandardOutputAtExit();
  tsuzuri::args::Program program("tsuzuri-cli: play, test and build tsuzuri stories",
                                 "tsuzuri-cli");
  program.SetVersionFlag("--version", VersionText,
                         "Print the versions of tsuzuri-cli and its libraries");
  tsuzuri::args::Command app = program.Root();
  app.RequireSubcommand();
  // Must outlive Parse, since the Add calls below pass it on. It stays 0 unless a command sets it.
  int status = 0;
  using namespace tsuzuri::cli;
  AddRunCommand(app, status);
  AddTestCommand(app, status);
  AddPlayCommand(app, status);
  AddEvalCommand(app, status);
  AddCountCommand(app, status);
  AddQueryCommand(app, status);
  AddPackCommand(app, status);
  AddUnpackCommand(app, status);
  AddLintCommand(app, status);
  AddGraphCommand(app, status);
  AddStatsCommand(app, status);
  AddExportWebCommand(app, status);
  AddLspCommand(app, status);
  return CatchEscaped("tsuzuri-cli", [&] {
    // The test is for a held value, not a nonzero one: a stop of 0 also ends here, and status is
    // not read.
    if (const auto stop = program.Parse(argc, argv, std::cout, std::cerr)) return *stop;
    return status;
  });
}
