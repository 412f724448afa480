#pragma once
// Stack walks of a thread of another process (this process's child or a
// process that allowed us to trace it), by the unwind tables of its modules,
// with names, files and lines from their symbols and debug information.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct StackFrame {
  uintptr_t pc = 0;         // the return address (or the stopped place in the first frame)
  std::string function;     // demangled; empty when no symbol covers the address
  long functionOffset = 0;  // bytes from the function's start
  std::string file;         // source file; empty without debug information
  unsigned line = 0;
  long lineOffset = 0;  // bytes from the line's first instruction
  std::string module;   // the module's file
  uintptr_t moduleBase = 0;
};

// Walks the thread's stack, attaching to the process for the walk and
// leaving it as it was. When a frame's address equals startAt (the place of
// a fault), the frames above it (a signal handler's) are left out. Empty,
// with *error filled, when the process cannot be traced or read.
std::vector<StackFrame> walkThreadStack(int processId, int threadId, uintptr_t startAt,
                                        std::string* error);

// Names, files and lines of return addresses this process took of its own
// stack (a process cannot trace its own threads, but can read its own
// modules). One frame per address, in the same order; empty, with *error
// filled, when the process's modules cannot be read.
std::vector<StackFrame> describeOwnReturnAddresses(const std::vector<uintptr_t>& addresses,
                                                   std::string* error);

}  // namespace platform
