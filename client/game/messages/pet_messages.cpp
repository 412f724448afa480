// The wire forms of the pet messages, through the bounded reader.
#include "client/game/messages/pet_messages.h"

#include <cstring>

#include "message_codec.h"

namespace cvgame::msg {

using namespace codec;

// Reads and writes the pet messages, from small fixed bodies to lists of whole pet records. Pet
// records are copied as raw bytes, and whatever follows them is kept as an extension so that it
// can be written back. Messages with the same body under different ids share class templates,
// whose members are defined and instantiated here. The shared decode and encode handle the id
// around these methods, and reencodePet finds the type by it.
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

// The name ends at the first zero or at the end of the message. "Rex" with a zero gives size 3 and
// a view of 4 bytes; without it, both are 3. At least one byte must follow position, though it may
// be the zero itself.
bool PetNameChange::read(MessageReader& r) {
  if (!readMpid(r, owner) || !r.i8(position) || r.remaining() < 1) return false;
  // The name is looked for only within what is left of the message.
  const uint32_t available = r.remaining();
  const void* zero = std::memchr(r.here(), 0, available);
  terminated = zero != nullptr;
  const auto size =
      terminated ? static_cast<uint32_t>(static_cast<const uint8_t*>(zero) - r.here()) : available;
  const uint8_t* text = nullptr;
  // The view includes the zero when there is one, so the reader ends up past it while name leaves
  // it out.
  if (!r.view(text, size + (terminated ? 1 : 0))) return false;
  name.assign(reinterpret_cast<const char*>(text), size);
  return true;
}
void PetNameChange::write(MessageWriter& w) const {
  writeMpid(w, owner);
  // position is signed; the cast keeps the bits, so -1 is sent as 255 and reads back as -1.
  w.u8(static_cast<uint8_t>(position));
  w.bytes(name.data(), name.size());
  // Puts back the zero only if one was read, which keeps the length the same on a round trip.
  if (terminated) w.u8(0);
}

namespace {

// Copies straight onto the struct, so the first kPetRecordBytes of PetData must have exactly the
// wire layout. Reordering its members or adding one among them would shift every later field.
bool readPet(MessageReader& r, zephrin::PetData& pet) {
  return r.bytes(&pet, kPetRecordBytes, kPetRecordBytes);
}
void writePet(MessageWriter& w, const zephrin::PetData& pet) { w.bytes(&pet, kPetRecordBytes); }
// Takes all that is left, so a message ending with this leaves nothing over for decode's kExact
// test.
bool readRest(MessageReader& r, Bytes& rest) { return readBlock(r, rest, r.remaining()); }

}  // namespace

// A message may hold fewer records than its count says. With count 3 and room for two records plus
// 5 bytes, pets gets 2, extension gets the 5 bytes and count stays 3.
bool PetList::read(MessageReader& r) {
  if (!r.u8(count)) return false;
  // Without this, reading into a used message would add to its old pets, and the size test below
  // would stop too early.
  pets.clear();
  // The room for a whole record is checked here, which is why the result of readPet is not looked
  // at.
  while (pets.size() < count && r.fits(kPetRecordBytes)) {
    zephrin::PetData pet{};
    readPet(r, pet);
    pets.push_back(pet);
  }
  return readRest(r, extension);
}
void PetList::write(MessageWriter& w) const {
  // Sends the stored count, not pets.size(), so a short list goes back out as it came. Code that
  // changes pets must set count as well.
  w.u8(count);
  for (const zephrin::PetData& pet : pets) writePet(w, pet);
  w.bytes(extension.data(), extension.size());
}

bool PetAdd::read(MessageReader& r) { return readPet(r, pet) && readRest(r, extension); }
void PetAdd::write(MessageWriter& w) const {
  writePet(w, pet);
  w.bytes(extension.data(), extension.size());
}

bool PetFree::read(MessageReader& r) { return r.u8(index); }
void PetFree::write(MessageWriter& w) const { w.u8(index); }

bool PetJoinBattle::read(MessageReader& r) { return r.u8(index) && r.u8(lansquenet); }
void PetJoinBattle::write(MessageWriter& w) const {
  w.u8(index);
  w.u8(lansquenet);
}

// The fields are packed, so skillId starts at the odd byte 1 of a 5-byte body and has to go
// through the reader, not a struct copy.
bool PetLearnSkill::read(MessageReader& r) {
  return r.u8(index) && r.u16(skillId) && r.u8(level) && r.u8(slot);
}
void PetLearnSkill::write(MessageWriter& w) const {
  w.u8(index);
  w.u16(skillId);
  w.u8(level);
  w.u8(slot);
}

bool PetUpdateFaith::read(MessageReader& r) { return r.u8(index) && r.u16(faith); }
void PetUpdateFaith::write(MessageWriter& w) const {
  w.u8(index);
  w.u16(faith);
}

// The body is 8 + 1 + 2 + 1 = 12 bytes, the player first.
bool PetExtract::read(MessageReader& r) {
  return readMpid(r, player) && r.u8(inventorySlot) && r.u16(skillId) && r.u8(skillLevel);
}
void PetExtract::write(MessageWriter& w) const {
  writeMpid(w, player);
  w.u8(inventorySlot);
  w.u16(skillId);
  w.u8(skillLevel);
}

// Id does not affect the body; it only makes a separate type for each message id, so that decode
// can tell them apart.
template <uint16_t Id>
bool PetCompositeFailed<Id>::read(MessageReader& r) {
  return readMpid(r, player);
}
template <uint16_t Id>
void PetCompositeFailed<Id>::write(MessageWriter& w) const {
  writeMpid(w, player);
}
template <uint16_t Id>
bool PetCompositeResult<Id>::read(MessageReader& r) {
  return readMpid(r, player) && r.u8(index);
}
template <uint16_t Id>
void PetCompositeResult<Id>::write(MessageWriter& w) const {
  writeMpid(w, player);
  w.u8(index);
}
// The result layout with one more byte after index.
template <uint16_t Id>
bool PetCompositePair<Id>::read(MessageReader& r) {
  return readMpid(r, player) && r.u8(index) && r.u8(value);
}
template <uint16_t Id>
void PetCompositePair<Id>::write(MessageWriter& w) const {
  writeMpid(w, player);
  w.u8(index);
  w.u8(value);
}

// The number of values is fixed by the array and is not sent, so changing the array's length
// changes the wire form.
bool PetDomesticate::read(MessageReader& r) {
  if (!readMpid(r, player) || !r.u8(index)) return false;
  for (uint16_t& value : values)
    if (!r.u16(value)) return false;
  return true;
}
void PetDomesticate::write(MessageWriter& w) const {
  writeMpid(w, player);
  w.u8(index);
  for (const uint16_t value : values) w.u16(value);
}

bool HomeUnlockPet::read(MessageReader& r) { return r.u8(value); }
void HomeUnlockPet::write(MessageWriter& w) const { w.u8(value); }

bool PetFreeRequest::read(MessageReader& r) { return r.u8(index); }
void PetFreeRequest::write(MessageWriter& w) const { w.u8(index); }
bool PetJoinBattleRequest::read(MessageReader& r) { return r.u8(index) && r.u8(lansquenet); }
void PetJoinBattleRequest::write(MessageWriter& w) const {
  w.u8(index);
  w.u8(lansquenet);
}
bool PetShowRequest::read(MessageReader& r) { return r.u8(index) && r.u8(lansquenet); }
void PetShowRequest::write(MessageWriter& w) const {
  w.u8(index);
  w.u8(lansquenet);
}
// The name has a fixed width here and is sent in full, unlike the variable one in PetNameChange.
bool PetRenameRequest::read(MessageReader& r) { return r.u8(index) && readField(r, name); }
void PetRenameRequest::write(MessageWriter& w) const {
  w.u8(index);
  w.bytes(name, sizeof name);
}
// As in PetDomesticate, the array's length fixes how many 16-bit values are on the wire; here
// there is no player in front.
bool PetAddPointRequest::read(MessageReader& r) {
  if (!r.u8(index)) return false;
  for (uint16_t& value : values)
    if (!r.u16(value)) return false;
  return true;
}
void PetAddPointRequest::write(MessageWriter& w) const {
  w.u8(index);
  for (const uint16_t value : values) w.u16(value);
}
bool PetForgetSkillByItemRequest::read(MessageReader& r) {
  return r.u8(index) && r.u8(skillSlot) && r.u8(inventorySlot);
}
void PetForgetSkillByItemRequest::write(MessageWriter& w) const {
  w.u8(index);
  w.u8(skillSlot);
  w.u8(inventorySlot);
}

// The template members are defined only in this unit, so each id in use must be instantiated here
// or other units fail to link. These lines must come after the member definitions, since members
// not yet defined would not be emitted.
template struct PetCompositeFailed<kPetExtractFailed>;
template struct PetCompositeFailed<kPetDomesticateFailed>;
template struct PetCompositeFailed<kPetSkillCardFailed>;
template struct PetCompositeFailed<kPetSkillMaxNumFailed>;
template struct PetCompositeFailed<kPetSkillForgetFailed>;
template struct PetCompositeResult<kPetCompound>;
template struct PetCompositeResult<kPetSkillCard>;
template struct PetCompositePair<kPetCompoundFailed>;
template struct PetCompositePair<kPetSkillMaxNum>;
template struct PetCompositePair<kPetSkillForget>;

namespace {

using PetMessages =
    MessageList<PetShow, PetShowCancel, PetMove, PetRide, PetRideCancel, PetNameChange, PetList,
                PetAdd, PetFree, PetJoinBattle, PetLearnSkill, PetUpdateFaith, PetExtract,
                PetExtractFailed, PetCompound, PetCompoundFailed, PetDomesticate,
                PetDomesticateFailed, PetSkillCard, PetSkillCardFailed, PetSkillMaxNum,
                PetSkillMaxNumFailed, PetSkillForget, PetSkillForgetFailed, HomeUnlockPet,
                PetFreeRequest, PetJoinBattleRequest, PetShowRequest, PetRenameRequest,
                PetAddPointRequest, PetForgetSkillByItemRequest>;

}  // namespace

// True only if the message was both decoded and encoded again. A refused message sets known but
// leaves read at -1 and out unwritten.
bool reencodePet(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                 bool& known) {
  return PetMessages::reencode(id, data, length, out, read, known);
}

#define CVGAME_MESSAGE(M)                               \
  template int decode<M>(const uint8_t*, uint32_t, M&); \
  template void encode<M>(const M&, Bytes&);
// The names for the shared templates count as separate types, so each needs its own line here and
// its own entry in PetMessages.
CVGAME_MESSAGE(PetShow)
CVGAME_MESSAGE(PetShowCancel)
CVGAME_MESSAGE(PetMove)
CVGAME_MESSAGE(PetRide)
CVGAME_MESSAGE(PetRideCancel)
CVGAME_MESSAGE(PetNameChange)
CVGAME_MESSAGE(PetList)
CVGAME_MESSAGE(PetAdd)
CVGAME_MESSAGE(PetFree)
CVGAME_MESSAGE(PetJoinBattle)
CVGAME_MESSAGE(PetLearnSkill)
CVGAME_MESSAGE(PetUpdateFaith)
CVGAME_MESSAGE(PetExtract)
CVGAME_MESSAGE(PetExtractFailed)
CVGAME_MESSAGE(PetCompound)
CVGAME_MESSAGE(PetCompoundFailed)
CVGAME_MESSAGE(PetDomesticate)
CVGAME_MESSAGE(PetDomesticateFailed)
CVGAME_MESSAGE(PetSkillCard)
CVGAME_MESSAGE(PetSkillCardFailed)
CVGAME_MESSAGE(PetSkillMaxNum)
CVGAME_MESSAGE(PetSkillMaxNumFailed)
CVGAME_MESSAGE(PetSkillForget)
CVGAME_MESSAGE(PetSkillForgetFailed)
CVGAME_MESSAGE(HomeUnlockPet)
CVGAME_MESSAGE(PetFreeRequest)
CVGAME_MESSAGE(PetJoinBattleRequest)
CVGAME_MESSAGE(PetShowRequest)
CVGAME_MESSAGE(PetRenameRequest)
CVGAME_MESSAGE(PetAddPointRequest)
CVGAME_MESSAGE(PetForgetSkillByItemRequest)
#undef CVGAME_MESSAGE

}  // namespace cvgame::msg
