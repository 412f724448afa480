// The wire forms of the friend list's messages and requests.
#include "client/game/messages/friend_messages.h"

#include <algorithm>
#include <cstring>

#include "message_codec.h"

namespace cvgame::msg {

using namespace codec;

namespace {

// Reads and writes the friend list, the changes to it and the requests about it. A friend card is
// copied as one block of kFriendCardBytes straight to and from the struct, so the struct's layout
// is the wire layout. Other messages have forms that depend on their content: FriendState picks
// its widths by kind, and FriendNamed ends at a zero byte or at the end of the message.
// FriendAddRequest uses one field for either an id or a name, as its mode says.
bool readCard(MessageReader& r, zephrin::FriendCard& card) {
  return r.bytes(&card, kFriendCardBytes, kFriendCardBytes);
}
void writeCard(MessageWriter& w, const zephrin::FriendCard& card) {
  w.bytes(&card, kFriendCardBytes);
}

}  // namespace

// Any byte other than 0 counts as true. The entry keeps the bytes themselves, so a 2 is true here
// and still goes out as 2.
zephrin::FriendInfo ListedFriend::info() const {
  zephrin::FriendInfo info{};
  info.friendCard = card;
  info.bOnline = online != 0;
  info.bManor = manor != 0;
  return info;
}

bool FriendList::read(MessageReader& r) {
  uint8_t count = 0;
  // The whole list is checked against the bytes left before it is sized, so a count of 200 in a
  // short message fails without making 200 entries. kFriendInfoBytes has to match what the loop
  // takes for each friend: the card and two single bytes.
  if (!r.u8(count) || !r.fits(uint64_t{count} * kFriendInfoBytes)) return false;
  friends.resize(count);
  for (ListedFriend& listed : friends)
    if (!readCard(r, listed.card) || !r.u8(listed.online) || !r.u8(listed.manor)) return false;
  return true;
}
void FriendList::write(MessageWriter& w) const {
  w.u8(static_cast<uint8_t>(friends.size()));
  for (const ListedFriend& listed : friends) {
    writeCard(w, listed.card);
    w.u8(listed.online);
    w.u8(listed.manor);
  }
}

bool FriendAdd::read(MessageReader& r) { return readCard(r, card); }
void FriendAdd::write(MessageWriter& w) const { writeCard(w, card); }

bool FriendAddAnswer::read(MessageReader& r) { return readField(r, name); }
void FriendAddAnswer::write(MessageWriter& w) const { w.bytes(name, sizeof name); }

bool FriendDelete::read(MessageReader& r) { return r.i32(id); }
void FriendDelete::write(MessageWriter& w) const { w.u32(static_cast<uint32_t>(id)); }

// The kind decides the form of the rest. The value takes two bytes for a wide kind and one for the
// others, and the announce byte is there just for some kinds. The kind must therefore be read
// first.
bool FriendState::read(MessageReader& r) {
  if (!r.i32(id) || !r.u8(kind)) return false;
  if (wideValue(kind)) {
    if (!r.u16(value)) return false;
  } else {
    uint8_t narrow = 0;
    if (!r.u8(narrow)) return false;
    value = narrow;
  }
  // For a kind that is not announced the message is complete here, and announce keeps the value it
  // had.
  return !announced(kind) || r.u8(announce);
}
void FriendState::write(MessageWriter& w) const {
  w.u32(static_cast<uint32_t>(id));
  w.u8(kind);
  // Asks the same two questions as read. If the two sides differed on a kind, the fields after it
  // would shift by a byte.
  if (wideValue(kind))
    w.u16(value);
  else
    w.u8(static_cast<uint8_t>(value));
  if (announced(kind)) w.u8(announce);
}

bool FriendSmsChange::read(MessageReader& r) {
  return r.u32(id) && r.u8(kind) && readBlock(r, data, r.remaining());
}
void FriendSmsChange::write(MessageWriter& w) const {
  w.u32(id);
  w.u8(kind);
  w.bytes(data.data(), data.size());
}

// The name runs to its zero byte, or to the end of the message if it has none. After the id, the
// bytes 41 42 43 00 give a size of 3, a view of 4 and terminated true; 41 42 43 alone give 3, 3
// and false. At least one byte must follow the id, so an empty name needs its zero.
template <uint16_t Id>
bool FriendNamed<Id>::read(MessageReader& r) {
  if (!r.u32(id) || r.remaining() < 1) return false;
  // The name is looked for only within what is left of the message.
  const uint32_t available = r.remaining();
  const void* zero = std::memchr(r.here(), 0, available);
  terminated = zero != nullptr;
  const auto size =
      terminated ? static_cast<uint32_t>(static_cast<const uint8_t*>(zero) - r.here()) : available;
  const uint8_t* text = nullptr;
  // The view takes the zero as well, so the reader stands behind it, while the name leaves it out.
  if (!r.view(text, size + (terminated ? 1 : 0))) return false;
  name.assign(reinterpret_cast<const char*>(text), size);
  return true;
}
template <uint16_t Id>
void FriendNamed<Id>::write(MessageWriter& w) const {
  w.u32(id);
  w.bytes(name.data(), name.size());
  // Written if the name came with one, so both forms go out as they were read.
  if (terminated) w.u8(0);
}
// The bodies of this template are in this source, so an id used elsewhere has to be instantiated
// here.
template struct FriendNamed<kFriendRequest>;
template struct FriendNamed<kFriendName>;

// Puts the id into the first four bytes of target, low byte first: 0x01020304 is stored as 04 03
// 02 01. The shifts make this the same on any machine.
FriendAddRequest FriendAddRequest::byId(int32_t id) {
  FriendAddRequest request;
  request.mode = 0;
  const auto word = static_cast<uint32_t>(id);
  for (int i = 0; i < 4; ++i) request.target[i] = static_cast<uint8_t>(word >> (8 * i));
  return request;
}
// Copies at most kMostNameBytes and cuts the rest. The length comes from the view, so the name
// needs no zero at its end.
FriendAddRequest FriendAddRequest::byName(std::string_view name) {
  FriendAddRequest request;
  request.mode = 1;
  std::memcpy(request.target, name.data(), std::min(name.size(), kMostNameBytes));
  return request;
}
// The reverse of byId. It does not look at mode, so the caller must: in a request made by name,
// the same four bytes are letters.
int32_t FriendAddRequest::targetId() const {
  uint32_t word = 0;
  for (int i = 0; i < 4; ++i) word |= static_cast<uint32_t>(target[i]) << (8 * i);
  return static_cast<int32_t>(word);
}
std::string FriendAddRequest::targetName() const {
  return fieldText(reinterpret_cast<const char*>(target), sizeof target);
}
bool FriendAddRequest::read(MessageReader& r) { return r.u8(mode) && readField(r, target); }
void FriendAddRequest::write(MessageWriter& w) const {
  w.u8(mode);
  w.bytes(target, sizeof target);
}

bool FriendDeleteRequest::read(MessageReader& r) { return r.i32(id); }
void FriendDeleteRequest::write(MessageWriter& w) const { w.u32(static_cast<uint32_t>(id)); }

bool FriendRequestAnswer::read(MessageReader& r) { return r.u32(id) && r.u8(answer); }
void FriendRequestAnswer::write(MessageWriter& w) const {
  w.u32(id);
  w.u8(answer);
}

bool FriendSummonRequest::read(MessageReader& r) { return r.u32(id); }
void FriendSummonRequest::write(MessageWriter& w) const { w.u32(id); }

// A name longer than kNameBytes is cut; flag keeps its default.
FriendTeleportRequest FriendTeleportRequest::to(std::string_view name) {
  FriendTeleportRequest request;
  std::memcpy(request.name, name.data(), std::min(name.size(), kNameBytes));
  return request;
}
bool FriendTeleportRequest::read(MessageReader& r) { return readField(r, name) && r.u8(flag); }
void FriendTeleportRequest::write(MessageWriter& w) const {
  w.bytes(name, sizeof name);
  w.u8(flag);
}

namespace {

using FriendMessages =
    MessageList<FriendList, FriendAdd, FriendAddAnswer, FriendDelete, FriendState, FriendSmsChange,
                FriendRequest, FriendName, FriendAddRequest, FriendDeleteRequest,
                FriendRequestAnswer, FriendSummonRequest, FriendTeleportRequest>;

}  // namespace

// Handles the types in FriendMessages, both the requests and the messages about the list.
bool reencodeFriend(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                    bool& known) {
  return FriendMessages::reencode(id, data, length, out, read, known);
}

#define CVGAME_MESSAGE(M)                               \
  template int decode<M>(const uint8_t*, uint32_t, M&); \
  template void encode<M>(const M&, Bytes&);
CVGAME_MESSAGE(FriendList)
CVGAME_MESSAGE(FriendAdd)
CVGAME_MESSAGE(FriendAddAnswer)
CVGAME_MESSAGE(FriendDelete)
CVGAME_MESSAGE(FriendState)
CVGAME_MESSAGE(FriendSmsChange)
CVGAME_MESSAGE(FriendRequest)
CVGAME_MESSAGE(FriendName)
CVGAME_MESSAGE(FriendAddRequest)
CVGAME_MESSAGE(FriendDeleteRequest)
CVGAME_MESSAGE(FriendRequestAnswer)
CVGAME_MESSAGE(FriendSummonRequest)
CVGAME_MESSAGE(FriendTeleportRequest)
#undef CVGAME_MESSAGE

}  // namespace cvgame::msg
