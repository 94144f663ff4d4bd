// SPDX-License-Identifier: MIT
#include "reader/save_format.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "core/store/record_file.h"
#include "reader/base64.h"

namespace tsuzuri::reader {

namespace {

using nlohmann::json;

// Writes a SaveData as JSON text and reads such text back, checking kinds, counts and ranges on
// the way. ReadSave parses the text and hands it to Read, whose helpers throw Damaged at the first
// value that does not fit; ReadSave turns that into the returned reason. Format and version are
// judged first because they decide how the story's time and the record are read and whether slot
// and choice are expected. WriteSave writes kSaveFormat at kSaveVersion only, and its keys must
// stay the ones Read asks for.
struct Damaged {
  std::string why;
};

// The reference points into object, which must outlive it. The JSON library parses 5 as unsigned
// and -5 as a signed integer, so asking for number_integer accepts both; 5.0 is a float and does
// not fit. If object is no JSON object, find gives end() and the field counts as missing.
const json& Field(const json& object, const char* name, json::value_t type) {
  auto found = object.find(name);
  bool fits = found != object.end() &&
              (found->type() == type ||
               (type == json::value_t::number_integer && found->is_number_unsigned()));
  if (!fits) throw Damaged{std::string("field \"") + name + "\" missing or of the wrong kind"};
  return *found;
}

Text TextField(const json& object, const char* name) {
  return FromUtf8(Field(object, name, json::value_t::string).get<std::string>());
}

bool BoolField(const json& object, const char* name) {
  return Field(object, name, json::value_t::boolean).get<bool>();
}

int64_t IntField(const json& object, const char* name) {
  return Field(object, name, json::value_t::number_integer).get<int64_t>();
}

calc::Vars ReadVars(const json& object) {
  const json& cells = Field(object, "vars", json::value_t::array);
  // The exact count is settled first, so the loop below stays inside the array and fills every
  // cell.
  if (cells.size() != calc::kVarCells) throw Damaged{"\"vars\" must hold 703 numbers"};
  calc::Vars vars;
  for (int i = 0; i < calc::kVarCells; ++i) {
    const json& cell = cells[static_cast<size_t>(i)];
    if (!cell.is_number_integer()) throw Damaged{"\"vars\" must hold whole numbers"};
    int64_t value = cell.get<int64_t>();
    // Compared while still 64 bits wide: 2147483648 is refused here, where a plain cast would make
    // it -2147483648.
    if (value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max()) {
      throw Damaged{"a variable lies outside 32 bits"};
    }
    vars[i] = static_cast<int32_t>(value);
  }
  return vars;
}

// Nanoseconds from 1970 to the file clock's own epoch, 2174-01-01 UTC: the
// clock of the desktop (libstdc++) that wrote version 1. A constant, as the
// browser's library has no conversion; the format's tests hold it to the clock.
int64_t FileClockOffsetNs() { return int64_t{6437664000} * 1000000000; }

int64_t UnixNsFromFileClock(int64_t file_ns) {
  int64_t unix_ns = 0;
  // Times before 2174 are negative on the file clock: -6437664000 seconds becomes 0, the start of
  // 1970. The builtin reports an overflow, which a plain signed addition would leave undefined.
  if (__builtin_add_overflow(file_ns, FileClockOffsetNs(), &unix_ns)) {
    throw Damaged{"a modification time out of range"};
  }
  return unix_ns;
}

int16_t ReadRecord(const json& root) {
  int64_t record = IntField(root, "record");
  // Checked before narrowing: a cast to int16_t first would turn 65537 into 1, a valid record.
  if (record < 1 || record > store::kMaxRecords) throw Damaged{"a record number out of range"};
  return static_cast<int16_t>(record);
}

// The length is checked before any text is decoded. Fewer than most is accepted, so a caller that
// needs an exact number has to check it, as TextCells does.
std::vector<Text> TextList(const json& object, const char* name, size_t most) {
  const json& list = Field(object, name, json::value_t::array);
  if (list.size() > most) throw Damaged{std::string("\"") + name + "\" holds too many texts"};
  std::vector<Text> texts;
  for (const json& text : list) {
    if (!text.is_string()) throw Damaged{std::string("\"") + name + "\" must hold texts"};
    texts.push_back(FromUtf8(text.get<std::string>()));
  }
  return texts;
}

// TextList refuses more than N texts and the check here fewer, so each cell gets its text. Nothing
// is moved into cells until the whole list has been read.
template <size_t N>
void TextCells(const json& object, const char* name, std::array<Text, N>& cells) {
  std::vector<Text> texts = TextList(object, name, N);
  if (texts.size() != N) throw Damaged{std::string("\"") + name + "\" must hold 16 texts"};
  for (size_t i = 0; i < N; ++i) cells[i] = std::move(texts[i]);
}

// The choice window as it stood: open when the save was made at a choice.
void ReadChoice(const json& object, choice::ChoiceState& state) {
  TextCells(object, "ChoiceText", state.ChoiceText);
  TextCells(object, "ChoiceCond", state.ChoiceCond);
  state.run_traces = BoolField(object, "run_traces");
  const json& window = Field(object, "window", json::value_t::object);
  state.window.loaded = BoolField(window, "loaded");
  state.window.open = BoolField(window, "open");
  state.window.FullMSG = TextField(window, "FullMSG");
  state.window.Work = TextField(window, "Work");
  // Only the upper limit is checked here; that items and NoList are equally long and match the
  // story is left to CheckSave.
  state.window.items = TextList(window, "items", choice::kMaxEntries);
  state.window.NoList = TextList(window, "NoList", choice::kMaxEntries);
}

// Takes the fixed arrays and the vectors alike. Starting from json::array() makes an empty list
// come out as [] and not null, which Field would refuse as the wrong kind.
json WriteTexts(const auto& texts) {
  json list = json::array();
  for (const Text& text : texts) list.push_back(ToUtf8(text));
  return list;
}

json WriteChoice(const choice::ChoiceState& state) {
  const choice::ChoiceWindow& window = state.window;
  // The JSON library makes a braced list an object only if each element is a pair that starts with
  // a string; one entry of another shape would turn the whole into an array.
  return {{"ChoiceText", WriteTexts(state.ChoiceText)},
          {"ChoiceCond", WriteTexts(state.ChoiceCond)},
          {"run_traces", state.run_traces},
          {"window",
           {{"loaded", window.loaded},
            {"open", window.open},
            {"FullMSG", ToUtf8(window.FullMSG)},
            {"Work", ToUtf8(window.Work)},
            {"items", WriteTexts(window.items)},
            {"NoList", WriteTexts(window.NoList)}}}};
}

void ReadSlot(const json& slot, SaveData& save) {
  save.saved_ns = IntField(slot, "saved_ns");
  save.first_line = TextField(slot, "first_line");
  const std::string& png =
      Field(slot, "thumbnail", json::value_t::string).get_ref<const std::string&>();
  // Four base64 characters carry three bytes, so the size is judged before anything is decoded:
  // 4000 characters count as 3000 bytes.
  if (png.size() / 4 * 3 > kMaxThumbnailBytes) throw Damaged{"a thumbnail over its size"};
  std::optional<std::string> bytes = FromBase64(png);
  if (!bytes) throw Damaged{"a thumbnail that is not base64"};
  save.thumbnail = std::move(*bytes);
}

SaveData Read(const json& root) {
  if (!root.is_object()) throw Damaged{"not a JSON object"};
  // A format that is present but not text makes value() throw the library's own exception, not
  // Damaged; ReadSave catches both.
  const std::string format = root.value("format", std::string());
  if (format != kSaveFormat && format != kQuickSaveFormat) throw Damaged{"not a tsuzuri save"};
  const int64_t version = IntField(root, "version");
  // Versions are judged per format. A quick save may also be of kFileClockSaveVersion, whose
  // differences are dealt with below.
  const bool known = format == kSaveFormat
                         ? version == kSaveVersion
                         : version == kQuickSaveVersion || version == kFileClockSaveVersion;
  if (!known) throw Damaged{"a save of another version"};
  SaveData save;
  const json& story = Field(root, "story", json::value_t::object);
  save.story.path = Field(story, "path", json::value_t::string).get<std::string>();
  int64_t size = IntField(story, "size");
  // Refused before the cast, which would turn -1 into the largest 64-bit size.
  if (size < 0) throw Damaged{"a negative story size"};
  save.story.size = static_cast<uint64_t>(size);
  save.story.modified_ns = IntField(story, "modified_ns");
  if (version == kFileClockSaveVersion) {
    save.story.modified_ns = UnixNsFromFileClock(save.story.modified_ns);
    // 0 stands for no known record, which ReadRecord would refuse; CheckSave later puts in the
    // first record that the pending text fits.
    save.core.record = 0;
  } else {
    save.core.record = ReadRecord(root);
  }
  save.core.vars = ReadVars(root);
  save.core.MSG = TextField(root, "MSG");
  save.core.TBuf = TextField(root, "TBuf");
  save.core.tbuf_visible = BoolField(root, "TBuf_visible");
  save.core.CurMidi = TextField(root, "CurMidi");
  save.core.CurWave = TextField(root, "CurWave");
  save.picture = TextField(root, "picture");
  const json& music = Field(root, "music", json::value_t::object);
  // The file is read only while playing. Otherwise music stays without a value, which keeps
  // silence apart from a playing track with an empty name.
  if (BoolField(music, "playing")) save.music = TextField(music, "file");
  const json& watch = Field(root, "watch", json::value_t::object);
  save.core.watch_shown = BoolField(watch, "shown");
  const json& names = Field(watch, "names", json::value_t::array);
  // Exactly kSaveProbes names, so the loop neither runs past the list nor leaves a probe unset.
  if (names.size() != kSaveProbes) throw Damaged{"\"names\" must hold 7 texts"};
  for (int i = 0; i < kSaveProbes; ++i) {
    const json& name = names[static_cast<size_t>(i)];
    if (!name.is_string()) throw Damaged{"\"names\" must hold texts"};
    save.probes[static_cast<size_t>(i)] = FromUtf8(name.get<std::string>());
  }
  // A quick save is not asked for a slot or a choice; those parts of save keep their defaults.
  if (format == kSaveFormat) {
    ReadSlot(Field(root, "slot", json::value_t::object), save);
    ReadChoice(Field(root, "choice", json::value_t::object), save.core.choice);
  }
  return save;
}

}  // namespace

std::string WriteSave(const SaveData& save) {
  json names = json::array();
  for (const Text& name : save.probes) names.push_back(ToUtf8(name));
  json root = {
      {"format", kSaveFormat},
      {"version", kSaveVersion},
      {"story",
       {{"path", save.story.path},
        {"size", save.story.size},
        {"modified_ns", save.story.modified_ns}}},
      {"record", save.core.record},
      {"vars", save.core.vars.cells},
      {"MSG", ToUtf8(save.core.MSG)},
      {"TBuf", ToUtf8(save.core.TBuf)},
      {"TBuf_visible", save.core.tbuf_visible},
      {"CurMidi", ToUtf8(save.core.CurMidi)},
      {"CurWave", ToUtf8(save.core.CurWave)},
      {"picture", ToUtf8(save.picture)},
      {"music",
       {{"playing", save.music.has_value()}, {"file", ToUtf8(save.music.value_or(Text()))}}},
      {"watch", {{"shown", save.core.watch_shown}, {"names", names}}},
      {"choice", WriteChoice(save.core.choice)},
      {"slot",
       {{"saved_ns", save.saved_ns},
        {"first_line", ToUtf8(save.first_line)},
        {"thumbnail", ToBase64(save.thumbnail)}}},
  };
  // The story's path goes in as it is, while the Texts pass through ToUtf8, so it must already be
  // UTF-8: dump throws on invalid bytes. The library's default object sorts its keys, so the order
  // above is not the order in the output.
  return root.dump(1) + "\n";
}

// Skips leading line breaks, then cuts at the next one: a break, "AB", a break and "CD" give "AB".
// A page of nothing but breaks gives an empty text.
Text FirstLine(TextView page) {
  const size_t start = page.find_first_not_of(u"\r\n");
  page.remove_prefix(start == TextView::npos ? page.size() : start);
  const size_t end = page.find_first_of(u"\r\n");
  return Text(page.substr(0, end == TextView::npos ? page.size() : end));
}

std::variant<SaveData, std::string> ReadSave(std::string_view text) {
  // With exceptions turned off by the last argument, bad syntax comes back as a discarded value,
  // which must be tested before root is used.
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) return std::string("not valid JSON");
  // Damaged carries the reasons of the checks above; json::exception covers what the library
  // itself raises while values are taken out. Either way the caller gets the string alternative
  // and no partly filled save.
  try {
    return Read(root);
  } catch (const Damaged& damaged) {
    return damaged.why;
  } catch (const json::exception& error) {
    return std::string(error.what());
  }
}

}  // namespace tsuzuri::reader
