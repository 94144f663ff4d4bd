// SPDX-License-Identifier: MIT
#include <CLI/CLI.hpp>
#include <iostream>
#include <string>

#include "args/usage_error.h"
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

int main(int argc, char** argv) {
  tsuzuri::cli::CheckStandardOutputAtExit();
  CLI::App app{"tsuzuri-cli: play, test and build tsuzuri stories"};
  app.require_subcommand(1);
  app.set_version_flag("--version", VersionText,
                       "Print the versions of tsuzuri-cli and its libraries");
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
    try {
      app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
      return tsuzuri::args::ReportParseError(app, e, "tsuzuri-cli", std::cout, std::cerr);
    }
    return status;
  });
}
