// SPDX-License-Identifier: MIT
#pragma once
// What the browser page does for the host: each function is the page's side
// of one host operation (page.js, the object handed to the module as `page`).
// Texts cross as UTF-8; places and sizes in twips. The functions marked
// "waits" suspend the core (Asyncify) until the page answers; the core's own
// code and the order of its events stay as in every other player.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tsuzuri::web {

void PageEvent(const std::string& line);  // one transcript line, as written
void PageShowPage(const std::string& caption);
void PageRefresh(const std::string& caption, const std::string& pending);
void PageSetPendingVisible(bool visible);
void PageSetNextPageVisible(bool visible);
void PagePlaceMain(int32_t left, int32_t top);
void PageShowMain();
void PageShowBackdrop();
void PageScreenSize(int32_t& width, int32_t& height);
void PageSetBackdropEnabled(bool enabled);
void PageHideBackdrop();

// Waits until the reader closes the box (at once when actions are scripted);
// true when the reader closed the main window instead.
bool PageShowBox(const std::string& text);

// The choice window: items of SelectF, shown modally, then its list opened;
// entries are the items' entry numbers, which the digit keys pick.
void PageShowChoice(const std::vector<std::string>& items, const std::vector<std::string>& entries);
void PageOpenChoiceList();
void PageFocusDecide();
void PagePlaceChoice(int32_t left, int32_t top);
void PageCloseChoice();

void PageShowWatch();
void PageSetValueBox(int probe, const std::string& value);

// Waits for the picture to decode; false when the browser cannot read it.
// width and height are its size in pixels when it could.
bool PageShowPicture(const std::vector<uint8_t>& bytes, int& width, int& height);
void PageClearPicture();
// Waits until the story's file at path (as found in the file system) has come.
void PageStoryFile(const std::string& path);

// A command word for a device ("sequencer" or "waveaudio"); file is the path of
// the file last named, found by the story's lookup rules, for "open".
void PageDeviceCommand(const char* device, const std::string& word, const std::string& file);

// True when the reader's part comes from an action file (?actions=URL).
bool PageScripted();
// Waits for the reader's next action line; nullopt when the action file is used up.
std::optional<std::string> PageNextAction();
// Lets the page draw and take input while a run goes on; true when the reader
// has asked to close the main window meanwhile.
bool PageYieldAskClose();

// The program has ended with this status; the page stops taking input.
[[noreturn]] void PageEnd(int code);

}  // namespace tsuzuri::web
