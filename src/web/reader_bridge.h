// SPDX-License-Identifier: MIT
#pragma once
// What the page does for the reader's comforts (page.js's `reader` calls):
// it keeps text under names in the browser, draws the reader's screens and
// hands over a file the reader chose. Every rule is the reader library's;
// the page only stores, draws and listens. Texts cross as UTF-8.

#include <optional>
#include <string>
#include <string_view>

namespace tsuzuri::web {

// The browser's storage (localStorage): nothing when the name holds nothing.
std::optional<std::string> PageReadStored(const std::string& name);
// False when the browser would not keep it (full, or storage is off).
bool PageWriteStored(const std::string& name, std::string_view text);

// The address of the page's site, without its query: the place a save belongs to.
std::string PageSiteAddress();
// True when the reader asked to start from the beginning (はじめから) this time.
bool PageFreshStart();
// The main window as a small PNG picture, for a slot's thumbnail.
std::string PageThumbnail();

// A short note over the page (saved, loaded, refused).
void PageReaderNote(const std::string& text);
// The pages read so far, each ending in a zero byte, oldest first.
void PageBacklog(const std::string& packed_pages, int count);
// The save screen's slots as JSON.
void PageShowSlots(const std::string& json);
// The reader's modes and levels as JSON, for the page to show and to apply.
void PageReaderState(const std::string& json);
// Offers bytes as a file for the reader to keep.
void PageDownload(const std::string& file_name, std::string_view bytes);
// The bytes of the file the reader chose to import; nothing when none waits.
std::optional<std::string> PageTakeImport();
// Waits this long for the reader's next action; "next" when none came.
void PageAutoTurnAfter(int ms);  // -1: no auto turn

}  // namespace tsuzuri::web
