// SPDX-License-Identifier: MIT
#pragma once
// Runs a program as a child, as a user would from a shell but with no shell
// between: the arguments go as they are, standard input comes from a string,
// and standard output and error come back apart.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace tsuzuri::testing {

struct ProcessResult {
  int status = -1;  // the exit status; 128 + N for a child ended by signal N
  std::string out;
  std::string err;
  bool timed_out = false;  // killed after the time limit
};

namespace process_detail {

// Feeds input and drains both outputs together, so neither side can block
// the other on a full pipe. False when the deadline came first.
inline bool Exchange(int in_fd, int out_fd, int err_fd, std::string_view input,
                     std::chrono::steady_clock::time_point deadline, ProcessResult& result) {
  size_t sent = 0;
  bool in_time = true;
  if (input.empty()) ::close(in_fd), in_fd = -1;
  while (out_fd >= 0 || err_fd >= 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      in_time = false;
      break;
    }
    pollfd fds[3] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}, {in_fd, POLLOUT, 0}};
    if (::poll(fds, 3, static_cast<int>(std::min<long long>(left.count(), 1000))) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    char buffer[65536];
    for (int i = 0; i < 2; ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        (i == 0 ? result.out : result.err).append(buffer, static_cast<size_t>(n));
        continue;
      }
      ::close(fds[i].fd);
      (i == 0 ? out_fd : err_fd) = -1;
    }
    if (in_fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t n = ::write(in_fd, input.data() + sent, input.size() - sent);
      if (n > 0) sent += static_cast<size_t>(n);
      if (n <= 0 || sent == input.size()) ::close(in_fd), in_fd = -1;
    }
  }
  for (int fd : {in_fd, out_fd, err_fd}) {
    if (fd >= 0) ::close(fd);
  }
  return in_time;
}

}  // namespace process_detail

// args[0] is the program's path. cwd empty: the test's own folder. A child
// still running after `limit` is killed (timed_out).
inline ProcessResult RunProcess(const std::vector<std::string>& args, std::string_view input = {},
                                const std::string& cwd = {},
                                std::chrono::milliseconds limit = std::chrono::minutes(2)) {
  ProcessResult result;
  ::signal(SIGPIPE, SIG_IGN);  // a child that stops reading must not end the test
  int in[2], out[2], err[2];
  if (::pipe2(in, O_CLOEXEC) || ::pipe2(out, O_CLOEXEC) || ::pipe2(err, O_CLOEXEC)) return result;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(127);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  if (pid < 0) {
    ::close(in[1]), ::close(out[0]), ::close(err[0]);
    return result;
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  if (!process_detail::Exchange(in[1], out[0], err[0], input, deadline, result)) {
    ::kill(pid, SIGKILL);
    result.timed_out = true;
  }
  int wait_status = 0;
  // A child may close its outputs and still run on.
  for (pid_t done; (done = ::waitpid(pid, &wait_status, WNOHANG)) <= 0;) {
    if (done < 0 && errno != EINTR) return result;
    if (std::chrono::steady_clock::now() > deadline && !result.timed_out) {
      ::kill(pid, SIGKILL);
      result.timed_out = true;
    }
    ::usleep(2000);
  }
  result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
  return result;
}

}  // namespace tsuzuri::testing
