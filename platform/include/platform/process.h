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
ProgramResult runProgram(const std::vector<std::string>& argv, const std::string& outputPath,
                         int timeoutMs);

// A program that runs beside this one and talks over its standard input and
// output (its error output is this process's). Ended by closing its input;
// the destructor closes both pipes and waits for it.
class ChildProgram {
 public:
  ChildProgram() = default;
  ~ChildProgram();
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  // Starts the program (a path); false when it cannot be run.
  bool start(const std::vector<std::string>& argv);
  // Everything it writes until it closes its output or ends.
  std::string readOutputToEnd();
  // False when it no longer reads.
  bool writeInput(const std::string& text);
  void closeInput();
  // Waits for its end: its exit code, 128 + the signal, or -1 when none ran.
  int wait();

 private:
  int pid_ = -1;
  int input_ = -1;
  int output_ = -1;
};

}  // namespace platform
