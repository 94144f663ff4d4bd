// SPDX-License-Identifier: MIT
#include "script/transcript_host.h"

#include <cstdlib>
#include <iostream>

namespace tsuzuri::script {

void TranscriptDevice::SetFileName(const Text& path) {
  // Kept as well as passed on, because SendCommand logs the file beside each word.
  file_ = path;
  device_.SetFileName(path);
}

void TranscriptDevice::SendCommand(const Text& word) {
  // Logged before it is passed on, since a device may end the run while it handles the word.
  log_.Device(name_, word, file_);
  device_.SendCommand(word);
}

TranscriptHost::TranscriptHost(platform::Host& host, EventLog& log)
    : host_(host),
      log_(log),
      midi_(log, kSequencer, host.MidiPlay()),
      wave_(log, kWaveAudio, host.WavePlay()) {}

void TranscriptHost::Refresh(const Text& caption, const Text& pending) {
  log_.Refresh(caption, pending);
  host_.Refresh(caption, pending);
}

void TranscriptHost::ShowMessageBox(const Text& text) {
  if (before_box_) before_box_();
  log_.Box(text);
  host_.ShowMessageBox(text);
}

void TranscriptHost::EndProgram(platform::ExitWhy why, int code) {
  // The exit line goes in before WriteError is asked, so a failure to write that very line is
  // caught too.
  log_.Exit(code, why);
  // A transcript cut short must not pass for a whole one.
  if (std::string error = log_.WriteError(); !error.empty() && !program_.empty()) {
    std::cerr << program_ << ": cannot write " << log_.Name() << ": " << error << '\n';
    // Only the status handed to the host changes; the exit line logged above keeps the code the
    // caller gave.
    code = 1;
  }
  host_.EndProgram(why, code);
  std::abort();  // not reached: the host ends the program or throws
}

void TranscriptHost::LoadChoice() {
  items_.clear();
  host_.LoadChoice();
}

void TranscriptHost::AddChoiceItem(const Text& item) {
  items_.push_back(item);
  host_.AddChoiceItem(item);
}

void TranscriptHost::OpenChoiceList() {
  // The items gathered since LoadChoice are logged together here, as one list, and not one by one
  // as they are added.
  log_.Choices(items_);
  host_.OpenChoiceList();
}

void TranscriptHost::CloseChoice() {
  items_.clear();
  host_.CloseChoice();
}

void TranscriptHost::ShowWatch() {
  log_.Watch();
  host_.ShowWatch();
}

std::optional<Text> TranscriptHost::LoadPicture(const Text& path) {
  log_.Picture(path);
  return host_.LoadPicture(path);
}

}  // namespace tsuzuri::script
