#pragma once
// A helper program started by this process that may trace it (read its
// threads' stacks, write a core of it) while this process waits.
#include <cstddef>

namespace platform {

// Starts the program argv[0] (a path) with the arguments, writes the two
// byte ranges to its standard input and closes it, allows it to trace this
// process, and waits for it to end. The helper must read its input to the
// end before it attaches: only then is the permission given.
// Async-signal-safe (usable inside a fatal signal handler): nothing is
// allocated, so the arguments must be ready beforehand.
// Returns the helper's exit code, 128 + the signal that ended it, or -1 when
// it could not be started.
int runTracingHelper(const char* const argv[], const char* first, size_t firstLength,
                     const char* second, size_t secondLength);

// Marks every mapping of this process without any access (reserved
// address space, guard pages) as not to be dumped, so that a core written
// of it holds only memory with content: a tool that dumps reserved space
// would write terabytes of nothing for a sanitizer's reservations.
// Async-signal-safe.
void excludeInaccessibleMappingsFromDumps();

// This process's id.
int processId();

}  // namespace platform
