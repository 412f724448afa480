// Filling the shared block and reading it back within its bounds.
#include "launcher/link/link_block.h"

#include <cstring>

#include "orvix/kernel/logger.h"

namespace launcher::link {

namespace {

// Copies a string and its NUL at offset; returns the offset behind the NUL.
uint32_t putString(uint8_t* block, uint32_t offset, const std::string& text) {
  std::memcpy(block + offset, text.data(), text.size());
  block[offset + text.size()] = 0;
  return offset + static_cast<uint32_t>(text.size()) + 1;
}

// The NUL-terminated string at offset, which must end inside the block.
bool takeString(const uint8_t* block, size_t size, uint32_t offset, std::string& out) {
  // The first usable offset is 44, because anything lower would read header words as text.
  // Refusing offset >= size here also keeps size - offset below from wrapping around.
  if (offset < kHeaderSize || offset >= size) return false;
  const void* end = std::memchr(block + offset, 0, size - offset);
  if (end == nullptr) return false;
  // The length comes from the NUL that was found, so the header's length words play no part. A NUL
  // right at the offset gives an empty string and still counts as success.
  out.assign(reinterpret_cast<const char*>(block + offset),
             static_cast<const uint8_t*>(end) - (block + offset));
  return true;
}

}  // namespace

bool FillLinkBlock(uint8_t* block, size_t size, uint32_t window, uint32_t hostWord,
                   const LinkStrings& strings) {
  const size_t required = RequiredBlockBytes(strings);
  // This one check covers the header, the strings with their NULs and all 256 entries, so none of
  // the stores below needs a bound of its own.
  if (block == nullptr || required > size) {
    orvix::kernel::LogError(
        "[FillLinkBlock] the launch strings need %zu bytes with the queue, the block has %zu.\r\n",
        required, size);
    return false;
  }
  const auto length = [](const std::string& text) { return static_cast<uint32_t>(text.size()); };
  // Each offset is the previous one plus the text and its NUL. Strings of 5, 3 and 0 characters
  // give offsets 44, 50 and 54, and the queue starts at 55, which is why its words are stored byte
  // by byte.
  const uint32_t offset1 = kHeaderSize;
  const uint32_t offset2 = offset1 + length(strings.launchParameters) + 1;
  const uint32_t offset3 = offset2 + length(strings.cacheFolder) + 1;
  const uint32_t queueOffset = offset3 + length(strings.downloadUrls) + 1;
  // The header's order is the one the reader relies on.
  StoreWord(block + kLockWordOffset, 0);
  StoreWord(block + kWindowOffset, window);
  StoreWord(block + kString1Offset, offset1);
  StoreWord(block + kString1Length, length(strings.launchParameters));
  StoreWord(block + kString2Offset, offset2);
  StoreWord(block + kString2Length, length(strings.cacheFolder));
  StoreWord(block + kString3Offset, offset3);
  StoreWord(block + kString3Length, length(strings.downloadUrls));
  StoreWord(block + kQueueOffsetWord, queueOffset);
  StoreWord(block + kHostWordOffset, hostWord);
  StoreWord(block + kQueueCountOffset, 0);
  // The offsets already leave a byte for each NUL, so the end offsets that putString returns are
  // not needed here.
  putString(block, offset1, strings.launchParameters);
  putString(block, offset2, strings.cacheFolder);
  putString(block, offset3, strings.downloadUrls);
  return true;
}

bool ReadLinkBlock(const uint8_t* block, size_t size, LinkBlockView& out) {
  if (block == nullptr || size < kHeaderSize) {
    orvix::kernel::LogError("[ReadLinkBlock] the block is shorter than its header.\r\n");
    return false;
  }
  // The result is gathered in a local view and moved to out only at the end, so a refused block
  // leaves the caller's view as it was.
  LinkBlockView view;
  view.window = LoadWord(block + kWindowOffset);
  view.hostWord = LoadWord(block + kHostWordOffset);
  view.queueOffset = LoadWord(block + kQueueOffsetWord);
  // The count is taken as it stands, without a check against 256: the writer goes on counting
  // entries it could not store. ReadQueueEntry applies the capacity.
  view.queueCount = LoadWord(block + kQueueCountOffset);
  const bool stringsRead =
      takeString(block, size, LoadWord(block + kString1Offset), view.strings.launchParameters) &&
      takeString(block, size, LoadWord(block + kString2Offset), view.strings.cacheFolder) &&
      takeString(block, size, LoadWord(block + kString3Offset), view.strings.downloadUrls);
  // A queue offset equal to size is accepted as a queue without room; ReadQueueEntry then refuses
  // every index.
  if (!stringsRead || view.queueOffset < kHeaderSize || view.queueOffset > size) {
    orvix::kernel::LogError("[ReadLinkBlock] a string or the queue lies outside the block.\r\n");
    return false;
  }
  out = std::move(view);
  return true;
}

// Works from the count and offset saved in the view, so entries posted after ReadLinkBlock are
// seen only through a fresh view.
bool ReadQueueEntry(const uint8_t* block, size_t size, const LinkBlockView& view, uint32_t index,
                    QueueEntry& out) {
  if (index >= view.queueCount || index >= kQueueCapacity) return false;
  // The sum is made in 64 bits because the offset is any 32-bit value the block held, and a large
  // one would wrap past the check below. With offset 55, index 2 lies at 79 and takes bytes 79 to
  // 90.
  const uint64_t at = static_cast<uint64_t>(view.queueOffset) + uint64_t{kQueueEntrySize} * index;
  if (at + kQueueEntrySize > size) return false;
  out.tag = LoadWord(block + at);
  out.wparam = LoadWord(block + at + 4);
  out.lparam = LoadWord(block + at + 8);
  return true;
}

}  // namespace launcher::link
