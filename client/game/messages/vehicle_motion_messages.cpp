// The wire forms of the vehicle motion, bone rotation and vehicle ability
// messages and of the local player's reports from a seat, through the
// bounded reader.
#include "client/game/messages/vehicle_motion_messages.h"

#include "message_codec.h"

namespace cvgame::msg {

using namespace codec;

// Reads and writes the bodies of vehicle messages field by field, with each read taking the fields
// in the order its write puts them. A read stops at the first field that fails and returns false,
// leaving later fields as they were. The reencode functions near the end pass an id and its bytes
// to one of two type lists. A VehicleAction's length depends on its kind: 11 bytes for the 2-byte
// id, the 8-byte handle and the kind, plus the body, so kind 1 takes 11 + 4 + 12 + 12 + 4 = 43.
// Sizes, read and write must change together.
uint32_t VehicleAction::sizeOfKind(uint8_t kind) {
  switch (kind) {
    case 0: return 12;
    case 1: return 43;
    case 3: return 19;
    case 4: return 23;
    case 5: return 39;
    default: return 11;
  }
}

// The kind is read ahead of the body because it decides which fields follow. Fields that belong to
// other kinds keep their earlier values, so look at kind before using any of them.
bool VehicleAction::read(MessageReader& r) {
  if (!readMpid(r, vehicle) || !r.u8(kind)) return false;
  switch (kind) {
    case 0: return r.u8(action);
    case 1:
      return r.f32(speed) && readFloats(r, target) && readFloats(r, position) && r.u32(moveMode);
    case 3: return r.u32(speech[0]) && r.u32(speech[1]);
    case 4: return readFloats(r, direction);
    case 5: return readField(r, unread) && readFloats(r, direction) && readFloats(r, position);
    // Kind 2 and the values above 5 carry no body, so such a message is complete after its 11
    // common bytes.
    default: return true;
  }
}
void VehicleAction::write(MessageWriter& w) const {
  writeMpid(w, vehicle);
  w.u8(kind);
  switch (kind) {
    case 0: w.u8(action); break;
    case 1:
      w.f32(speed);
      writeFloats(w, target);
      writeFloats(w, position);
      w.u32(moveMode);
      break;
    case 3:
      w.u32(speech[0]);
      w.u32(speech[1]);
      break;
    case 4: writeFloats(w, direction); break;
    case 5:
      // These bytes go out as read took them. They hold the two vectors at their offsets and bring
      // kind 5 to its 39 bytes.
      w.bytes(unread, sizeof unread);
      writeFloats(w, direction);
      writeFloats(w, position);
      break;
    // Nothing follows the kind here, which matches the default of read and the size 11.
    default: break;
  }
}

bool TurnBoneRotation::read(MessageReader& r) {
  return readMpid(r, vehicle) && r.u8(seat) && r.f32(yaw) && r.f32(pitch);
}
void TurnBoneRotation::write(MessageWriter& w) const {
  writeMpid(w, vehicle);
  w.u8(seat);
  w.f32(yaw);
  w.f32(pitch);
}

bool AttachBoneRotation::read(MessageReader& r) {
  return readMpid(r, vehicle) && r.u8(seat) && r.f32(angle);
}
void AttachBoneRotation::write(MessageWriter& w) const {
  writeMpid(w, vehicle);
  w.u8(seat);
  w.f32(angle);
}

// The handle and seat come after the vectors here, unlike in the bone rotations, where they lead.
// The last byte is kept so that write can return it unchanged.
bool VehicleAbilityUse::read(MessageReader& r) {
  return r.u32(ability) && readFloats(r, position) && readFloats(r, target) &&
         readMpid(r, vehicle) && r.u8(seat) && r.u8(unread);
}
void VehicleAbilityUse::write(MessageWriter& w) const {
  w.u32(ability);
  writeFloats(w, position);
  writeFloats(w, target);
  writeMpid(w, vehicle);
  w.u8(seat);
  w.u8(unread);
}

// Starts with stamp where VehicleAbilityUse has ability. The unread bytes sit between speed and
// the handle, so leaving them out would shift the handle and the seat.
bool VehicleAbilityUseRun::read(MessageReader& r) {
  return r.u32(stamp) && readFloats(r, position) && readFloats(r, direction) && r.f32(speed) &&
         readField(r, unread) && readMpid(r, vehicle) && r.u8(seat);
}
void VehicleAbilityUseRun::write(MessageWriter& w) const {
  w.u32(stamp);
  writeFloats(w, position);
  writeFloats(w, direction);
  w.f32(speed);
  w.bytes(unread, sizeof unread);
  writeMpid(w, vehicle);
  w.u8(seat);
}

// Differs from the run form in the middle: a destination and one flag byte stand where direction,
// speed and the unread bytes are.
bool VehicleAbilityUseRunToPos::read(MessageReader& r) {
  return r.u32(stamp) && readFloats(r, position) && readFloats(r, destination) && r.u8(flag) &&
         readMpid(r, vehicle) && r.u8(seat);
}
void VehicleAbilityUseRunToPos::write(MessageWriter& w) const {
  w.u32(stamp);
  writeFloats(w, position);
  writeFloats(w, destination);
  w.u8(flag);
  writeMpid(w, vehicle);
  w.u8(seat);
}

bool VehicleAbilityUseTurnToDir::read(MessageReader& r) {
  return r.u32(stamp) && readFloats(r, position) && readFloats(r, direction) && r.f32(turn) &&
         readMpid(r, vehicle) && r.u8(seat);
}
void VehicleAbilityUseTurnToDir::write(MessageWriter& w) const {
  w.u32(stamp);
  writeFloats(w, position);
  writeFloats(w, direction);
  w.f32(turn);
  writeMpid(w, vehicle);
  w.u8(seat);
}

// Both words between the vectors and the handle are carried as plain 32-bit values, and nothing
// here interprets them.
bool VehicleAbilityUseJump::read(MessageReader& r) {
  return r.u32(ability) && readFloats(r, position) && readFloats(r, direction) && r.u32(first) &&
         r.u32(second) && readMpid(r, vehicle) && r.u8(seat);
}
void VehicleAbilityUseJump::write(MessageWriter& w) const {
  w.u32(ability);
  writeFloats(w, position);
  writeFloats(w, direction);
  w.u32(first);
  w.u32(second);
  writeMpid(w, vehicle);
  w.u8(seat);
}

// Has the layout of VehicleAbilityUse without its closing byte, and its second vector is a
// direction instead of a target.
bool VehicleAbilityReport::read(MessageReader& r) {
  return r.u32(ability) && readFloats(r, position) && readFloats(r, direction) &&
         readMpid(r, vehicle) && r.u8(seat);
}
void VehicleAbilityReport::write(MessageWriter& w) const {
  w.u32(ability);
  writeFloats(w, position);
  writeFloats(w, direction);
  writeMpid(w, vehicle);
  w.u8(seat);
}

bool VehicleRunReport::read(MessageReader& r) {
  // The byte named zero is taken as it comes and is not compared with 0, so write returns the
  // value that was read.
  return r.u32(ability) && readFloats(r, position) && readFloats(r, direction) &&
         r.f32(moveAngle) && r.f32(speed) && r.u8(zero) && readMpid(r, vehicle) && r.u8(seat);
}
void VehicleRunReport::write(MessageWriter& w) const {
  w.u32(ability);
  writeFloats(w, position);
  writeFloats(w, direction);
  w.f32(moveAngle);
  w.f32(speed);
  w.u8(zero);
  writeMpid(w, vehicle);
  w.u8(seat);
}

bool VehiclePassengerLocations::read(MessageReader& r) {
  uint8_t count = 0;
  // The size is checked before the list grows, so a count larger than the remaining bytes is
  // refused without allocating. The product is 64-bit, and a count of 0 passes and gives an empty
  // list.
  if (!readMpid(r, vehicle) || !r.u8(count) || !r.fits(uint64_t{kSeatSize} * count)) return false;
  // Replaces the length of an earlier list. If a seat then fails to read, the list keeps its new
  // length with some entries unfilled, so the result must be checked before seats is used.
  seats.resize(count);
  for (Seat& one : seats)
    if (!r.u8(one.seat) || !readFloats(r, one.position) || !readFloats(r, one.direction))
      return false;
  return true;
}
void VehiclePassengerLocations::write(MessageWriter& w) const {
  writeMpid(w, vehicle);
  // The count travels as one byte, so a list has to stay within 255 seats for the count to agree
  // with the entries after it.
  w.u8(static_cast<uint8_t>(seats.size()));
  for (const Seat& one : seats) {
    w.u8(one.seat);
    writeFloats(w, one.position);
    writeFloats(w, one.direction);
  }
}

// Neither bone report carries a vehicle handle or a seat, unlike the rotations above.
bool TurnBoneReport::read(MessageReader& r) { return r.f32(pitch) && r.f32(turnTime); }
void TurnBoneReport::write(MessageWriter& w) const {
  w.f32(pitch);
  w.f32(turnTime);
}

bool AttachBoneReport::read(MessageReader& r) { return r.f32(angle); }
void AttachBoneReport::write(MessageWriter& w) const { w.f32(angle); }

namespace {

using ReceivedMessages =
    MessageList<VehicleAction, TurnBoneRotation, AttachBoneRotation, VehicleAbilityUse,
                VehicleAbilityUseRun, VehicleAbilityUseRunToPos, VehicleAbilityUseTurnToDir,
                VehicleAbilityUseJump>;
using ReportMessages =
    MessageList<VehicleAbilityReport, VehicleRunReport, VehicleRunToPosReport, VehicleTurnReport,
                VehicleJumpReport, VehiclePassengerLocations, TurnBoneReport, AttachBoneReport>;

}  // namespace

// Looks the id up among the eight types of ReceivedMessages. Reports belong to the other list and
// go through reencodeVehicleReport.
bool reencodeVehicleMotion(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                           bool& known) {
  return ReceivedMessages::reencode(id, data, length, out, read, known);
}

bool reencodeVehicleReport(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                           bool& known) {
  return ReportMessages::reencode(id, data, length, out, read, known);
}

// Instantiates decode and encode for one message type in this translation unit, so that callers
// elsewhere can link to them with just the declarations.
#define CVGAME_MESSAGE(M)                               \
  template int decode<M>(const uint8_t*, uint32_t, M&); \
  template void encode<M>(const M&, Bytes&);
CVGAME_MESSAGE(VehicleAction)
CVGAME_MESSAGE(TurnBoneRotation)
CVGAME_MESSAGE(AttachBoneRotation)
CVGAME_MESSAGE(VehicleAbilityUse)
CVGAME_MESSAGE(VehicleAbilityUseRun)
CVGAME_MESSAGE(VehicleAbilityUseRunToPos)
CVGAME_MESSAGE(VehicleAbilityUseTurnToDir)
CVGAME_MESSAGE(VehicleAbilityUseJump)
CVGAME_MESSAGE(VehicleAbilityReport)
CVGAME_MESSAGE(VehicleRunReport)
CVGAME_MESSAGE(VehiclePassengerLocations)
CVGAME_MESSAGE(TurnBoneReport)
CVGAME_MESSAGE(AttachBoneReport)
#undef CVGAME_MESSAGE

}  // namespace cvgame::msg
