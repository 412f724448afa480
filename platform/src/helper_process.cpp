// Starting a helper program that may trace this process, with only
// async-signal-safe calls.
#include "platform/helper_process.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

extern char** environ;

namespace platform {
namespace {

bool writeAll(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    // MSG_NOSIGNAL: a helper that ended early must not end this process
    // through SIGPIPE.
    const ssize_t written = send(fd, bytes, length, MSG_NOSIGNAL);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    length -= static_cast<size_t>(written);
  }
  return true;
}

int waitForExit(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

int runTracingHelper(const char* const argv[], const char* first, size_t firstLength,
                     const char* second, size_t secondLength) {
  int input[2];  // a socket pair rather than a pipe, for MSG_NOSIGNAL
  if (argv == nullptr || argv[0] == nullptr ||
      socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input) != 0)
    return -1;
  // _Fork, not vfork: both are safe in a signal handler, but the address
  // sanitizer's vfork wrapper clears the shadow of the thread's stack from
  // the stack's bottom up to the current stack pointer, and on an alternate
  // signal stack below the thread's stack that range wraps around and the
  // handler faults. _Fork runs no fork handlers and no sanitizer wrapper.
  const pid_t child = _Fork();
  if (child == 0) {
    // dup2 gives the copy no close-on-exec flag: it stays the standard input.
    if (dup2(input[0], STDIN_FILENO) < 0) _exit(127);
    execve(argv[0], const_cast<char* const*>(argv), environ);
    _exit(127);
  }
  close(input[0]);
  if (child < 0) {
    close(input[1]);
    return -1;
  }
  // Where the system limits tracing to ancestors, the helper (a child) needs
  // this process's leave; elsewhere the call fails harmlessly.
  prctl(PR_SET_PTRACER, static_cast<unsigned long>(child), 0, 0, 0);
  if (writeAll(input[1], first, firstLength)) writeAll(input[1], second, secondLength);
  close(input[1]);
  const int code = waitForExit(child);
  // The leave ends with the helper: a later process with its number must
  // not inherit it.
  prctl(PR_SET_PTRACER, 0UL, 0, 0, 0);
  return code;
}

namespace {

uintptr_t hexNumber(const char*& cursor, const char* end) {
  uintptr_t value = 0;
  for (; cursor < end; ++cursor) {
    const char c = *cursor;
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) break;
    value = value * 16 + static_cast<uintptr_t>(digit);
  }
  return value;
}

// One line of /proc/self/maps: "start-end perms ...".
void excludeIfInaccessible(const char* line, const char* end) {
  const uintptr_t start = hexNumber(line, end);
  if (line >= end || *line != '-') return;
  ++line;
  const uintptr_t stop = hexNumber(line, end);
  if (end - line < 4 || line[0] != ' ' || line[1] != '-' || line[2] != '-' || line[3] != '-')
    return;
  if (stop > start) madvise(reinterpret_cast<void*>(start), stop - start, MADV_DONTDUMP);
}

}  // namespace

void excludeInaccessibleMappingsFromDumps() {
  const int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (maps < 0) return;
  char buffer[4096];
  size_t kept = 0;  // the start of an unfinished line, moved to the front
  for (;;) {
    const ssize_t count = read(maps, buffer + kept, sizeof buffer - kept);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    const char* end = buffer + kept + count;
    const char* line = buffer;
    for (const char* at = buffer; at < end; ++at) {
      if (*at != '\n') continue;
      excludeIfInaccessible(line, at);
      line = at + 1;
    }
    kept = static_cast<size_t>(end - line);
    if (kept == sizeof buffer) kept = 0;  // a line longer than the buffer: dropped
    for (size_t i = 0; i < kept; ++i) buffer[i] = line[i];
  }
  close(maps);
}

int processId() { return static_cast<int>(getpid()); }

}  // namespace platform
