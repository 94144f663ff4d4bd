// SPDX-License-Identifier: MIT
#include "cli/web/font_subset.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include "core/text.h"

namespace tsuzuri::webexport {

namespace {

std::string Utf8Of(const std::set<char32_t>& chars) {
  Text text;
  for (char32_t c : chars) {
    if (c <= 0xFFFF) text += static_cast<char16_t>(c);
  }
  return ToUtf8(text);
}

// Runs argv without a shell; its output goes to err.
bool Spawn(const std::vector<std::string>& argv, std::string& err) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = fork();
  if (pid < 0) {
    err = std::string("cannot start ") + argv[0] + ": " + std::strerror(errno);
    return false;
  }
  if (pid == 0) {
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  err = argv[0] + std::string(WIFEXITED(status) && WEXITSTATUS(status) == 127
                                  ? " is not installed (python3-fonttools)"
                                  : " failed");
  return false;
}

}  // namespace

bool SubsetFont(const std::string& font, const std::set<char32_t>& chars, const std::string& out,
                std::string& err) {
  std::string text_file = out + ".chars.txt";
  {
    std::ofstream text(text_file, std::ios::binary);
    text << Utf8Of(chars);
    text.close();  // a write that fails only as the file is closed counts too
    if (!text) {
      err = "cannot write " + text_file;
      return false;
    }
  }
  // The subset carries no name of its own (the licence asks a changed font
  // not to go by the original's name): the page names it.
  const char* python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
  bool done = Spawn({python, "-m", "fontTools.subset", font, "--text-file=" + text_file,
                     "--flavor=woff2", "--name-IDs=0", "--output-file=" + out},
                    err);
  std::remove(text_file.c_str());
  return done;
}

}  // namespace tsuzuri::webexport
