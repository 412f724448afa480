#pragma once
// Whether the process surely runs one thread only (the C library's own
// answer). Only the running thread can start another, so while this says
// true no other thread can see a count half way through a plain
// read-modify-write, and a count may skip the locked instruction. It says
// false from the first thread start on, at least while that thread runs.
#include <sys/single_threaded.h>

namespace platform {

inline bool processIsSingleThreaded() { return __libc_single_threaded != 0; }

}  // namespace platform
