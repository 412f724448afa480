#pragma once
// The messages of the login road, both ways: the client's requests, the
// servers' answers, the network event, the relay message and the
// envelopes. Each message is a record with its wire form; `decode` reads a
// whole message (its 16-bit id first) through a bounded reader and yields
// the record with the number of bytes it read, or logs
// "[<name>] bad length <n>" at Info and gives -1. `encode` appends the
// wire form. The client and the game-server stand-in share them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zephrin/message_reader.h"

namespace cvgame::msg {

using Bytes = std::vector<uint8_t>;

// The largest message the connection reads or builds.
constexpr uint32_t kMaxMessage = 16384;

// Message ids of the login road.
enum MessageId : uint16_t {
  kNetEvent = 0,
  kLogin = 1,
  kLoginError = 7,
  kPlayerError = 13,
  kEnterWorld = 19,
  kPlayerLogin = 29,
  kMapLoaded = 33,
  kPlayerSelect = 41,
  kKeepAlive = 81,
  kGatewayConnect = 82,
  kTeleport = 280,
  kCreateRole = 360,
  kCreateRoleResult = 362,
  kDeleteRole = 364,
  kDeleteRoleResult = 367,
  kBackToLogin = 768,
  kGuardPassword = 953,
  kGuardAnswer = 1013,
  kGuardWrong = 1014,
  kRelay = 1018,
  kUpdateAccount = 1033,
  kRoleList = 1034,
  kGatewayError = 1046,
  kRegionByPosition = 1191,
  kChangeRegion = 1192,
  kUpdateRole = 1315,
  kMaxLevel = 1386,
};

// Appends little-endian fields.
class MessageWriter {
 public:
  explicit MessageWriter(Bytes& out) : out_(out) {}
  void u8(uint8_t value) { out_.push_back(value); }
  void u16(uint16_t value) { little(value, 2); }
  void u32(uint32_t value) { little(value, 4); }
  void u64(uint64_t value) { little(value, 8); }
  void f32(float value);
  void bytes(const void* data, size_t count);

 private:
  void little(uint64_t value, int width) {
    for (int i = 0; i < width; ++i) out_.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }
  Bytes& out_;
};

struct Mpid {
  uint32_t words[2] = {0, 0};
  bool operator==(const Mpid&) const = default;
};

// The id, log name and length rule of a message, and the reading and
// writing of the fields after its id. With `exact`, bytes after the last
// field make the message bad; without, they are left unread.
#define CVGAME_MESSAGE_HEAD(id, name, exact) \
  static constexpr uint16_t kId = id;        \
  static constexpr const char* kName = name; \
  static constexpr bool kExact = exact;      \
  bool read(zephrin::MessageReader& r);      \
  void write(MessageWriter& w) const;

// The text of a fixed field: its bytes up to the first zero, or all of them.
std::string fieldText(const char* field, size_t size);
// Fills a fixed field with at most size - 1 bytes of the text, then zeros.
void setFieldText(char* field, size_t size, std::string_view text);

// ---- server to client ----

// GM_NETEVENT: queued by the transport; kind 0 closed, 1 connected, 2 the
// connection attempt failed.
struct NetEvent {
  CVGAME_MESSAGE_HEAD(kNetEvent, "GM_NETEVENT", false)
  uint8_t kind = 0;
};

struct LoginError {
  CVGAME_MESSAGE_HEAD(kLoginError, "GMS2C_LOGIN_ERROR", false)
  uint32_t code = 0;
};

// The guard-password challenge: a text of up to 3 characters in a 4-byte
// field, the scrambling seed and the keep-alive token.
struct GuardPassword {
  CVGAME_MESSAGE_HEAD(kGuardPassword, "GMM2C_PLAYER_LOGIN_GUARD_PWD", false)
  char challenge[4] = {};
  uint32_t seed = 0;
  uint32_t token = 0;
  std::string challengeText() const { return fieldText(challenge, sizeof challenge); }
};

struct GuardWrong {
  CVGAME_MESSAGE_HEAD(kGuardWrong, "GMM2C_GUARDPWD_WRONG", false)
};

// The 74-byte role record, the same on the wire and in the selection.
struct RoleRecord {
  static constexpr uint32_t kSize = 74;
  uint8_t slot = 0;
  char name[31] = {};
  uint32_t roleId = 0;
  uint8_t race = 0;
  uint16_t job = 0;
  uint8_t look = 0;
  uint8_t lookFields[4] = {};
  int16_t level = 0;
  int16_t mapId = 0;
  uint16_t equipLength = 0;
  uint16_t secondLength = 0;
  uint8_t equipSet = 0;
  uint8_t lookField5 = 0;
  uint64_t switches = 0;
  float position[3] = {};
  bool read(zephrin::MessageReader& r);
  void write(MessageWriter& w) const;
};

// A role of the role list: its record, its equipment block and its second
// block (extra item quality), whose lengths the record gives.
struct RoleEntry {
  RoleRecord record;
  Bytes equip;
  Bytes second;
};

struct RoleList {
  CVGAME_MESSAGE_HEAD(kRoleList, "GMM2C_ROLE_LIST", false)
  static constexpr int kMaxRoles = 5;
  uint32_t loginWords[2] = {0, 0};
  uint8_t unread1[8] = {};
  uint8_t fatigueState = 0;
  uint32_t seed = 0;
  uint32_t serverTime = 0;
  uint32_t token = 0;
  uint8_t unread2[4] = {};
  uint32_t serverIndex = 0;
  uint16_t onlineSeconds = 0;
  uint16_t countdownSeconds = 0;
  std::vector<RoleEntry> roles;  // the count byte is roles.size(), 0 to 5
};

struct CreateRoleResult {
  CVGAME_MESSAGE_HEAD(kCreateRoleResult, "GMM2C_PLAYER_CREATEROLE", false)
  uint8_t slot = 0;
  RoleRecord record;
  uint8_t unread[2] = {};
  Bytes equip;  // record.equipLength bytes
};

struct DeleteRoleResult {
  CVGAME_MESSAGE_HEAD(kDeleteRoleResult, "GMS2C_PLAYER_DELETEROLE", false)
  uint8_t slot = 0;
};

struct PlayerError {
  CVGAME_MESSAGE_HEAD(kPlayerError, "GMM2C_PLAYER_ERROR", false)
  uint8_t unread[16] = {};
  uint32_t code = 0;
};

struct GatewayConnect {
  CVGAME_MESSAGE_HEAD(kGatewayConnect, "GMGW2C_PLAYER_CONNECT", false)
  uint32_t seed = 0;
  uint32_t tick = 0;
};

struct BackToLogin {
  CVGAME_MESSAGE_HEAD(kBackToLogin, "GMM2C_BACK_TO_LOGIN_FROM_SELECT", false)
};

struct GatewayError {
  CVGAME_MESSAGE_HEAD(kGatewayError, "GMGW2C_PLAYER_ERROR", false)
  uint32_t code = 0;
};

struct PlayerSelect {
  CVGAME_MESSAGE_HEAD(kPlayerSelect, "GMA2C_PLAYER_SELECT", false)
  Mpid account;
};

// GMGW2C_UPDATE_ACCOUNT_MPID and GMGW2C_UPDATE_ROLE_MPID: exactly 10 bytes.
struct UpdateAccount {
  CVGAME_MESSAGE_HEAD(kUpdateAccount, "GMGW2C_UPDATE_ACCOUNT_MPID", true)
  Mpid account;
};

struct UpdateRole {
  CVGAME_MESSAGE_HEAD(kUpdateRole, "GMGW2C_UPDATE_ROLE_MPID", true)
  Mpid role;
};

// The world entry: the user's MPIDs, the entry kind, the 715-byte
// character record (read through the accessors below by the message's
// own offsets), two end times, the faction and the class-extension stream
// (its 32-bit length first).
struct PlayerLogin {
  CVGAME_MESSAGE_HEAD(kPlayerLogin, "GMA2C_PLAYER_LOGIN", false)
  static constexpr uint32_t kRecordOffset = 19;
  static constexpr uint32_t kRecordSize = 715;
  static constexpr uint8_t kReentry = 5;
  Mpid user;
  Mpid role;
  uint8_t kind = 0;
  uint8_t record[kRecordSize] = {};
  uint64_t secondsLeftA = 0;
  uint8_t unread = 0;
  uint64_t secondsLeftB = 0;
  uint32_t faction = 0;
  Bytes classExtension;  // the stream's body, without its length word

  // Fields of the record, by their offset in the message (19 to 733).
  uint32_t recordU32(uint32_t offset) const;
  uint16_t recordU16(uint32_t offset) const;
  uint8_t recordU8(uint32_t offset) const { return record[offset - kRecordOffset]; }
  float recordF32(uint32_t offset) const;
  void setRecordU32(uint32_t offset, uint32_t value);
  void setRecordU16(uint32_t offset, uint16_t value);
  void setRecordU8(uint32_t offset, uint8_t value) { record[offset - kRecordOffset] = value; }
  void setRecordF32(uint32_t offset, float value);

  int16_t mapId() const { return static_cast<int16_t>(recordU16(228)); }
  uint8_t look() const { return recordU8(75); }
  uint32_t entryCount() const { return recordU32(294); }
};

struct Teleport {
  CVGAME_MESSAGE_HEAD(kTeleport, "GMA2C_PLAYER_TELEPORT", false)
  uint32_t mapId = 0;
  float position[3] = {};
  uint32_t homeId = 0;
  uint8_t kind = 0;
};

struct ChangeRegion {
  CVGAME_MESSAGE_HEAD(kChangeRegion, "GMA2C_CHANGE_REGION", false)
  uint8_t unread[2] = {};
  int32_t regionIndex = 0;
};

struct MaxLevel {
  CVGAME_MESSAGE_HEAD(kMaxLevel, "GMA2C_PLAYER_MAXLEVEL", true)
  uint8_t level = 0;
};

// ---- client to server (exact lengths) ----

// The login message: account and password fields of 21 bytes; the
// password field carries the 16 digest bytes whole.
struct Login {
  CVGAME_MESSAGE_HEAD(kLogin, "GMC2S_PLAYER_LOGIN", true)
  static constexpr uint32_t kSize = 66;
  char account[21] = {};
  uint8_t password[21] = {};
  uint32_t version = 0;
  char mac[18] = {};
  // At most 20 bytes of the account, then a zero.
  void setAccount(std::string_view text) { setFieldText(account, sizeof account, text); }
  // At most 20 bytes, copied whole (zero bytes inside included).
  void setPassword(const uint8_t* data, size_t size);
};

struct KeepAlive {
  CVGAME_MESSAGE_HEAD(kKeepAlive, "GMC2GW_KEEPALIVE", true)
  uint32_t token = 0;
  uint32_t tick = 0;
};

struct GuardAnswer {
  CVGAME_MESSAGE_HEAD(kGuardAnswer, "GMC2M_GUARDPWD_ANSWER", true)
  uint32_t loginWords[2] = {0, 0};
  uint8_t zero[8] = {};
  char answer[4] = {};  // up to 3 characters and a zero
};

struct EnterWorld {
  CVGAME_MESSAGE_HEAD(kEnterWorld, "GMC2M_PLAYER_ENTERGAME", true)
  uint32_t loginWords[2] = {0, 0};
  uint8_t zero[8] = {};
  uint8_t slot = 0;
};

struct CreateRole {
  CVGAME_MESSAGE_HEAD(kCreateRole, "GMC2M_PLAYER_CREATEROLE", true)
  uint8_t slot = 0;
  char name[31] = {};
  uint8_t race = 0;
  uint16_t classBit = 0;
  uint8_t reserved = 0;
  uint8_t sex = 0;
  uint8_t hairStyle = 0;
  uint8_t hairColour = 0;
  uint8_t faceStyle = 0;
  uint8_t skinColour = 0;
  uint8_t eyeColour = 0;
  char mac[18] = {};
};

struct DeleteRole {
  CVGAME_MESSAGE_HEAD(kDeleteRole, "GMC2M_PLAYER_DELETEROLE", true)
  uint8_t slot = 0;
  char mac[18] = {};
};

struct MapLoaded {
  CVGAME_MESSAGE_HEAD(kMapLoaded, "GMC2A_MAP_LOADED", true)
  uint8_t afterEntry = 0;
};

struct RegionByPosition {
  CVGAME_MESSAGE_HEAD(kRegionByPosition, "GMC2A_REGION_BY_POS", true)
  uint8_t padding[2] = {};
  int32_t regionIndex = 0;
  float position[3] = {};
};

// The relay message that carries one client message for the character in
// the world: 1018, length + 14, 1018, length, the role MPID, the message.
struct Relay {
  CVGAME_MESSAGE_HEAD(kRelay, "GMC2GW_RELAY", true)
  static constexpr uint32_t kHeader = 20;
  Mpid role;
  Bytes inner;
};

// An envelope: its id, the 32-bit data length, the data.
struct Envelope {
  static constexpr const char* kName = "envelope";
  static constexpr uint32_t kHeader = 6;
  uint16_t id = 0;
  Bytes data;
};

// The envelope ids of the connection's send operations.
constexpr uint16_t kEnvelopeIds[] = {1019, 1316, 1053, 1212, 1219};
bool isEnvelopeId(uint16_t id);

template <typename Message>
int decode(const uint8_t* data, uint32_t length, Message& out);
template <typename Message>
void encode(const Message& message, Bytes& out);

int decode(const uint8_t* data, uint32_t length, Envelope& out);
void encode(const Envelope& envelope, Bytes& out);

// The 16-bit id at the start of a message; false for fewer than 2 bytes.
bool messageId(const uint8_t* data, uint32_t length, uint16_t& id);

// Decodes a message of any id above and encodes the record again; false
// when no decoder takes it. `known` tells whether the id has a decoder.
bool reencode(const uint8_t* data, uint32_t length, Bytes& out, int& read, bool& known);

}  // namespace cvgame::msg
