// SPDX-License-Identifier: MIT
#include "cli/child_run.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

// Runs a program to its end and collects its exit status and everything it writes. RunSelf and
// RunProgram only build the argument list; Spawn makes one pipe for each output stream, starts the
// child, lets Drain read both pipes until they close, and then waits for the child. The wait has
// to come after the reading, since a child blocked on a full pipe would never exit.
extern char** environ;

namespace tsuzuri::cli {

namespace {

// An end that is not open holds -1, so Close can be called on a half-used or already closed pipe.
// O_CLOEXEC keeps the original descriptors out of the child, which gets only the copies made by
// dup2.
struct Pipe {
  int read = -1;
  int write = -1;
  bool Open() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    read = fds[0];
    write = fds[1];
    return true;
  }
  void Close() {
    if (read >= 0) close(read);
    if (write >= 0) close(write);
    read = write = -1;
  }
};

// Reads both pipes to their ends at once, so a child that fills one is never
// stuck while the other is read.
void Drain(int out_fd, int err_fd, ChildResult& result) {
  std::array<pollfd, 2> fds{{{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}}};
  std::array<std::string*, 2> sinks{&result.out, &result.err};
  int open_count = 2;
  char buffer[65536];
  while (open_count > 0) {
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        // poll skips negative descriptors, so a finished pipe stays in its slot while the other is
        // still read.
        fds[i].fd = -1;
        --open_count;
      }
    }
  }
}

// Spawns path with argv_text (argv[0] first) and reads what it writes.
ChildResult Spawn(const char* path, std::vector<std::string> argv_text, bool share_input) {
  ChildResult result;
  std::vector<char*> argv;
  // argv points into argv_text, which must stay unchanged until the spawn.
  for (std::string& arg : argv_text) argv.push_back(arg.data());
  argv.push_back(nullptr);

  Pipe out, err;
  if (!out.Open() || !err.Open()) {
    out.Close();
    err.Close();
    result.err = std::strerror(errno);
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!share_input) posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out.write, 1);
  posix_spawn_file_actions_adddup2(&actions, err.write, 2);
  pid_t pid = -1;
  int spawned = posix_spawn(&pid, path, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write ends must be closed before Drain, or the pipes would never report their
  // end.
  close(out.write);
  close(err.write);
  out.write = err.write = -1;
  if (spawned != 0) {
    out.Close();
    err.Close();
    // posix_spawn returns its error number rather than setting errno.
    result.err = std::strerror(spawned);
    return result;
  }
  Drain(out.read, err.read, result);
  out.Close();
  err.Close();
  int raw = 0;
  while (waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal has no exit status and leaves -1.
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return result;
}

}  // namespace

ChildResult RunSelf(const std::vector<std::string>& args, bool share_input) {
  std::vector<std::string> argv_text{"tsuzuri-cli"};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  return Spawn("/proc/self/exe", std::move(argv_text), share_input);
}

ChildResult RunProgram(const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::string> argv_text{program};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  return Spawn(program.c_str(), std::move(argv_text), false);
}

}  // namespace tsuzuri::cli
