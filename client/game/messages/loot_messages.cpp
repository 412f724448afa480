// The wire forms of the loot and gathering messages, and the loot entry
// that 1128, 1132 and 1134 share.
#include "client/game/messages/loot_messages.h"

#include <cstring>

#include "message_codec.h"
#include "orvix/kernel/logger.h"

namespace cvgame::msg {

using namespace codec;

// Carries the loot and gathering messages, and converts single loot entries to and from LootInfo.
// The messages keep their entries as one raw run of bytes: reading takes a count and that many
// fixed-size entries, and writing works the count out again from the run's size. readLootEntry and
// lootEntryBytes then handle one entry at a time and must agree on its offsets. The entry pointer
// must have a full kLootEntrySize bytes behind it, since the function is given no length to check.
bool readLootEntry(const char* caller, const uint8_t* entry, zephrin::LootInfo& out) {
  out = zephrin::LootInfo{};
  // The reset comes before the length test further down, so a refused entry still has its plain
  // fields filled but carries no item from an earlier use of out.
  out._Item.clear();
  // The fields are packed, so they are copied rather than read through a cast pointer: the value
  // at offset 10, for one, need not be aligned for a 32-bit load.
  std::memcpy(&out._ID, entry, 4);
  std::memcpy(&out._Count, entry + 4, 4);
  out._SN = entry[8];
  out.cPriority = entry[9];
  std::memcpy(&out.nPriorityValue, entry + 10, 4);
  uint16_t length = 0;
  std::memcpy(&length, entry + kLootLengthAt, 2);
  // The compact item is read within its entry: a longer length would run
  // into the next entry or past the message.
  if (length > kLootItemRoom) {
    // The log names the caller because entries of several messages pass through here. Just this
    // entry is refused, so the caller can go on to the next one.
    orvix::kernel::LogInfo("[%s] loot entry %d: item length %d is more than %d, skipped\r\n",
                           caller, static_cast<int>(out._SN), static_cast<int>(length),
                           static_cast<int>(kLootItemRoom));
    return false;
  }
  out._Item.decode(entry + kLootItemAt, length, false);
  return true;
}

// The inverse of readLootEntry, using the same offsets. The entry starts zero-filled, so the room
// behind a short item goes out as zeros and not as stray memory.
Bytes lootEntryBytes(const zephrin::LootInfo& loot) {
  Bytes entry(kLootEntrySize, 0);
  std::memcpy(entry.data(), &loot._ID, 4);
  std::memcpy(entry.data() + 4, &loot._Count, 4);
  entry[8] = loot._SN;
  entry[9] = loot.cPriority;
  std::memcpy(entry.data() + 10, &loot.nPriorityValue, 4);
  zephrin::CompactItem compact{};
  const auto length = static_cast<uint16_t>(loot._Item.encode(compact, false));
  std::memcpy(entry.data() + kLootLengthAt, &length, 2);
  std::memcpy(entry.data() + kLootItemAt, compact.data(),
              length < kLootItemRoom ? length : kLootItemRoom);
  return entry;
}

namespace {

// The count byte, then that many entries.
bool readEntries(MessageReader& r, Bytes& entries) {
  uint8_t count = 0;
  // The count is one byte, so no more than 255 entries are asked for; a count of 3 takes 3 *
  // kLootEntrySize bytes, and 0 gives an empty run. The count itself is not kept, as writeEntries
  // can derive it.
  return r.u8(count) && readBlock(r, entries, count * kLootEntrySize);
}
// The bytes must be whole entries, and no more than 255 of them: the division drops a remainder
// and the cast keeps the low eight bits.
void writeEntries(MessageWriter& w, const Bytes& entries) {
  w.u8(static_cast<uint8_t>(entries.size() / kLootEntrySize));
  w.bytes(entries.data(), entries.size());
}

}  // namespace

// The two ids are told apart by position alone, the corpse before the right and the bag after it,
// so swapping the reads would still succeed but mix them up.
bool LootRight::read(MessageReader& r) {
  return r.u8(lootMode) && readMpid(r, corpse) && r.u8(right) && readMpid(r, bag) &&
         readEntries(r, entries);
}
void LootRight::write(MessageWriter& w) const {
  w.u8(lootMode);
  writeMpid(w, corpse);
  w.u8(right);
  writeMpid(w, bag);
  writeEntries(w, entries);
}

bool LootsInfo::read(MessageReader& r) {
  return readField(r, unread1) && readMpid(r, bag) && r.u8(unread2) && readEntries(r, entries);
}
void LootsInfo::write(MessageWriter& w) const {
  w.bytes(unread1, sizeof unread1);
  writeMpid(w, bag);
  w.u8(unread2);
  writeEntries(w, entries);
}

bool LootEmpty::read(MessageReader& r) { return r.u8(empty) && readMpid(r, corpse); }
void LootEmpty::write(MessageWriter& w) const {
  w.u8(empty);
  writeMpid(w, corpse);
}

bool ResReleaseCloseLoot::read(MessageReader& r) { return readMpid(r, bag); }
void ResReleaseCloseLoot::write(MessageWriter& w) const { writeMpid(w, bag); }

// The gatherer comes before the resource. The time has 16 bits on the wire, so 65535 is the most
// it can hold.
bool PlayerBeginGather::read(MessageReader& r) {
  return readMpid(r, gatherer) && readMpid(r, resource) && r.u8(kind) && r.u16(gatherMs);
}
void PlayerBeginGather::write(MessageWriter& w) const {
  writeMpid(w, gatherer);
  writeMpid(w, resource);
  w.u8(kind);
  w.u16(gatherMs);
}

bool PlayerStopGather::read(MessageReader& r) { return readMpid(r, gatherer); }
void PlayerStopGather::write(MessageWriter& w) const { writeMpid(w, gatherer); }

bool PlayerStopSteal::read(MessageReader& r) { return readMpid(r, player); }
void PlayerStopSteal::write(MessageWriter& w) const { writeMpid(w, player); }

bool PlayerApplyErrorGather::read(MessageReader& r) { return r.u8(code); }
void PlayerApplyErrorGather::write(MessageWriter& w) const { w.u8(code); }

bool RequestStartGather::read(MessageReader& r) { return r.u8(toolPosition); }
void RequestStartGather::write(MessageWriter& w) const { w.u8(toolPosition); }

namespace {

using LootMessages =
    MessageList<LootRight, LootsInfo, LootEmpty, ResReleaseCloseLoot, PlayerBeginGather,
                PlayerStopGather, PlayerStopSteal, PlayerApplyErrorGather, RequestStartGather>;

}  // namespace

// Leaves known to the message list, which is how the general reencode learns whether to go on to
// the next family.
bool reencodeLoot(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                  bool& known) {
  return LootMessages::reencode(id, data, length, out, read, known);
}

#define CVGAME_MESSAGE(M)                               \
  template int decode<M>(const uint8_t*, uint32_t, M&); \
  template void encode<M>(const M&, Bytes&);
CVGAME_MESSAGE(LootRight)
CVGAME_MESSAGE(LootsInfo)
CVGAME_MESSAGE(LootEmpty)
CVGAME_MESSAGE(ResReleaseCloseLoot)
CVGAME_MESSAGE(PlayerBeginGather)
CVGAME_MESSAGE(PlayerStopGather)
CVGAME_MESSAGE(PlayerStopSteal)
CVGAME_MESSAGE(PlayerApplyErrorGather)
CVGAME_MESSAGE(RequestStartGather)
#undef CVGAME_MESSAGE

}  // namespace cvgame::msg
