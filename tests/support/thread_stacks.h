#pragma once
// The stacks of every thread of a running process, as the debugger prints
// them, for a test that gives up waiting on a child: the child's last
// places show where it hangs before the test kills it. Empty when the
// debugger is missing or cannot attach.
#include <sys/types.h>

#include <cstdio>
#include <string>

namespace orvix::test {

inline std::string ThreadStacksOf(pid_t pid) {
  if (pid <= 0) return "";
  const std::string command = "timeout 60 gdb -nx -batch -p " + std::to_string(pid) +
                              " -ex 'thread apply all bt 40' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "";
  std::string stacks;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) stacks.append(buffer, n);
  pclose(pipe);
  return stacks;
}

}  // namespace orvix::test
