// Child processes through posix_spawn, watched through pidfd_open.
#include "platform/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace platform {

namespace {

// The parent's environment with the request's variables put in their place.
std::vector<std::string> childEnvironment(const SpawnRequest& request) {
  std::vector<std::string> entries;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    bool replaced = false;
    for (const auto& [name, value] : request.environment) {
      const size_t length = name.size();
      // The '=' test compares whole names: a request for PATH leaves PATHEXT alone. strncmp only
      // matches if the entry has at least that many characters, so the index stays inside it.
      if (std::strncmp(*entry, name.c_str(), length) == 0 && (*entry)[length] == '=')
        replaced = true;
    }
    if (!replaced) entries.emplace_back(*entry);
  }
  for (const auto& [name, value] : request.environment) entries.push_back(name + "=" + value);
  return entries;
}

// The pointers lead into the given strings, which must outlive them unchanged. The closing null
// marks the end of the array for posix_spawn.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (std::string& text : texts) out.push_back(text.data());
  out.push_back(nullptr);
  return out;
}

int openProcessDescriptor(int pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

}  // namespace

// Collects the child only if it has already ended, so destruction does not wait; a running child
// is left running.
ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !reaped_ && hasEnded()) {
    int ignored = 0;
    reap(ignored);
  }
  if (pidfd_ >= 0) ::close(pidfd_);
}

// One object serves one child: pid_ is not reset after reap, so a second spawn gives EBUSY.
bool ChildProcess::spawn(const SpawnRequest& request, int& error) {
  if (pid_ > 0) {
    error = EBUSY;
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int duplicate = -1;
  if (request.handOverFrom >= 0 && request.handOverAt >= 0) {
    int from = request.handOverFrom;
    // dup2 onto itself would keep the close-on-exec flag, so hand over a
    // copy from another number.
    if (from == request.handOverAt) from = duplicate = ::fcntl(from, F_DUPFD_CLOEXEC, 3);
    posix_spawn_file_actions_adddup2(&actions, from, request.handOverAt);
  }
  if (!request.workingFolder.empty())
    posix_spawn_file_actions_addchdir_np(&actions, request.workingFolder.c_str());

  // The program path doubles as argv[0]. Both string vectors must live until posix_spawn returns,
  // since argv and envp point into them.
  std::vector<std::string> argumentTexts{request.program};
  argumentTexts.insert(argumentTexts.end(), request.arguments.begin(), request.arguments.end());
  std::vector<std::string> environmentTexts = childEnvironment(request);
  std::vector<char*> argv = pointers(argumentTexts);
  std::vector<char*> envp = pointers(environmentTexts);
  pid_t pid = -1;
  // posix_spawn returns its error number instead of setting errno.
  error = ::posix_spawn(&pid, request.program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (duplicate >= 0) ::close(duplicate);
  if (error != 0) return false;

  pid_ = pid;
  reaped_ = false;
  pidfd_ = openProcessDescriptor(pid);
  if (pidfd_ < 0) {
    error = errno;
    return false;
  }
  return true;
}

// A process descriptor turns readable when its process ends. The zero timeout makes this a mere
// look, and the exit status stays for reap to collect.
bool ChildProcess::hasEnded() const {
  if (reaped_) return true;
  if (pidfd_ < 0) return false;
  pollfd entry{pidfd_, POLLIN, 0};
  return ::poll(&entry, 1, 0) == 1;
}

// Blocks until the child ends, so ask hasEnded first where waiting is not wanted. The status can
// be collected once; later calls return false.
bool ChildProcess::reap(int& exitCode) {
  if (pid_ <= 0 || reaped_) return false;
  int status = 0;
  pid_t done;
  do {
    done = ::waitpid(pid_, &status, 0);
  } while (done < 0 && errno == EINTR);
  if (done != pid_) return false;
  reaped_ = true;
  // Death by a signal is reported as shells do: signal 9 gives 137.
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return true;
}

}  // namespace platform
