// SPDX-License-Identifier: MIT
#include "web/page_bridge.h"

#include <emscripten.h>

#include <cstdlib>

// The page's side lives in page.js as Module.page; these are its doorways.
// clang-format off
EM_JS(void, web_event, (const char* line), { Module.page.event(UTF8ToString(line)); });
EM_JS(void, web_show_page, (const char* caption), { Module.page.showPage(UTF8ToString(caption)); });
EM_JS(void, web_refresh, (const char* caption, const char* pending), {
  Module.page.refresh(UTF8ToString(caption), UTF8ToString(pending));
});
EM_JS(void, web_set_pending_visible, (int visible), { Module.page.setPendingVisible(!!visible); });
EM_JS(void, web_set_next_page_visible, (int visible), { Module.page.setNextPageVisible(!!visible); });
EM_JS(void, web_place_main, (int left, int top), { Module.page.placeMain(left, top); });
EM_JS(void, web_show_main, (), { Module.page.showMain(); });
EM_JS(void, web_show_backdrop, (), { Module.page.showBackdrop(); });
// size is a byte address, while HEAP32 counts 32-bit words, hence the shift: address 1000 is word
// 250 for the width and word 251 for the height.
EM_JS(void, web_screen_size, (int* size), {
  const s = Module.page.screenSize();
  HEAP32[size >> 2] = s.width;
  HEAP32[(size >> 2) + 1] = s.height;
});
EM_JS(void, web_set_backdrop_enabled, (int enabled), { Module.page.setBackdropEnabled(!!enabled); });
EM_JS(void, web_hide_backdrop, (), { Module.page.hideBackdrop(); });
EM_ASYNC_JS(int, web_show_box, (const char* text), {
  return (await Module.page.showBox(UTF8ToString(text))) ? 1 : 0;
});
// Both lists arrive as texts laid end to end, each closed by a zero byte. The counts are needed
// because an empty text is a lone zero byte, which could not be told from an end mark.
EM_JS(void, web_show_choice, (const char* items, int count, const char* entries, int entry_count), {
  const unpack = (p, n) => {
    const list = [];
    for (let i = 0; i < n; ++i) {
      const text = UTF8ToString(p);
      list.push(text);
      // The step is in UTF-8 bytes, not JavaScript characters: "あ" has length 1 but takes 3 bytes,
      // so the next text starts at p + 4.
      p += lengthBytesUTF8(text) + 1;
    }
    return list;
  };
  Module.page.showChoice(unpack(items, count), unpack(entries, entry_count));
});
EM_JS(void, web_open_choice_list, (), { Module.page.openChoiceList(); });
EM_JS(void, web_focus_decide, (), { Module.page.focusDecide(); });
EM_JS(void, web_place_choice, (int left, int top), { Module.page.placeChoice(left, top); });
EM_JS(void, web_close_choice, (), { Module.page.closeChoice(); });
EM_JS(void, web_show_watch, (), { Module.page.showWatch(); });
EM_JS(void, web_set_value_box, (int probe, const char* value), {
  Module.page.setValueBox(probe, UTF8ToString(value));
});
// slice gives the page its own copy of the bytes, which stays valid whatever happens to the core's
// memory during the wait. On a refusal size is left as the caller set it.
EM_ASYNC_JS(int, web_show_picture, (const uint8_t* data, int length, int* size), {
  const shown = await Module.page.showPicture(HEAPU8.slice(data, data + length));
  if (!shown) return 0;
  HEAP32[size >> 2] = shown.width;
  HEAP32[(size >> 2) + 1] = shown.height;
  return 1;
});
EM_JS(void, web_clear_picture, (), { Module.page.clearPicture(); });
EM_ASYNC_JS(void, web_story_file, (const char* path), {
  await Module.page.storyFile(UTF8ToString(path));
});
EM_JS(void, web_device_command, (const char* device, const char* word, const char* file), {
  Module.page.deviceCommand(UTF8ToString(device), UTF8ToString(word), UTF8ToString(file));
});
EM_JS(int, web_scripted, (), { return Module.page.scripted() ? 1 : 0; });
// The line is copied into the core's heap with room for its zero byte, and the caller must free
// it. A null pointer means no more lines; an empty line still comes as a block of one byte.
EM_ASYNC_JS(char*, web_next_action, (), {
  const line = await Module.page.nextAction();
  if (line === null) return 0;
  const size = lengthBytesUTF8(line) + 1;
  const copy = _malloc(size);
  stringToUTF8(line, copy, size);
  return copy;
});
// The timeout resolves in a later browser task, so waiting input and drawing get their turn before
// takeClose is asked. A close made during that gap is thus already seen by this call.
EM_ASYNC_JS(int, web_yield_ask_close, (), {
  await new Promise((resolve) => setTimeout(resolve, 0));
  return Module.page.takeClose() ? 1 : 0;
});
EM_JS(void, web_end, (int code), { Module.page.end(code); });
// The promise never resolves, so the core stays suspended here while the browser goes on running.
EM_ASYNC_JS(void, web_halt, (), { await new Promise(() => {}); });
// clang-format on

namespace tsuzuri::web {

void PageEvent(const std::string& line) { web_event(line.c_str()); }
void PageShowPage(const std::string& caption) { web_show_page(caption.c_str()); }
void PageRefresh(const std::string& caption, const std::string& pending) {
  web_refresh(caption.c_str(), pending.c_str());
}
void PageSetPendingVisible(bool visible) { web_set_pending_visible(visible); }
void PageSetNextPageVisible(bool visible) { web_set_next_page_visible(visible); }
void PagePlaceMain(int32_t left, int32_t top) { web_place_main(left, top); }
void PageShowMain() { web_show_main(); }
void PageShowBackdrop() { web_show_backdrop(); }

void PageScreenSize(int32_t& width, int32_t& height) {
  // A plain int array gives the script two adjacent 32-bit cells to write, whatever the layout of
  // the caller's variables.
  int size[2] = {0, 0};
  web_screen_size(size);
  width = size[0];
  height = size[1];
}

void PageSetBackdropEnabled(bool enabled) { web_set_backdrop_enabled(enabled); }
void PageHideBackdrop() { web_hide_backdrop(); }
bool PageShowBox(const std::string& text) { return web_show_box(text.c_str()) != 0; }

namespace {

// Texts one after another, each ending in a zero byte.
std::string Packed(const std::vector<std::string>& texts) {
  std::string packed;
  // size() + 1 takes in the zero byte that c_str() guarantees: "ab" and "" pack to four bytes, a,
  // b, 0, 0. A text must hold no zero byte of its own, or unpack would take it for two.
  for (const std::string& text : texts) packed.append(text.c_str(), text.size() + 1);
  return packed;
}

}  // namespace

void PageShowChoice(const std::vector<std::string>& items,
                    const std::vector<std::string>& entries) {
  // Named strings keep both buffers alive until the call returns; by then unpack has copied each
  // text out of them.
  std::string packed_items = Packed(items);
  std::string packed_entries = Packed(entries);
  web_show_choice(packed_items.c_str(), static_cast<int>(items.size()), packed_entries.c_str(),
                  static_cast<int>(entries.size()));
}

void PageOpenChoiceList() { web_open_choice_list(); }
void PageFocusDecide() { web_focus_decide(); }
void PagePlaceChoice(int32_t left, int32_t top) { web_place_choice(left, top); }
void PageCloseChoice() { web_close_choice(); }
void PageShowWatch() { web_show_watch(); }
void PageSetValueBox(int probe, const std::string& value) {
  web_set_value_box(probe, value.c_str());
}

bool PageShowPicture(const std::vector<uint8_t>& bytes, int& width, int& height) {
  // A picture the page refuses leaves these zeros in place, so width and height come back as 0
  // with the false result.
  int size[2] = {0, 0};
  // The bytes are read before the wait starts, and the caller is suspended with the vector until
  // the answer comes.
  bool shown = web_show_picture(bytes.data(), static_cast<int>(bytes.size()), size) != 0;
  width = size[0];
  height = size[1];
  return shown;
}

void PageClearPicture() { web_clear_picture(); }
void PageStoryFile(const std::string& path) { web_story_file(path.c_str()); }

void PageDeviceCommand(const char* device, const std::string& word, const std::string& file) {
  web_device_command(device, word.c_str(), file.c_str());
}

bool PageScripted() { return web_scripted() != 0; }

std::optional<std::string> PageNextAction() {
  char* line = web_next_action();
  // Only a null pointer means the end; an empty line is a real one and comes back as an empty
  // string.
  if (!line) return std::nullopt;
  std::string copy(line);
  // The block came from the script's _malloc, so it is released with free, once the text has been
  // copied.
  std::free(line);
  return copy;
}

bool PageYieldAskClose() { return web_yield_ask_close() != 0; }

void PageEnd(int code) {
  web_end(code);
  // The page has its status by now, but the core must not run on into its caller. The halt never
  // resumes, and the loop around it keeps the promise of [[noreturn]] in the code itself.
  for (;;) web_halt();
}

}  // namespace tsuzuri::web
