#pragma once
// Filling the shared block (launcher) and reading it back within its bounds
// (client, tools, tests). The block is outside input for its reader: the
// other process may have written anything into it.
#include <cstddef>
#include <cstdint>

#include "launcher/link/link_layout.h"

namespace launcher::link {

// Writes the header in its fixed order (lock 0, window, the three offsets
// and lengths, queue offset, host word, count 0), then the strings with
// their NULs. False with an Error line, and the block untouched, when the
// strings and room for 256 queue entries do not fit in size bytes.
bool FillLinkBlock(uint8_t* block, size_t size, uint32_t window, uint32_t hostWord,
                   const LinkStrings& strings);

// What a reader takes from a block.
struct LinkBlockView {
  uint32_t window = 0;
  uint32_t hostWord = 0;
  uint32_t queueOffset = 0;
  uint32_t queueCount = 0;
  LinkStrings strings;
};

// Reads the header and the three strings through their offsets (the
// lengths are not trusted). False with an Error line when an offset lies
// outside the block or a string has no NUL before the block's end.
bool ReadLinkBlock(const uint8_t* block, size_t size, LinkBlockView& out);

// Queue entry index as the view's queue offset places it; false when the
// index is not below the count and the capacity, or the entry would cross
// the block's end.
bool ReadQueueEntry(const uint8_t* block, size_t size, const LinkBlockView& view, uint32_t index,
                    QueueEntry& out);

}  // namespace launcher::link
