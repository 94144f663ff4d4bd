// SPDX-License-Identifier: MIT
#include "lsp/server.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "kit/source_files.h"
#include "kit/story_input.h"
#include "lsp/features.h"
#include "lsp/framing.h"

namespace tsuzuri::lsp {

namespace {

namespace fs = std::filesystem;

constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInternalError = -32603;
constexpr int kServerNotInitialized = -32002;
// How many folders up a chapter's story source is looked for.
constexpr int kRootSearchDepth = 4;

// change 1 asks for the full text on every change, and Notification relies on it when it takes one
// change as the whole document. A provider announced here needs its method in Answer or
// AnswerRequest.
Json Capabilities() {
  return {
      {"textDocumentSync", {{"openClose", true}, {"change", 1}}},
      {"definitionProvider", true},
      {"referencesProvider", true},
      {"hoverProvider", true},
      {"completionProvider", {{"triggerCharacters", Json::array({"\\", "@", "[", "/", "P"})}}},
      {"renameProvider", true},
      {"documentSymbolProvider", true},
      {"foldingRangeProvider", true},
      {"semanticTokensProvider", {{"legend", SemanticTokenLegend()}, {"full", true}}},
      {"codeActionProvider", {{"codeActionKinds", Json::array({"quickfix"})}}},
  };
}

// weakly_canonical accepts a path whose last parts do not exist, so a file not yet saved can still
// be compared. On an error the path is used as given.
std::string Canonical(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(path, ec);
  return ec ? path : p.string();
}

}  // namespace

Server::Server(Send send, std::function<Clock::time_point()> now)
    : send_(std::move(send)), now_(std::move(now)) {}

void Server::Error(const Json& id, int code, const std::string& message) {
  send_({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

void Server::ReceiveBadFrame() {
  Error(nullptr, kParseError, "a message header without a usable Content-Length");
}

void Server::Receive(std::string_view body) {
  // With exceptions turned off, bad JSON comes back as a discarded value, which is answered here
  // instead of thrown.
  Json msg = Json::parse(body, nullptr, false);
  if (msg.is_discarded()) return Error(nullptr, kParseError, "the message is not JSON");
  if (!msg.is_object()) return Error(nullptr, kInvalidRequest, "a message is a JSON object");
  Json id = msg.contains("id") ? msg["id"] : Json(nullptr);
  // An id that is present but null, fractional or of another type leaves has_id false. The test
  // further down refuses it, so it is not mistaken for a notification.
  bool has_id = msg.contains("id") && (id.is_number_integer() || id.is_string());
  if (!msg.contains("method") || !msg["method"].is_string()) {
    // A response to nothing this server asked: nothing to answer.
    if (msg.contains("result") || msg.contains("error")) return;
    return Error(has_id ? id : Json(nullptr), kInvalidRequest, "a request names its method");
  }
  if (msg.contains("id") && !has_id)
    return Error(nullptr, kInvalidRequest, "an id is a number or a string");
  std::string method = msg["method"].get<std::string>();
  // Missing params become an empty object; a feature that needs a field then throws on at(), and
  // AnswerRequest reports it as bad params.
  Json params = msg.value("params", Json::object());
  if (has_id) return Request(id, method, params);
  Notification(method, params);
}

void Server::Respond(const Json& id, Json result) {
  send_({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
}

void Server::Initialize(const Json& id, const Json& params) {
  initialized_ = true;
  const Json options = params.is_object() && params.contains("initializationOptions")
                           ? params["initializationOptions"]
                           : Json::object();
  // An option of the wrong type is ignored, not refused. Before the first initialize no view
  // exists, since requests and document notifications are held back until then, so every view is
  // built with this folder.
  if (options.is_object() && options.contains("mediaDir") && options["mediaDir"].is_string())
    media_dir_ = options["mediaDir"].get<std::string>();
  Respond(id, {{"capabilities", Capabilities()}, {"serverInfo", {{"name", "tsuzuri-cli lsp"}}}});
}

void Server::Request(const Json& id, const std::string& method, const Json& params) {
  if (method == "initialize") return Initialize(id, params);
  // The order of the tests is the protocol's state: initialize passes before anything else, and
  // after shutdown even a second shutdown is refused.
  if (!initialized_) return Error(id, kServerNotInitialized, "initialize comes first");
  if (shut_down_) return Error(id, kInvalidRequest, "the server is shutting down");
  if (method == "shutdown") {
    shut_down_ = true;
    return Respond(id, nullptr);
  }
  AnswerRequest(id, method, params);
}

void Server::AnswerRequest(const Json& id, const std::string& method, const Json& params) {
  try {
    if (method == "textDocument/rename") {
      // Rename stands apart from the table in Answer because it can refuse with its own code and
      // message, for which it needs a third parameter.
      RequestError error;
      Json result = Rename(ViewOf(params), params, error);
      if (error.code != 0) return Error(id, error.code, error.message);
      return Respond(id, std::move(result));
    }
    bool known = true;
    Json result = Answer(method, params, known);
    // The flag is needed because null is also a valid answer, for example a definition that was
    // not found.
    if (!known) return Error(id, kMethodNotFound, "no method " + method);
    Respond(id, std::move(result));
  } catch (const Json::exception& e) {
    // Json::exception derives from std::exception, so its handler has to come first; the other way
    // round, bad params would be reported as internal errors.
    Error(id, kInvalidParams, std::string("bad params: ") + e.what());
  } catch (const std::exception& e) {
    Error(id, kInternalError, e.what());
  }
}

Json Server::Answer(const std::string& method, const Json& params, bool& known) {
  using Feature = Json (*)(StoryView&, const Json&);
  static const std::map<std::string, Feature> kFeatures = {
      {"textDocument/definition", Definition},
      {"textDocument/references", References},
      {"textDocument/hover", Hover},
      {"textDocument/completion", Completion},
      {"textDocument/documentSymbol", DocumentSymbols},
      {"textDocument/foldingRange", FoldingRanges},
      {"textDocument/semanticTokens/full", SemanticTokens},
      {"textDocument/codeAction", CodeActions},
  };
  auto it = kFeatures.find(method);
  known = it != kFeatures.end();
  // The view is fetched only for a known method, so an unknown one does not cause a story to be
  // read and parsed.
  return known ? it->second(ViewOf(params), params) : Json(nullptr);
}

void Server::Notification(const std::string& method, const Json& params) {
  if (method == "exit") {
    exited_ = true;
    return;
  }
  // exit is obeyed above even before initialize; other notifications are dropped until then.
  if (!initialized_) return;
  try {
    if (method == "textDocument/didOpen" || method == "textDocument/didChange") {
      const Json& doc = params.at("textDocument");
      std::string path = PathFromUri(doc.at("uri").get<std::string>());
      if (path.empty()) return;
      std::string text;
      if (method == "textDocument/didOpen") {
        text = doc.at("text").get<std::string>();
      } else {
        // Changes come whole (full sync): the last one is the text.
        const Json& changes = params.at("contentChanges");
        if (!changes.is_array() || changes.empty()) return;
        text = changes.back().at("text").get<std::string>();
      }
      docs_.Set(path, std::move(text));
      Changed(path);
    } else if (method == "textDocument/didClose") {
      std::string path = PathFromUri(params.at("textDocument").at("uri").get<std::string>());
      docs_.Close(path);
      Changed(path);
      // Erased after Changed, because Changed calls RootOf, which would store the entry again. The
      // next time the file is used, its story is searched for afresh.
      roots_.erase(path);
    }
  } catch (const std::exception&) {
    // A notification gets no answer: a malformed one is dropped.
  }
}

void Server::Changed(const std::string& path) {
  // A view copies its texts when it is built, and a file can be part of several stories, so all
  // views go. References from ViewOf are dangling after this.
  views_.clear();
  pending_.insert(RootOf(path));
  // Each change moves the one deadline for everything pending: with changes at 0 and 10 ms,
  // linting is due at 25 ms.
  due_ = now_() + kSettle;
}

// The story source that includes path, looked for in its folder and above;
// path itself when none does.
std::string Server::RootOf(const std::string& path) {
  auto known = roots_.find(path);
  if (known != roots_.end()) return known->second;
  std::string root = path;
  std::string self = Canonical(path);
  fs::path dir = fs::path(path).parent_path();
  // The file's own folder counts as the first step. For /a/b/c/d/e the search covers /a/b/c/d,
  // /a/b/c, /a/b and /a, then stops.
  for (int depth = 0; depth < kRootSearchDepth && !dir.empty(); ++depth) {
    std::error_code ec;
    std::string main = kit::FolderSource(dir, ec);
    // A folder whose main source is the file itself settles nothing, as a story further up may
    // still include it.
    if (!main.empty() && Canonical(main) != self) {
      for (const std::string& chapter : kit::IncludedFiles(main)) {
        if (Canonical(chapter) == self) root = main;
      }
    }
    // At the top of the file system a folder is its own parent, which ends the climb.
    if (root != path || dir == dir.parent_path()) break;
    dir = dir.parent_path();
  }
  // Stored even when no story was found, so that the folders are not searched again on every
  // request.
  roots_[path] = root;
  return root;
}

StoryView& Server::ViewOf(const Json& params) {
  std::string path = PathFromUri(params.at("textDocument").at("uri").get<std::string>());
  std::string root = RootOf(path);
  // The lookup leaves an empty slot for a new root. If building the view throws, the slot stays
  // empty and the next request tries again.
  std::unique_ptr<StoryView>& view = views_[root];
  if (!view) view = std::make_unique<StoryView>(root, docs_, media_dir_);
  return *view;
}

std::optional<Clock::time_point> Server::Due() const {
  // due_ keeps its old value after publishing, so pending_ is what tells whether anything waits.
  if (pending_.empty()) return std::nullopt;
  return due_;
}

void Server::PublishDue() {
  if (pending_.empty() || !due_ || now_() < *due_) return;
  // Taken out before publishing, so a story that fails is not retried until its next change. A
  // moved-from set has no specified content, hence the clear().
  std::set<std::string> roots = std::move(pending_);
  pending_.clear();
  for (const std::string& root : roots) {
    try {
      Publish(root);
    } catch (const std::exception& e) {
      // A story the server cannot read is no reason to stop serving the others.
      send_({{"jsonrpc", "2.0"},
             {"method", "window/logMessage"},
             {"params", {{"type", 1}, {"message", root + ": " + e.what()}}}});
    }
  }
}

void Server::Publish(const std::string& root) {
  // ViewOf takes a request's params, so the root is wrapped to look like one.
  Json params = {{"textDocument", {{"uri", UriFromPath(root)}}}};
  std::map<std::string, Json> found = Diagnose(ViewOf(params));
  std::set<std::string>& before = published_[root];
  // A client keeps a file's diagnostics until new ones arrive, so a file that had some and now has
  // none must be sent an empty list. With a and b before and only a now, b gets [].
  for (const std::string& path : before) {
    if (!found.contains(path)) found[path] = Json::array();
  }
  before.clear();
  for (auto& [path, diagnostics] : found) {
    // Tested before the send below moves the list away.
    if (!diagnostics.empty()) before.insert(path);
    send_({{"jsonrpc", "2.0"},
           {"method", "textDocument/publishDiagnostics"},
           {"params", {{"uri", UriFromPath(path)}, {"diagnostics", std::move(diagnostics)}}}});
  }
}

int RunServer(int in_fd, int out_fd) {
  bool pipe_open = true;
  Server server(
      [&](const Json& msg) {
        // After a failed write nothing more is written and the loop ends. The replace handler
        // swaps invalid UTF-8 for a substitute character where dump would otherwise throw.
        if (pipe_open)
          pipe_open = WriteFrame(out_fd, msg.dump(-1, ' ', false, Json::error_handler_t::replace));
      },
      [] { return Clock::now(); });
  FrameReader reader(in_fd);
  while (!server.Exited() && pipe_open) {
    int timeout_ms = -1;
    if (std::optional<Clock::time_point> due = server.Due()) {
      // The cast cuts off fractions: 4.7 ms left becomes 4, and the added 1 makes it 5, so the
      // wait does not end before the deadline and spin. A deadline already past gives 0.
      auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(*due - Clock::now());
      timeout_ms = static_cast<int>(std::max<long long>(0, wait.count() + 1));
    }
    std::string body;
    FrameStatus status = reader.Next(timeout_ms, body);
    if (status == FrameStatus::kClosed) break;
    if (status == FrameStatus::kMessage) server.Receive(body);
    if (status == FrameStatus::kBadFrame) server.ReceiveBadFrame();
    // Runs after every round, message or timeout, and does nothing until the deadline has come.
    server.PublishDue();
  }
  return server.ExitStatus();
}

}  // namespace tsuzuri::lsp
