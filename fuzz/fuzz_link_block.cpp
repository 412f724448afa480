// The bounded reader of the shared block on whatever the other process may
// have written: a block that reads fills a fresh block that reads back the
// same strings, and every queue entry the view admits lies inside the block.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "launcher/link/link_block.h"
#include "quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  using namespace launcher::link;
  // The input is the block's start; the rest of a short block stays as given
  // (the reader must also cope with blocks shorter than the real one).
  const std::vector<uint8_t> block(data, data + size);
  LinkBlockView view;
  if (!ReadLinkBlock(block.data(), block.size(), view)) return 0;
  for (uint32_t index = 0; index < kQueueCapacity + 2; ++index) {
    QueueEntry entry;
    if (ReadQueueEntry(block.data(), block.size(), view, index, entry) &&
        uint64_t{view.queueOffset} + kQueueEntrySize * (index + 1) > block.size())
      std::abort();
  }
  std::vector<uint8_t> fresh(kBlockSize, 0);
  if (!FillLinkBlock(fresh.data(), fresh.size(), view.window, view.hostWord, view.strings))
    return 0;
  LinkBlockView again;
  if (!ReadLinkBlock(fresh.data(), fresh.size(), again)) std::abort();
  if (again.strings.launchParameters != view.strings.launchParameters ||
      again.strings.cacheFolder != view.strings.cacheFolder ||
      again.strings.downloadUrls != view.strings.downloadUrls || again.window != view.window)
    std::abort();
  return 0;
}
