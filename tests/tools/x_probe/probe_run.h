#pragma once
// Runs ov_x_probe for the probe's tests, as scripts/run does: by its path,
// with arguments, on the display that DISPLAY names.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace x_probe_test {

// Runs the probe with the arguments; its exit code, or -1 when it did not
// end within ten seconds (then it is stopped by its id). What it printed
// goes to output when one is given.
inline int RunProbe(const std::vector<std::string>& arguments, std::string* output = nullptr) {
  std::vector<char*> argv{const_cast<char*>(ORVIX_X_PROBE)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  int printed[2];
  if (pipe(printed) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    dup2(printed[1], STDOUT_FILENO);
    close(printed[0]);
    close(printed[1]);
    execv(ORVIX_X_PROBE, argv.data());
    _exit(127);
  }
  close(printed[1]);
  if (child < 0) {
    close(printed[0]);
    return -1;
  }
  std::string text;
  char buffer[256];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int status = 0;
  bool ended = false, killed = false;
  // Read until the probe closes its end of the pipe, then reap it.
  while (true) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      killed = true;
      break;
    }
    pollfd ready{printed[0], POLLIN, 0};
    if (poll(&ready, 1, 10) <= 0) continue;
    const ssize_t size = read(printed[0], buffer, sizeof buffer);
    if (size <= 0) break;
    text.append(buffer, static_cast<size_t>(size));
  }
  close(printed[0]);
  ended = waitpid(child, &status, 0) == child;
  if (output != nullptr) *output = text;
  if (killed || !ended) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace x_probe_test
