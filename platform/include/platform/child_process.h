#pragma once
// A program started as a child process and watched through a process file
// descriptor, which a main loop can poll: it becomes readable when the child
// ends. The child is reaped by waitpid; nothing here ends a process.
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct SpawnRequest {
  std::string program;                 // the program's path
  std::vector<std::string> arguments;  // after argv[0], which is the program
  std::string workingFolder;           // empty: the parent's
  // Added to the parent's environment, replacing variables of the same name.
  std::vector<std::pair<std::string, std::string>> environment;
  // A descriptor of the parent that the child finds at handOverAt (its
  // close-on-exec flag does not pass); -1: none.
  int handOverFrom = -1;
  int handOverAt = -1;
};

class ChildProcess {
 public:
  ChildProcess() = default;
  // Closes the process descriptor and reaps the child when it has ended;
  // a child still running is left running.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // posix_spawn with the request; false with the error number when the
  // program could not be started (a missing program fails here, not in the
  // child) or its process descriptor could not be opened.
  bool spawn(const SpawnRequest& request, int& error);

  int pid() const { return pid_; }
  // The descriptor to poll for the child's end; -1 when none runs.
  int processDescriptor() const { return pidfd_; }
  // True once the child has ended (never blocks).
  bool hasEnded() const;
  // Waits for the child's end and collects it: the exit code, or 128 + the
  // signal. False when there is no child to collect.
  bool reap(int& exitCode);
  bool reaped() const { return reaped_; }

 private:
  int pid_ = -1;
  int pidfd_ = -1;
  bool reaped_ = false;
};

}  // namespace platform
