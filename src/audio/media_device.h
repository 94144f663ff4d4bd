// SPDX-License-Identifier: MIT
#pragma once
// What the music and sound devices share: the members a device control
// takes, the command words, and the checks on a file before it is played.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "audio/medium_check.h"
#include "core/platform/host.h"

namespace tsuzuri::audio {

// Larger media files are refused rather than read into memory.
inline constexpr size_t kMaxMediaBytes = size_t{512} << 20;

class MediaDevice : public platform::Device {
 public:
  MediaDevice(std::string kind, Channel channel) : kind_(std::move(kind)), channel_(channel) {}
  void SetFileName(const Text& path) override { file_name_ = path; }
  void SendCommand(const Text& word) override;
  // From and To hold for the next command only, as with the device control.
  void SetFrom(int16_t from) override { from_ = from; }
  void SetTo(int32_t to) override { to_ = to; }
  // Nothing listens for completion notices.
  void SetNotify(bool) override {}
  // Milliseconds.
  int32_t MediaLength() override { return open_ ? length_ms_ : 0; }

 protected:
  // Takes the bytes of a regular, non-empty file; gives the reason when they
  // cannot be played, else the length in ms through *length_ms.
  virtual std::optional<std::string> OpenMedia(std::vector<uint8_t> bytes, int32_t* length_ms) = 0;
  virtual void CloseMedia() = 0;
  virtual void PlayMedia(std::optional<int32_t> from_ms, std::optional<int32_t> to_ms) = 0;
  virtual void StopMedia() = 0;
  virtual void PauseMedia() = 0;
  virtual void ResumeMedia() = 0;

 private:
  void Open();
  void Close();

  std::string kind_;  // "sequencer" or "WaveAudio", for warnings
  Channel channel_;
  Text file_name_;
  std::optional<int32_t> from_;
  std::optional<int32_t> to_;
  bool open_ = false;
  int32_t length_ms_ = 0;
};

}  // namespace tsuzuri::audio
