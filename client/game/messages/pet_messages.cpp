// The wire forms of the pet messages, through the bounded reader.
#include "client/game/messages/pet_messages.h"

#include <cstring>

#include "message_codec.h"

namespace cvgame::msg {

using namespace codec;

bool PetShow::read(MessageReader& r) {
  return r.u8(position) && readMpid(r, owner) && r.u32(monsterId) && readField(r, name) &&
         readFloats(r, offset) && r.u16(valueA) && r.u8(valueB) && r.u32(valueC) && r.u8(valueD);
}
void PetShow::write(MessageWriter& w) const {
  w.u8(position);
  writeMpid(w, owner);
  w.u32(monsterId);
  w.bytes(name, sizeof name);
  writeFloats(w, offset);
  w.u16(valueA);
  w.u8(valueB);
  w.u32(valueC);
  w.u8(valueD);
}

bool PetShowCancel::read(MessageReader& r) { return readMpid(r, owner) && r.u8(second); }
void PetShowCancel::write(MessageWriter& w) const {
  writeMpid(w, owner);
  w.u8(second);
}

bool PetMove::read(MessageReader& r) {
  return readMpid(r, owner) && readFloats(r, offset) && r.u8(mode) && r.u8(second);
}
void PetMove::write(MessageWriter& w) const {
  writeMpid(w, owner);
  writeFloats(w, offset);
  w.u8(mode);
  w.u8(second);
}

bool PetRide::read(MessageReader& r) { return readMpid(r, owner); }
void PetRide::write(MessageWriter& w) const { writeMpid(w, owner); }
bool PetRideCancel::read(MessageReader& r) { return readMpid(r, owner); }
void PetRideCancel::write(MessageWriter& w) const { writeMpid(w, owner); }

bool PetNameChange::read(MessageReader& r) {
  if (!readMpid(r, owner) || !r.i8(position) || r.remaining() < 1) return false;
  // The name is looked for only within what is left of the message.
  const uint32_t available = r.remaining();
  const void* zero = std::memchr(r.here(), 0, available);
  terminated = zero != nullptr;
  const auto size =
      terminated ? static_cast<uint32_t>(static_cast<const uint8_t*>(zero) - r.here()) : available;
  const uint8_t* text = nullptr;
  if (!r.view(text, size + (terminated ? 1 : 0))) return false;
  name.assign(reinterpret_cast<const char*>(text), size);
  return true;
}
void PetNameChange::write(MessageWriter& w) const {
  writeMpid(w, owner);
  w.u8(static_cast<uint8_t>(position));
  w.bytes(name.data(), name.size());
  if (terminated) w.u8(0);
}

namespace {

using PetMessages =
    MessageList<PetShow, PetShowCancel, PetMove, PetRide, PetRideCancel, PetNameChange>;

}  // namespace

bool reencodePet(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                 bool& known) {
  return PetMessages::reencode(id, data, length, out, read, known);
}

#define CVGAME_MESSAGE(M)                               \
  template int decode<M>(const uint8_t*, uint32_t, M&); \
  template void encode<M>(const M&, Bytes&);
CVGAME_MESSAGE(PetShow)
CVGAME_MESSAGE(PetShowCancel)
CVGAME_MESSAGE(PetMove)
CVGAME_MESSAGE(PetRide)
CVGAME_MESSAGE(PetRideCancel)
CVGAME_MESSAGE(PetNameChange)
#undef CVGAME_MESSAGE

}  // namespace cvgame::msg
