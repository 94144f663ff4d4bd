// SPDX-License-Identifier: MIT
#include "web/reader_bridge.h"

#include <emscripten.h>

#include <cstdlib>

// The page's side lives in page.js as Module.page.reader.
// clang-format off
EM_JS(char*, web_read_stored, (const char* name), {
  const text = Module.page.reader.read(UTF8ToString(name));
  if (text === null) return 0;
  const size = lengthBytesUTF8(text) + 1;
  const copy = _malloc(size);
  stringToUTF8(text, copy, size);
  return copy;
});
EM_JS(int, web_write_stored, (const char* name, const char* text), {
  return Module.page.reader.write(UTF8ToString(name), UTF8ToString(text)) ? 1 : 0;
});
// No null case here, unlike the stored text: the page must give a string, and Taken relies on a
// block being there.
EM_JS(char*, web_site_address, (), {
  const text = Module.page.reader.siteAddress();
  const size = lengthBytesUTF8(text) + 1;
  const copy = _malloc(size);
  stringToUTF8(text, copy, size);
  return copy;
});
EM_JS(int, web_fresh_start, (), { return Module.page.reader.freshStart() ? 1 : 0; });
// out is the address of the caller's pointer, which is itself a 32-bit cell in HEAP32. The block
// has at least one byte, so even an empty picture gets one for TakenBytes to free.
EM_JS(int, web_thumbnail, (char** out), {
  const bytes = Module.page.reader.thumbnail();
  const copy = _malloc(bytes.length || 1);
  HEAPU8.set(bytes, copy);
  HEAP32[out >> 2] = copy;
  return bytes.length;
});
EM_JS(void, web_reader_note, (const char* text), { Module.page.reader.note(UTF8ToString(text)); });
// pages holds count texts, each closed by a zero byte; count must match, or the loop reads past
// the last one.
EM_JS(void, web_backlog, (const char* pages, int count), {
  const list = [];
  let p = pages;
  for (let i = 0; i < count; ++i) {
    const text = UTF8ToString(p);
    list.push(text);
    // The step counts UTF-8 bytes and the closing zero, not JavaScript characters.
    p += lengthBytesUTF8(text) + 1;
  }
  Module.page.reader.backlog(list);
});
EM_JS(void, web_show_slots, (const char* json), {
  Module.page.reader.showSlots(JSON.parse(UTF8ToString(json)));
});
EM_JS(void, web_reader_state, (const char* json), {
  Module.page.reader.state(JSON.parse(UTF8ToString(json)));
});
// The page gets a copy, so it may go on using the bytes after the caller's buffer is gone.
EM_JS(void, web_download, (const char* name, const uint8_t* data, int length), {
  Module.page.reader.download(UTF8ToString(name), HEAPU8.slice(data, data + length));
});
// -1 says that no file waits and leaves out untouched; 0 is a file that is there but empty.
EM_JS(int, web_take_import, (char** out), {
  const bytes = Module.page.reader.takeImport();
  if (bytes === null) return -1;
  const copy = _malloc(bytes.length || 1);
  HEAPU8.set(bytes, copy);
  HEAP32[out >> 2] = copy;
  return bytes.length;
});
EM_JS(void, web_auto_turn_after, (int ms), { Module.page.reader.autoTurnAfter(ms); });
// clang-format on

namespace tsuzuri::web {

namespace {

// Takes over a block from the script's _malloc and frees it after copying. text must not be null,
// so callers that can get null test for it first.
std::string Taken(char* text) {
  std::string copy(text);
  std::free(text);
  return copy;
}

// The length sets the end, not a zero byte, since pictures and imported files may hold zeros
// anywhere.
std::string TakenBytes(char* data, int length) {
  std::string copy(data, static_cast<size_t>(length));
  std::free(data);
  return copy;
}

}  // namespace

std::optional<std::string> PageReadStored(const std::string& name) {
  char* text = web_read_stored(name.c_str());
  // Null means the name holds nothing; a stored empty text still comes as a block and returns as
  // an empty string.
  if (!text) return std::nullopt;
  return Taken(text);
}

bool PageWriteStored(const std::string& name, std::string_view text) {
  // A string_view need not end in a zero byte, which the script's UTF8ToString looks for, so the
  // text is copied into a string first.
  return web_write_stored(name.c_str(), std::string(text).c_str()) != 0;
}

std::string PageSiteAddress() { return Taken(web_site_address()); }
bool PageFreshStart() { return web_fresh_start() != 0; }

std::string PageThumbnail() {
  char* data = nullptr;
  int length = web_thumbnail(&data);
  return TakenBytes(data, length);
}

void PageReaderNote(const std::string& text) { web_reader_note(text.c_str()); }
void PageBacklog(const std::string& packed_pages, int count) {
  web_backlog(packed_pages.c_str(), count);
}
void PageShowSlots(const std::string& json) { web_show_slots(json.c_str()); }
void PageReaderState(const std::string& json) { web_reader_state(json.c_str()); }

void PageDownload(const std::string& file_name, std::string_view bytes) {
  // The bytes cross with their length, so zeros among them are kept.
  web_download(file_name.c_str(), reinterpret_cast<const uint8_t*>(bytes.data()),
               static_cast<int>(bytes.size()));
}

std::optional<std::string> PageTakeImport() {
  char* data = nullptr;
  int length = web_take_import(&data);
  // Nothing was allocated in this case and data is still null, so there is nothing to free.
  if (length < 0) return std::nullopt;
  return TakenBytes(data, length);
}

void PageAutoTurnAfter(int ms) { web_auto_turn_after(ms); }

}  // namespace tsuzuri::web
