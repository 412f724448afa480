// The wire forms of the login road's messages. Every read goes through the
// bounded reader, so a message shorter than a field, or a block longer than
// the bytes left, is refused before anything is kept.
#include "client/game/messages/login_messages.h"

#include <cstring>

#include "client/game/messages/action_bar_messages.h"
#include "client/game/messages/appear_messages.h"
#include "client/game/messages/battle_bonus_messages.h"
#include "client/game/messages/chat_messages.h"
#include "client/game/messages/craft_messages.h"
#include "client/game/messages/emote_messages.h"
#include "client/game/messages/gm_messages.h"
#include "client/game/messages/home_messages.h"
#include "client/game/messages/inventory_messages.h"
#include "client/game/messages/item_messages.h"
#include "client/game/messages/item_use_messages.h"
#include "client/game/messages/loot_messages.h"
#include "client/game/messages/mail_messages.h"
#include "client/game/messages/mall_messages.h"
#include "client/game/messages/marriage_messages.h"
#include "client/game/messages/movement_messages.h"
#include "client/game/messages/network_delay_messages.h"
#include "client/game/messages/npc_messages.h"
#include "client/game/messages/pet_messages.h"
#include "client/game/messages/player_notice_messages.h"
#include "client/game/messages/resurrection_messages.h"
#include "client/game/messages/skill_messages.h"
#include "client/game/messages/team_head_icon_messages.h"
#include "client/game/messages/team_messages.h"
#include "client/game/messages/team_request_messages.h"
#include "client/game/messages/trade_messages.h"
#include "message_codec.h"
#include "orvix/kernel/logger.h"

namespace cvgame::msg {

using zephrin::MessageReader;

// Turns the login messages into bytes and back, and routes a whole message by its id. A type's
// read and write name the same fields in the same order, so a change to one has to be made in the
// other. Writers append to the Bytes object that their MessageWriter was built on. reencode looks
// at the id first, then tries the envelope ids, the list of login types and the other message
// families in turn, until one of them claims the message.
void MessageWriter::f32(float value) {
  uint32_t bits;
  // Copying the bits keeps the float's exact pattern and avoids an aliasing cast; 1.0f goes out as
  // the word 0x3F800000.
  std::memcpy(&bits, &value, sizeof bits);
  u32(bits);
}

// A count of zero appends nothing whatever the pointer is, which matters because data() of an
// empty vector may be null.
void MessageWriter::bytes(const void* data, size_t count) {
  const auto* p = static_cast<const uint8_t*>(data);
  if (count != 0) out_.insert(out_.end(), p, p + count);
}

// The text stops at the first zero byte, and a field without one gives its full size, so no
// terminator is needed. A four-byte field holding 'a', 'b', 0, 'x' gives "ab".
std::string fieldText(const char* field, size_t size) {
  const void* end = std::memchr(field, 0, size);
  return std::string(field, end != nullptr ? static_cast<const char*>(end) - field : size);
}

// The field is cleared first, so no bytes of an older, longer text go out behind the new one. A
// text that fills the field is cut to leave one closing zero: with size 4, "abc" fits whole and
// "abcd" is kept as "abc". The size must be at least 1.
void setFieldText(char* field, size_t size, std::string_view text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), text.size() < size ? text.size() : size - 1);
}

using namespace codec;

bool NetEvent::read(MessageReader& r) { return r.u8(kind); }
void NetEvent::write(MessageWriter& w) const { w.u8(kind); }

bool LoginError::read(MessageReader& r) { return r.u32(code); }
void LoginError::write(MessageWriter& w) const { w.u32(code); }

bool GuardPassword::read(MessageReader& r) {
  return readField(r, challenge) && r.u32(seed) && r.u32(token);
}
void GuardPassword::write(MessageWriter& w) const {
  w.bytes(challenge, sizeof challenge);
  w.u32(seed);
  w.u32(token);
}

bool GuardWrong::read(MessageReader&) { return true; }
void GuardWrong::write(MessageWriter&) const {}
bool BackToLogin::read(MessageReader&) { return true; }
void BackToLogin::write(MessageWriter&) const {}

// The two signed members travel as unsigned 16-bit words, hence the temporaries. They are assigned
// even when the chain fails, and a failure before them sets both to 0, so the record may be used
// only after a true result.
bool RoleRecord::read(MessageReader& r) {
  uint16_t levelBits = 0, mapBits = 0;
  const bool ok = r.u8(slot) && readField(r, name) && r.u32(roleId) && r.u8(race) && r.u16(job) &&
                  r.u8(look) && readField(r, lookFields) && r.u16(levelBits) && r.u16(mapBits) &&
                  r.u16(equipLength) && r.u16(secondLength) && r.u8(equipSet) && r.u8(lookField5) &&
                  r.u64(switches) && readFloats(r, position);
  // The cast restores the sign: a wire word of 0xFFFF becomes -1.
  level = static_cast<int16_t>(levelBits);
  mapId = static_cast<int16_t>(mapBits);
  return ok;
}
void RoleRecord::write(MessageWriter& w) const {
  w.u8(slot);
  w.bytes(name, sizeof name);
  w.u32(roleId);
  w.u8(race);
  w.u16(job);
  w.u8(look);
  w.bytes(lookFields, sizeof lookFields);
  w.u16(static_cast<uint16_t>(level));
  w.u16(static_cast<uint16_t>(mapId));
  w.u16(equipLength);
  w.u16(secondLength);
  w.u8(equipSet);
  w.u8(lookField5);
  w.u64(switches);
  writeFloats(w, position);
}

// The fixed head comes first with the role count in its middle, and the entries follow the head. A
// failure part way through leaves roles resized and partly filled, so the list counts only when
// this returns true.
bool RoleList::read(MessageReader& r) {
  int8_t count = 0;
  if (!(r.u32(loginWords[0]) && r.u32(loginWords[1]) && readField(r, unread1) &&
        r.u8(fatigueState) && r.u32(seed) && r.u32(serverTime) && r.u32(token) && r.i8(count) &&
        readField(r, unread2) && r.u32(serverIndex) && r.u16(onlineSeconds) &&
        r.u16(countdownSeconds)))
    return false;
  // The count is read as a signed byte, so 0x80 and above come out negative. Testing both ends
  // before the resize keeps a negative count from turning into a huge size_t.
  if (count < 0 || count > kMaxRoles) return false;
  roles.resize(static_cast<size_t>(count));
  for (RoleEntry& role : roles) {
    // An entry's blocks have no length of their own in front of them. Their sizes come from the
    // record just read, so the record must come first and the two blocks must keep this order:
    // lengths of 40 and 12 take 40 bytes for equip, then 12 for second.
    if (!role.record.read(r) || !readBlock(r, role.equip, role.record.equipLength) ||
        !readBlock(r, role.second, role.record.secondLength))
      return false;
  }
  return true;
}
// The block sizes are not written from the vectors. Whoever builds a list must set
// record.equipLength and record.secondLength to the sizes of equip and second, or the reader will
// split the entries at the wrong place.
void RoleList::write(MessageWriter& w) const {
  w.u32(loginWords[0]);
  w.u32(loginWords[1]);
  w.bytes(unread1, sizeof unread1);
  w.u8(fatigueState);
  w.u32(seed);
  w.u32(serverTime);
  w.u32(token);
  // RoleList::read takes this byte as signed and refuses more than kMaxRoles, so a longer list
  // would not be read back.
  w.u8(static_cast<uint8_t>(roles.size()));
  w.bytes(unread2, sizeof unread2);
  w.u32(serverIndex);
  w.u16(onlineSeconds);
  w.u16(countdownSeconds);
  for (const RoleEntry& role : roles) {
    role.record.write(w);
    w.bytes(role.equip.data(), role.equip.size());
    w.bytes(role.second.data(), role.second.size());
  }
}

// The unread bytes lie between the record and its block, unlike in RoleList, where the block
// follows at once. The record's secondLength is read too, but no second block follows here.
bool CreateRoleResult::read(MessageReader& r) {
  return r.u8(slot) && record.read(r) && readField(r, unread) &&
         readBlock(r, equip, record.equipLength);
}
// As in RoleList, record.equipLength must already equal equip.size().
void CreateRoleResult::write(MessageWriter& w) const {
  w.u8(slot);
  record.write(w);
  w.bytes(unread, sizeof unread);
  w.bytes(equip.data(), equip.size());
}

bool DeleteRoleResult::read(MessageReader& r) { return r.u8(slot); }
void DeleteRoleResult::write(MessageWriter& w) const { w.u8(slot); }

bool PlayerError::read(MessageReader& r) { return readField(r, unread) && r.u32(code); }
void PlayerError::write(MessageWriter& w) const {
  w.bytes(unread, sizeof unread);
  w.u32(code);
}

bool GatewayConnect::read(MessageReader& r) { return r.u32(seed) && r.u32(tick); }
void GatewayConnect::write(MessageWriter& w) const {
  w.u32(seed);
  w.u32(tick);
}

bool GatewayError::read(MessageReader& r) { return r.u32(code); }
void GatewayError::write(MessageWriter& w) const { w.u32(code); }

bool PlayerSelect::read(MessageReader& r) { return readMpid(r, account); }
void PlayerSelect::write(MessageWriter& w) const { writeMpid(w, account); }
bool UpdateAccount::read(MessageReader& r) { return readMpid(r, account); }
void UpdateAccount::write(MessageWriter& w) const { writeMpid(w, account); }
bool UpdateRole::read(MessageReader& r) { return readMpid(r, role); }
void UpdateRole::write(MessageWriter& w) const { writeMpid(w, role); }

// The offset is not an index into record: kRecordOffset itself names record[0], and kRecordOffset
// + 4 names record[4]. It must not be below kRecordOffset. The reader is given just the rest of
// the record, so a read near the end stays within it.
uint32_t PlayerLogin::recordU32(uint32_t offset) const {
  MessageReader r(record + (offset - kRecordOffset), kRecordSize - (offset - kRecordOffset));
  uint32_t value = 0;
  r.u32(value);
  return value;
}
uint16_t PlayerLogin::recordU16(uint32_t offset) const {
  MessageReader r(record + (offset - kRecordOffset), kRecordSize - (offset - kRecordOffset));
  uint16_t value = 0;
  r.u16(value);
  return value;
}
float PlayerLogin::recordF32(uint32_t offset) const {
  MessageReader r(record + (offset - kRecordOffset), kRecordSize - (offset - kRecordOffset));
  float value = 0;
  r.f32(value);
  return value;
}
// The value goes through MessageWriter so that its bytes lie in the order the matching reader
// expects. The copy is not bounded by the record's size: the caller must pick an offset that
// leaves room for the four bytes.
void PlayerLogin::setRecordU32(uint32_t offset, uint32_t value) {
  Bytes bytes;
  MessageWriter(bytes).u32(value);
  std::memcpy(record + (offset - kRecordOffset), bytes.data(), bytes.size());
}
void PlayerLogin::setRecordU16(uint32_t offset, uint16_t value) {
  Bytes bytes;
  MessageWriter(bytes).u16(value);
  std::memcpy(record + (offset - kRecordOffset), bytes.data(), bytes.size());
}
// The float takes the same route as a 32-bit word, so it needs four bytes of room as well.
void PlayerLogin::setRecordF32(uint32_t offset, float value) {
  Bytes bytes;
  MessageWriter(bytes).f32(value);
  std::memcpy(record + (offset - kRecordOffset), bytes.data(), bytes.size());
}

// The class extension is the one part whose size varies. It comes last, directly after the word
// that gives its length; a length of 0 stands for an empty extension.
bool PlayerLogin::read(MessageReader& r) {
  uint32_t streamLength = 0;
  return readMpid(r, user) && readMpid(r, role) && r.u8(kind) && readField(r, record) &&
         r.u64(secondsLeftA) && r.u8(unread) && r.u64(secondsLeftB) && r.u32(faction) &&
         r.u32(streamLength) && readBlock(r, classExtension, streamLength);
}
void PlayerLogin::write(MessageWriter& w) const {
  writeMpid(w, user);
  writeMpid(w, role);
  w.u8(kind);
  w.bytes(record, sizeof record);
  w.u64(secondsLeftA);
  w.u8(unread);
  w.u64(secondsLeftB);
  w.u32(faction);
  // The length is taken from the vector itself, so no separate member has to be kept in step with
  // it, unlike the role records' equipLength.
  w.u32(static_cast<uint32_t>(classExtension.size()));
  w.bytes(classExtension.data(), classExtension.size());
}

bool Teleport::read(MessageReader& r) {
  return r.u32(mapId) && readFloats(r, position) && r.u32(homeId) && r.u8(kind);
}
void Teleport::write(MessageWriter& w) const {
  w.u32(mapId);
  writeFloats(w, position);
  w.u32(homeId);
  w.u8(kind);
}

bool ChangeRegion::read(MessageReader& r) { return readField(r, unread) && r.i32(regionIndex); }
void ChangeRegion::write(MessageWriter& w) const {
  w.bytes(unread, sizeof unread);
  // The cast keeps the same 32 bits, so -1 goes out as 0xFFFFFFFF and i32 reads it back as -1.
  w.u32(static_cast<uint32_t>(regionIndex));
}

bool MaxLevel::read(MessageReader& r) { return r.u8(level); }
void MaxLevel::write(MessageWriter& w) const { w.u8(level); }

// Takes raw bytes with a size, so a zero byte inside the data is copied like the others. Clearing
// first removes the rest of an older password, and input that would fill the field is cut by one
// byte so that the last stays zero. A size of 0 leaves the field zeroed and does not touch data,
// which may then be null.
void Login::setPassword(const uint8_t* data, size_t size) {
  std::memset(password, 0, sizeof password);
  if (size != 0) std::memcpy(password, data, size < sizeof password ? size : sizeof password - 1);
}
bool Login::read(MessageReader& r) {
  return readField(r, account) && readField(r, password) && r.u32(version) && readField(r, mac);
}
void Login::write(MessageWriter& w) const {
  w.bytes(account, sizeof account);
  w.bytes(password, sizeof password);
  w.u32(version);
  w.bytes(mac, sizeof mac);
}

bool KeepAlive::read(MessageReader& r) { return r.u32(token) && r.u32(tick); }
void KeepAlive::write(MessageWriter& w) const {
  w.u32(token);
  w.u32(tick);
}

bool GuardAnswer::read(MessageReader& r) {
  return r.u32(loginWords[0]) && r.u32(loginWords[1]) && readField(r, zero) && readField(r, answer);
}
void GuardAnswer::write(MessageWriter& w) const {
  w.u32(loginWords[0]);
  w.u32(loginWords[1]);
  // The member is written as it stands rather than forced to zero, so a message that was read goes
  // back out with the bytes it came with.
  w.bytes(zero, sizeof zero);
  w.bytes(answer, sizeof answer);
}

bool EnterWorld::read(MessageReader& r) {
  return r.u32(loginWords[0]) && r.u32(loginWords[1]) && readField(r, zero) && r.u8(slot);
}
void EnterWorld::write(MessageWriter& w) const {
  w.u32(loginWords[0]);
  w.u32(loginWords[1]);
  w.bytes(zero, sizeof zero);
  w.u8(slot);
}

bool CreateRole::read(MessageReader& r) {
  return r.u8(slot) && readField(r, name) && r.u8(race) && r.u16(classBit) && r.u8(reserved) &&
         r.u8(sex) && r.u8(hairStyle) && r.u8(hairColour) && r.u8(faceStyle) && r.u8(skinColour) &&
         r.u8(eyeColour) && readField(r, mac);
}
void CreateRole::write(MessageWriter& w) const {
  w.u8(slot);
  w.bytes(name, sizeof name);
  w.u8(race);
  w.u16(classBit);
  w.u8(reserved);
  w.u8(sex);
  w.u8(hairStyle);
  w.u8(hairColour);
  w.u8(faceStyle);
  w.u8(skinColour);
  w.u8(eyeColour);
  w.bytes(mac, sizeof mac);
}

bool DeleteRole::read(MessageReader& r) { return r.u8(slot) && readField(r, mac); }
void DeleteRole::write(MessageWriter& w) const {
  w.u8(slot);
  w.bytes(mac, sizeof mac);
}

bool MapLoaded::read(MessageReader& r) { return r.u8(afterEntry); }
void MapLoaded::write(MessageWriter& w) const { w.u8(afterEntry); }

bool RegionByPosition::read(MessageReader& r) {
  return readField(r, padding) && r.i32(regionIndex) && readFloats(r, position);
}
void RegionByPosition::write(MessageWriter& w) const {
  w.bytes(padding, sizeof padding);
  w.u32(static_cast<uint32_t>(regionIndex));
  writeFloats(w, position);
}

// Reads a message wrapped inside another. The two lengths and the tag are read into locals and
// checked against each other before the inner bytes are taken; role, however, is already filled by
// then, so it means nothing after a false result.
bool Relay::read(MessageReader& r) {
  uint32_t outer = 0, length = 0;
  uint16_t innerTag = 0;
  if (!(r.u32(outer) && r.u16(innerTag) && r.u32(length) && readMpid(r, role))) return false;
  // The inner message must fill the rest exactly, with no trailing bytes, and the outer length
  // must be 14 more than the inner one: 10 inner bytes need a length of 10 and an outer length of
  // 24. The length is compared with the bytes really present before 14 is added to it.
  if (innerTag != kRelay || length != r.remaining() || outer != length + 14) return false;
  return readBlock(r, inner, length);
}
// The header's lengths both come from inner, and the tag is fixed, so what is written here meets
// the checks made in read.
void Relay::write(MessageWriter& w) const {
  const auto length = static_cast<uint32_t>(inner.size());
  w.u32(length + 14);
  w.u16(kRelay);
  w.u32(length);
  writeMpid(w, role);
  w.bytes(inner.data(), inner.size());
}

// Both decode and reencode ask here, so they agree on which ids carry an envelope.
bool isEnvelopeId(uint16_t id) {
  for (uint16_t envelope : kEnvelopeIds)
    if (envelope == id) return true;
  return false;
}

// Logs the refusal and returns -1, the failure value of decode, so a caller can log and fail in
// one return statement. The cast matches the %d in the format.
int codec::refuse(const char* name, uint32_t length) {
  orvix::kernel::LogInfo("[%s] bad length %d\r\n", name, static_cast<int>(length));
  return -1;
}

// The id is the first two bytes, and a shorter message gives false. The reader is local, so
// nothing is consumed: a later decode starts again at the first byte.
bool messageId(const uint8_t* data, uint32_t length, uint16_t& id) {
  MessageReader r(data, length);
  return r.u16(id);
}

// An envelope is a 16-bit id, a 32-bit size and then that many bytes. The size must equal what is
// left and may not be 0, so a 10-byte message has to state 4. The body is read into a local and
// moved to out after the last check, which leaves out unchanged on a refusal. The result is the
// number of bytes read, or -1.
int decode(const uint8_t* data, uint32_t length, Envelope& out) {
  MessageReader r(data, length);
  uint16_t id = 0;
  uint32_t size = 0;
  Bytes body;
  if (length > kMaxMessage || !r.u16(id) || !isEnvelopeId(id) || !r.u32(size) ||
      size != r.remaining() || size == 0 || !readBlock(r, body, size))
    return refuse(Envelope::kName, length);
  out.id = id;
  out.data = std::move(body);
  return static_cast<int>(r.position());
}

// The data must hold at least one byte for the result to be readable, since decode refuses a size
// of 0.
void encode(const Envelope& envelope, Bytes& out) {
  MessageWriter w(out);
  w.u16(envelope.id);
  w.u32(static_cast<uint32_t>(envelope.data.size()));
  w.bytes(envelope.data.data(), envelope.data.size());
}

namespace {

using LoginRoad =
    codec::MessageList<NetEvent, LoginError, GuardPassword, GuardWrong, RoleList, CreateRoleResult,
                       DeleteRoleResult, PlayerError, GatewayConnect, BackToLogin, GatewayError,
                       PlayerSelect, UpdateAccount, UpdateRole, PlayerLogin, Teleport, ChangeRegion,
                       MaxLevel, Login, KeepAlive, GuardAnswer, EnterWorld, CreateRole, DeleteRole,
                       MapLoaded, RegionByPosition, Relay>;

}  // namespace

// Decodes a message and encodes it again into out. The two answers are separate: known tells
// whether the id was claimed, and the return value whether the message made the round trip. False
// with known true means a claimed message that failed; false with known false means an unclaimed
// id or too few bytes to hold one.
bool reencode(const uint8_t* data, uint32_t length, Bytes& out, int& read, bool& known) {
  uint16_t id = 0;
  // These are set before the id is read, so the caller finds defined values even when the message
  // is under two bytes long.
  known = false;
  read = -1;
  if (!messageId(data, length, id)) return false;
  if (isEnvelopeId(id)) {
    known = true;
    Envelope envelope;
    read = decode(data, length, envelope);
    if (read < 0) return false;
    encode(envelope, out);
    return true;
  }
  // Once this list knows the id its answer is final, even a failure, so a malformed login message
  // is not offered to the families below.
  const bool done = LoginRoad::reencode(id, data, length, out, read, known);
  if (known) return done;
  // Each message family answers for its own ids and leaves known false for
  // the others.
  using Reencoder = bool (*)(uint16_t, const uint8_t*, uint32_t, Bytes&, int&, bool&);
  // The first family to set known ends the search, so with an id claimed twice the earlier one
  // would win. A new family is not reached from here until its function is added to this list.
  for (Reencoder family :
       {reencodeAppear, reencodePlayerNotice, reencodeMovement, reencodeSkill, reencodePet,
        reencodeResurrection, reencodeItemUse, reencodeActionBar, reencodeNpc, reencodeItems,
        reencodeCraft, reencodeTrade, reencodeInventory, reencodeLoot, reencodeTeamRequest,
        reencodeMarriage, reencodeGm, reencodeTeam, reencodeChat,
        // The network delay check.
        reencodeNetworkDelay,
        // The team head icons.
        reencodeTeamHeadIcon,
        // The battle bonus choice.
        reencodeBattleBonus,
        // Emotes, faces and actions, and the appearance change.
        reencodeEmote,
        // The home messages and the home and key requests.
        reencodeHome,
        // The mailbox's fixed requests and results.
        reencodeMail,
        // The item mall's balances, pages and purchase.
        reencodeMall}) {
    const bool taken = family(id, data, length, out, read, known);
    if (known) return taken;
  }
  return false;
}

// Instantiates the decode and encode templates for a type in this file, so that other source files
// can link to them. A new login message needs a line here and an entry in the LoginRoad list,
// which is what reencode searches.
#define CVGAME_MESSAGE(M)                               \
  template int decode<M>(const uint8_t*, uint32_t, M&); \
  template void encode<M>(const M&, Bytes&);
CVGAME_MESSAGE(NetEvent)
CVGAME_MESSAGE(LoginError)
CVGAME_MESSAGE(GuardPassword)
CVGAME_MESSAGE(GuardWrong)
CVGAME_MESSAGE(RoleList)
CVGAME_MESSAGE(CreateRoleResult)
CVGAME_MESSAGE(DeleteRoleResult)
CVGAME_MESSAGE(PlayerError)
CVGAME_MESSAGE(GatewayConnect)
CVGAME_MESSAGE(BackToLogin)
CVGAME_MESSAGE(GatewayError)
CVGAME_MESSAGE(PlayerSelect)
CVGAME_MESSAGE(UpdateAccount)
CVGAME_MESSAGE(UpdateRole)
CVGAME_MESSAGE(PlayerLogin)
CVGAME_MESSAGE(Teleport)
CVGAME_MESSAGE(ChangeRegion)
CVGAME_MESSAGE(MaxLevel)
CVGAME_MESSAGE(Login)
CVGAME_MESSAGE(KeepAlive)
CVGAME_MESSAGE(GuardAnswer)
CVGAME_MESSAGE(EnterWorld)
CVGAME_MESSAGE(CreateRole)
CVGAME_MESSAGE(DeleteRole)
CVGAME_MESSAGE(MapLoaded)
CVGAME_MESSAGE(RegionByPosition)
CVGAME_MESSAGE(Relay)
#undef CVGAME_MESSAGE

}  // namespace cvgame::msg
