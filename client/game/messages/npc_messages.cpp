// The wire forms of the NPC shop, teaching, conversation and action
// messages.
#include "client/game/messages/npc_messages.h"

#include "message_codec.h"

namespace cvgame::msg {

using namespace codec;

namespace {

// Reads and writes the NPC messages, from fixed layouts to lists whose length is given by a count.
// The record helpers move fixed-size entries as raw bytes, and the teach-list helpers build on
// them for both skills and recipes. In NpcAction the kind byte decides which fields follow, so its
// read and write switches must stay in step. The shared decode and encode handle the id, and
// reencodeNpc chooses the type by it.
template <size_t N>
bool readRecords(MessageReader& r, std::vector<std::array<uint8_t, N>>& records, uint32_t count) {
  // Checked before the resize, so a large count in a short message is refused without allocating
  // for it. The 64-bit product cannot wrap.
  if (!r.fits(static_cast<uint64_t>(count) * N)) return false;
  records.resize(count);
  for (auto& record : records)
    if (!r.bytes(record.data(), N, N)) return false;
  return true;
}
template <size_t N>
void writeRecords(MessageWriter& w, const std::vector<std::array<uint8_t, N>>& records) {
  for (const auto& record : records) w.bytes(record.data(), N);
}

// Works for any type with npc, discount and entries. The discount lies between the count and the
// entries, so the count has to be held until it is read.
template <typename List>
bool readTeachList(MessageReader& r, List& list) {
  int16_t count = 0;
  // A negative count is refused before the cast below, which would turn -1 into 4294967295.
  if (!readMpid(r, list.npc) || !r.i16(count) || count < 0 || !r.f32(list.discount)) return false;
  return readRecords(r, list.entries, static_cast<uint32_t>(count));
}
template <typename List>
void writeTeachList(MessageWriter& w, const List& list) {
  writeMpid(w, list.npc);
  w.u16(static_cast<uint16_t>(list.entries.size()));
  w.f32(list.discount);
  writeRecords(w, list.entries);
}

}  // namespace

// Both counts come before both lists, so neither can be taken from where its list starts.
bool NpcGoodsList::read(MessageReader& r) {
  uint8_t goodsCount = 0;
  uint8_t stockCount = 0;
  // A stock entry is 3 bytes on the wire, one for index and two for value: 20 entries need 60
  // bytes.
  if (!r.u32(listId) || !r.u8(first) || !r.u8(goodsCount) || !r.u8(stockCount) ||
      !readRecords(r, goods, goodsCount) || !r.fits(3u * stockCount))
    return false;
  stock.resize(stockCount);
  for (Stock& one : stock)
    if (!r.u8(one.index) || !r.u16(one.value)) return false;
  return true;
}
// The counts are taken from the lists and sent as single bytes, so each list may hold at most 255
// entries.
void NpcGoodsList::write(MessageWriter& w) const {
  w.u32(listId);
  w.u8(first);
  w.u8(static_cast<uint8_t>(goods.size()));
  w.u8(static_cast<uint8_t>(stock.size()));
  writeRecords(w, goods);
  for (const Stock& one : stock) {
    w.u8(one.index);
    w.u16(one.value);
  }
}

// goodsCount is only a number here; no goods records follow in this message.
bool NpcGoodsListNormal::read(MessageReader& r) {
  return readMpid(r, npc) && r.u8(openMode) && r.u8(shopFlag) && r.f32(discount) &&
         r.u8(goodsCount) && r.u32(listId);
}
void NpcGoodsListNormal::write(MessageWriter& w) const {
  writeMpid(w, npc);
  w.u8(openMode);
  w.u8(shopFlag);
  w.f32(discount);
  w.u8(goodsCount);
  w.u32(listId);
}

bool NpcDiscount::read(MessageReader& r) { return readMpid(r, npc) && r.f32(discount); }
void NpcDiscount::write(MessageWriter& w) const {
  writeMpid(w, npc);
  w.f32(discount);
}

bool NpcTeachSkills::read(MessageReader& r) { return readTeachList(r, *this); }
void NpcTeachSkills::write(MessageWriter& w) const { writeTeachList(w, *this); }
bool NpcTeachRecipes::read(MessageReader& r) { return readTeachList(r, *this); }
void NpcTeachRecipes::write(MessageWriter& w) const { writeTeachList(w, *this); }

bool NpcDialogClose::read(MessageReader& r) { return readMpid(r, npc); }
void NpcDialogClose::write(MessageWriter& w) const { writeMpid(w, npc); }

// Fields that do not belong to the kind keep their earlier values, so look at kind before using
// them. After the Mpid and kind, kind 0 takes 1 byte, kind 3 takes 8 and kind 4 takes 12.
bool NpcAction::read(MessageReader& r) {
  if (!readMpid(r, npc) || !r.u8(kind)) return false;
  switch (kind) {
    case 0: return r.u8(action);
    case 1:
    case 2:
      // Kinds 1 and 2 share a layout, with the target before the position.
      return r.f32(speed) && readFloats(r, target) && readFloats(r, position) &&
             readField(r, walkUnread);
    case 3: return r.u32(speech[0]) && r.u32(speech[1]);
    case 4: return readFloats(r, direction);
    case 5: return readField(r, unread) && readFloats(r, direction) && readFloats(r, position);
    // Other kinds have no known body and are accepted as they are. Any bytes left over are judged
    // by kExact in decode.
    default: return true;
  }
}
// Writes only the fields of the current kind. A new kind must be added here and in read together.
void NpcAction::write(MessageWriter& w) const {
  writeMpid(w, npc);
  w.u8(kind);
  switch (kind) {
    case 0: w.u8(action); break;
    case 1:
    case 2:
      w.f32(speed);
      writeFloats(w, target);
      writeFloats(w, position);
      w.bytes(walkUnread, sizeof walkUnread);
      break;
    case 3:
      w.u32(speech[0]);
      w.u32(speech[1]);
      break;
    case 4: writeFloats(w, direction); break;
    case 5:
      w.bytes(unread, sizeof unread);
      writeFloats(w, direction);
      writeFloats(w, position);
      break;
    default: break;
  }
}

bool NpcComa::read(MessageReader& r) { return readMpid(r, npc) && r.u8(coma); }
void NpcComa::write(MessageWriter& w) const {
  writeMpid(w, npc);
  w.u8(coma);
}

bool NpcConversation::read(MessageReader& r) {
  return readMpid(r, npc) && r.u8(renew) && r.u8(one);
}
void NpcConversation::write(MessageWriter& w) const {
  writeMpid(w, npc);
  w.u8(renew);
  w.u8(one);
}

bool NpcGoodsPage::read(MessageReader& r) {
  return r.u32(listId) && r.u8(first) && r.u8(count) && r.u8(flag);
}
void NpcGoodsPage::write(MessageWriter& w) const {
  w.u32(listId);
  w.u8(first);
  w.u8(count);
  w.u8(flag);
}

namespace {

using NpcMessages =
    MessageList<NpcConversation, NpcGoodsList, NpcDialogClose, NpcTeachSkills, NpcTeachRecipes,
                NpcAction, NpcComa, NpcDiscount, NpcGoodsListNormal, NpcGoodsPage>;

}  // namespace

// Ids outside NpcMessages leave known false and write nothing to out.
bool reencodeNpc(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                 bool& known) {
  return NpcMessages::reencode(id, data, length, out, read, known);
}

#define CVGAME_MESSAGE(M)                               \
  template int decode<M>(const uint8_t*, uint32_t, M&); \
  template void encode<M>(const M&, Bytes&);
CVGAME_MESSAGE(NpcConversation)
CVGAME_MESSAGE(NpcGoodsList)
CVGAME_MESSAGE(NpcDialogClose)
CVGAME_MESSAGE(NpcTeachSkills)
CVGAME_MESSAGE(NpcTeachRecipes)
CVGAME_MESSAGE(NpcAction)
CVGAME_MESSAGE(NpcComa)
CVGAME_MESSAGE(NpcDiscount)
CVGAME_MESSAGE(NpcGoodsListNormal)
CVGAME_MESSAGE(NpcGoodsPage)
#undef CVGAME_MESSAGE

}  // namespace cvgame::msg
