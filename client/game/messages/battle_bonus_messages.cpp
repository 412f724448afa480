// The wire form of the battle bonus offer and choice.
#include "client/game/messages/battle_bonus_messages.h"

#include "message_codec.h"

namespace cvgame::msg {

using namespace codec;

// Turns the two bonus messages into bytes and back. Both carry just a position, 32 bits wide in
// the offer but 8 bits in the choice, so their forms are not interchangeable. reencodeBattleBonus
// passes an id and its bytes to the list of these two types.
bool BattleBonus::read(MessageReader& r) { return r.u32(position); }
void BattleBonus::write(MessageWriter& w) const { w.u32(position); }

bool BattleBonusChoice::read(MessageReader& r) { return r.u8(position); }
void BattleBonusChoice::write(MessageWriter& w) const { w.u8(position); }

namespace {

using BattleBonusMessages = MessageList<BattleBonus, BattleBonusChoice>;

}  // namespace

bool reencodeBattleBonus(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                         bool& known) {
  return BattleBonusMessages::reencode(id, data, length, out, read, known);
}

// Emits the codec templates for these types here, for other sources to link against.
template int decode<BattleBonus>(const uint8_t*, uint32_t, BattleBonus&);
template void encode<BattleBonus>(const BattleBonus&, Bytes&);
template int decode<BattleBonusChoice>(const uint8_t*, uint32_t, BattleBonusChoice&);
template void encode<BattleBonusChoice>(const BattleBonusChoice&, Bytes&);

}  // namespace cvgame::msg
