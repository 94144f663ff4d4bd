// SPDX-License-Identifier: MIT
#include "reader/story_identity.h"

namespace tsuzuri::reader {

std::string PlaceKey(const StoryIdentity& story) { return story.path; }

}  // namespace tsuzuri::reader
