// SPDX-License-Identifier: MIT
#include "web/web_reader.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "core/text.h"
#include "reader/base64.h"
#include "reader/key_map.h"
#include "reader/save_check.h"
#include "reader/save_format.h"
#include "reader/save_words.h"
#include "reader/skip_policy.h"
#include "reader/words.h"
#include "web/reader_bridge.h"

namespace tsuzuri::web {

namespace {

// The read text is kept per story, with the story's place key added to this prefix. The settings
// have one fixed name and so hold for every story on the site.
constexpr char kReadTextName[] = "tsuzuri-read/";
constexpr char kSettingsName[] = "tsuzuri-settings";
constexpr char kExportName[] = "tsuzuri-save.json";
constexpr int kVolumeStep = 10;

std::string Said(const char* text) { return reader::Words("QuickSave", text); }

// A save kept in memory alone: for a file exported or imported, so that it
// takes the slots' own writing and checks.
class HeldSlot : public reader::SlotStore {
 public:
  // A name that was not written reads as missing, which is how the slot code tells an empty slot
  // from a damaged one.
  Read ReadBlob(const std::string& name) override {
    auto found = blobs_.find(name);
    if (found == blobs_.end()) return {Problem::kMissing, {}, {}};
    return {Problem::kNone, found->second, {}};
  }
  // As in every slot store, no value means that the write succeeded; a string would be the reason
  // it failed.
  std::optional<std::string> WriteBlob(const std::string& name, std::string_view bytes) override {
    blobs_[name] = std::string(bytes);
    return std::nullopt;
  }

 private:
  std::map<std::string, std::string> blobs_;
};

// Binary mode keeps the bytes as they are, which the digest depends on. A file that can't be
// opened gives an empty string.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void JsonString(std::string& out, std::string_view text) {
  out += '"';
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

// An unknown name gives no value, so a command with a wrong slot name neither saves nor loads.
std::optional<reader::Slot> SlotNamed(std::string_view name) {
  for (reader::Slot slot : reader::AllSlots()) {
    if (reader::SlotName(slot) == name) return slot;
  }
  return std::nullopt;
}

int ClampedPercent(int value) { return std::min(100, std::max(0, value)); }

}  // namespace

// The product is meant to wrap at 64 bits. Leading zeros are kept, so the result is 16 digits
// whatever the hash. The digest is part of the names the browser keeps saves under: a change to it
// would leave every existing save out of reach.
std::string StoryDigest(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}

// Nothing stored and text that is not base64 are told apart: the first is an empty slot, the
// second is a damaged save and carries words for the reader.
reader::SlotStore::Read StoredSlots::ReadBlob(const std::string& name) {
  std::optional<std::string> text = PageReadStored(prefix_ + name);
  if (!text) return {Problem::kMissing, {}, {}};
  std::optional<std::string> bytes = reader::FromBase64(*text);
  if (!bytes) return {Problem::kUnreadable, {}, Said("セーブファイルが壊れています")};
  return {Problem::kNone, std::move(*bytes), {}};
}

// The browser may refuse a write, and the reader is then told so by the returned words.
std::optional<std::string> StoredSlots::WriteBlob(const std::string& name, std::string_view bytes) {
  if (PageWriteStored(prefix_ + name, reader::ToBase64(bytes))) return std::nullopt;
  return reader::Words("SaveSlots", "ブラウザーが保存を受け付けません");
}

// Members are set up in the order the class declares them: the story's bytes first, as the store's
// prefix is their digest, then the slots over that store. Moving those declarations would read the
// bytes before they exist.
WebReader::WebReader(shell::Player& player, const std::string& records_path)
    : player_(player),
      story_image_(ReadWhole(records_path)),
      store_("tsuzuri/" + StoryDigest(story_image_) + "/"),
      slots_(store_) {
  const std::string digest = StoryDigest(story_image_);
  uint64_t value = 0;
  std::from_chars(digest.data(), digest.data() + digest.size(), value, 16);
  // The digest goes into a signed field, so a hash with its top bit set is kept as a negative
  // number; equality still works.
  identity_ = {PageSiteAddress(), story_image_.size(), static_cast<int64_t>(value)};
  const std::string place = reader::PlaceKey(identity_);
  read_ = reader::ReadText(place);
  // Kept read text replaces the fresh one only if it decodes and parses for this place. Otherwise
  // the reader starts with the fresh one.
  if (std::optional<std::string> kept = PageReadStored(kReadTextName + place)) {
    std::optional<std::string> bytes = reader::FromBase64(*kept);
    if (bytes) {
      if (std::optional<reader::ReadText> parsed = reader::ReadText::Parse(*bytes, place))
        read_ = std::move(*parsed);
    }
  }
  if (std::optional<std::string> text = PageReadStored(kSettingsName))
    settings_ = reader::ParseSettings(*text);
  SendState();
}

void WebReader::Shown(TextView caption) { history_.Shown(caption); }
void WebReader::Cleared() { history_.Cleared(); }

// The order of the steps matters: resume first, then keep the state, then decide on skip and auto.
// Keeping the state before resuming would overwrite the autosave about to be loaded.
bool WebReader::Stopped(bool at_choice) {
  // Only the first stop of a run may resume. The exchange comes first in the condition, so a fresh
  // start uses up that one chance too.
  if (!std::exchange(resume_asked_, true) && !PageFreshStart()) {
    reader::SlotLoad load = slots_.Load(reader::kAutoSlot, Now());
    if (load.problem == reader::LoadProblem::kNone) {
      resumed_ = Load(std::move(load), reader::LoadedWords(reader::kAutoSlot));
      SendState();
      // From a choice the state comes back once its wait is left.
      if (at_choice) return false;
    }
  }
  // Taken after the resume, so at a page it holds the place gone back to and not the story's
  // opening.
  const shell::Snapshot here = player_.TakeSnapshot();
  rollback_.Keep(here, history_.FinishedEver());
  // The autosave is written only when the state differs from the last one kept, so stopping again
  // at the same place costs no write.
  if (!autosaved_ || !(*autosaved_ == here)) {
    autosaved_ = here;
    Save(reader::kAutoSlot, true);
  }
  // This clears both modes before the skip is looked at, so a choice is never passed over.
  if (at_choice) Interrupted();
  // A skip that may turn this page stays on. One that may not, such as at an unread page when only
  // read text is skipped, ends here, and the page is told once.
  if (skipping_ && SkipTurns()) return true;
  if (std::exchange(skipping_, false)) SendState();
  // A delay of -1 means no automatic turn; otherwise it depends on the length of the page.
  PageAutoTurnAfter(auto_ ? settings_.auto_delay.For(player_.Page().size()) : -1);
  return false;
}

void WebReader::Interrupted() {
  if (!skipping_ && !auto_) return;
  skipping_ = false;
  auto_ = false;
  PageAutoTurnAfter(-1);
  SendState();
}

// Call this while the player still holds the page being left, because the key comes from its
// current record and text.
void WebReader::Turned() {
  if (std::exchange(resumed_, false)) SendState();
  read_.MarkRead(reader::KeyOfPage(player_.Record(), player_.Page()));
  if (!read_.Changed()) return;
  // The text counts as stored only once the browser has taken it. After a refused write it stays
  // changed, and the next turn tries again.
  if (PageWriteStored(kReadTextName + read_.Place(), reader::ToBase64(read_.Serialised())))
    read_.Stored();
}

bool WebReader::SkipTurns() const {
  const reader::SkipPolicy policy{settings_.skip};
  return policy.MayTurn(false, read_.IsRead(reader::KeyOfPage(player_.Record(), player_.Page())));
}

// Splits at the first space: "set volume 80" gives the verb "set" and the rest "volume 80", which
// Set splits again. Only a key can make this true; other verbs and unknown ones give false.
bool WebReader::Command(std::string_view words, bool at_choice) {
  const size_t space = words.find(' ');
  const std::string_view verb = words.substr(0, space);
  const std::string_view rest = space == std::string_view::npos ? "" : words.substr(space + 1);
  if (verb == "key") return KeyAction(rest, at_choice);
  if (verb == "save") {
    // The slots are shown again even if the name is unknown, so the screen matches what is stored.
    if (std::optional<reader::Slot> slot = SlotNamed(rest)) Save(*slot, false);
    ShowSlots();
  } else if (verb == "load") {
    if (std::optional<reader::Slot> slot = SlotNamed(rest)) LoadSlot(*slot);
  } else if (verb == "slots") {
    ShowSlots();
  } else if (verb == "backlog") {
    SendBacklog();
  } else if (verb == "export") {
    Export();
  } else if (verb == "import") {
    Import();
  } else if (verb == "set") {
    Set(rest);
  }
  return false;
}

bool WebReader::KeyAction(std::string_view name, bool at_choice) {
  using enum reader::Action;
  const reader::KeyAction* entry = nullptr;
  for (const reader::KeyAction& action : reader::KeyMap()) {
    if (action.name == name) entry = &action;
  }
  if (!entry) return false;
  switch (entry->action) {
    case kGoBack:
      GoBack();
      break;
    case kQuickSave:
      Save(reader::kQuickSlot, false);
      break;
    case kQuickLoad:
      LoadSlot(reader::kQuickSlot);
      break;
    case kSaveScreen:
      ShowSlots();
      break;
    case kSkip:
      skipping_ = !skipping_;
      SendState();
      // At a choice, or at a page that may not be turned, skip is switched on without turning
      // anything; the next stop decides whether it goes on.
      return skipping_ && !at_choice && SkipTurns();
    case kAuto:
      auto_ = !auto_;
      SendState();
      // Switching auto off, or on while a choice waits, sends -1 and so cancels a turn already
      // due.
      PageAutoTurnAfter(auto_ && !at_choice ? settings_.auto_delay.For(player_.Page().size()) : -1);
      break;
    case kVolumeDown:
    case kVolumeUp:
      Volume(settings_.volume, entry->action == kVolumeUp ? kVolumeStep : -kVolumeStep);
      break;
    case kMusicDown:
    case kMusicUp:
      Volume(settings_.music_volume, entry->action == kMusicUp ? kVolumeStep : -kVolumeStep);
      break;
    case kSoundDown:
    case kSoundUp:
      Volume(settings_.sound_volume, entry->action == kSoundUp ? kVolumeStep : -kVolumeStep);
      break;
    case kMute:
      // The three volumes stay as they are, so they are still there when the sound comes back.
      settings_.muted = !settings_.muted;
      StoreSettings();
      break;
    default:
      break;  // the page's own (the page, the backlog, zoom) or the desktop's
  }
  return false;
}

// "set NAME VALUE" from the settings screen: volume, music, sound (percent)
// and skip ("all" or "read").
void WebReader::Set(std::string_view words) {
  const size_t space = words.find(' ');
  if (space == std::string_view::npos) return;
  const std::string_view name = words.substr(0, space);
  const std::string_view value = words.substr(space + 1);
  int number = 0;
  std::from_chars(value.data(), value.data() + value.size(), number);
  // Percents are held to 0 to 100: "150" becomes 100 and "-5" becomes 0.
  if (name == "volume") settings_.volume = ClampedPercent(number);
  if (name == "music") settings_.music_volume = ClampedPercent(number);
  if (name == "sound") settings_.sound_volume = ClampedPercent(number);
  if (name == "skip")
    settings_.skip = value == "all" ? reader::SkipScope::kAll : reader::SkipScope::kReadOnly;
  StoreSettings();
}

// The part is a reference into the settings, so one method serves all three volumes. From 95 a
// step up gives 100, and a step down from there gives 90.
void WebReader::Volume(int& part, int step) {
  part = ClampedPercent(part + step);
  StoreSettings();
}

void WebReader::StoreSettings() {
  PageWriteStored(kSettingsName, reader::SettingsText(settings_));
  SendState();
}

void WebReader::SendState() {
  std::ostringstream json;
  // The text is put together without escaping because its values are only numbers and true or
  // false. "hasSave" means that an autosave is there and decodes; whether it fits this story is
  // checked when it is loaded.
  json << "{\"skip\":" << (skipping_ ? "true" : "false")
       << ",\"auto\":" << (auto_ ? "true" : "false") << ",\"music\":" << settings_.MusicLevel()
       << ",\"sound\":" << settings_.SoundLevel() << ",\"volume\":" << settings_.volume
       << ",\"musicVolume\":" << settings_.music_volume
       << ",\"soundVolume\":" << settings_.sound_volume
       << ",\"muted\":" << (settings_.muted ? "true" : "false")
       << ",\"resumed\":" << (resumed_ ? "true" : "false")
       << ",\"skipAll\":" << (settings_.skip == reader::SkipScope::kAll ? "true" : "false")
       << ",\"hasSave\":"
       << (store_.ReadBlob(reader::SlotName(reader::kAutoSlot)).problem ==
                   reader::SlotStore::Problem::kNone
               ? "true"
               : "false")
       << "}";
  PageReaderState(json.str());
}

std::optional<reader::SaveData> WebReader::SaveHere() const {
  reader::SaveData save;
  save.story = identity_;
  // The picture and music are also copied out of the snapshot into the save's own fields, which
  // Load reads back.
  save.core = player_.TakeSnapshot();
  save.picture = save.core.picture;
  save.music = save.core.music;
  save.thumbnail = PageThumbnail();
  return save;
}

reader::StoryNow WebReader::Now() const {
  return {identity_.path, identity_, reader::SplitStory(story_image_)};
}

void WebReader::Save(reader::Slot slot, bool quiet) {
  std::optional<reader::SaveData> save = SaveHere();
  if (!save) return;
  // A failure is told even for a quiet save; quiet silences only the note of success. The state is
  // sent at the end because a first autosave changes "hasSave".
  if (std::optional<std::string> why = slots_.Save(slot, std::move(*save))) {
    PageReaderNote(Said("セーブできませんでした") + reader::WithValue(Said("（%1）"), *why));
    return;
  }
  if (!quiet) PageReaderNote(reader::SavedWords(slot));
  SendState();
}

// Everything was checked before: nothing changes until here. At a page the
// state comes back at once; while a choice waits, once its wait is left.
bool WebReader::Load(reader::SlotLoad load, const std::string& loaded_note) {
  if (load.problem != reader::LoadProblem::kNone) {
    PageReaderNote(reader::RefusedWords(load));
    return false;
  }
  // The save's own picture is put into the snapshot before the player gets it. The result is what
  // Restore says, and the resume at the first stop uses it.
  load.save.core.picture = load.save.picture;
  PageReaderNote(loaded_note);
  return player_.Restore(load.save.core, load.save.music);
}

void WebReader::LoadSlot(reader::Slot slot) {
  Load(slots_.Load(slot, Now()), reader::LoadedWords(slot));
}

void WebReader::Export() {
  std::optional<reader::SaveData> save = SaveHere();
  if (!save) return;
  // The save goes through a slot in memory, so the file has the same form as a stored slot and the
  // browser's own quick slot is left alone.
  HeldSlot held;
  reader::SaveSlots(held).Save(reader::kQuickSlot, std::move(*save));
  PageDownload(kExportName, held.ReadBlob(reader::SlotName(reader::kQuickSlot)).bytes);
}

void WebReader::Import() {
  std::optional<std::string> bytes = PageTakeImport();
  if (!bytes) return;
  // The file's bytes are put into a slot in memory and loaded from it, so an import meets the same
  // checks and refusals as any slot. No stored slot is written.
  HeldSlot held;
  held.WriteBlob(reader::SlotName(reader::kQuickSlot), *bytes);
  Load(reader::SaveSlots(held).Load(reader::kQuickSlot, Now()),
       reader::Words("QuickSave", "セーブを読み込みました"));
}

void WebReader::ShowSlots() {
  std::string json = "[";
  for (const reader::SlotSummary& summary : slots_.List()) {
    if (json.size() > 1) json += ',';
    json += "{\"name\":";
    JsonString(json, reader::SlotName(summary.slot));
    json += ",\"number\":" + std::to_string(summary.slot.number);
    json += ",\"saved\":";
    json += summary.problem == reader::LoadProblem::kNone ? "true" : "false";
    json += ",\"problem\":";
    // The problem is wrapped in a load result to get the same words a refused load would show. An
    // empty slot gets no words, as it is not a fault.
    reader::SlotLoad as_load{summary.problem, {}, {}};
    JsonString(json, summary.problem == reader::LoadProblem::kEmpty
                         ? std::string()
                         : reader::RefusedWords(as_load));
    // Nanoseconds become milliseconds: 1,500,000,000 gives 1500.
    json += ",\"savedMs\":" + std::to_string(summary.saved_ns / 1'000'000);
    json += ",\"firstLine\":";
    JsonString(json, ToUtf8(summary.first_line));
    json += ",\"thumbnail\":";
    JsonString(json, reader::ToBase64(summary.thumbnail));
    json += '}';
  }
  PageShowSlots(json + "]");
}

void WebReader::SendBacklog() {
  std::string packed;
  int count = 0;
  auto add = [&](const Text& page) {
    if (page.empty()) return;
    const std::string text = ToUtf8(page);
    // The size plus one takes the closing zero byte along, which parts the pages: "ab" and "c" are
    // packed as five bytes with a count of 2. Empty pages are left out of both.
    packed.append(text.c_str(), text.size() + 1);
    ++count;
  };
  for (const Text& page : history_.Finished()) add(page);
  add(history_.Current());
  PageBacklog(packed, count);
}

void WebReader::GoBack() {
  if (rollback_.StepsBehind() < 1) return;
  if (std::optional<shell::Snapshot> back = rollback_.Back(1)) {
    // Forgetting the last autosaved state makes the next stop write the autosave again, so that it
    // follows the reader back.
    autosaved_.reset();
    player_.Restore(*back);
  }
}

}  // namespace tsuzuri::web
