// SPDX-License-Identifier: MIT
// tsuzuri-cli lsp over its real pipes: what a client that misbehaves leaves it to do.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/run_process.h"

namespace tsuzuri::lsp {
namespace {

using testing::RunProcess;

// Runs the real command once per case with a fixed input and checks its exit status and a piece of
// its output. Frame puts the body's size in bytes in front of it, as the server needs to know
// where a message ends. The cases combine such messages with broken or missing ones.
std::string Frame(const std::string& body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

const std::string kInitialize =
    Frame(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})");

struct PipeCase {
  const char* what;
  std::string input;
  int status;
  const char* says;  // in the output
};

// Only shutdown followed by exit ends with status 0; input that just stops ends with 1. A broken
// header is answered with -32700, JSON-RPC's parse error.
TEST(LspCommand, EndsCleanlyWhateverTheClientSends) {
  const PipeCase cases[] = {
      {"shutdown then exit",
       kInitialize + Frame(R"({"jsonrpc":"2.0","id":2,"method":"shutdown"})") +
           Frame(R"({"jsonrpc":"2.0","method":"exit"})"),
       0, R"("id":2,"jsonrpc":"2.0","result":null)"},
      {"a pipe closed without shutdown", kInitialize, 1, "capabilities"},
      {"a pipe closed mid-message", kInitialize + "Content-Length: 50\r\n\r\n{\"json", 1,
       "capabilities"},
      {"a header without a length", "Content-Type: x\r\n\r\n" + kInitialize, 1, "-32700"},
      {"bytes that are no header", std::string(100000, 'x'), 1, "-32700"},
      {"nothing at all", "", 1, ""},
  };
  for (const PipeCase& c : cases) {
    // The limit turns a server that misses the end of its input into a failed case, not a test run
    // that hangs.
    testing::ProcessResult r =
        RunProcess({TSUZURI_CLI, "lsp"}, c.input, {}, std::chrono::seconds(30));
    EXPECT_FALSE(r.timed_out) << c.what;
    EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.err;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.what << "\n" << r.out;
  }
}

}  // namespace
}  // namespace tsuzuri::lsp
