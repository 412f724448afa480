#pragma once
// tools/x11-host run as a child process: a host program's window that a
// render window is embedded in, telling the test every message of the host
// protocol it receives (docs/window-embedding.md). Every read is bounded: a
// host that stops answering fails the test instead of hanging it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace orvix::test {

class XHostProcess {
 public:
  explicit XHostProcess(const char* program) {
    int in[2];
    int out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      dup2(in[0], STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      execl(program, program, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    toHost_ = in[1];
    fromHost_ = out[0];
    const std::string first = line();
    if (first.rfind("window 0x", 0) == 0) window_ = std::strtoul(first.c_str() + 9, nullptr, 16);
  }
  ~XHostProcess() {
    if (pid_ <= 0) return;
    tell("quit");
    close(toHost_);
    close(fromHost_);
    waitpid(pid_, nullptr, 0);
  }
  XHostProcess(const XHostProcess&) = delete;
  XHostProcess& operator=(const XHostProcess&) = delete;

  // The host's window; 0 when the program did not start.
  unsigned long window() const { return window_; }

  // Sends one command and returns the lines the host printed before its
  // "ok" (or the error line as the last line).
  std::vector<std::string> ask(const std::string& command) {
    tell(command);
    std::vector<std::string> lines;
    for (std::string next = line(); next != "ok"; next = line()) {
      lines.push_back(next);
      if (next.empty() || next.rfind("error", 0) == 0) break;
    }
    return lines;
  }
  // Every message the host received so far.
  std::vector<std::string> received() { return ask("sync"); }

 private:
  void tell(const std::string& command) {
    const std::string text = command + "\n";
    (void)!write(toHost_, text.data(), text.size());
  }
  // One line of the host's output; "" when it stays silent for 20 s or ends.
  std::string line() {
    std::string text;
    for (;;) {
      const size_t end = buffered_.find('\n');
      if (end != std::string::npos) {
        text = buffered_.substr(0, end);
        buffered_.erase(0, end + 1);
        return text;
      }
      pollfd fd{fromHost_, POLLIN, 0};
      if (poll(&fd, 1, 20000) <= 0) return "";
      char chunk[512];
      const ssize_t n = read(fromHost_, chunk, sizeof chunk);
      if (n <= 0) return "";
      buffered_.append(chunk, static_cast<size_t>(n));
    }
  }

  pid_t pid_ = -1;
  int toHost_ = -1;
  int fromHost_ = -1;
  unsigned long window_ = 0;
  std::string buffered_;
};

}  // namespace orvix::test
