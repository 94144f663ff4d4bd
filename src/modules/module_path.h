// SPDX-License-Identifier: MIT
#pragma once
// Finds and loads the shared objects the programs keep out of their start
// (the audio libraries, Qt's picture readers), wherever the programs run from.

#include <string>

namespace tsuzuri::modules {

// The folder of the running program, or empty when it cannot be known.
std::string ExecutableDir();

// <prefix>/lib/tsuzuri/<file> for a program in <prefix>/bin, so an installed
// tree can be moved; else <file> beside the executable; else a build tree's
// <build>/lib/tsuzuri/<file>, for programs two folders below <build>.
std::string ModulePath(const std::string& file);

// The loaded module, or nullptr with the loader's reason in why.
void* LoadModule(const std::string& file, std::string* why);

// True when the loaded module's interface version is this program's; else
// false with the reason, naming file.
bool SpeaksOurInterface(void* module, const std::string& file, std::string* why);

// The symbol of a module of this program's interface version, loaded once per
// process, or nullptr with the reason.
void* ModuleSymbol(const std::string& file, const char* symbol, std::string* why);

}  // namespace tsuzuri::modules
