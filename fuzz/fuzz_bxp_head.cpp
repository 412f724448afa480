// Reads arbitrary bytes as a BXP pack: its head and its file list, and the
// same bytes as an unpacked list of every version. Every entry that passes
// its check lies inside the pack, and a list that parses, written again by
// the fixture writer, parses to the same entries field by field.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "orvix/kernel/logger.h"
#include "quiet_log.h"
#include "support/pack_fixtures.h"
#include "vfs/packs/bxp_format.h"

using namespace orvix::kernel;

namespace {

bool sameEntry(const BxpFileEntry& a, const BxpFileEntry& b) {
  return a.name == b.name && a.compressed == b.compressed && a.offset == b.offset &&
         a.storedSize == b.storedSize && a.size == b.size && a.modifiedTime == b.modifiedTime;
}

void checkRoundTrip(const BxpFileList& list, int32_t version) {
  std::vector<orvix::test::PackFixtureEntry> entries;
  for (const auto& [key, entry] : list) {
    orvix::test::PackFixtureEntry written;
    written.name = entry.name;
    written.compressed = entry.compressed;
    written.size = entry.size;
    written.modifiedTime = entry.modifiedTime;
    written.offset = entry.offset;
    written.storedSize = entry.storedSize;
    entries.push_back(written);
  }
  const orvix::test::Bytes bytes = orvix::test::packFileList(version, entries, {});
  BxpFileList again;
  if (!ParseBxpFileList(bytes.data(), bytes.size(), version, again, "fuzz.bxp") ||
      again.size() != list.size())
    __builtin_trap();
  for (const auto& [key, entry] : list) {
    const auto found = again.find(key);
    if (found == again.end() || !sameEntry(entry, found->second)) {
      std::fprintf(stderr, "version %d entry <%s> differs after writing\n", version,
                   entry.name.c_str());
      __builtin_trap();
    }
  }
}

}  // namespace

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
    if (ParseBxpFileList(data, size, version, parsed, "fuzz.bxp")) checkRoundTrip(parsed, version);
  }
  return 0;
}
