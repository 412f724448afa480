#pragma once
// Writing the files of a BXP pack out to a folder of the disk, all of them or
// those under given name prefixes, with their modification times.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "vfs/packs/bxp_format.h"

namespace orvix::kernel::VFS {

// Called once per list entry, also for entries the name filter skips, with
// (0, index from 0, number of entries, the caller's user value).
using ExtractProgress = std::function<void(uint32_t, uint32_t, uint32_t, uint32_t)>;

// A file written whole: its size, checked on the file once written, and the
// 16-bit checksum's raw sum and the CRC-32 of the bytes as they were written.
struct ExtractedFile {
  uint64_t size = 0;
  uint32_t rawSum = 0;
  uint32_t crc = 0;
};
// By lower-cased list name.
using ExtractedFiles = std::map<std::string, ExtractedFile>;

// Extracts the pack at packPath into the destination folder (one trailing
// "/" or "\" ignored). names: nameCount prefixes of lower-cased list names to
// take (null or empty entries skipped; none given takes every file).
// listOut, when given, receives a copy of the pack's whole list. False only
// when the pack can't be opened or its list can't be read; a file that fails
// is logged and skipped. Names that would reach outside the destination are
// refused with an Error line. written, when given, receives every file that
// was written whole and at its listed size.
bool extract(const char* destination, const char* packPath, const char* const* names,
             uint32_t nameCount, const ExtractProgress& progress, uint32_t user,
             BxpFileList* listOut, ExtractedFiles* written = nullptr);

}  // namespace orvix::kernel::VFS
