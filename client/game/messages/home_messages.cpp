// The wire forms of the home messages and the home and key requests.
#include "client/game/messages/home_messages.h"

#include <cstring>

#include "message_codec.h"

namespace cvgame::msg {

using namespace codec;

namespace {

// Turns the home messages and requests from wire bytes into structs and back, with small helpers
// for the shapes that several of them share. Each write repeats the order of its read, and many
// fields are single bytes, so a swapped pair would pass without an error. Item and pet records are
// copied whole, and some messages are carried as plain bytes without a look inside. HomeEnter is
// the one whose shape depends on its first byte. reencodeHome picks a type by its id from the list
// near the end, which must name the same types as the instantiation lines.
bool readPlace(MessageReader& r, HomePlace& home) { return r.u8(home.zone) && r.u16(home.address); }
// A place is 3 bytes on the wire: one for the zone and two for the address.
void writePlace(MessageWriter& w, const HomePlace& home) {
  w.u8(home.zone);
  w.u16(home.address);
}
// The records travel whole: their bytes are kept as they came.
bool readItem(MessageReader& r, zephrin::Item& item) {
  return r.bytes(&item, kHomeItemBytes, kHomeItemBytes);
}
// The struct's own memory is sent, so its layout must stay that of the wire record.
void writeItem(MessageWriter& w, const zephrin::Item& item) { w.bytes(&item, kHomeItemBytes); }
bool readPet(MessageReader& r, zephrin::PetData& pet) {
  return r.bytes(&pet, kHomePetBytes, kHomePetBytes);
}
void writePet(MessageWriter& w, const zephrin::PetData& pet) { w.bytes(&pet, kHomePetBytes); }
// The size comes from the field's type, so changing the array's length in the message changes how
// many bytes are read and written together.
template <size_t N>
bool readArray(MessageReader& r, std::array<uint8_t, N>& bytes) {
  return r.bytes(bytes.data(), N, N);
}
template <size_t N>
void writeArray(MessageWriter& w, const std::array<uint8_t, N>& bytes) {
  w.bytes(bytes.data(), N);
}
// Taking all that remains leaves no unread bytes, whatever the message's length.
bool readRest(MessageReader& r, Bytes& rest) { return readBlock(r, rest, r.remaining()); }

// A text up to its zero byte (read with it) or, when none comes, to the
// message's end.
bool readZeroEnded(MessageReader& r, std::string& text, bool& terminated) {
  const uint32_t available = r.remaining();
  // The search is skipped when no bytes are left; the text is then empty and unterminated, and the
  // read still succeeds. Callers that need more have to check for it.
  const void* zero = available == 0 ? nullptr : std::memchr(r.here(), 0, available);
  terminated = zero != nullptr;
  const auto size =
      terminated ? static_cast<uint32_t>(static_cast<const uint8_t*>(zero) - r.here()) : available;
  const uint8_t* where = nullptr;
  // The view takes in the zero byte so that it counts as read, while the text is given just the
  // bytes before it: "Den" and its zero make a size of 3 and a view of 4.
  if (!r.view(where, size + (terminated ? 1 : 0))) return false;
  text.assign(reinterpret_cast<const char*>(where), size);
  return true;
}

}  // namespace

// ---- server to client ----

bool HomeRentDone::read(MessageReader& r) { return readPlace(r, home); }
void HomeRentDone::write(MessageWriter& w) const { writePlace(w, home); }

// The bytes on both sides of the zone are kept as they came, so that write can repeat the whole
// message.
bool HomeQueryZone::read(MessageReader& r) {
  return readArray(r, before) && r.u8(zone) && readArray(r, after);
}
void HomeQueryZone::write(MessageWriter& w) const {
  writeArray(w, before);
  w.u8(zone);
  writeArray(w, after);
}

namespace {

// A template, so that it serves any message with a home member. The caller says which of its
// fields are the two slots and in which order they travel.
template <class Message>
bool readTwoSlots(MessageReader& r, Message& m, uint8_t& first, uint8_t& second) {
  return readPlace(r, m.home) && r.u8(first) && r.u8(second);
}
template <class Message>
void writeTwoSlots(MessageWriter& w, const Message& m, uint8_t first, uint8_t second) {
  writePlace(w, m.home);
  w.u8(first);
  w.u8(second);
}

}  // namespace

bool HomeMoveItem::read(MessageReader& r) { return readTwoSlots(r, *this, fromSlot, toSlot); }
void HomeMoveItem::write(MessageWriter& w) const { writeTwoSlots(w, *this, fromSlot, toSlot); }
// The slot the item leaves comes first, the inventory's here; HomeWithdrawItem has the home's slot
// first.
bool HomeDepositItem::read(MessageReader& r) {
  return readTwoSlots(r, *this, inventorySlot, homeSlot);
}
void HomeDepositItem::write(MessageWriter& w) const {
  writeTwoSlots(w, *this, inventorySlot, homeSlot);
}
bool HomeMovePet::read(MessageReader& r) { return readTwoSlots(r, *this, fromSlot, toSlot); }
void HomeMovePet::write(MessageWriter& w) const { writeTwoSlots(w, *this, fromSlot, toSlot); }
bool HomeDepositPet::read(MessageReader& r) { return readTwoSlots(r, *this, petIndex, homeSlot); }
void HomeDepositPet::write(MessageWriter& w) const { writeTwoSlots(w, *this, petIndex, homeSlot); }

// The item record stands between the place and the slots, whereas HomeWithdrawPet has its record
// after them.
bool HomeWithdrawItem::read(MessageReader& r) {
  return readPlace(r, home) && readItem(r, item) && r.u8(homeSlot) && r.u8(inventorySlot);
}
void HomeWithdrawItem::write(MessageWriter& w) const {
  writePlace(w, home);
  writeItem(w, item);
  w.u8(homeSlot);
  w.u8(inventorySlot);
}

// The pet record comes last, so both slots are read before it.
bool HomeWithdrawPet::read(MessageReader& r) {
  return readPlace(r, home) && r.u8(homeSlot) && r.u8(petIndex) && readPet(r, pet);
}
void HomeWithdrawPet::write(MessageWriter& w) const {
  writePlace(w, home);
  w.u8(homeSlot);
  w.u8(petIndex);
  writePet(w, pet);
}

bool HomePayRentalDone::read(MessageReader& r) { return r.u8(weeks); }
void HomePayRentalDone::write(MessageWriter& w) const { w.u8(weeks); }

bool HomeChangeLockDone::read(MessageReader& r) { return readPlace(r, home); }
void HomeChangeLockDone::write(MessageWriter& w) const { writePlace(w, home); }

// The flag has a byte on each side that is kept for write.
bool HomeSetSaleDone::read(MessageReader& r) {
  return readPlace(r, home) && r.u8(before) && r.u8(flag) && r.u8(after);
}
void HomeSetSaleDone::write(MessageWriter& w) const {
  writePlace(w, home);
  w.u8(before);
  w.u8(flag);
  w.u8(after);
}

// The key's bytes are kept as they are; nothing here looks into them.
bool HomeKeyFunc::read(MessageReader& r) {
  return readArray(r, key) && r.u8(flag) && r.u8(inventorySlot);
}
void HomeKeyFunc::write(MessageWriter& w) const {
  writeArray(w, key);
  w.u8(flag);
  w.u8(inventorySlot);
}

// The address is 32 bits wide here, not the 16 of a HomePlace, so readPlace cannot be used: zone
// and address take 5 bytes instead of 3.
bool HomeFreshItemBox::read(MessageReader& r) {
  return r.u8(zone) && r.u32(address) && readItem(r, item) && r.u8(homeSlot);
}
void HomeFreshItemBox::write(MessageWriter& w) const {
  w.u8(zone);
  w.u32(address);
  writeItem(w, item);
  w.u8(homeSlot);
}

// A message of just the zone and style is refused, though readZeroEnded alone would accept an
// empty rest. A name that runs to the end without a zero passes, and terminated keeps that
// difference.
bool HomeBuySucceed::read(MessageReader& r) {
  // The name has at least its zero byte.
  return r.u8(zone) && r.u8(style) && r.remaining() >= 1 && readZeroEnded(r, name, terminated);
}
void HomeBuySucceed::write(MessageWriter& w) const {
  w.u8(zone);
  w.u8(style);
  w.bytes(name.data(), name.size());
  // The zero is sent just when one was read or set, so a name that came without it goes back at
  // the same length.
  if (terminated) w.u8(0);
}

bool HomeTeleportFailed::read(MessageReader& r) { return r.u8(errorCode); }
void HomeTeleportFailed::write(MessageWriter& w) const { w.u8(errorCode); }

bool HomeDataMessage::read(MessageReader& r) {
  const uint8_t* where = nullptr;
  // The view proves that a whole record is there before its bytes are handed to the record's own
  // reader.
  return r.view(where, zephrin::HomeBase::kWireSize) &&
         record.read(where, zephrin::HomeBase::kWireSize);
}
void HomeDataMessage::write(MessageWriter& w) const {
  // The buffer starts as zeros, so any byte that the record's write does not set goes out as 0 and
  // not as leftover stack memory.
  uint8_t bytes[zephrin::HomeBase::kWireSize] = {};
  record.write(bytes);
  w.bytes(bytes, sizeof bytes);
}

// These messages share one form: the whole body is kept as bytes and sent back unchanged. A body
// of any length is accepted, an empty one too, and no field is checked.
#define CVGAME_HOME_NOTE(Type)                                    \
  bool Type::read(MessageReader& r) { return readRest(r, rest); } \
  void Type::write(MessageWriter& w) const { w.bytes(rest.data(), rest.size()); }
CVGAME_HOME_NOTE(HomeQuery)
CVGAME_HOME_NOTE(HomeSetFeedPet)
CVGAME_HOME_NOTE(HomeEnergyChange)
CVGAME_HOME_NOTE(HomeEnergyMaxChange)
CVGAME_HOME_NOTE(HomeAddItemSlot)
CVGAME_HOME_NOTE(HomeAddPetSlot)
CVGAME_HOME_NOTE(HomeFreshPetBox)
CVGAME_HOME_NOTE(HomeOperate)
CVGAME_HOME_NOTE(HomeQueryByOperate)
CVGAME_HOME_NOTE(HomeFreshPetBoxPos)
#undef CVGAME_HOME_NOTE

// ---- the user's requests ----

bool HomeBuy::read(MessageReader& r) { return r.u8(zone) && r.u8(style); }
void HomeBuy::write(MessageWriter& w) const {
  w.u8(zone);
  w.u8(style);
}

// A single byte is the whole request, and any value of it is accepted.
bool HomeGo::read(MessageReader& r) { return r.u8(value); }
void HomeGo::write(MessageWriter& w) const { w.u8(value); }

bool HomeSetSale::read(MessageReader& r) { return r.u8(zone) && r.u8(flag); }
void HomeSetSale::write(MessageWriter& w) const {
  w.u8(zone);
  w.u8(flag);
}

namespace {

// The two name forms have different longest lengths. Any kind but the home name gets the player
// name's cut, so this is to be asked just for the name forms.
size_t nameCut(uint8_t kind) {
  return kind == HomeEnter::kByHomeName ? HomeEnter::kHomeNameCut : HomeEnter::kPlayerNameCut;
}

}  // namespace

// Sets the kind together with the fields that it needs. Each of the four makers does so, because
// write looks at the kind to choose what to send.
HomeEnter HomeEnter::byAddress(uint8_t zone, uint16_t address) {
  HomeEnter enter;
  enter.kind = kByAddress;
  enter.home = {zone, address};
  return enter;
}
HomeEnter HomeEnter::byRoom(uint32_t room) {
  HomeEnter enter;
  enter.kind = kByRoom;
  enter.room = room;
  return enter;
}
// Starting at 0, substr cannot throw, even for an empty name; a name shorter than the cut is taken
// whole.
HomeEnter HomeEnter::byHomeName(std::string_view name) {
  HomeEnter enter;
  enter.kind = kByHomeName;
  enter.name = std::string(name.substr(0, kHomeNameCut));
  return enter;
}
// The cut is the player name's own, so a name that one form keeps whole may be shortened by the
// other.
HomeEnter HomeEnter::byPlayerName(std::string_view name) {
  HomeEnter enter;
  enter.kind = kByPlayerName;
  enter.name = std::string(name.substr(0, kPlayerNameCut));
  return enter;
}

bool HomeEnter::read(MessageReader& r) {
  if (!r.u8(kind)) return false;
  // Just the fields of the given kind are read; those of the other forms keep what they had.
  switch (kind) {
    case kByAddress: return readPlace(r, home);
    case kByRoom: return r.u32(room);
    case kByHomeName:
    case kByPlayerName: {
      bool terminated = false;
      // Here the zero byte is required, and the name before it must be no longer than its kind
      // allows. A name of exactly the cut's length passes, and one byte more is refused, not
      // shortened.
      return readZeroEnded(r, name, terminated) && terminated && name.size() <= nameCut(kind);
    }
    // An unknown kind is refused, since nothing tells how long its body would be.
    default: return false;
  }
}
void HomeEnter::write(MessageWriter& w) const {
  w.u8(kind);
  switch (kind) {
    case kByAddress: writePlace(w, home); break;
    case kByRoom: w.u32(room); break;
    case kByHomeName:
    case kByPlayerName: {
      // A name longer than its form's cut is cut here, as the request is.
      const size_t size = name.size() < nameCut(kind) ? name.size() : nameCut(kind);
      w.bytes(name.data(), size);
      // The zero is sent for each name, an empty one too, because read refuses a name without it.
      w.u8(0);
      break;
    }
    // For an unknown kind just the kind byte is sent.
    default: break;
  }
}

bool HomeLeave::read(MessageReader& r) { return r.u8(value); }
void HomeLeave::write(MessageWriter& w) const { w.u8(value); }

// The new name is a fixed field, so the request has the same length for a short name as for a long
// one.
bool HomeChangeName::read(MessageReader& r) { return readPlace(r, home) && readField(r, name); }
void HomeChangeName::write(MessageWriter& w) const {
  writePlace(w, home);
  w.bytes(name, sizeof name);
}

// The request names the key's slot before the weeks; HomePayRentalDone carries the weeks alone.
bool HomePayRental::read(MessageReader& r) { return r.u8(keySlot) && r.u8(weeks); }
void HomePayRental::write(MessageWriter& w) const {
  w.u8(keySlot);
  w.u8(weeks);
}

bool HomeChangeLock::read(MessageReader& r) { return r.u8(keySlot); }
void HomeChangeLock::write(MessageWriter& w) const { w.u8(keySlot); }

bool HomeCopyKey::read(MessageReader& r) { return r.u8(keySlot); }
void HomeCopyKey::write(MessageWriter& w) const { w.u8(keySlot); }

// The VIP item's slot comes first and the key's second, both single bytes.
bool HomeUseVip::read(MessageReader& r) { return r.u8(vipSlot) && r.u8(keySlot); }
void HomeUseVip::write(MessageWriter& w) const {
  w.u8(vipSlot);
  w.u8(keySlot);
}

namespace {

// The key's slot is last in the three pet requests; the first two slots depend on the direction of
// the move.
bool readThreeSlots(MessageReader& r, uint8_t& first, uint8_t& second, uint8_t& keySlot) {
  return r.u8(first) && r.u8(second) && r.u8(keySlot);
}
void writeThreeSlots(MessageWriter& w, uint8_t first, uint8_t second, uint8_t keySlot) {
  w.u8(first);
  w.u8(second);
  w.u8(keySlot);
}

}  // namespace

bool HomeMovePetRequest::read(MessageReader& r) {
  return readThreeSlots(r, fromSlot, toSlot, keySlot);
}
void HomeMovePetRequest::write(MessageWriter& w) const {
  writeThreeSlots(w, fromSlot, toSlot, keySlot);
}
bool HomeDepositPetRequest::read(MessageReader& r) {
  return readThreeSlots(r, petIndex, homeSlot, keySlot);
}
void HomeDepositPetRequest::write(MessageWriter& w) const {
  writeThreeSlots(w, petIndex, homeSlot, keySlot);
}
// The home's slot comes first on the way out, while HomeDepositPetRequest starts with the pet's
// index.
bool HomeWithdrawPetRequest::read(MessageReader& r) {
  return readThreeSlots(r, homeSlot, petIndex, keySlot);
}
void HomeWithdrawPetRequest::write(MessageWriter& w) const {
  writeThreeSlots(w, homeSlot, petIndex, keySlot);
}

namespace {

using HomeMessages =
    MessageList<HomeRentDone, HomeQuery, HomeQueryZone, HomeMoveItem, HomeDepositItem,
                HomeWithdrawItem, HomeMovePet, HomeDepositPet, HomeWithdrawPet, HomeSetFeedPet,
                HomeEnergyChange, HomeEnergyMaxChange, HomeAddItemSlot, HomeAddPetSlot,
                HomePayRentalDone, HomeChangeLockDone, HomeFreshPetBox, HomeOperate,
                HomeSetSaleDone, HomeKeyFunc, HomeQueryByOperate, HomeFreshItemBox,
                HomeFreshPetBoxPos, HomeBuySucceed, HomeTeleportFailed, HomeDataMessage, HomeBuy,
                HomeGo, HomeSetSale, HomeEnter, HomeLeave, HomeChangeName, HomePayRental,
                HomeChangeLock, HomeCopyKey, HomeUseVip, HomeMovePetRequest, HomeDepositPetRequest,
                HomeWithdrawPetRequest>;

}  // namespace

// The result tells whether the message could be handled, and known whether its id is one of the
// home's, so a bad home message can be told from a foreign one.
bool reencodeHome(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                  bool& known) {
  return HomeMessages::reencode(id, data, length, out, read, known);
}

// The macro must be used inside this namespace and after the template definitions are included, as
// it instantiates them for each type named.
#define CVGAME_MESSAGE(M)                               \
  template int decode<M>(const uint8_t*, uint32_t, M&); \
  template void encode<M>(const M&, Bytes&);
CVGAME_MESSAGE(HomeRentDone)
CVGAME_MESSAGE(HomeQuery)
CVGAME_MESSAGE(HomeQueryZone)
CVGAME_MESSAGE(HomeMoveItem)
CVGAME_MESSAGE(HomeDepositItem)
CVGAME_MESSAGE(HomeWithdrawItem)
CVGAME_MESSAGE(HomeMovePet)
CVGAME_MESSAGE(HomeDepositPet)
CVGAME_MESSAGE(HomeWithdrawPet)
CVGAME_MESSAGE(HomeSetFeedPet)
CVGAME_MESSAGE(HomeEnergyChange)
CVGAME_MESSAGE(HomeEnergyMaxChange)
CVGAME_MESSAGE(HomeAddItemSlot)
CVGAME_MESSAGE(HomeAddPetSlot)
CVGAME_MESSAGE(HomePayRentalDone)
CVGAME_MESSAGE(HomeChangeLockDone)
CVGAME_MESSAGE(HomeFreshPetBox)
CVGAME_MESSAGE(HomeOperate)
CVGAME_MESSAGE(HomeSetSaleDone)
CVGAME_MESSAGE(HomeKeyFunc)
CVGAME_MESSAGE(HomeQueryByOperate)
CVGAME_MESSAGE(HomeFreshItemBox)
CVGAME_MESSAGE(HomeFreshPetBoxPos)
CVGAME_MESSAGE(HomeBuySucceed)
CVGAME_MESSAGE(HomeTeleportFailed)
CVGAME_MESSAGE(HomeDataMessage)
CVGAME_MESSAGE(HomeBuy)
CVGAME_MESSAGE(HomeGo)
CVGAME_MESSAGE(HomeSetSale)
CVGAME_MESSAGE(HomeEnter)
CVGAME_MESSAGE(HomeLeave)
CVGAME_MESSAGE(HomeChangeName)
CVGAME_MESSAGE(HomePayRental)
CVGAME_MESSAGE(HomeChangeLock)
CVGAME_MESSAGE(HomeCopyKey)
CVGAME_MESSAGE(HomeUseVip)
CVGAME_MESSAGE(HomeMovePetRequest)
CVGAME_MESSAGE(HomeDepositPetRequest)
CVGAME_MESSAGE(HomeWithdrawPetRequest)
#undef CVGAME_MESSAGE

}  // namespace cvgame::msg
