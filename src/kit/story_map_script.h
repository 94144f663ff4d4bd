// SPDX-License-Identifier: MIT
#pragma once
// The story map page's own script and style: search by record, name or
// text, zoom and pan of the map, and lists that jump to a record's box.

namespace tsuzuri::kit {

// The script, run inline at the end of the page; it fetches nothing.
const char* StoryMapScript();
// The page's style sheet.
const char* StoryMapStyle();

}  // namespace tsuzuri::kit
