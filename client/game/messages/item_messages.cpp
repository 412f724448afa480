// The wire forms of the equipment and item messages.
#include "client/game/messages/item_messages.h"

#include "message_codec.h"

namespace cvgame::msg {

using namespace codec;

namespace {

// A u16 length and that many bytes.
bool readSizedBlock(MessageReader& r, Bytes& block) {
  uint16_t size = 0;
  // The && matters here: size is filled before readBlock uses it, and a failed length read skips
  // the block.
  return r.u16(size) && readBlock(r, block, size);
}
// The length goes first because readSizedBlock needs it to know where the block ends. A 3-byte
// block is written as the u16 value 3 and then its 3 bytes; an empty one is just a zero length.
// The u16 limits a block to 65535 bytes.
void writeSizedBlock(MessageWriter& w, const Bytes& block) {
  w.u16(static_cast<uint16_t>(block.size()));
  w.bytes(block.data(), block.size());
}

}  // namespace

// The && chain fixes the wire order and stops at the first failed read, leaving later fields as
// they were. write must emit the same fields in the same order.
bool EquipChange::read(MessageReader& r) { return readMpid(r, player) && r.u8(set); }
void EquipChange::write(MessageWriter& w) const {
  writeMpid(w, player);
  w.u8(set);
}

bool ItemEquip::read(MessageReader& r) {
  return readMpid(r, player) && r.u8(inventorySlot) && r.u8(unread) && readSizedBlock(r, record);
}
void ItemEquip::write(MessageWriter& w) const {
  writeMpid(w, player);
  w.u8(inventorySlot);
  w.u8(unread);
  writeSizedBlock(w, record);
}

bool ItemUnequip::read(MessageReader& r) {
  return readMpid(r, player) && r.u8(position) && r.u8(inventorySlot);
}
void ItemUnequip::write(MessageWriter& w) const {
  writeMpid(w, player);
  w.u8(position);
  w.u8(inventorySlot);
}

bool EquipData::read(MessageReader& r) { return readMpid(r, player) && readSizedBlock(r, records); }
void EquipData::write(MessageWriter& w) const {
  writeMpid(w, player);
  writeSizedBlock(w, records);
}

bool ItemBank::read(MessageReader& r) {
  // records has no length of its own, so it takes whatever follows count and has to stay the last
  // field. remaining() is evaluated after the u16 is consumed: a 10-byte body leaves 8 bytes for
  // records. count is not compared with the size of records.
  return r.u16(count) && readBlock(r, records, r.remaining());
}
void ItemBank::write(MessageWriter& w) const {
  w.u16(count);
  w.bytes(records.data(), records.size());
}

bool ItemDeposit::read(MessageReader& r) {
  return r.u8(inventorySlot) && r.u8(bankSlot) && r.u32(count);
}
void ItemDeposit::write(MessageWriter& w) const {
  w.u8(inventorySlot);
  w.u8(bankSlot);
  w.u32(count);
}

// The bank slot comes first here, the reverse of ItemDeposit. Both are u8, so swapping them would
// still read without error but exchange the slots.
bool ItemWithdraw::read(MessageReader& r) { return r.u8(bankSlot) && r.u8(inventorySlot); }
void ItemWithdraw::write(MessageWriter& w) const {
  w.u8(bankSlot);
  w.u8(inventorySlot);
}

bool ItemGivePet::read(MessageReader& r) { return readMpid(r, giver); }
void ItemGivePet::write(MessageWriter& w) const { writeMpid(w, giver); }

bool GivePetAnswer::read(MessageReader& r) { return r.u8(answer) && readMpid(r, giver); }
void GivePetAnswer::write(MessageWriter& w) const {
  w.u8(answer);
  writeMpid(w, giver);
}

bool UseItemEffect::read(MessageReader& r) { return readMpid(r, player) && r.u32(itemId); }
void UseItemEffect::write(MessageWriter& w) const {
  writeMpid(w, player);
  w.u32(itemId);
}

bool GemRemoveRequest::read(MessageReader& r) {
  // The bytes read into zero are not checked; write sends back whatever they hold, so a re-encoded
  // message keeps them.
  return readField(r, zero) && r.u8(equipmentSlot) && r.u8(hole) && r.u8(activatorSlot);
}
void GemRemoveRequest::write(MessageWriter& w) const {
  w.bytes(zero, sizeof zero);
  w.u8(equipmentSlot);
  w.u8(hole);
  w.u8(activatorSlot);
}

bool GambleBuyRequest::read(MessageReader& r) { return r.u8(good); }
void GambleBuyRequest::write(MessageWriter& w) const { w.u8(good); }

namespace {

using ItemMessages = MessageList<ItemBank, EquipChange, ItemEquip, ItemUnequip, ItemDeposit,
                                 ItemWithdraw, ItemGivePet, GivePetAnswer, EquipData, UseItemEffect,
                                 GemRemoveRequest, GambleBuyRequest>;

}  // namespace

bool reencodeItems(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                   bool& known) {
  return ItemMessages::reencode(id, data, length, out, read, known);
}

// Explicitly instantiates both templates for M, so other source files can link to them without
// seeing their bodies. A new message type needs a line below as well as an entry in ItemMessages,
// which serves reencodeItems.
#define CVGAME_MESSAGE(M)                               \
  template int decode<M>(const uint8_t*, uint32_t, M&); \
  template void encode<M>(const M&, Bytes&);
CVGAME_MESSAGE(ItemBank)
CVGAME_MESSAGE(EquipChange)
CVGAME_MESSAGE(ItemEquip)
CVGAME_MESSAGE(ItemUnequip)
CVGAME_MESSAGE(ItemDeposit)
CVGAME_MESSAGE(ItemWithdraw)
CVGAME_MESSAGE(ItemGivePet)
CVGAME_MESSAGE(GivePetAnswer)
CVGAME_MESSAGE(EquipData)
CVGAME_MESSAGE(UseItemEffect)
CVGAME_MESSAGE(GemRemoveRequest)
CVGAME_MESSAGE(GambleBuyRequest)
#undef CVGAME_MESSAGE

}  // namespace cvgame::msg
