#pragma once
// The temporary-file name of every file system: its temporary folder joined
// with "tmp%08d" for the first number whose name does not exist yet.
#include <cstdint>

namespace orvix::kernel {

class q5VFS;

// Null buffer: the length needed (folder joined with "tmp00000000").
// Otherwise the name, cut to size - 1 plus the zero, and 0 (0 for size 0).
uint32_t ComposeTempFileName(q5VFS& fs, char* buffer, uint32_t size);

}  // namespace orvix::kernel
