// The VIP data block's entries and the remaining-time text.
#include "zephrin/vip_data.h"

#include "orvix/kernel/logger.h"
#include "zephrin/buff_data.h"

namespace zephrin {
namespace {

uint32_t readU32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void writeU32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

}  // namespace

// Zero doubles as the answer for an unknown type; readVipBlock stops on it and writeVipBlock
// leaves the entry out.
size_t vipValueBytes(uint32_t type) {
  if (type >= kVipTypeCount) return 0;
  const bool single = type <= 1 || (type >= 9 && type <= 12) || type == 36;
  return single ? 4 : 8;
}

VipBlock readVipBlock(const uint8_t* data, size_t size) {
  VipBlock block;
  // A null pointer reads as an empty block, with no entries and accepted at 0.
  if (data == nullptr) size = 0;
  size_t at = 0;
  while (at < size) {
    const uint8_t type = data[at];
    const size_t valueBytes = vipValueBytes(type);
    if (valueBytes == 0) {
      orvix::kernel::LogError(
          "[VIPData::getBuffBehavior]nBuffType=%d 不合法,很可能是VIP数据格式不匹配.\r\n",
          static_cast<int>(type));
      block.end = VipBlockEnd::BadType;
      block.badType = type;
      break;
    }
    // The loop condition keeps at below size, so this subtraction cannot wrap. With 5 bytes left,
    // a four-byte value just fits after its type byte; with 4 left the block ends as Cut.
    if (size - at - 1 < valueBytes) {
      block.end = VipBlockEnd::Cut;
      break;
    }
    VipEntry entry;
    entry.type = type;
    entry.value1 = readU32(data + at + 1);
    // For a four-byte type value2 keeps the default that VipEntry gives it.
    if (valueBytes == 8) entry.value2 = readU32(data + at + 5);
    block.entries.push_back(entry);
    at += 1 + valueBytes;
  }
  // The offset just past the last whole entry: size when the block was read through, otherwise the
  // position of the type byte that stopped it.
  block.accepted = at;
  return block;
}

std::vector<uint8_t> writeVipBlock(const std::vector<VipEntry>& entries) {
  std::vector<uint8_t> out;
  for (const VipEntry& entry : entries) {
    const size_t valueBytes = vipValueBytes(entry.type);
    if (valueBytes == 0) continue;
    out.push_back(entry.type);
    writeU32(out, entry.value1);
    if (valueBytes == 8) writeU32(out, entry.value2);
  }
  return out;
}

// The buff dialogs share one rule for a duration's text.
std::string formatTimeSpan(uint32_t seconds) { return formatTimeText(seconds); }

}  // namespace zephrin
