#pragma once
// Helpers of the crash-report tests: a program that waits for the end of
// its input, zip archives read back, the loopback FTP server,
// and whether this system lets a helper trace its parent.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>
#include <unzip.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace orvix::test {

// The sanitizers would catch a crash child's faults themselves: the child
// runs with their signal handlers off, so that the program's own handler
// acts.
inline const std::map<std::string, std::string> kCrashChildEnvironment = {
    {"ASAN_OPTIONS",
     "handle_segv=0:handle_abort=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:detect_leaks=0"},
    {"UBSAN_OPTIONS",
     "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0"}};

// A program that runs until its input ends: started, then waited for
// until it writes a given line, then ended by closing its input.
class WaitingProgram {
 public:
  explicit WaitingProgram(const std::vector<std::string>& argv,
                          const std::map<std::string, std::string>& extra = {}) {
    int input[2], output[2];
    if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0)
      throw std::runtime_error("pipe");
    const std::vector<std::string> environment = environmentWith(extra);
    std::vector<char*> arguments, variables;
    for (const auto& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
    for (const auto& variable : environment)
      variables.push_back(const_cast<char*>(variable.c_str()));
    arguments.push_back(nullptr);
    variables.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(input[0], STDIN_FILENO);
      dup2(output[1], STDOUT_FILENO);
      execve(arguments[0], arguments.data(), variables.data());
      _exit(127);
    }
    close(input[0]);
    close(output[1]);
    input_ = input[1];
    output_ = output[0];
  }
  ~WaitingProgram() { finish(); }
  WaitingProgram(const WaitingProgram&) = delete;
  WaitingProgram& operator=(const WaitingProgram&) = delete;

  // Reads its output up to a line equal to the text; false when it ended
  // first.
  bool awaitLine(const std::string& text) {
    std::string line;
    for (char c; read(output_, &c, 1) == 1;) {
      if (c != '\n') {
        line.push_back(c);
        continue;
      }
      if (line == text) return true;
      line.clear();
    }
    return false;
  }
  pid_t pid() const { return pid_; }
  // Closes its input and waits; its exit code, or 128 + the signal.
  int finish() {
    if (pid_ <= 0) return status_;
    close(input_);
    close(output_);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return status_;
  }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  int status_ = -1;
};

// Entry names and contents of a zip archive; empty when it cannot be read.
inline std::map<std::string, std::string> readZip(const std::string& path) {
  std::map<std::string, std::string> entries;
  unzFile archive = unzOpen(path.c_str());
  if (archive == nullptr) return entries;
  for (int more = unzGoToFirstFile(archive); more == UNZ_OK; more = unzGoToNextFile(archive)) {
    char name[1024];
    unz_file_info info;
    if (unzGetCurrentFileInfo(archive, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
      break;
    std::string bytes(info.uncompressed_size, '\0');
    if (unzOpenCurrentFile(archive) != UNZ_OK) break;
    const int read = unzReadCurrentFile(archive, bytes.data(), static_cast<unsigned>(bytes.size()));
    unzCloseCurrentFile(archive);
    if (read != static_cast<int>(bytes.size())) break;
    entries[name] = std::move(bytes);
  }
  unzClose(archive);
  return entries;
}

// Whether a child of this process may trace this process once allowed (as
// the crash reporter does); the reason when not.
inline std::string tracingOfParentRefused() {
  int go[2];
  if (pipe(go) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    char c;
    close(go[1]);
    if (read(go[0], &c, 1) != 1) _exit(2);
    _exit(ptrace(PTRACE_SEIZE, getppid(), nullptr, nullptr) == 0 ? 0 : 1);
  }
  close(go[0]);
  prctl(PR_SET_PTRACER, static_cast<unsigned long>(child), 0, 0, 0);
  (void)!write(go[1], "x", 1);
  close(go[1]);
  int status = 0;
  waitpid(child, &status, 0);
  prctl(PR_SET_PTRACER, 0UL, 0, 0, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  return "this system does not let a helper process trace its parent (ptrace refused)";
}

inline bool programOnPath(const std::string& name) {
  return runWithEnvironment({"/bin/sh", "-c", "command -v " + name}, {}).exitCode == 0;
}

// Debian's pyftpdlib on 127.0.0.1 with an ephemeral port, serving a folder
// with write access for one user; stopped when the object goes.
class LoopbackFtpServer {
 public:
  LoopbackFtpServer(const std::string& folder, const std::string& user,
                    const std::string& password) {
    int output[2];
    if (pipe(output) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      dup2(output[1], STDERR_FILENO);
      close(output[0]);
      close(output[1]);
      prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives the test
      execl("/usr/bin/python3", "python3", "-m", "pyftpdlib", "-i", "127.0.0.1", "-p", "0", "-w",
            "-d", folder.c_str(), "-u", user.c_str(), "-P", password.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(output[1]);
    output_ = output[0];
    // The server names its port in the line that says it started.
    const std::string marker = "starting FTP server on 127.0.0.1:";
    char buffer[512];
    for (ssize_t n; port_ == 0 && (n = read(output_, buffer, sizeof buffer)) > 0;) {
      log_.append(buffer, static_cast<size_t>(n));
      const size_t at = log_.find(marker);
      if (at != std::string::npos && log_.find(',', at) != std::string::npos)
        port_ = std::atoi(log_.c_str() + at + marker.size());
    }
  }
  ~LoopbackFtpServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) close(output_);
  }
  LoopbackFtpServer(const LoopbackFtpServer&) = delete;
  LoopbackFtpServer& operator=(const LoopbackFtpServer&) = delete;

  int port() const { return port_; }
  const std::string& startLog() const { return log_; }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  int port_ = 0;
  std::string log_;
};

}  // namespace orvix::test
