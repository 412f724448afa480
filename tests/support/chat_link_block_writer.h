#pragma once
// Writes chat link blocks as the chat requests carry them behind a line's
// text: a u16 total size (its own two bytes counted), then per link a u8
// type (0 item, 1 pet), a u16 position in the text and the payload; all
// little-endian. For the tests, the fuzz targets and their seeds.
#include <cstdint>
#include <vector>

namespace orvix::test {

struct ChatBlockLink {
  uint8_t type;
  uint16_t pos;
  std::vector<uint8_t> payload;
};

// The block of the links; its total word is given one (0 to 65535) or
// the block's real size when total is negative.
inline std::vector<uint8_t> ChatLinkBlock(const std::vector<ChatBlockLink>& links,
                                          int32_t total = -1) {
  std::vector<uint8_t> block(2);
  for (const ChatBlockLink& link : links) {
    block.push_back(link.type);
    block.push_back(static_cast<uint8_t>(link.pos));
    block.push_back(static_cast<uint8_t>(link.pos >> 8));
    block.insert(block.end(), link.payload.begin(), link.payload.end());
  }
  const uint32_t size =
      total < 0 ? static_cast<uint32_t>(block.size()) : static_cast<uint32_t>(total);
  block[0] = static_cast<uint8_t>(size);
  block[1] = static_cast<uint8_t>(size >> 8);
  return block;
}

}  // namespace orvix::test
