#pragma once
// Another program run to its end with this process's environment plus some
// variables, its output collected.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace orvix::test {

struct RunResult {
  int exitCode = -1;   // or 128 + signal
  std::string output;  // standard output and error output together
};

// This process's environment with the given variables set.
inline std::vector<std::string> environmentWith(const std::map<std::string, std::string>& extra) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    if (extra.count(text.substr(0, text.find('='))) == 0) environment.push_back(text);
  }
  for (const auto& [name, value] : extra) environment.push_back(name + "=" + value);
  return environment;
}

// Runs the program with the environment of this process plus the given
// variables, its output collected through a pipe.
inline RunResult runWithEnvironment(const std::vector<std::string>& argv,
                                    const std::map<std::string, std::string>& extra) {
  const std::vector<std::string> environment = environmentWith(extra);
  std::vector<char*> arguments, variables;
  for (const auto& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  for (const auto& variable : environment) variables.push_back(const_cast<char*>(variable.c_str()));
  arguments.push_back(nullptr);
  variables.push_back(nullptr);
  int output[2];
  if (pipe(output) != 0) throw std::runtime_error("pipe");
  const pid_t child = fork();
  if (child == 0) {
    dup2(output[1], STDOUT_FILENO);
    dup2(output[1], STDERR_FILENO);
    close(output[0]);
    close(output[1]);
    execve(arguments[0], arguments.data(), variables.data());
    _exit(127);
  }
  close(output[1]);
  RunResult result;
  char buffer[4096];
  for (ssize_t n; (n = read(output[0], buffer, sizeof buffer)) != 0;) {
    if (n > 0)
      result.output.append(buffer, static_cast<size_t>(n));
    else if (errno != EINTR)
      break;
  }
  close(output[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace orvix::test
