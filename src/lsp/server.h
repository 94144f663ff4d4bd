// SPDX-License-Identifier: MIT
#pragma once
// The language server's state and its answers: requests and notifications in,
// responses and published diagnostics out. It reads no pipe itself, so tests
// drive it message by message with their own clock.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "lsp/documents.h"
#include "lsp/story_view.h"

namespace tsuzuri::lsp {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// How long the server waits after a change for the next before it lints.
inline constexpr std::chrono::milliseconds kSettle{15};

class Server {
 public:
  using Send = std::function<void(const Json&)>;
  Server(Send send, std::function<Clock::time_point()> now);

  // One message body, as framed.
  void Receive(std::string_view body);
  // A header the framing could not read.
  void ReceiveBadFrame();
  // When the next diagnostics are due; nullopt when nothing waits.
  std::optional<Clock::time_point> Due() const;
  // Publishes the diagnostics that are due by now.
  void PublishDue();

  bool Exited() const { return exited_; }
  // 0 after shutdown then exit; 1 for an exit or a closed pipe without shutdown.
  int ExitStatus() const { return shut_down_ ? 0 : 1; }

 private:
  void Request(const Json& id, const std::string& method, const Json& params);
  void Initialize(const Json& id, const Json& params);
  // Answers a request past initialize and shutdown; errors in params are answered too.
  void AnswerRequest(const Json& id, const std::string& method, const Json& params);
  void Respond(const Json& id, Json result);
  void Notification(const std::string& method, const Json& params);
  Json Answer(const std::string& method, const Json& params, bool& known);
  void Error(const Json& id, int code, const std::string& message);
  void Changed(const std::string& path);
  std::string RootOf(const std::string& path);
  StoryView& ViewOf(const Json& params);
  void Publish(const std::string& root);

  Send send_;
  std::function<Clock::time_point()> now_;
  Documents docs_;
  std::map<std::string, std::string> roots_;                 // open file -> the story's main source
  std::map<std::string, std::unique_ptr<StoryView>> views_;  // by main source
  std::map<std::string, std::set<std::string>>
      published_;                  // main source -> files given diagnostics
  std::set<std::string> pending_;  // main sources to lint
  std::optional<Clock::time_point> due_;
  std::string
      media_dir_;  // initializationOptions.mediaDir: where media are, else each story's folder
  bool initialized_ = false;
  bool shut_down_ = false;
  bool exited_ = false;
};

// Serves in_fd and out_fd until exit or a closed pipe; the exit status.
int RunServer(int in_fd, int out_fd);

}  // namespace tsuzuri::lsp
