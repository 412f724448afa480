// The wire forms of the vehicle and seat messages, through the bounded
// reader.
#include "client/game/messages/vehicle_messages.h"

#include "message_codec.h"

namespace cvgame::msg {

using namespace codec;

namespace {

// Reads and writes the messages about vehicles, their seats and their passengers, and the requests
// a player makes about them. Small helpers handle the entity reference and the seated record, and
// the larger messages are built from them. Where a count comes from the wire, the read checks it
// against the bytes left before it resizes a vector, then fills the elements one by one. The
// writes derive those counts from the vectors. A lookup list and a set of template instantiations
// close the code, and a new message has to be entered in both.
bool readEntity(MessageReader& r, EntityRef& entity) {
  return r.u32(entity.type) && readMpid(r, entity.id);
}
void writeEntity(MessageWriter& w, const EntityRef& entity) {
  w.u32(entity.type);
  writeMpid(w, entity.id);
}
// Signed values go through the unsigned writer; the conversion keeps the bits, so -1 is written as
// 0xFFFFFFFF and i32 reads -1 again.
void writeI32(MessageWriter& w, int32_t value) { w.u32(static_cast<uint32_t>(value)); }

bool readSeated(MessageReader& r, SeatedRecord& record) {
  // The three unread parts lie between the fields that are used. They must be read to keep the
  // later fields in place, and are stored so that writeSeated can repeat them. The bytes taken
  // here must add up to SeatedRecord::kSize, which VehicleAppear relies on for its size check.
  return readEntity(r, record.passenger) && r.u8(record.seat) && readField(r, record.unread1) &&
         r.f32(record.turnYaw) && readField(r, record.unread2) && r.f32(record.attachAngle) &&
         readField(r, record.unread3);
}
void writeSeated(MessageWriter& w, const SeatedRecord& record) {
  writeEntity(w, record.passenger);
  w.u8(record.seat);
  w.bytes(record.unread1, sizeof record.unread1);
  w.f32(record.turnYaw);
  w.bytes(record.unread2, sizeof record.unread2);
  w.f32(record.attachAngle);
  w.bytes(record.unread3, sizeof record.unread3);
}

}  // namespace

bool VehicleAppear::read(MessageReader& r) {
  // The counts are locals because the vectors carry their own sizes afterwards; keeping both would
  // allow them to disagree.
  uint32_t seatedCount = 0;
  uint32_t aboardCount = 0;
  // Everything of fixed size is read in one chain, ending with both counts. They stand together in
  // front of the two lists, so the space for both lists can be checked at once.
  if (!(readMpid(r, vehicle) && r.u32(vehicleId) && readField(r, unread) &&
        readFloats(r, position) && readFloats(r, direction) && readFloats(r, moveTarget) &&
        r.u8(state) && r.u8(action) && r.u8(moveKind) && r.f32(speed) && r.i32(hp) && r.i32(mp) &&
        r.i32(ep) && r.i32(maxHp) && r.i32(maxMp) && r.i32(maxEp) && r.u32(level) &&
        r.u32(faction) && r.u32(ability) && readMpid(r, carrier) && r.u8(carrierSeat) &&
        r.u32(seatedCount) && r.u32(aboardCount)))
    return false;
  // Both counts must fit the message before anything is reserved.
  if (seatedCount > kMaxAppearSeats ||
      !r.fits(uint64_t{seatedCount} * SeatedRecord::kSize + uint64_t{aboardCount} * kAboardSize))
    return false;
  // Resizing is safe to do only after the check above, which works in 64 bits: a count of
  // 4294967295 times the entry size would wrap in 32 bits and could pass as a small number. The
  // resize also drops any records left from an earlier read into the same object.
  seated.resize(seatedCount);
  for (SeatedRecord& record : seated)
    if (!readSeated(r, record)) return false;
  // The number aboard has no fixed cap like the seats; it is bounded by the bytes the message
  // really holds.
  aboard.resize(aboardCount);
  for (EntityRef& entity : aboard)
    if (!readEntity(r, entity)) return false;
  return true;
}
void VehicleAppear::write(MessageWriter& w) const {
  writeMpid(w, vehicle);
  w.u32(vehicleId);
  w.bytes(unread, sizeof unread);
  writeFloats(w, position);
  writeFloats(w, direction);
  writeFloats(w, moveTarget);
  w.u8(state);
  w.u8(action);
  w.u8(moveKind);
  w.f32(speed);
  // The order must match the read chain: the three current values first, then the three maxima,
  // not pairs of current and maximum.
  for (int32_t value : {hp, mp, ep, maxHp, maxMp, maxEp}) writeI32(w, value);
  w.u32(level);
  w.u32(faction);
  w.u32(ability);
  writeMpid(w, carrier);
  w.u8(carrierSeat);
  // Both sizes are written before either list, as read expects. With 2 seated and 3 aboard the
  // bytes run 2, 3, two seated records, three entity references.
  w.u32(static_cast<uint32_t>(seated.size()));
  w.u32(static_cast<uint32_t>(aboard.size()));
  for (const SeatedRecord& record : seated) writeSeated(w, record);
  for (const EntityRef& entity : aboard) writeEntity(w, entity);
}

bool VehicleDisappear::read(MessageReader& r) { return readMpid(r, vehicle); }
void VehicleDisappear::write(MessageWriter& w) const { writeMpid(w, vehicle); }

// The passenger is a full entity reference, type before id, and not just an id as the vehicle is
// elsewhere.
bool EnterVehicleFailed::read(MessageReader& r) { return readEntity(r, passenger) && r.u32(code); }
void EnterVehicleFailed::write(MessageWriter& w) const {
  writeEntity(w, passenger);
  w.u32(code);
}

// The message has no body, so there is nothing to read that could fail, and the write adds no
// bytes.
bool EnterVehicleAboardFailed::read(MessageReader&) { return true; }
void EnterVehicleAboardFailed::write(MessageWriter&) const {}

// The three passenger messages with a trailing byte share one form.
#define CVGAME_PASSENGER_WITH_BYTE(M, field)                                \
  bool M::read(MessageReader& r) {                                          \
    return readMpid(r, vehicle) && readEntity(r, passenger) && r.u8(field); \
  }                                                                         \
  void M::write(MessageWriter& w) const {                                   \
    writeMpid(w, vehicle);                                                  \
    writeEntity(w, passenger);                                              \
    w.u8(field);                                                            \
  }
// The second argument names the member that receives the last byte: place for a removal, seat for
// the other two. The layout on the wire is the same for all three.
CVGAME_PASSENGER_WITH_BYTE(VehicleAppendPassenger, seat)
CVGAME_PASSENGER_WITH_BYTE(VehicleRemovePassenger, place)
CVGAME_PASSENGER_WITH_BYTE(VehicleChangePassengerSeat, seat)
#undef CVGAME_PASSENGER_WITH_BYTE

#define CVGAME_PASSENGER_ABOARD(M)                                                            \
  bool M::read(MessageReader& r) { return readMpid(r, vehicle) && readEntity(r, passenger); } \
  void M::write(MessageWriter& w) const {                                                     \
    writeMpid(w, vehicle);                                                                    \
    writeEntity(w, passenger);                                                                \
  }
CVGAME_PASSENGER_ABOARD(VehicleAppendPassengerAboard)
CVGAME_PASSENGER_ABOARD(VehicleRemovePassengerAboard)
#undef CVGAME_PASSENGER_ABOARD

bool VehicleRemoveAllPassengers::read(MessageReader& r) {
  // No passenger is named, since the message covers all of them; only the vehicle and the place
  // byte are sent.
  return readMpid(r, vehicle) && r.u8(place);
}
void VehicleRemoveAllPassengers::write(MessageWriter& w) const {
  writeMpid(w, vehicle);
  w.u8(place);
}

bool VehicleRemoveAllPassengersAboard::read(MessageReader& r) { return readMpid(r, vehicle); }
void VehicleRemoveAllPassengersAboard::write(MessageWriter& w) const { writeMpid(w, vehicle); }

bool VehicleAttributeMessage::read(MessageReader& r) {
  // The six integers have the same order as in VehicleAppear, current values before maxima, but
  // the floats that follow belong to this message only.
  if (!(readMpid(r, vehicle) && r.i32(curHp) && r.i32(curMp) && r.i32(curEp) && r.i32(maxHp) &&
        r.i32(maxMp) && r.i32(maxEp)))
    return false;
  // The number of floats is fixed by the size of values and is not on the wire, so changing that
  // array changes the message format. A message that ends among them fails, with the earlier ones
  // already stored.
  for (float& value : values)
    if (!r.f32(value)) return false;
  return true;
}
void VehicleAttributeMessage::write(MessageWriter& w) const {
  writeMpid(w, vehicle);
  for (int32_t value : {curHp, curMp, curEp, maxHp, maxMp, maxEp}) writeI32(w, value);
  // The whole array goes out without a count in front, matching the loop in read.
  for (float value : values) w.f32(value);
}

bool SeatSkillPointInfo::read(MessageReader& r) {
  uint8_t count = 0;
  // Each pair takes two bytes, so a count of 3 needs 6 bytes still in the message. The check runs
  // after count is read, which the order of the && chain guarantees, and before the vector is
  // resized.
  if (!(r.i32(points) && r.u8(count) && r.fits(uint64_t{count} * 2))) return false;
  // The count is a single byte, so this makes at most 255 pairs. A count of zero gives an empty
  // list and a successful read.
  pairs.resize(count);
  for (Pair& pair : pairs)
    if (!(r.u8(pair.skill) && r.u8(pair.added))) return false;
  return true;
}
void SeatSkillPointInfo::write(MessageWriter& w) const {
  writeI32(w, points);
  // The count is taken from the vector and sent as one byte, so the list must hold no more than
  // 255 pairs. A list that came from read always does.
  w.u8(static_cast<uint8_t>(pairs.size()));
  for (const Pair& pair : pairs) {
    w.u8(pair.skill);
    w.u8(pair.added);
  }
}

// The points come last here, after the skill and its added value, while SeatSkillPointInfo sends
// them first.
bool SeatSkillPoint::read(MessageReader& r) { return r.u8(skill) && r.u8(added) && r.i32(points); }
void SeatSkillPoint::write(MessageWriter& w) const {
  w.u8(skill);
  w.u8(added);
  writeI32(w, points);
}

bool SeatSkillPoints::read(MessageReader& r) { return r.i32(points); }
void SeatSkillPoints::write(MessageWriter& w) const { writeI32(w, points); }

bool EnterVehicleRequest::read(MessageReader& r) { return readMpid(r, vehicle); }
void EnterVehicleRequest::write(MessageWriter& w) const { writeMpid(w, vehicle); }
bool EnterVehicleAboardRequest::read(MessageReader& r) { return readMpid(r, vehicle); }
void EnterVehicleAboardRequest::write(MessageWriter& w) const { writeMpid(w, vehicle); }
// Like the failure message without a body, the two leave requests consist of their id alone; the
// empty methods are still needed because the codec templates are instantiated for them.
bool LeaveVehicleRequest::read(MessageReader&) { return true; }
void LeaveVehicleRequest::write(MessageWriter&) const {}
bool LeaveVehicleAboardRequest::read(MessageReader&) { return true; }
void LeaveVehicleAboardRequest::write(MessageWriter&) const {}
bool ChangeSeatRequest::read(MessageReader& r) { return r.u8(seat); }
void ChangeSeatRequest::write(MessageWriter& w) const { w.u8(seat); }
// Unlike ChangeSeatRequest, which sends only a seat, this one names the vehicle first.
bool ChangeVehicleRequest::read(MessageReader& r) { return readMpid(r, vehicle) && r.u8(seat); }
void ChangeVehicleRequest::write(MessageWriter& w) const {
  writeMpid(w, vehicle);
  w.u8(seat);
}
bool AddSeatSkillPointRequest::read(MessageReader& r) { return r.u8(skill); }
void AddSeatSkillPointRequest::write(MessageWriter& w) const { w.u8(skill); }

namespace {

using VehicleMessages = MessageList<
    VehicleAppear, VehicleDisappear, EnterVehicleFailed, EnterVehicleAboardFailed,
    VehicleAppendPassenger, VehicleRemovePassenger, VehicleChangePassengerSeat,
    VehicleRemoveAllPassengers, VehicleAppendPassengerAboard, VehicleRemovePassengerAboard,
    VehicleRemoveAllPassengersAboard, VehicleAttributeMessage, SeatSkillPointInfo, SeatSkillPoint,
    SeatSkillPoints, EnterVehicleRequest, EnterVehicleAboardRequest, LeaveVehicleRequest,
    LeaveVehicleAboardRequest, ChangeSeatRequest, ChangeVehicleRequest, AddSeatSkillPointRequest>;

}  // namespace

// One list covers both the server messages and the requests about vehicles, so a single lookup
// settles the id.
bool reencodeVehicle(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                     bool& known) {
  return VehicleMessages::reencode(id, data, length, out, read, known);
}

// The macro produces two explicit instantiations per type. They must stand inside the namespace
// that encloses the templates, which is why this block comes before its closing brace.
#define CVGAME_MESSAGE(M)                               \
  template int decode<M>(const uint8_t*, uint32_t, M&); \
  template void encode<M>(const M&, Bytes&);
CVGAME_MESSAGE(VehicleAppear)
CVGAME_MESSAGE(VehicleDisappear)
CVGAME_MESSAGE(EnterVehicleFailed)
CVGAME_MESSAGE(EnterVehicleAboardFailed)
CVGAME_MESSAGE(VehicleAppendPassenger)
CVGAME_MESSAGE(VehicleRemovePassenger)
CVGAME_MESSAGE(VehicleChangePassengerSeat)
CVGAME_MESSAGE(VehicleRemoveAllPassengers)
CVGAME_MESSAGE(VehicleAppendPassengerAboard)
CVGAME_MESSAGE(VehicleRemovePassengerAboard)
CVGAME_MESSAGE(VehicleRemoveAllPassengersAboard)
CVGAME_MESSAGE(VehicleAttributeMessage)
CVGAME_MESSAGE(SeatSkillPointInfo)
CVGAME_MESSAGE(SeatSkillPoint)
CVGAME_MESSAGE(SeatSkillPoints)
CVGAME_MESSAGE(EnterVehicleRequest)
CVGAME_MESSAGE(EnterVehicleAboardRequest)
CVGAME_MESSAGE(LeaveVehicleRequest)
CVGAME_MESSAGE(LeaveVehicleAboardRequest)
CVGAME_MESSAGE(ChangeSeatRequest)
CVGAME_MESSAGE(ChangeVehicleRequest)
CVGAME_MESSAGE(AddSeatSkillPointRequest)
#undef CVGAME_MESSAGE

}  // namespace cvgame::msg
