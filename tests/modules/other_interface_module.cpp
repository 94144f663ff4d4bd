// SPDX-License-Identifier: MIT
// A module as another tsuzuri would build it: the entries this one looks up,
// with an interface version that is not this program's, or with none.

#include "modules/module_interface.h"

#define TSUZURI_EXPORT extern "C" __attribute__((visibility("default")))

#ifdef TSUZURI_OTHER_INTERFACE
TSUZURI_EXPORT int TsuzuriModuleInterface() { return TSUZURI_MODULE_INTERFACE + 1; }
#endif

TSUZURI_EXPORT const char* TsuzuriPictureAbout() { return "not this program's"; }
