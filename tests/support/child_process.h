#pragma once
// A forked child process for tests of what two processes do with one
// folder; the pipes carry one byte each way to order the steps.
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace orvix::test {

// The child runs body and ends with _exit(0) (or its own _exit code).
class ChildProcess {
 public:
  template <typename Body>
  explicit ChildProcess(Body body) {
    if (pipe(toChild_) != 0 || pipe(toParent_) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      body(*this);
      _exit(0);
    }
  }
  ~ChildProcess() { finish(); }
  // In the child.
  void tellParent() { char c = 1; (void)!write(toParent_[1], &c, 1); }
  void awaitParent() { char c; (void)!read(toChild_[0], &c, 1); }
  // In the parent.
  void tellChild() { char c = 1; (void)!write(toChild_[1], &c, 1); }
  void awaitChild() { char c; (void)!read(toParent_[0], &c, 1); }
  int finish() {
    int status = -1;
    if (pid_ > 0) waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

 private:
  int toChild_[2]{};
  int toParent_[2]{};
  pid_t pid_ = -1;
};

}  // namespace orvix::test
