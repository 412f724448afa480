// The wire forms of the trade and gift messages.
#include "client/game/messages/trade_messages.h"

#include "message_codec.h"

namespace cvgame::msg {

using namespace codec;

// Reads and writes the trade and gift messages, each made of an id with at most a few numbers
// beside it, and re-encodes one by its id. The two methods of a type must keep the same field
// order, since nothing on the wire marks the fields. A type also has to stand in both the lookup
// list and the instantiations at the end.
bool TradeAsk::read(MessageReader& r) { return readMpid(r, target); }
void TradeAsk::write(MessageWriter& w) const { writeMpid(w, target); }

bool TradeRequest::read(MessageReader& r) { return readMpid(r, requester); }
void TradeRequest::write(MessageWriter& w) const { writeMpid(w, requester); }

// The answer byte comes before the id, here and in GiftAnswer.
bool TradeAnswer::read(MessageReader& r) { return r.u8(answer) && readMpid(r, requester); }
void TradeAnswer::write(MessageWriter& w) const {
  w.u8(answer);
  writeMpid(w, requester);
}

bool TradeStart::read(MessageReader& r) { return readMpid(r, partner); }
void TradeStart::write(MessageWriter& w) const { writeMpid(w, partner); }

bool ItemGive::read(MessageReader& r) {
  uint32_t countBits = 0;
  uint32_t goldBits = 0;
  // The two numbers are read into locals first, so a message that ends early leaves count and gold
  // untouched, though giver and itemId may already be set.
  if (!readMpid(r, giver) || !r.u32(itemId) || !r.u32(countBits) || !r.u32(goldBits)) return false;
  // The wire word is reinterpreted as signed: 0xFFFFFFFF becomes -1. No range is checked here, so
  // a negative count or gold reaches the caller as it came.
  count = static_cast<int32_t>(countBits);
  gold = static_cast<int32_t>(goldBits);
  return true;
}
void ItemGive::write(MessageWriter& w) const {
  writeMpid(w, giver);
  w.u32(itemId);
  w.u32(static_cast<uint32_t>(count));
  w.u32(static_cast<uint32_t>(gold));
}

bool GiftAnswer::read(MessageReader& r) { return r.u8(answer) && readMpid(r, giver); }
void GiftAnswer::write(MessageWriter& w) const {
  w.u8(answer);
  writeMpid(w, giver);
}

namespace {

using TradeMessages =
    MessageList<TradeAsk, TradeRequest, TradeAnswer, TradeStart, ItemGive, GiftAnswer>;

}  // namespace

bool reencodeTrade(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                   bool& known) {
  // The result, the bytes read and the known flag all come straight from the list lookup; no
  // second list is tried.
  return TradeMessages::reencode(id, data, length, out, read, known);
}

#define CVGAME_MESSAGE(M)                               \
  template int decode<M>(const uint8_t*, uint32_t, M&); \
  template void encode<M>(const M&, Bytes&);
// Instantiating here lets other sources call decode and encode for these types with only the
// declarations in view.
CVGAME_MESSAGE(TradeAsk)
CVGAME_MESSAGE(TradeRequest)
CVGAME_MESSAGE(TradeAnswer)
CVGAME_MESSAGE(TradeStart)
CVGAME_MESSAGE(ItemGive)
CVGAME_MESSAGE(GiftAnswer)
#undef CVGAME_MESSAGE

}  // namespace cvgame::msg
