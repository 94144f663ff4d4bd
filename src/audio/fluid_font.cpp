// SPDX-License-Identifier: MIT
#include "audio/fluid_font.h"

#include <glib.h>

#include <cstdio>
#include <map>
#include <mutex>

#include "audio/cut_soundfont.h"
#include "core/os/read_file.h"

namespace tsuzuri::audio {
namespace {

std::string& KeptError() {
  static std::string text;
  return text;
}

void KeepError(int, const char* message, void*) { KeptError() = message ? message : ""; }

// libinstpatch, which FluidSynth asks about a file it cannot read itself,
// logs through GLib with no domain; its words go to the same place.
void KeepGLibMessage(const gchar*, GLogLevelFlags, const gchar* message, gpointer) {
  KeepError(FLUID_ERR, message, nullptr);
}

// FluidSynth's load, with GLib's default handler (a "** CRITICAL **" line on
// stderr) replaced while it runs.
int LoadSoundFont(fluid_synth_t* synth, const std::string& name) {
  const auto levels =
      static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION);
  const guint handler = g_log_set_handler(nullptr, levels, KeepGLibMessage, nullptr);
  const int id = fluid_synth_sfload(synth, name.c_str(), 1);
  g_log_remove_handler(nullptr, handler);
  return id;
}

// The cuts by the names the synth is given for them. FluidSynth's file
// callbacks carry no context of their own, and reopen a font whenever a
// preset's samples are first needed.
std::mutex& CutsMutex() {
  static std::mutex mutex;
  return mutex;
}
std::map<std::string, std::shared_ptr<const CutSoundFont>>& Cuts() {
  static std::map<std::string, std::shared_ptr<const CutSoundFont>> cuts;
  return cuts;
}

// A name inside the font file itself, which no real file can have: a loader
// that is handed it after ours reads nothing else instead.
std::string Register(std::shared_ptr<const CutSoundFont> cut) {
  static int serial = 0;
  std::lock_guard lock(CutsMutex());
  std::string name = cut->Path() + "/tsuzuri-cut-" + std::to_string(++serial);
  Cuts()[name] = std::move(cut);
  return name;
}

struct OpenCut {
  std::shared_ptr<const CutSoundFont> cut;
  os::File file;
  uint64_t at = 0;
};

void* OpenCutFile(const char* name) {
  std::shared_ptr<const CutSoundFont> cut;
  {
    std::lock_guard lock(CutsMutex());
    auto found = Cuts().find(name);
    if (found == Cuts().end()) return nullptr;
    cut = found->second;
  }
  os::CheckedFile opened = os::OpenRegularFile(cut->Path(), os::Head(0));
  if (opened.fault != os::ReadFault::kNone || opened.size != cut->RealSize()) return nullptr;
  return new OpenCut{std::move(cut), std::move(opened.file), 0};
}

int ReadCutFile(void* buffer, fluid_long_long_t count, void* handle) {
  auto* file = static_cast<OpenCut*>(handle);
  if (count < 0) return FLUID_FAILED;
  auto bytes = static_cast<uint64_t>(count);
  if (!file->cut->Read(file->file.Fd(), file->at, static_cast<uint8_t*>(buffer), bytes)) {
    return FLUID_FAILED;
  }
  file->at += bytes;
  return FLUID_OK;
}

int SeekCutFile(void* handle, fluid_long_long_t offset, int origin) {
  auto* file = static_cast<OpenCut*>(handle);
  auto size = static_cast<fluid_long_long_t>(file->cut->Size());
  fluid_long_long_t base = origin == SEEK_SET   ? 0
                           : origin == SEEK_CUR ? static_cast<fluid_long_long_t>(file->at)
                                                : size;
  if (origin != SEEK_SET && origin != SEEK_CUR && origin != SEEK_END) return FLUID_FAILED;
  fluid_long_long_t to = base + offset;
  if (to < 0 || to > size) return FLUID_FAILED;
  file->at = static_cast<uint64_t>(to);
  return FLUID_OK;
}

fluid_long_long_t TellCutFile(void* handle) {
  return static_cast<fluid_long_long_t>(static_cast<OpenCut*>(handle)->at);
}

int CloseCutFile(void* handle) {
  delete static_cast<OpenCut*>(handle);
  return FLUID_OK;
}

}  // namespace

void QuietFluidLog() {
  fluid_set_log_function(FLUID_PANIC, KeepError, nullptr);
  fluid_set_log_function(FLUID_ERR, KeepError, nullptr);
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
  fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
}

const std::string& LastFluidError() { return KeptError(); }

FluidFont::~FluidFont() {
  std::lock_guard lock(CutsMutex());
  for (const std::string& name : names_) Cuts().erase(name);
}

bool FluidFont::Load(const std::string& path, const ProgramSet& programs) {
  path_ = path;
  ProgramSet keep = programs;
  keep.set(0);
  id_ = LoadCut(keep);
  if (id_ != FLUID_FAILED) {
    cut_ = keep;
    return true;
  }
  id_ = LoadSoundFont(synth_, path_);
  cut_.reset();
  return id_ != FLUID_FAILED;
}

void FluidFont::Cover(const ProgramSet& programs) {
  if (!cut_ || (programs & ~*cut_).none()) return;
  ProgramSet wider = *cut_ | programs;
  int id = LoadCut(wider);
  std::optional<ProgramSet> cut = wider;
  if (id == FLUID_FAILED) {
    id = LoadSoundFont(synth_, path_);
    cut.reset();
  }
  if (id == FLUID_FAILED) return;  // the old cut plays on, with the synth's fallbacks
  fluid_synth_sfunload(synth_, id_, 1);
  id_ = id;
  cut_ = cut;
}

// FluidSynth takes a loader only before its first font: ours is added then,
// in front of its own, and only when the file can be cut, so that a file that
// cannot meets exactly the loaders (and gives the messages) it always did.
int FluidFont::LoadCut(const ProgramSet& programs) {
  std::shared_ptr<const CutSoundFont> cut = CutSoundFont::Make(path_, programs);
  if (!cut) return FLUID_FAILED;
  if (!loader_added_) {
    if (id_ != -1) return FLUID_FAILED;
    fluid_sfloader_t* loader = new_fluid_defsfloader(settings_);
    if (!loader) return FLUID_FAILED;
    fluid_sfloader_set_callbacks(loader, OpenCutFile, ReadCutFile, SeekCutFile, TellCutFile,
                                 CloseCutFile);
    fluid_synth_add_sfloader(synth_, loader);
    loader_added_ = true;
  }
  std::string name = Register(std::move(cut));
  names_.push_back(name);
  return LoadSoundFont(synth_, name);
}

}  // namespace tsuzuri::audio
