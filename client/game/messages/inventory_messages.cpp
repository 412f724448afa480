// The wire forms of the inventory and equipment-record messages.
#include "client/game/messages/inventory_messages.h"

#include <algorithm>
#include <cstring>

#include "message_codec.h"
#include "orvix/kernel/logger.h"

namespace cvgame::msg {

using namespace codec;

namespace {

// Turns the messages of inventory, equipment, titles, trade, stalls and consignment sale from wire
// bytes into structs and back. Small helpers hold the shapes that several messages share, and each
// write repeats the order of its read. Lists of items and pets are first kept as raw bytes, so a
// damaged record does not make the message fail; functions such as InventoryList::items and
// stallInfoPets take them apart later and stop at the first entry that does not decode.
// reencodeInventory tries five message lists in turn until one knows the id.
bool readList(MessageReader& r, InventoryList& list) {
  return r.u16(list.dataLength) && readBlock(r, list.records, r.remaining());
}
// The stated length is sent as it was read, not worked out from the records, so a message whose
// two sizes differ comes back unchanged.
void writeList(MessageWriter& w, const InventoryList& list) {
  w.u16(list.dataLength);
  w.bytes(list.records.data(), list.records.size());
}

// A compact record after its u16 length.
bool readSizedRecord(MessageReader& r, Bytes& record) {
  uint16_t size = 0;
  return r.u16(size) && readBlock(r, record, size);
}
// Here the length does come from the record, so the two cannot disagree after a record is
// replaced.
void writeSizedRecord(MessageWriter& w, const Bytes& record) {
  w.u16(static_cast<uint16_t>(record.size()));
  w.bytes(record.data(), record.size());
}

// The request and the server's move have the same 4 bytes: two slots and a 16-bit count.
bool readMove(MessageReader& r, ItemMoveFields& move) {
  return r.u8(move.from) && r.u8(move.to) && r.u16(move.count);
}
void writeMove(MessageWriter& w, const ItemMoveFields& move) {
  w.u8(move.from);
  w.u8(move.to);
  w.u16(move.count);
}

// A failed quality change and a failed gem setting share this form, so a change here alters both
// messages.
bool readFailure(MessageReader& r, EquipOperationFailed& failed) {
  return readMpid(r, failed.player) && r.u8(failed.slot) && r.u16(failed.enduranceLoss) &&
         r.u8(failed.result);
}
void writeFailure(MessageWriter& w, const EquipOperationFailed& failed) {
  writeMpid(w, failed.player);
  w.u8(failed.slot);
  w.u16(failed.enduranceLoss);
  w.u8(failed.result);
}

// A slot and a 32-bit value after it.
bool readSlotWord(MessageReader& r, uint8_t& slot, uint32_t& value) {
  // The value begins right after the slot byte, so the pair takes 5 bytes with no padding between
  // them.
  return r.u8(slot) && r.u32(value);
}
void writeSlotWord(MessageWriter& w, uint8_t slot, uint32_t value) {
  w.u8(slot);
  w.u32(value);
}
// Two bytes: a slot and its flag, or a location and its slot.
bool readPair(MessageReader& r, uint8_t& first, uint8_t& second) {
  return r.u8(first) && r.u8(second);
}
void writePair(MessageWriter& w, uint8_t first, uint8_t second) {
  w.u8(first);
  w.u8(second);
}

// The plain use request and the one with a text both start with these fields, so the text's place
// depends on their size.
bool readUse(MessageReader& r, ItemUseFields& use) {
  return readPair(r, use.slot, use.targetKind) && readMpid(r, use.target) && r.u8(use.targetSlot);
}
// The target slot comes after the target's id, not beside the other two single bytes.
void writeUse(MessageWriter& w, const ItemUseFields& use) {
  writePair(w, use.slot, use.targetKind);
  writeMpid(w, use.target);
  w.u8(use.targetSlot);
}

}  // namespace

// The stated length and the bytes present may differ, and the smaller one counts. With 40 stated
// and 26 present, 26 are walked; with 26 stated and 40 present, the last 14 are left out.
uint32_t InventoryList::listedBytes() const {
  return std::min<uint32_t>(dataLength, static_cast<uint32_t>(records.size()));
}

std::vector<zephrin::Item> InventoryList::items() const {
  // The shortest compact record is its 13-byte head.
  constexpr int32_t kShortestRecord = 13;
  std::vector<zephrin::Item> listed;
  // The size is signed because decode takes and returns signed sizes, and the loop compares and
  // subtracts with them.
  const auto size = static_cast<int32_t>(listedBytes());
  // This is the most records that can fit, so the vector does not grow during the loop: 40 bytes
  // hold at most 40 / 13 = 3.
  listed.reserve(static_cast<size_t>(size / kShortestRecord));
  for (int32_t at = 0; at < size;) {
    zephrin::Item item;
    // decode gets what is left of the listed bytes, not of the whole buffer, which keeps a record
    // from reaching past the stated length. The final false must match the one given to encode in
    // of().
    const int32_t used = item.decode(records.data() + at, size - at, false);
    // Without a positive size the walk could not move on and would loop forever. The items found
    // so far are still returned.
    if (used <= 0) break;
    listed.push_back(item);
    at += used;
  }
  return listed;
}

// The reverse of items(): the records are packed one after another, with nothing between them.
InventoryList InventoryList::of(const std::vector<zephrin::Item>& items) {
  InventoryList list;
  for (const zephrin::Item& item : items) {
    zephrin::CompactItem compact{};
    const int32_t size = item.encode(compact, false);
    // The compact buffer has a fixed size, but just the bytes that encode reports are used. The
    // rest would be read as the start of another record.
    list.records.insert(list.records.end(), compact.begin(), compact.begin() + size);
  }
  // The length is set once all records are in, since listedBytes would cut the list at any smaller
  // value.
  list.dataLength = static_cast<uint16_t>(list.records.size());
  return list;
}

bool ItemEquipList::read(MessageReader& r) { return readList(r, *this); }
void ItemEquipList::write(MessageWriter& w) const { writeList(w, *this); }
bool ItemInventory::read(MessageReader& r) { return readList(r, *this); }
void ItemInventory::write(MessageWriter& w) const { writeList(w, *this); }

// The mode byte stands before the record's length, so the record's bytes begin at the fourth byte
// of the body.
bool ItemGet::read(MessageReader& r) { return r.u8(mode) && readSizedRecord(r, record); }
void ItemGet::write(MessageWriter& w) const {
  w.u8(mode);
  writeSizedRecord(w, record);
}

bool ItemMoveRequest::read(MessageReader& r) { return readMove(r, *this); }
void ItemMoveRequest::write(MessageWriter& w) const { writeMove(w, *this); }
bool ItemMove::read(MessageReader& r) { return readMove(r, *this); }
void ItemMove::write(MessageWriter& w) const { writeMove(w, *this); }

// The signature is a fixed field and is sent whole, whatever the length of its text.
bool ItemSignInfo::read(MessageReader& r) { return r.u8(slot) && readField(r, signature); }
void ItemSignInfo::write(MessageWriter& w) const {
  w.u8(slot);
  w.bytes(signature, sizeof signature);
}

bool ItemCount::read(MessageReader& r) {
  // Both forms of the message begin with these 4 bytes. The test below then adds what has been
  // read to what is left, which gives the full length, so it does not depend on where it stands.
  if (!r.u8(reason) || !r.u8(slot) || !r.u16(count)) return false;
  // Only a message of exactly 10 bytes names the stored item.
  hasKey = r.position() + r.remaining() == kWithKey;
  // In the short form storedKey and keyUnread keep what they had, so hasKey must be checked before
  // they are used.
  return !hasKey || (r.u16(storedKey) && readField(r, keyUnread));
}
void ItemCount::write(MessageWriter& w) const {
  w.u8(reason);
  w.u8(slot);
  w.u16(count);
  // The key may be sent just when hasKey is set: its bytes would change the length, and the length
  // is what read goes by.
  if (!hasKey) return;
  w.u16(storedKey);
  w.bytes(keyUnread, sizeof keyUnread);
}

// The player comes last here, while most of the item messages that name one have it first.
bool ItemEndure::read(MessageReader& r) {
  return r.u8(location) && r.u8(position) && r.u16(endurance) && readMpid(r, player);
}
void ItemEndure::write(MessageWriter& w) const {
  w.u8(location);
  w.u8(position);
  w.u16(endurance);
  writeMpid(w, player);
}

bool ItemFix::read(MessageReader& r) { return r.u8(slot) && r.u16(endurance) && r.u16(maximum); }
void ItemFix::write(MessageWriter& w) const {
  w.u8(slot);
  w.u16(endurance);
  w.u16(maximum);
}

bool ItemGold::read(MessageReader& r) { return r.i32(money); }
void ItemGold::write(MessageWriter& w) const { w.u32(static_cast<uint32_t>(money)); }

bool EnchantItemOk::read(MessageReader& r) { return r.u8(slot); }
void EnchantItemOk::write(MessageWriter& w) const { w.u8(slot); }

// The one message here that is refused over a property step out of range, and the refusal is
// logged so that it can be told from a body that is too short.
bool ItemQuality::read(MessageReader& r) {
  if (!readMpid(r, player) || !r.u8(slot) || !r.u32(itemId) || !r.u8(step)) return false;
  // The limit itself is already out of range: the last step accepted is kStepLimit - 1.
  if (step < kStepLimit) return true;
  orvix::kernel::LogError("[%s] property step %u names no property of the item\r\n", kName,
                          static_cast<unsigned>(step));
  return false;
}
// The step is sent as it is; the range check is made on reading.
void ItemQuality::write(MessageWriter& w) const {
  writeMpid(w, player);
  w.u8(slot);
  w.u32(itemId);
  w.u8(step);
}

// The fields come from the shared EquipOperationFailed part, so the message itself adds nothing to
// the wire.
bool ItemQualityFailed::read(MessageReader& r) { return readFailure(r, *this); }
void ItemQualityFailed::write(MessageWriter& w) const { writeFailure(w, *this); }
bool ItemGemFailed::read(MessageReader& r) { return readFailure(r, *this); }
void ItemGemFailed::write(MessageWriter& w) const { writeFailure(w, *this); }

bool ItemHole::read(MessageReader& r) { return readMpid(r, player) && r.u8(slot); }
void ItemHole::write(MessageWriter& w) const {
  writeMpid(w, player);
  w.u8(slot);
}

// No slot is sent with the failure, just the player and the result, whereas ItemHole names the
// slot.
bool ItemHoleFailed::read(MessageReader& r) { return readMpid(r, player) && r.u8(result); }
void ItemHoleFailed::write(MessageWriter& w) const {
  writeMpid(w, player);
  w.u8(result);
}

// The slot and the hole within it travel as a pair, followed by the gem as a 16-bit value.
bool ItemGem::read(MessageReader& r) {
  return readMpid(r, player) && readPair(r, slot, hole) && r.u16(gem);
}
void ItemGem::write(MessageWriter& w) const {
  writeMpid(w, player);
  writePair(w, slot, hole);
  w.u16(gem);
}

bool PrivityChange::read(MessageReader& r) { return r.u8(index) && r.u16(privity); }
void PrivityChange::write(MessageWriter& w) const {
  w.u8(index);
  w.u16(privity);
}

// The same start as ItemGem, but without the gem.
bool GemRemove::read(MessageReader& r) { return readMpid(r, player) && readPair(r, slot, hole); }
void GemRemove::write(MessageWriter& w) const {
  writeMpid(w, player);
  writePair(w, slot, hole);
}

// The body is kept whole and unread, so any length passes and goes back byte for byte.
bool PlayerUpdateDataExt::read(MessageReader& r) { return readBlock(r, rest, r.remaining()); }
void PlayerUpdateDataExt::write(MessageWriter& w) const { w.bytes(rest.data(), rest.size()); }

bool GemRemoveFailed::read(MessageReader& r) { return readMpid(r, player); }
void GemRemoveFailed::write(MessageWriter& w) const { writeMpid(w, player); }

// The map id is 16 bits and comes right after the slot and item id, so 1 + 4 + 2 = 7 bytes precede
// the position.
bool RecordTeleportPoint::read(MessageReader& r) {
  return readSlotWord(r, slot, itemId) && r.u16(mapId) && readFloats(r, position);
}
void RecordTeleportPoint::write(MessageWriter& w) const {
  writeSlotWord(w, slot, itemId);
  w.u16(mapId);
  writeFloats(w, position);
}

// The location comes before the slot, the same order as in the RemoveFreeze request, and the time
// is added after them.
bool RemoveFreezeReply::read(MessageReader& r) {
  return r.u8(location) && readSlotWord(r, slot, time);
}
void RemoveFreezeReply::write(MessageWriter& w) const {
  w.u8(location);
  writeSlotWord(w, slot, time);
}

bool BankMoveRequest::read(MessageReader& r) { return readPair(r, from, to); }
void BankMoveRequest::write(MessageWriter& w) const { writePair(w, from, to); }
// A deposit states a 32-bit count, which makes 6 bytes. ItemWithdrawRequest has no count and takes
// just 2, with the bank's slot first.
bool ItemDepositRequest::read(MessageReader& r) {
  return readPair(r, inventorySlot, bankSlot) && r.u32(count);
}
void ItemDepositRequest::write(MessageWriter& w) const {
  writePair(w, inventorySlot, bankSlot);
  w.u32(count);
}
bool ItemWithdrawRequest::read(MessageReader& r) { return readPair(r, bankSlot, inventorySlot); }
void ItemWithdrawRequest::write(MessageWriter& w) const { writePair(w, bankSlot, inventorySlot); }
// The count and the gold are both 32 bits wide, and a single byte that is kept for write closes
// the message.
bool ItemGiveRequest::read(MessageReader& r) {
  return r.u8(targetKind) && readMpid(r, target) && r.u8(slot) && r.u32(count) && r.u32(gold) &&
         r.u8(tail);
}
void ItemGiveRequest::write(MessageWriter& w) const {
  w.u8(targetKind);
  writeMpid(w, target);
  w.u8(slot);
  w.u32(count);
  w.u32(gold);
  w.u8(tail);
}
bool BankMove::read(MessageReader& r) { return readPair(r, from, to); }
void BankMove::write(MessageWriter& w) const { writePair(w, from, to); }
// The item's id follows the slot, so the message names both the place and the item that was in it.
bool BankAbandon::read(MessageReader& r) { return readSlotWord(r, slot, itemId); }
void BankAbandon::write(MessageWriter& w) const { writeSlotWord(w, slot, itemId); }

// The count is 16 bits here, as in ShopSellRequest, not the 32 of a bank deposit.
bool ShopBuyRequest::read(MessageReader& r) {
  return r.u8(goodsIndex) && r.u8(slot) && r.u16(count);
}
void ShopBuyRequest::write(MessageWriter& w) const {
  w.u8(goodsIndex);
  w.u8(slot);
  w.u16(count);
}
bool ShopSellRequest::read(MessageReader& r) { return r.u8(slot) && r.u16(count); }
void ShopSellRequest::write(MessageWriter& w) const {
  w.u8(slot);
  w.u16(count);
}
bool ShopRestoreRequest::read(MessageReader& r) { return r.u8(slot); }
void ShopRestoreRequest::write(MessageWriter& w) const { w.u8(slot); }
bool ItemFixRequest::read(MessageReader& r) { return r.u8(slot); }
void ItemFixRequest::write(MessageWriter& w) const { w.u8(slot); }
bool EquipFixRequest::read(MessageReader& r) { return r.u8(index); }
void EquipFixRequest::write(MessageWriter& w) const { w.u8(index); }

bool HomeUnlockItem::read(MessageReader& r) { return r.u8(slot); }
void HomeUnlockItem::write(MessageWriter& w) const { w.u8(slot); }

bool ItemSetHomeTime::read(MessageReader& r) { return readSlotWord(r, slot, time); }
void ItemSetHomeTime::write(MessageWriter& w) const { writeSlotWord(w, slot, time); }

bool ItemTime::read(MessageReader& r) { return readSlotWord(r, slot, time); }
void ItemTime::write(MessageWriter& w) const { writeSlotWord(w, slot, time); }

bool ItemFreeze::read(MessageReader& r) { return readPair(r, slot, frozen); }
void ItemFreeze::write(MessageWriter& w) const { writePair(w, slot, frozen); }

bool ItemLock::read(MessageReader& r) { return readPair(r, slot, locked); }
void ItemLock::write(MessageWriter& w) const { writePair(w, slot, locked); }

bool FetchToItem::read(MessageReader& r) { return readSlotWord(r, slot, amount); }
void FetchToItem::write(MessageWriter& w) const { writeSlotWord(w, slot, amount); }

// The id alone carries the meaning. Both functions are still needed, as the message list and the
// instantiations use each type in the same way.
bool FetchToItemFailed::read(MessageReader&) { return true; }
void FetchToItemFailed::write(MessageWriter&) const {}

// The record has its own length, so it can be stepped over or kept without decoding the item.
bool EquipShow::read(MessageReader& r) {
  return readMpid(r, player) && r.u8(position) && readSizedRecord(r, record);
}
void EquipShow::write(MessageWriter& w) const {
  writeMpid(w, player);
  w.u8(position);
  writeSizedRecord(w, record);
}

// The first byte is kept under the name unread so that write can send it back.
bool EquipGet::read(MessageReader& r) { return r.u8(unread) && readSizedRecord(r, record); }
void EquipGet::write(MessageWriter& w) const {
  w.u8(unread);
  writeSizedRecord(w, record);
}

// The first 5 bytes are laid out as in ItemFix; the player after them is what the equipment form
// adds.
bool EquipFix::read(MessageReader& r) {
  return r.u8(index) && r.u16(endurance) && r.u16(maximum) && readMpid(r, player);
}
void EquipFix::write(MessageWriter& w) const {
  w.u8(index);
  w.u16(endurance);
  w.u16(maximum);
  writeMpid(w, player);
}

bool EnchantEquipOk::read(MessageReader& r) { return r.u8(index); }
void EnchantEquipOk::write(MessageWriter& w) const { w.u8(index); }

bool EquipAbandon::read(MessageReader& r) { return readSlotWord(r, index, itemId); }
void EquipAbandon::write(MessageWriter& w) const { writeSlotWord(w, index, itemId); }

// The message names the player, while the title messages below and TitleSelectRequest have just
// the title byte.
bool TitleSelect::read(MessageReader& r) { return readMpid(r, player) && r.u8(title); }
void TitleSelect::write(MessageWriter& w) const {
  writeMpid(w, player);
  w.u8(title);
}

bool TitleDel::read(MessageReader& r) { return r.u8(title); }
void TitleDel::write(MessageWriter& w) const { w.u8(title); }
bool TitleAdd::read(MessageReader& r) { return r.u8(title); }
void TitleAdd::write(MessageWriter& w) const { w.u8(title); }
bool TitleSelectRequest::read(MessageReader& r) { return r.u8(title); }
void TitleSelectRequest::write(MessageWriter& w) const { w.u8(title); }

bool ItemDrop::read(MessageReader& r) { return r.u8(slot); }
void ItemDrop::write(MessageWriter& w) const { w.u8(slot); }

bool RemoveFreeze::read(MessageReader& r) { return readPair(r, location, slot); }
void RemoveFreeze::write(MessageWriter& w) const { writePair(w, location, slot); }

bool CallBackMercenary::read(MessageReader& r) { return r.u8(slot); }
void CallBackMercenary::write(MessageWriter& w) const { w.u8(slot); }

bool FetchToItemRequest::read(MessageReader& r) { return r.u8(slot); }
void FetchToItemRequest::write(MessageWriter& w) const { w.u8(slot); }

// The two 32-bit halves travel low first, then the argument byte, 9 bytes in all.
bool PlayerFlags::read(MessageReader& r) { return r.u32(low) && r.u32(high) && r.u8(argument); }
void PlayerFlags::write(MessageWriter& w) const {
  w.u32(low);
  w.u32(high);
  w.u8(argument);
}

bool SettingChoice::read(MessageReader& r) { return r.u8(value); }
void SettingChoice::write(MessageWriter& w) const { w.u8(value); }

bool ItemUseRequest::read(MessageReader& r) { return readUse(r, *this); }
void ItemUseRequest::write(MessageWriter& w) const { writeUse(w, *this); }

// The text is a fixed field after the shared use fields, so the message has one length for every
// text.
bool ItemUseTextRequest::read(MessageReader& r) { return readUse(r, *this) && readField(r, text); }
void ItemUseTextRequest::write(MessageWriter& w) const {
  writeUse(w, *this);
  w.bytes(text, sizeof text);
}

bool EnchantStartRequest::read(MessageReader&) { return true; }
void EnchantStartRequest::write(MessageWriter&) const {}

// One byte names the set, and its range is not checked here.
bool EquipChangeRequest::read(MessageReader& r) { return r.u8(set); }
void EquipChangeRequest::write(MessageWriter& w) const { w.u8(set); }

bool ItemEquipRequest::read(MessageReader& r) { return readPair(r, inventorySlot, position); }
void ItemEquipRequest::write(MessageWriter& w) const { writePair(w, inventorySlot, position); }

bool ItemUnequipRequest::read(MessageReader& r) {
  // These 2 bytes are the whole of the shorter form.
  if (!readPair(r, from, to)) return false;
  // A byte after the two is the absolute form's mark; more bytes are left
  // for the exact length to refuse.
  absolute = r.remaining() == 1;
  uint8_t mark = 0;
  // A third byte must be the mark itself: 2 bytes pass as the plain form, 3 pass just when the
  // last equals kAbsoluteMark.
  return !absolute || (r.u8(mark) && mark == kAbsoluteMark);
}
void ItemUnequipRequest::write(MessageWriter& w) const {
  writePair(w, from, to);
  // The mark is what tells the forms apart, so it is left out, not sent as 0, when absolute is not
  // set.
  if (absolute) w.u8(kAbsoluteMark);
}

// Takes the record apart into its entries: a count byte, then for each entry a type, a length and
// that many bytes of text. The bytes 2, 1, 2, 'h', 'i', 3, 0 give two entries, type 1 with "hi"
// and type 3 with an empty text.
std::vector<StringPropertyEntry> stringPropertyEntries(const PlayerPropertyString& message) {
  std::vector<StringPropertyEntry> entries;
  const Bytes& record = message.record;
  // An empty record has not even its count byte, so it must be caught before record[0] is looked
  // at.
  if (record.empty()) return entries;
  const size_t size = record.size();
  size_t at = 1;
  // The count alone is not relied on: both head bytes of an entry must also be there. A record
  // that states 5 entries but holds 2 gives 2.
  for (uint32_t n = 0; n < record[0] && at + 2 <= size; ++n) {
    StringPropertyEntry entry;
    // The type is signed, so the byte 0xFF becomes -1.
    entry.type = static_cast<int8_t>(record[at]);
    const size_t length = record[at + 1];
    at += 2;
    // The text is held to the stated length, to the bytes left and to the room of an entry. A
    // length of 10 with 4 bytes left takes 4 at most. The subtraction cannot wrap, because the
    // loop's test leaves at no greater than size.
    const size_t taken = std::min({length, size - at, size_t{StringPropertyEntry::kTextRoom}});
    const auto* text = reinterpret_cast<const char*>(record.data() + at);
    const void* zero = std::memchr(text, 0, taken);
    // The text ends at the first zero byte inside it, if there is one; the bytes after it are
    // dropped.
    entry.text.assign(text, zero != nullptr ? static_cast<const char*>(zero) - text : taken);
    entries.push_back(std::move(entry));
    // An entry that ends past the record leaves no room for another.
    at += length;
  }
  return entries;
}

// ---- the player trade ----

bool TradePlayerAddItemRequest::read(MessageReader& r) {
  // The request has just the two slots. The message that mirrors it puts the owner before them,
  // and the other trade messages follow the same pattern.
  return readPair(r, inventorySlot, tradeSlot);
}
void TradePlayerAddItemRequest::write(MessageWriter& w) const {
  writePair(w, inventorySlot, tradeSlot);
}
bool TradePlayerAddItem::read(MessageReader& r) {
  // The item's record is sent along with the slots and stays in its compact form here; it is not
  // decoded on reading.
  return readMpid(r, owner) && readPair(r, inventorySlot, tradeSlot) && readSizedRecord(r, record);
}
void TradePlayerAddItem::write(MessageWriter& w) const {
  writeMpid(w, owner);
  writePair(w, inventorySlot, tradeSlot);
  writeSizedRecord(w, record);
}
bool TradePlayerRemoveItemRequest::read(MessageReader& r) { return r.u8(tradeSlot); }
void TradePlayerRemoveItemRequest::write(MessageWriter& w) const { w.u8(tradeSlot); }
bool TradePlayerRemoveItem::read(MessageReader& r) {
  // The trade's slot comes first here, the other way round from the add message.
  return readMpid(r, owner) && readPair(r, tradeSlot, inventorySlot);
}
void TradePlayerRemoveItem::write(MessageWriter& w) const {
  writeMpid(w, owner);
  writePair(w, tradeSlot, inventorySlot);
}
bool TradePlayerGoldRequest::read(MessageReader& r) { return r.u32(money); }
void TradePlayerGoldRequest::write(MessageWriter& w) const { w.u32(money); }
bool TradePlayerGold::read(MessageReader& r) { return readMpid(r, owner) && r.u32(money); }
void TradePlayerGold::write(MessageWriter& w) const {
  writeMpid(w, owner);
  w.u32(money);
}
bool TradePlayerAddPetRequest::read(MessageReader& r) { return r.u8(petIndex); }
void TradePlayerAddPetRequest::write(MessageWriter& w) const { w.u8(petIndex); }
// The pet record has a fixed size and no length of its own, and all that follows it is the stream.
// A message too short for the record is refused, while an empty stream passes.
bool TradePlayerAddPet::read(MessageReader& r) {
  return readMpid(r, owner) && readPair(r, petIndex, petSlot) &&
         readBlock(r, pet, kPetRecordSize) && readBlock(r, stream, r.remaining());
}
void TradePlayerAddPet::write(MessageWriter& w) const {
  writeMpid(w, owner);
  writePair(w, petIndex, petSlot);
  // The record is always its 110 bytes: a shorter one is filled with zeros.
  Bytes record = pet;
  // The same resize cuts a longer record. The size must be exact, because read takes what comes
  // after it as the stream. A copy is changed, since write may not alter the message.
  record.resize(kPetRecordSize);
  w.bytes(record.data(), record.size());
  w.bytes(stream.data(), stream.size());
}
bool TradePlayerRemovePetRequest::read(MessageReader& r) { return r.u8(petSlot); }
void TradePlayerRemovePetRequest::write(MessageWriter& w) const { w.u8(petSlot); }
bool TradePlayerRemovePet::read(MessageReader& r) { return readMpid(r, owner) && r.u8(petSlot); }
void TradePlayerRemovePet::write(MessageWriter& w) const {
  writeMpid(w, owner);
  w.u8(petSlot);
}
bool TradePlayerConfirmRequest::read(MessageReader&) { return true; }
void TradePlayerConfirmRequest::write(MessageWriter&) const {}
// Any value of the byte is accepted here, unlike in TradePlayerConfirmGoodsRequest.
bool TradePlayerConfirm::read(MessageReader& r) { return readMpid(r, owner) && r.u8(confirmed); }
void TradePlayerConfirm::write(MessageWriter& w) const {
  writeMpid(w, owner);
  w.u8(confirmed);
}
bool TradePlayerConfirmGoodsRequest::read(MessageReader& r) {
  // Just 0 and 1 are accepted, because the value decides whether more follows.
  if (!r.u8(confirmed) || confirmed > 1) return false;
  // A withdrawn confirmation is this single byte; the slots and the money keep what they had.
  if (confirmed == 0) return true;
  // The bytes around the goods must be 0. They are not kept in the message, as write puts them
  // back as constants, so any other value has to be refused or it would be lost.
  uint8_t zero = 0;
  uint8_t last = 0;
  return r.u8(zero) && zero == 0 && readField(r, itemSlots) && readField(r, petSlots) &&
         r.u32(money) && r.u8(last) && last == 0;
}
void TradePlayerConfirmGoodsRequest::write(MessageWriter& w) const {
  w.u8(confirmed);
  // read stops after this byte too; sending the goods as well would leave bytes unread on the
  // other side.
  if (confirmed == 0) return;
  w.u8(0);
  w.bytes(itemSlots, sizeof itemSlots);
  w.bytes(petSlots, sizeof petSlots);
  w.u32(money);
  w.u8(0);
}
bool TradePlayerConfirmGoods::read(MessageReader& r) {
  return readMpid(r, owner) && r.u8(confirmed);
}
void TradePlayerConfirmGoods::write(MessageWriter& w) const {
  writeMpid(w, owner);
  w.u8(confirmed);
}
bool TradePlayerCloseRequest::read(MessageReader&) { return true; }
void TradePlayerCloseRequest::write(MessageWriter&) const {}
// The ending is kept as plain bytes, and an empty one is accepted.
bool TradePlayerEnd::read(MessageReader& r) { return readBlock(r, rest, r.remaining()); }
void TradePlayerEnd::write(MessageWriter& w) const { w.bytes(rest.data(), rest.size()); }

// ---- the stalls ----

namespace {

bool readGoodsEntries(MessageReader& r, std::vector<StallGoodsEntry>& entries, uint8_t count) {
  // The count is a single byte, so the resize makes 255 entries at most even when the message is
  // too short to fill them. Each entry takes 4 + 1 + 1 = 6 bytes.
  entries.resize(count);
  for (StallGoodsEntry& entry : entries)
    if (!r.u32(entry.price) || !r.u8(entry.place) || !r.u8(entry.slot)) return false;
  return true;
}
void writeGoodsEntries(MessageWriter& w, const std::vector<StallGoodsEntry>& entries) {
  for (const StallGoodsEntry& entry : entries) {
    w.u32(entry.price);
    w.u8(entry.place);
    w.u8(entry.slot);
  }
}
// A block of the stated size, or of what is left when less is.
void readUpTo(MessageReader& r, Bytes& block, uint32_t size) {
  // The smaller size asks for no more than is there, so a block cut short is taken as far as it
  // goes and its caller carries on.
  readBlock(r, block, std::min(size, r.remaining()));
}

}  // namespace

bool StallStartRequest::read(MessageReader& r) {
  uint8_t titleLength = 0;
  uint8_t adLength = 0;
  uint8_t itemCount = 0;
  uint8_t petCount = 0;
  // All four sizes come first and the blocks follow in the same order, so none can be read before
  // the head is complete. A title of 5, an ad of 10, 2 items and 1 pet make 4 + 5 + 10 + 12 + 6 =
  // 37 bytes.
  return r.u8(titleLength) && r.u8(adLength) && r.u8(itemCount) && r.u8(petCount) &&
         readBlock(r, title, titleLength) && readBlock(r, ad, adLength) &&
         readGoodsEntries(r, items, itemCount) && readGoodsEntries(r, pets, petCount);
}
void StallStartRequest::write(MessageWriter& w) const {
  // The sizes are taken from the blocks themselves, so changing a title or a list needs no second
  // step. Each has one byte and covers 0 to 255.
  w.u8(static_cast<uint8_t>(title.size()));
  w.u8(static_cast<uint8_t>(ad.size()));
  w.u8(static_cast<uint8_t>(items.size()));
  w.u8(static_cast<uint8_t>(pets.size()));
  w.bytes(title.data(), title.size());
  w.bytes(ad.data(), ad.size());
  writeGoodsEntries(w, items);
  writeGoodsEntries(w, pets);
}
bool StallCancelRequest::read(MessageReader&) { return true; }
void StallCancelRequest::write(MessageWriter&) const {}
bool StallLeaveRequest::read(MessageReader&) { return true; }
void StallLeaveRequest::write(MessageWriter&) const {}
bool StallAdRenewRequest::read(MessageReader& r) {
  uint8_t length = 0;
  // The ad's length is one byte and counts bytes of text; no zero byte is looked for.
  return r.u8(length) && readBlock(r, ad, length);
}
void StallAdRenewRequest::write(MessageWriter& w) const {
  w.u8(static_cast<uint8_t>(ad.size()));
  w.bytes(ad.data(), ad.size());
}
// The kind and the place together name the goods within the vendor's stall.
bool StallBuyRequest::read(MessageReader& r) {
  return readMpid(r, vendor) && r.u8(stallByte) && r.u8(kind) && r.u8(place);
}
void StallBuyRequest::write(MessageWriter& w) const {
  writeMpid(w, vendor);
  w.u8(stallByte);
  w.u8(kind);
  w.u8(place);
}
// The head must be complete, but the blocks after it may be short. The stated sizes are kept
// beside the blocks, and what is left after the ad and the items is taken as the pets.
bool StallInfo::read(MessageReader& r) {
  if (!readMpid(r, vendor) || !r.u8(stallByte) || !r.u8(adLength) || !r.u16(itemLength) ||
      !r.u8(petCount))
    return false;
  // The order matters, as each block takes from what the one before has left. An adLength of 20
  // with 12 bytes left gives an ad of 12 and empty items and pets.
  readUpTo(r, ad, adLength);
  readUpTo(r, items, itemLength);
  readBlock(r, pets, r.remaining());
  return true;
}
void StallInfo::write(MessageWriter& w) const {
  writeMpid(w, vendor);
  w.u8(stallByte);
  // The sizes go out as they were read, not as the blocks are, so a message that came short is
  // repeated exactly. Code that fills the blocks itself must set adLength, itemLength and petCount
  // too.
  w.u8(adLength);
  w.u16(itemLength);
  w.u8(petCount);
  w.bytes(ad.data(), ad.size());
  w.bytes(items.data(), items.size());
  w.bytes(pets.data(), pets.size());
}

// The price is the 4 bytes right after the pet itself. A record below its full size gives 0 and is
// not read.
uint32_t StallPetGoods::price() const {
  if (record.size() < kRecordSize) return 0;
  uint32_t value = 0;
  // A reader is used on these 4 bytes so that they get the same byte order as any other number on
  // the wire.
  zephrin::MessageReader r(record.data() + kPetSize, 4);
  r.u32(value);
  return value;
}
uint8_t StallPetGoods::place() const {
  // The place is the record's last byte, and 255 stands for a record that is too short to have
  // one.
  return record.size() < kRecordSize ? uint8_t{255} : record[kRecordSize - 1];
}

// Walks the raw item bytes of a stall, as InventoryList::items does for an inventory, but each
// entry also carries its price and place after the item.
std::vector<StallItemGoods> stallInfoItems(const StallInfo& message) {
  std::vector<StallItemGoods> goods;
  size_t at = 0;
  while (at < message.items.size()) {
    StallItemGoods entry;
    const int32_t read = entry.item.decodeStallEntry(
        message.items.data() + at, static_cast<int32_t>(message.items.size() - at), entry.price,
        entry.place);
    // A size of 0 or less ends the walk, since at would not move on. Goods decoded before it are
    // kept.
    if (read <= 0) break;
    goods.push_back(entry);
    at += static_cast<size_t>(read);
  }
  return goods;
}

// Each pet is a record of fixed size, then a 32-bit length and a stream of that length. The pets
// read before a faulty one are still returned, so the result may be shorter than petCount.
std::vector<StallPetGoods> stallInfoPets(const StallInfo& message) {
  std::vector<StallPetGoods> goods;
  // The reader covers just the pets' bytes, so its position can serve as an offset into them.
  MessageReader r(message.pets.data(), static_cast<uint32_t>(message.pets.size()));
  for (uint8_t i = 0; i < message.petCount; ++i) {
    StallPetGoods pet;
    uint32_t streamLength = 0;
    if (!readBlock(r, pet.record, StallPetGoods::kRecordSize)) break;
    // The position is taken before the length is read, so the kept stream includes its own 4
    // length bytes: a stated length of 6 gives a stream of 10. stallPetBytes counts on this.
    const uint32_t streamAt = r.position();
    // The length comes from the message and is checked against what is left before the skip, whose
    // own result is not looked at.
    if (!r.u32(streamLength) || !r.fits(streamLength)) break;
    r.skip(streamLength);
    pet.stream.assign(message.pets.data() + streamAt, message.pets.data() + r.position());
    goods.push_back(std::move(pet));
  }
  return goods;
}

// The reverse of stallInfoItems: after each compact item come its price and its place, 5 bytes in
// all. The caller has to put the size of the result into itemLength.
Bytes stallItemBytes(const std::vector<StallItemGoods>& goods) {
  Bytes bytes;
  MessageWriter w(bytes);
  for (const StallItemGoods& entry : goods) {
    zephrin::CompactItem compact{};
    // The item has no fixed length, so just the bytes that encode reports are written; the price
    // must follow them directly.
    const int32_t length = entry.item.encode(compact, false);
    w.bytes(compact.data(), static_cast<size_t>(length));
    w.u32(entry.price);
    w.u8(entry.place);
  }
  return bytes;
}

// The reverse of stallInfoPets. No length is written here, because each stream is expected to
// begin with its own.
Bytes stallPetBytes(const std::vector<StallPetGoods>& goods) {
  Bytes bytes;
  for (const StallPetGoods& pet : goods) {
    Bytes record = pet.record;
    // Each record must have its exact size, or the reader would look for the stream's length in
    // the wrong place. A short one is filled with zeros and a long one cut.
    record.resize(StallPetGoods::kRecordSize);
    bytes.insert(bytes.end(), record.begin(), record.end());
    bytes.insert(bytes.end(), pet.stream.begin(), pet.stream.end());
  }
  return bytes;
}

bool StallAlreadySale::read(MessageReader& r) {
  // The kind and the place stand in the same order as in StallBuyRequest, but there is no stall
  // byte before them.
  return readMpid(r, vendor) && r.u8(kind) && r.u8(place);
}
void StallAlreadySale::write(MessageWriter& w) const {
  writeMpid(w, vendor);
  w.u8(kind);
  w.u8(place);
}
bool StallOtherView::read(MessageReader& r) { return readMpid(r, viewer); }
void StallOtherView::write(MessageWriter& w) const { writeMpid(w, viewer); }

namespace {

using StallMessages =
    MessageList<StallStartRequest, StallCancelRequest, StallInfo, StallLeaveRequest,
                StallBuyRequest, StallAlreadySale, StallAdRenewRequest, StallOtherView>;

}  // namespace

// ---- the consignment sale ----

bool SaleList::read(MessageReader& r) {
  // The stated length is kept but not compared with the bytes that follow, so both are sent back
  // as they came.
  return r.u16(dataLength) && readBlock(r, entries, r.remaining());
}
void SaleList::write(MessageWriter& w) const {
  w.u16(dataLength);
  w.bytes(entries.data(), entries.size());
}
// The item is a fixed field between the seller and the price, so the price has a constant place.
bool SaleBuyRequest::read(MessageReader& r) {
  return r.u32(sellerId) && readField(r, item) && r.u32(price);
}
void SaleBuyRequest::write(MessageWriter& w) const {
  w.u32(sellerId);
  w.bytes(item, sizeof item);
  w.u32(price);
}
// The answer has the slot where the request has the item and the price; the seller's id links the
// two.
bool SaleBuyAnswer::read(MessageReader& r) { return r.u32(sellerId) && r.u8(slot); }
void SaleBuyAnswer::write(MessageWriter& w) const {
  w.u32(sellerId);
  w.u8(slot);
}
// The value kept as unread comes before the seller here, but after it in SaleMove. The entry takes
// whatever is left and may be empty.
bool SaleSwap::read(MessageReader& r) {
  return r.u32(unread) && readMpid(r, seller) && readPair(r, container, sourceSlot) &&
         readBlock(r, entry, r.remaining());
}
void SaleSwap::write(MessageWriter& w) const {
  w.u32(unread);
  writeMpid(w, seller);
  writePair(w, container, sourceSlot);
  w.bytes(entry.data(), entry.size());
}
// The price leads, then the container and the slot in it that the goods come from, and last their
// place in the sale.
bool SalePutRequest::read(MessageReader& r) {
  return r.u32(price) && readPair(r, container, sourceSlot) && r.u8(place);
}
void SalePutRequest::write(MessageWriter& w) const {
  w.u32(price);
  writePair(w, container, sourceSlot);
  w.u8(place);
}
bool SaleTakeBackRequest::read(MessageReader& r) { return r.u8(place); }
void SaleTakeBackRequest::write(MessageWriter& w) const { w.u8(place); }
bool SaleCount::read(MessageReader& r) { return r.u8(place); }
void SaleCount::write(MessageWriter& w) const { w.u8(place); }
// The seller comes first and the unread value second, so the start of SaleSwap cannot be reused
// for it.
bool SaleMove::read(MessageReader& r) {
  return readMpid(r, seller) && r.u32(unread) && readPair(r, from, to);
}
void SaleMove::write(MessageWriter& w) const {
  writeMpid(w, seller);
  w.u32(unread);
  writePair(w, from, to);
}

// Five single bytes come before the two 32-bit values, 13 bytes in all. The larger of the two is
// sent first, but their order is not checked here.
bool CompositeRequest::read(MessageReader& r) {
  return r.u8(mode) && r.u8(filled) && r.u8(first) && r.u8(second) && r.u8(extra) &&
         r.u32(largerMob) && r.u32(smallerMob);
}
void CompositeRequest::write(MessageWriter& w) const {
  w.u8(mode);
  w.u8(filled);
  w.u8(first);
  w.u8(second);
  w.u8(extra);
  w.u32(largerMob);
  w.u32(smallerMob);
}

namespace {

using InventoryMessages =
    MessageList<ItemEquipList, ItemInventory, ItemGet, ItemMoveRequest, ItemMove, ItemDrop,
                ItemSignInfo, ItemCount, ItemEndure, ItemFix, ItemGold, EnchantItemOk, ItemQuality,
                ItemQualityFailed, ItemHole, ItemHoleFailed, ItemGem, ItemGemFailed, PrivityChange,
                GemRemove, SettingChoice, PlayerFlags, GemRemoveFailed, RecordTeleportPoint,
                RemoveFreeze, RemoveFreezeReply, HomeUnlockItem, ItemSetHomeTime, ItemTime,
                ItemFreeze, ItemLock, CallBackMercenary, FetchToItemRequest, FetchToItem,
                FetchToItemFailed, EquipShow, EquipGet, EquipFix, EnchantEquipOk, EquipAbandon,
                ItemUseRequest, ItemUseTextRequest, EnchantStartRequest, EquipChangeRequest,
                ItemEquipRequest, ItemUnequipRequest, TitleSelect, TitleDel, TitleAdd,
                TitleSelectRequest, PlayerUpdateDataExt, BankMoveRequest, ItemDepositRequest,
                ItemWithdrawRequest, BankMove, BankAbandon, ItemGiveRequest, ShopBuyRequest,
                ShopSellRequest, ShopRestoreRequest, ItemFixRequest, EquipFixRequest>;
using TradePlayerMessages =
    MessageList<TradePlayerAddItemRequest, TradePlayerAddItem, TradePlayerRemoveItemRequest,
                TradePlayerRemoveItem, TradePlayerGoldRequest, TradePlayerGold,
                TradePlayerAddPetRequest, TradePlayerAddPet, TradePlayerRemovePetRequest,
                TradePlayerRemovePet, TradePlayerConfirmRequest, TradePlayerConfirm,
                TradePlayerConfirmGoodsRequest, TradePlayerConfirmGoods, TradePlayerCloseRequest,
                TradePlayerEnd>;
using SaleMessages = MessageList<SaleList, SaleBuyRequest, SaleBuyAnswer, SaleSwap, SalePutRequest,
                                 SaleTakeBackRequest, SaleCount, SaleMove>;
using CompositeMessages = MessageList<CompositeRequest>;

}  // namespace

bool reencodeInventory(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                       bool& known) {
  // The lists are tried one after another, and the first that knows the id settles the matter.
  // Were an id in two lists, the earlier one would win.
  const bool done = InventoryMessages::reencode(id, data, length, out, read, known);
  // The test is on known and not on done: a message whose id was found but whose body failed must
  // return its failure now, not be offered to the lists below.
  if (known) return done;
  const bool trade = TradePlayerMessages::reencode(id, data, length, out, read, known);
  if (known) return trade;
  const bool stall = StallMessages::reencode(id, data, length, out, read, known);
  if (known) return stall;
  const bool sale = SaleMessages::reencode(id, data, length, out, read, known);
  if (known) return sale;
  // As the last list, its answer stands either way, so an id that none of the five has comes back
  // with known false.
  return CompositeMessages::reencode(id, data, length, out, read, known);
}

// The one group of instantiations serves all five lists above, so a type added to any of them is
// added here as well.
#define CVGAME_MESSAGE(M)                               \
  template int decode<M>(const uint8_t*, uint32_t, M&); \
  template void encode<M>(const M&, Bytes&);
CVGAME_MESSAGE(ItemEquipList)
CVGAME_MESSAGE(ItemInventory)
CVGAME_MESSAGE(ItemGet)
CVGAME_MESSAGE(ItemMoveRequest)
CVGAME_MESSAGE(ItemMove)
CVGAME_MESSAGE(ItemDrop)
CVGAME_MESSAGE(ItemSignInfo)
CVGAME_MESSAGE(ItemCount)
CVGAME_MESSAGE(ItemEndure)
CVGAME_MESSAGE(ItemFix)
CVGAME_MESSAGE(ItemGold)
CVGAME_MESSAGE(EnchantItemOk)
CVGAME_MESSAGE(ItemQuality)
CVGAME_MESSAGE(ItemQualityFailed)
CVGAME_MESSAGE(ItemHole)
CVGAME_MESSAGE(ItemHoleFailed)
CVGAME_MESSAGE(ItemGem)
CVGAME_MESSAGE(ItemGemFailed)
CVGAME_MESSAGE(PrivityChange)
CVGAME_MESSAGE(GemRemove)
CVGAME_MESSAGE(SettingChoice)
CVGAME_MESSAGE(PlayerFlags)
CVGAME_MESSAGE(GemRemoveFailed)
CVGAME_MESSAGE(RecordTeleportPoint)
CVGAME_MESSAGE(RemoveFreeze)
CVGAME_MESSAGE(RemoveFreezeReply)
CVGAME_MESSAGE(HomeUnlockItem)
CVGAME_MESSAGE(ItemSetHomeTime)
CVGAME_MESSAGE(ItemTime)
CVGAME_MESSAGE(ItemFreeze)
CVGAME_MESSAGE(ItemLock)
CVGAME_MESSAGE(CallBackMercenary)
CVGAME_MESSAGE(FetchToItemRequest)
CVGAME_MESSAGE(FetchToItem)
CVGAME_MESSAGE(FetchToItemFailed)
CVGAME_MESSAGE(EquipShow)
CVGAME_MESSAGE(EquipGet)
CVGAME_MESSAGE(EquipFix)
CVGAME_MESSAGE(EnchantEquipOk)
CVGAME_MESSAGE(EquipAbandon)
CVGAME_MESSAGE(ItemUseRequest)
CVGAME_MESSAGE(ItemUseTextRequest)
CVGAME_MESSAGE(EnchantStartRequest)
CVGAME_MESSAGE(EquipChangeRequest)
CVGAME_MESSAGE(ItemEquipRequest)
CVGAME_MESSAGE(ItemUnequipRequest)
CVGAME_MESSAGE(TitleSelect)
CVGAME_MESSAGE(TitleDel)
CVGAME_MESSAGE(TitleAdd)
CVGAME_MESSAGE(TitleSelectRequest)
CVGAME_MESSAGE(PlayerUpdateDataExt)
CVGAME_MESSAGE(BankMoveRequest)
CVGAME_MESSAGE(ItemDepositRequest)
CVGAME_MESSAGE(ItemWithdrawRequest)
CVGAME_MESSAGE(BankMove)
CVGAME_MESSAGE(BankAbandon)
CVGAME_MESSAGE(TradePlayerAddItemRequest)
CVGAME_MESSAGE(TradePlayerAddItem)
CVGAME_MESSAGE(TradePlayerRemoveItemRequest)
CVGAME_MESSAGE(TradePlayerRemoveItem)
CVGAME_MESSAGE(TradePlayerGoldRequest)
CVGAME_MESSAGE(TradePlayerGold)
CVGAME_MESSAGE(TradePlayerAddPetRequest)
CVGAME_MESSAGE(TradePlayerAddPet)
CVGAME_MESSAGE(TradePlayerRemovePetRequest)
CVGAME_MESSAGE(TradePlayerRemovePet)
CVGAME_MESSAGE(TradePlayerConfirmRequest)
CVGAME_MESSAGE(TradePlayerConfirm)
CVGAME_MESSAGE(TradePlayerConfirmGoodsRequest)
CVGAME_MESSAGE(TradePlayerConfirmGoods)
CVGAME_MESSAGE(TradePlayerCloseRequest)
CVGAME_MESSAGE(TradePlayerEnd)
CVGAME_MESSAGE(ItemGiveRequest)
CVGAME_MESSAGE(ShopBuyRequest)
CVGAME_MESSAGE(ShopSellRequest)
CVGAME_MESSAGE(ShopRestoreRequest)
CVGAME_MESSAGE(ItemFixRequest)
CVGAME_MESSAGE(EquipFixRequest)
CVGAME_MESSAGE(StallStartRequest)
CVGAME_MESSAGE(StallCancelRequest)
CVGAME_MESSAGE(StallInfo)
CVGAME_MESSAGE(StallLeaveRequest)
CVGAME_MESSAGE(StallBuyRequest)
CVGAME_MESSAGE(StallAlreadySale)
CVGAME_MESSAGE(StallAdRenewRequest)
CVGAME_MESSAGE(StallOtherView)

CVGAME_MESSAGE(SaleList)
CVGAME_MESSAGE(SaleBuyRequest)
CVGAME_MESSAGE(SaleBuyAnswer)
CVGAME_MESSAGE(SaleSwap)
CVGAME_MESSAGE(SalePutRequest)
CVGAME_MESSAGE(SaleTakeBackRequest)
CVGAME_MESSAGE(SaleCount)
CVGAME_MESSAGE(SaleMove)
CVGAME_MESSAGE(CompositeRequest)
#undef CVGAME_MESSAGE

}  // namespace cvgame::msg
