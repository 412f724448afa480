// Reads arbitrary bytes as a BXP pack: its head and its file list, and the
// same bytes as an unpacked list of every version.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "orvix/kernel/logger.h"
#include "quiet_log.h"
#include "vfs/packs/bxp_format.h"

using namespace orvix::kernel;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silenceLogForFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const BxpReadAt read = [&](uint64_t offset, void* buffer, size_t count) -> size_t {
    if (offset >= size) return 0;
    const size_t n = std::min<size_t>(count, size - offset);
    std::memcpy(buffer, data + offset, n);
    return n;
  };
  BxpPackHead head{};
  GetHeadInfo(read, size, head);
  BxpFileList list;
  if (ReadBxpFileList(read, size, list, "fuzz.bxp")) {
    for (const auto& [key, entry] : list) {
      if (CheckBxpEntry(entry, size, "fuzz.bxp") && entry.offset + entry.storedSize > size)
        __builtin_trap();
    }
  }
  for (int32_t version = 0; version <= 2; ++version) {
    BxpFileList parsed;
    ParseBxpFileList(data, size, version, parsed, "fuzz.bxp");
  }
  return 0;
}
