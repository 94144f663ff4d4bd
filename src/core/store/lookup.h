#pragma once
// Finding a file a story names. A name is used exactly as written when it
// exists; only then are "\" separators and letter case treated as Windows
// would, inside the current folder.

#include <string>

namespace tsuzuri::store {

// The path to open for the name as written (UTF-8); the name itself when
// nothing else matches.
std::string ResolveStoryPath(const std::string& as_written);

}  // namespace tsuzuri::store
