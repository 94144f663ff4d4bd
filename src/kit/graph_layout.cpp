// SPDX-License-Identifier: MIT
#include "kit/graph_layout.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>

extern char** environ;

namespace tsuzuri::kit {

namespace {

// dot lays out a chain of 5,000 records in 2 s, but a story where every
// record branches three ways at random takes it 2 s at 180 edges and more
// than 40 s at 450 (measured).
constexpr size_t kDotEdges = 6000;
constexpr size_t kDotDenseEdges = 200;
constexpr double kDotEdgesPerNode = 1.5;
constexpr size_t kDotWidestRow = 40;
// sfdp takes 3 s for 6,000 such edges and 20 s for 15,000 (measured).
constexpr size_t kSfdpEdges = 8000;

using Clock = std::chrono::steady_clock;

bool Sparse(const GraphShape& shape) {
  return static_cast<double>(shape.edges) <=
             kDotEdgesPerNode * static_cast<double>(std::max<size_t>(shape.nodes, 1)) &&
         shape.widest_row <= kDotWidestRow;
}

int MillisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::max<int64_t>(0, left.count()));
}

// Writes all of text to a non-blocking pipe; false when the deadline passes
// first or the reader went away.
bool WriteUntil(int fd, const std::string& text, Clock::time_point deadline) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t w = ::write(fd, text.data() + done, text.size() - done);
    if (w >= 0) {
      done += static_cast<size_t>(w);
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN) return false;
    pollfd p{fd, POLLOUT, 0};
    int left = MillisecondsLeft(deadline);
    if (left == 0 || ::poll(&p, 1, left) == 0) return false;
  }
  return true;
}

// Waits for the child until the deadline; kills it past that. True when it
// exited by itself, with its status.
bool WaitUntil(pid_t pid, Clock::time_point deadline, int& wstatus) {
  while (true) {
    pid_t got = ::waitpid(pid, &wstatus, WNOHANG);
    if (got == pid) return true;
    if (got < 0 && errno != EINTR) return false;
    if (MillisecondsLeft(deadline) == 0) break;
    ::usleep(5000);
  }
  ::kill(pid, SIGKILL);
  while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  return false;
}

}  // namespace

const char* EngineName(LayoutEngine engine) {
  switch (engine) {
    case LayoutEngine::kDot:
      return "dot";
    case LayoutEngine::kSfdp:
      return "sfdp";
    case LayoutEngine::kKit:
      break;
  }
  return "the kit's own layered layout";
}

GraphShape MeasureShape(const std::vector<MapNode>& nodes, const std::vector<Edge>& edges) {
  GraphShape shape;
  shape.nodes = nodes.size();
  shape.edges = edges.size();
  std::map<int, size_t> per_row;
  for (int depth : RankNodes(nodes, edges).depth) {
    shape.widest_row = std::max(shape.widest_row, ++per_row[depth]);
  }
  return shape;
}

std::vector<LayoutEngine> LayoutOrder(const GraphShape& shape) {
  std::vector<LayoutEngine> order;
  bool dot_fits = Sparse(shape) ? shape.edges <= kDotEdges : shape.edges <= kDotDenseEdges;
  if (dot_fits) order.push_back(LayoutEngine::kDot);
  if (shape.edges <= kSfdpEdges && !Sparse(shape)) order.push_back(LayoutEngine::kSfdp);
  order.push_back(LayoutEngine::kKit);
  return order;
}

namespace {

// Starts program reading its dot text from stdin_fd and writing SVG to
// out_path; returns posix_spawnp's error number (0 once it runs).
int SpawnEngine(const std::string& program, const std::string& out_path, int stdin_fd, pid_t& pid) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, stdin_fd, STDIN_FILENO);
  // The file name joined to its option, so no name can read as another option.
  std::vector<std::string> args = {program, "-Tsvg", "-o" + out_path};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc;
}

EngineOutcome SpawnFailure(const std::string& program, int rc, std::string& reason) {
  reason = rc == ENOENT ? "Graphviz's " + program + " is not installed (apt-get install graphviz)"
                        : std::strerror(rc);
  return rc == ENOENT ? EngineOutcome::kMissing : EngineOutcome::kFailed;
}

// Feeds the dot text within the deadline; true when the program exited by
// itself, with its status.
bool FeedAndWait(pid_t pid, int write_fd, const std::string& dot_text, Clock::time_point deadline,
                 int& wstatus) {
  // The program may stop reading early; a broken pipe must not end this one.
  std::signal(SIGPIPE, SIG_IGN);
  ::fcntl(write_fd, F_SETFL, O_NONBLOCK);
  WriteUntil(write_fd, dot_text, deadline);
  ::close(write_fd);
  return WaitUntil(pid, deadline, wstatus);
}

EngineOutcome TimedOut(const std::string& program, double seconds, std::string& reason) {
  char limit[32];
  std::snprintf(limit, sizeof limit, "%g", seconds);
  reason = program + " took longer than " + limit + " s and was stopped";
  return EngineOutcome::kTimedOut;
}

// What the exit status of a program that ended by itself means.
EngineOutcome ExitOutcome(const std::string& program, int wstatus, std::string& reason) {
  if (WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0) return EngineOutcome::kDone;
  if (WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 127) {
    reason = "Graphviz's " + program + " could not be run";
    return EngineOutcome::kMissing;
  }
  reason = program + " failed (exit status " + std::to_string(WEXITSTATUS(wstatus)) + ")";
  return EngineOutcome::kFailed;
}

}  // namespace

EngineOutcome RunEngine(const std::string& program, const std::string& dot_text,
                        const std::string& out_path, double seconds, std::string& reason) {
  Clock::time_point deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                  std::chrono::duration<double>(seconds));
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
    reason = std::strerror(errno);
    return EngineOutcome::kFailed;
  }
  pid_t pid = 0;
  int rc = SpawnEngine(program, out_path, pipe_fds[0], pid);
  ::close(pipe_fds[0]);
  if (rc != 0) {
    ::close(pipe_fds[1]);
    return SpawnFailure(program, rc, reason);
  }
  int wstatus = 0;
  if (!FeedAndWait(pid, pipe_fds[1], dot_text, deadline, wstatus)) {
    return TimedOut(program, seconds, reason);
  }
  return ExitOutcome(program, wstatus, reason);
}

}  // namespace tsuzuri::kit
