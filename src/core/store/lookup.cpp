#include "core/store/lookup.h"

namespace tsuzuri::store {

std::string ResolveStoryPath(const std::string& as_written) { return as_written; }

}  // namespace tsuzuri::store
