#pragma once
// A forked child process for tests of what two processes do with one
// folder; the pipes carry one byte each way to order the steps.
//
// Each side closes the pipe ends it does not use, so a child that dies makes
// the parent's awaitChild return false at once instead of blocking, and a
// parent that gives up (a failed assertion) lets a waiting child go on and
// end. The child's error output is collected, copied to the parent's error
// output, and searched for a sanitizer report: an exit code alone cannot
// tell an intended failure from a sanitizer's abort.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace orvix::test {

// The first line of a sanitizer's report in the text, or "" when none.
inline std::string sanitizerReport(const std::string& text) {
  for (const char* marker :
       {"ERROR: AddressSanitizer", "runtime error:", "LeakSanitizer", "WARNING: ThreadSanitizer"}) {
    const size_t at = text.find(marker);
    if (at == std::string::npos) continue;
    const size_t lineStart = text.rfind('\n', at);
    const size_t begin = lineStart == std::string::npos ? 0 : lineStart + 1;
    return text.substr(begin, text.find('\n', at) - begin);
  }
  return "";
}

// The child runs body and ends with _exit(0) (or its own _exit code).
class ChildProcess {
 public:
  template <typename Body>
  explicit ChildProcess(Body body) {
    if (pipe2(toChild_, O_CLOEXEC) != 0 || pipe2(toParent_, O_CLOEXEC) != 0 ||
        pipe2(errors_, O_CLOEXEC) != 0)
      throw std::runtime_error("pipe");
    std::fflush(nullptr);  // nothing buffered is written twice
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
      closeEnd(toChild_[1]);
      closeEnd(toParent_[0]);
      closeEnd(errors_[0]);
      dup2(errors_[1], STDERR_FILENO);
      closeEnd(errors_[1]);
      body(*this);
      _exit(0);
    }
    closeEnd(toChild_[0]);
    closeEnd(toParent_[1]);
    closeEnd(errors_[1]);
  }
  ~ChildProcess() { finish(); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // In the child.
  void tellParent() {
    char c = 1;
    (void)!write(toParent_[1], &c, 1);
  }
  // False when the parent is gone or gave up.
  bool awaitParent() {
    char c;
    return read(toChild_[0], &c, 1) == 1;
  }
  // In the parent.
  void tellChild() {
    char c = 1;
    (void)!write(toChild_[1], &c, 1);
  }
  // False when the child ended without telling.
  [[nodiscard]] bool awaitChild() {
    char c;
    return read(toParent_[0], &c, 1) == 1;
  }

  // Waits for the child; its exit code, or 128 + the signal that ended it.
  // Repeated calls answer the same.
  int finish() {
    if (pid_ <= 0) return status_;
    closeEnd(toChild_[1]);
    closeEnd(toParent_[0]);
    char buffer[4096];
    for (ssize_t n; (n = read(errors_[0], buffer, sizeof buffer)) != 0;) {
      if (n > 0)
        errorOutput_.append(buffer, static_cast<size_t>(n));
      else if (errno != EINTR)
        break;
    }
    closeEnd(errors_[0]);
    if (!errorOutput_.empty()) std::fwrite(errorOutput_.data(), 1, errorOutput_.size(), stderr);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return status_;
  }
  // After finish: what the child wrote to its error output, and the first
  // line of a sanitizer report in it ("" when there is none).
  const std::string& errorOutput() const { return errorOutput_; }
  std::string sanitizerReport() const { return orvix::test::sanitizerReport(errorOutput_); }

 private:
  static void closeEnd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
  }

  int toChild_[2]{-1, -1};
  int toParent_[2]{-1, -1};
  int errors_[2]{-1, -1};
  pid_t pid_ = -1;
  int status_ = -1;
  std::string errorOutput_;
};

}  // namespace orvix::test
