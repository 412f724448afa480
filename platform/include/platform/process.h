#pragma once
// Other programs run to their end, with a time-out.
#include <string>
#include <vector>

namespace platform {

struct ProgramResult {
  bool started = false;   // false: the program could not be run at all
  bool timedOut = false;  // ended by us after the time-out
  int exitCode = -1;      // its exit code, or 128 + the signal that ended it
};

// Runs the program (found on PATH when the name has no "/") with the
// arguments, its standard input empty and its standard output and error
// output written to outputPath (thrown away when it is empty), and waits at
// most timeoutMs for it; a program still running then is killed.
ProgramResult runProgram(const std::vector<std::string>& argv, const std::string& outputPath, int timeoutMs);

}  // namespace platform
