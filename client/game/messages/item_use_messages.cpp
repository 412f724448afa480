// The wire forms of an item's timed use, its end and the use-complete
// notice.
#include "client/game/messages/item_use_messages.h"

#include "message_codec.h"

namespace cvgame::msg {

using namespace codec;

// Reads and writes three small messages about a timed item use, field by field in wire order. A
// read is one && chain, so it stops at the first field the reader cannot supply and returns false
// without trying the later ones. reencodeItemUse hands an id and its bytes to the list of these
// three types and passes the list's answer straight back.
bool ItemUse::read(MessageReader& r) {
  return readMpid(r, user) && readField(r, unread) && r.u32(useMs);
}
void ItemUse::write(MessageWriter& w) const {
  writeMpid(w, user);
  w.bytes(unread, sizeof unread);
  w.u32(useMs);
}

bool ItemUseEnd::read(MessageReader& r) { return readMpid(r, user); }
void ItemUseEnd::write(MessageWriter& w) const { writeMpid(w, user); }

// With no fields to take, reading succeeds whatever the reader holds.
bool ItemUseComplete::read(MessageReader&) { return true; }
void ItemUseComplete::write(MessageWriter&) const {}

namespace {

using ItemUseMessages = MessageList<ItemUse, ItemUseComplete, ItemUseEnd>;

}  // namespace

bool reencodeItemUse(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                     bool& known) {
  return ItemUseMessages::reencode(id, data, length, out, read, known);
}

#define CVGAME_MESSAGE(M)                               \
  template int decode<M>(const uint8_t*, uint32_t, M&); \
  template void encode<M>(const M&, Bytes&);
CVGAME_MESSAGE(ItemUse)
CVGAME_MESSAGE(ItemUseEnd)
CVGAME_MESSAGE(ItemUseComplete)
#undef CVGAME_MESSAGE

}  // namespace cvgame::msg
