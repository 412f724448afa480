// The wire forms of the item mall's messages and the walk over a page's
// goods records.
#include "client/game/messages/mall_messages.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "message_codec.h"
#include "orvix/kernel/logger.h"

namespace cvgame::msg {

using namespace codec;

// Turns the mall messages into wire bytes and back, and cuts a page's goods block into records.
// The shared decode checks the id, calls the message's read and hands over the result only on
// success; encode writes the id and then calls write, so the two must name the same fields in the
// same order. MallPage keeps its goods as raw bytes: fits checks its numbers, and mallGoodAt and
// walkMallGoods step through such a block with readMallGood. encodeMallGood builds a single
// record.
bool MallAskAccount::read(MessageReader&) { return true; }
void MallAskAccount::write(MessageWriter&) const {}

bool MallAskPage::read(MessageReader& r) { return r.u32(category) && r.u32(page); }
void MallAskPage::write(MessageWriter& w) const {
  w.u32(category);
  w.u32(page);
}

// The length counts the closing zero, so an empty text arrives as length 1 and length 0 is
// refused. For "abc" the length is 4, the first zero is found at index 3, and text gets 3
// characters.
bool MallBuy::read(MessageReader& r) {
  uint16_t length = 0;
  const uint8_t* where = nullptr;
  if (!r.u16(length) || length == 0 || !r.view(where, length)) return false;
  // One zero, the last byte: a text that re-encodes to the same bytes.
  if (std::memchr(where, 0, length) != where + length - 1) return false;
  text.assign(reinterpret_cast<const char*>(where), length - 1);
  return true;
}
void MallBuy::write(MessageWriter& w) const {
  w.u16(static_cast<uint16_t>(text.size() + 1));
  w.bytes(text.data(), text.size());
  w.u8(0);
}

bool MallAccount::read(MessageReader& r) { return r.i32(points) && r.i32(bonus); }
void MallAccount::write(MessageWriter& w) const {
  w.u32(static_cast<uint32_t>(points));
  w.u32(static_cast<uint32_t>(bonus));
}

// Whatever follows the five numbers (20 bytes) becomes data, even if dataLength says otherwise;
// fits is what compares the two.
bool MallPage::read(MessageReader& r) {
  return r.u32(category) && r.u32(page) && r.u32(lastPage) && r.u32(dataLength) &&
         r.u32(recordCount) && readBlock(r, data, r.remaining());
}
void MallPage::write(MessageWriter& w) const {
  w.u32(category);
  w.u32(page);
  w.u32(lastPage);
  w.u32(dataLength);
  w.u32(recordCount);
  w.bytes(data.data(), data.size());
}

// Checks the ranges that read leaves open. The block may be longer than dataLength, but not
// shorter.
bool MallPage::fits() const {
  if (category >= static_cast<uint32_t>(kMallCategories)) {
    orvix::kernel::LogInfo("[%s] category %u outside 0..%d\r\n", kName, category,
                           kMallCategories - 1);
    return false;
  }
  if (page >= static_cast<uint32_t>(kMallPages)) {
    orvix::kernel::LogInfo("[%s] page %u outside 0..%d\r\n", kName, page, kMallPages - 1);
    return false;
  }
  if (dataLength > data.size()) {
    orvix::kernel::LogInfo("[%s] data length %u above the %u bytes present\r\n", kName, dataLength,
                           static_cast<unsigned>(data.size()));
    return false;
  }
  return true;
}

bool readMallGood(const uint8_t* data, size_t size, size_t offset, MallGood& out) {
  // The offset is compared first, because size - offset would wrap round to a huge value if offset
  // were larger.
  if (data == nullptr || offset > size || size - offset < kMallGoodHead) return false;
  MessageReader r(data + offset, static_cast<uint32_t>(size - offset));
  MallGood good;
  uint32_t unused = 0;
  uint8_t nameLength = 0;
  uint16_t descriptionLength = 0;
  uint8_t containedCount = 0;
  if (!r.u32(good.mallId) || !r.u32(unused) || !r.u8(nameLength) || !r.u32(good.listPrice) ||
      !r.u32(good.price) || !r.u32(good.bonusPrice) || !r.u32(good.bonusGiven) ||
      !r.u32(good.icon) || !r.u16(descriptionLength) || !r.u32(good.badge) || !r.i32(good.stock) ||
      !r.u8(containedCount) || !r.i32(good.timeLimit))
    return false;
  // With a 44-byte head, a name of 6, a description of 11 and two contained items of 12 bytes
  // each, total is 44 + 6 + 11 + 24 = 85.
  const uint64_t total = kMallGoodHead + uint64_t{nameLength} + descriptionLength +
                         uint64_t{containedCount} * kMallContainedBytes;
  if (total > size - offset) return false;
  // The text is located from the start of the record, not from the reader, so kMallGoodHead must
  // equal the fields read above, which add up to 44 bytes.
  const char* text = reinterpret_cast<const char*>(data + offset + kMallGoodHead);
  good.name = fieldText(text, nameLength);
  good.description = fieldText(text + nameLength, descriptionLength);
  // Brings the reader level with the contained items, which follow both strings.
  if (!r.skip(nameLength + uint32_t{descriptionLength})) return false;
  for (uint8_t i = 0; i < containedCount; ++i) {
    MallContained item;
    if (!r.u32(item.itemId) || !r.u32(item.countPerUnit) || !r.u32(unused)) return false;
    good.contained.push_back(item);
  }
  good.offset = offset;
  good.size = static_cast<size_t>(total);
  // The only write to out, so a refused record leaves the caller's value as it was.
  out = std::move(good);
  return true;
}

// Records vary in length, so record k is reached by reading those before it: k = 2 reads records
// 0, 1 and 2.
bool mallGoodAt(const uint8_t* data, size_t size, int32_t k, MallGood& out) {
  if (k < 0) return false;
  size_t offset = 0;
  MallGood good;
  for (int32_t i = 0; i <= k; ++i) {
    if (!readMallGood(data, size, offset, good)) return false;
    offset += good.size;
  }
  out = std::move(good);
  return true;
}

std::vector<MallGood> walkMallGoods(const uint8_t* data, size_t size) {
  std::vector<MallGood> goods;
  size_t offset = 0;
  MallGood good;
  // The normal end and a damaged record both stop the walk, and the goods found so far are kept. A
  // record's size is never below kMallGoodHead, so the offset moves on every turn.
  while (readMallGood(data, size, offset, good)) {
    offset += good.size;
    goods.push_back(good);
  }
  return goods;
}

Bytes encodeMallGood(const MallGood& good) {
  Bytes out;
  MessageWriter w(out);
  // Both lengths include the closing zero: a name keeps at most 254 bytes, a description 65534,
  // and an empty name is sent with length 1.
  const size_t nameLength = std::min<size_t>(good.name.size() + 1, 255);
  const size_t descriptionLength = std::min<size_t>(good.description.size() + 1, 65535);
  w.u32(good.mallId);
  w.u32(0);
  w.u8(static_cast<uint8_t>(nameLength));
  w.u32(good.listPrice);
  w.u32(good.price);
  w.u32(good.bonusPrice);
  w.u32(good.bonusGiven);
  w.u32(good.icon);
  w.u16(static_cast<uint16_t>(descriptionLength));
  w.u32(good.badge);
  w.u32(static_cast<uint32_t>(good.stock));
  w.u8(static_cast<uint8_t>(std::min<size_t>(good.contained.size(), 255)));
  w.u32(static_cast<uint32_t>(good.timeLimit));
  w.bytes(good.name.data(), nameLength - 1);
  w.u8(0);
  w.bytes(good.description.data(), descriptionLength - 1);
  w.u8(0);
  // The limit of 255 must agree with the count byte written above, or a reader would misjudge
  // where the record ends.
  for (size_t i = 0; i < good.contained.size() && i < 255; ++i) {
    w.u32(good.contained[i].itemId);
    w.u32(good.contained[i].countPerUnit);
    w.u32(0);
  }
  return out;
}

namespace {

using MallMessages = MessageList<MallAskAccount, MallAskPage, MallBuy, MallAccount, MallPage>;

}  // namespace

// False with known set means the message was refused; false with known clear means the id is not a
// mall one. In both cases read is -1.
bool reencodeMall(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                  bool& known) {
  return MallMessages::reencode(id, data, length, out, read, known);
}

#define CVGAME_MESSAGE(M)                               \
  template int decode<M>(const uint8_t*, uint32_t, M&); \
  template void encode<M>(const M&, Bytes&);
CVGAME_MESSAGE(MallAskAccount)
CVGAME_MESSAGE(MallAskPage)
CVGAME_MESSAGE(MallBuy)
CVGAME_MESSAGE(MallAccount)
CVGAME_MESSAGE(MallPage)
#undef CVGAME_MESSAGE

}  // namespace cvgame::msg
