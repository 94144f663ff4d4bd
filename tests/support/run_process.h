// SPDX-License-Identifier: MIT
#pragma once
// Runs a program as a child, as a user would from a shell but with no shell
// between: the arguments go as they are, standard input comes from a string
// (or a file), and standard output and error come back apart.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace tsuzuri::testing {

struct ProcessResult {
  int status = -1;  // the exit status; 128 + N for a child ended by signal N
  std::string out;
  std::string err;
  bool timed_out = false;  // killed after the time limit
};

// What a shell line would add around the program: its input, where its
// output goes, its folder and environment, and how long it may take.
struct ProcessOptions {
  std::string input = {};             // written to standard input, then closed
  std::string input_file = {};        // or standard input read from this file ("/dev/zero")
  std::string output_file = {};       // standard output into this file ("/dev/full"), not into out
  std::string cwd = {};               // empty: the test's own folder
  std::vector<std::string> env = {};  // NAME=VALUE, set for the child only
  std::vector<std::string> unset_env = {};  // names taken out of the child's environment
  std::chrono::milliseconds limit = std::chrono::minutes(2);  // then the child is killed
  // The child's RLIMIT_DATA in bytes (its heap and private mappings); 0: as this process's.
  uint64_t data_limit = 0;
};

// The program's path as a shell would find it on PATH; empty when there is none.
inline std::string FindProgram(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::filesystem::path candidate =
        std::filesystem::path(folder.empty() ? "." : folder) / name;
    if (::access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate)) {
      return candidate.string();
    }
  }
  return {};
}

namespace process_detail {

// This process's environment less the names options unsets or sets, then the
// ones it sets.
inline std::vector<std::string> ChildEnvironment(const ProcessOptions& options) {
  auto named = [](const std::string& entry, const std::string& name) {
    return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
           entry[name.size()] == '=';
  };
  std::vector<std::string> names = options.unset_env;
  for (const std::string& entry : options.env) names.push_back(entry.substr(0, entry.find('=')));
  std::vector<std::string> result;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    if (std::none_of(names.begin(), names.end(),
                     [&](const std::string& n) { return named(text, n); })) {
      result.push_back(text);
    }
  }
  result.insert(result.end(), options.env.begin(), options.env.end());
  return result;
}

inline std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Feeds input and drains both outputs together, so neither side can block
// the other on a full pipe. A side of -1 is not a pipe. False when the
// deadline came first.
inline bool Exchange(int in_fd, int out_fd, int err_fd, std::string_view input,
                     std::chrono::steady_clock::time_point deadline, ProcessResult& result) {
  size_t sent = 0;
  bool in_time = true;
  if (input.empty() && in_fd >= 0) ::close(in_fd), in_fd = -1;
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
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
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

// Waits for the child, killing it if it outlives the deadline; its status.
inline int Reap(pid_t pid, std::chrono::steady_clock::time_point deadline, ProcessResult& result) {
  int wait_status = 0;
  // A child may close its outputs and still run on.
  for (pid_t done; (done = ::waitpid(pid, &wait_status, WNOHANG)) <= 0;) {
    if (done < 0 && errno != EINTR) return -1;
    if (std::chrono::steady_clock::now() > deadline && !result.timed_out) {
      ::kill(pid, SIGKILL);
      result.timed_out = true;
    }
    ::usleep(2000);
  }
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
}

}  // namespace process_detail

// args[0] is the program: a path, or a name looked up on PATH (status 127
// when there is no such program).
inline ProcessResult RunProcess(const std::vector<std::string>& args,
                                const ProcessOptions& options) {
  ProcessResult result;
  ::signal(SIGPIPE, SIG_IGN);  // a child that stops reading must not end the test
  const std::string program = args.empty() ? std::string() : FindProgram(args[0]);
  if (program.empty()) {
    result.status = 127;
    return result;
  }
  std::vector<std::string> argv_strings = args,
                           env_strings = process_detail::ChildEnvironment(options);
  std::vector<char*> argv = process_detail::Pointers(argv_strings);
  std::vector<char*> envp = process_detail::Pointers(env_strings);
  // Each of in, out, err: a pipe (read end, write end), or one end opened on a file.
  int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
  bool opened = ::pipe2(err, O_CLOEXEC) == 0;
  if (options.input_file.empty()) {
    opened = opened && ::pipe2(in, O_CLOEXEC) == 0;
  } else {
    in[0] = ::open(options.input_file.c_str(), O_RDONLY | O_CLOEXEC);
    opened = opened && in[0] >= 0;
  }
  if (options.output_file.empty()) {
    opened = opened && ::pipe2(out, O_CLOEXEC) == 0;
  } else {
    out[1] = ::open(options.output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    opened = opened && out[1] >= 0;
  }
  pid_t pid = opened ? ::fork() : -1;
  if (pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    if (!options.cwd.empty() && ::chdir(options.cwd.c_str()) != 0) ::_exit(127);
    const rlimit data = {options.data_limit, options.data_limit};
    if (options.data_limit != 0 && ::setrlimit(RLIMIT_DATA, &data) != 0) ::_exit(127);
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  for (int fd : {in[0], out[1], err[1]}) {
    if (fd >= 0) ::close(fd);
  }
  if (pid < 0) {
    for (int fd : {in[1], out[0], err[0]}) {
      if (fd >= 0) ::close(fd);
    }
    return result;
  }
  const auto deadline = std::chrono::steady_clock::now() + options.limit;
  if (!process_detail::Exchange(in[1], out[0], err[0], options.input, deadline, result)) {
    ::kill(pid, SIGKILL);
    result.timed_out = true;
  }
  result.status = process_detail::Reap(pid, deadline, result);
  return result;
}

// The common case: input as a string, in a folder, within a time limit.
inline ProcessResult RunProcess(const std::vector<std::string>& args, std::string_view input = {},
                                const std::string& cwd = {},
                                std::chrono::milliseconds limit = std::chrono::minutes(2)) {
  return RunProcess(args, ProcessOptions{.input = std::string(input), .cwd = cwd, .limit = limit});
}

}  // namespace tsuzuri::testing
