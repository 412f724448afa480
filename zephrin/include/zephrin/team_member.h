#pragma once
// A team member as the client keeps it: the server's copy of one player in a
// team, its buffs, its wire form (decode), its property updates by type
// number (setPro) and the recovery of HP, MP and EP between server updates.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "orvix/kernel/bx_mpid.h"
#include "orvix/math/vector3f.h"

namespace zephrin {

using orvix::kernel::bxMPID;

class Team;

// Members and slots of a team.
inline constexpr uint8_t kMaxTeamMemberCount = 5;
inline constexpr uint8_t kInvalidTeamIndex = 255;
inline constexpr int kMaxMemberBuffs = 100;
inline constexpr int kMemberNameSize = 31;
// The wire form: a head of fixed size, then the buff entries.
inline constexpr uint32_t kTeamMemberDataSize = 157;
inline constexpr uint32_t kBuffEntrySize = 18;

// Member states.
enum TeamMemberState : uint8_t {
  TM_STATE_OFFLINE = 0,
  TM_STATE_NORMAL = 1,
  // No script constant: HP and MP do not recover, EP does.
  TM_STATE_NO_HP_MP_RECOVERY = 2,
  TM_STATE_DEAD = 3,
  TM_STATE_MAX = 4,
};

// Property types of setPro.
enum TeamMemberPro : uint8_t {
  TM_PRO_DBID = 0,
  TM_PRO_MPID_SA = 1,
  TM_PRO_MPID_SGW = 2,
  TM_PRO_MPID_SERVERAREA = 3,
  TM_PRO_MPID_SERVERGATEWAY = 4,
  TM_PRO_NAME = 5,
  TM_PRO_HP = 6,
  TM_PRO_MP = 7,
  TM_PRO_HPMAX = 8,
  TM_PRO_MPMAX = 9,
  TM_PRO_LV = 10,
  TM_PRO_JOB = 11,
  TM_PRO_MAP_ID = 12,
  TM_PRO_MAP_IMPLID = 13,
  TM_PRO_POS = 14,
  TM_PRO_SIGHT_X = 15,
  TM_PRO_SIGHT_Y = 16,
  TM_PRO_STATE = 17,
  TM_PRO_ROLL = 18,
  TM_PRO_BUFF = 19,
  TM_PRO_DEL_BUFF = 20,
  TM_PRO_EP = 21,
  TM_PRO_EPMAX = 22,
  TM_PRO_HP_RECOVER = 23,
  TM_PRO_MP_RECOVER = 24,
  TM_PRO_EP_RECOVER = 25,
  TM_PRO_MAX = 26,
};

// The exact payload size of a known property type; 0 for an unknown one.
uint32_t teamMemberProSize(uint8_t type);

// Recovery step shared with the client's characters: with at least 2000 ms
// counted, adds the whole seconds times rate times factor to value and keeps
// the counter's remainder below a second; false (nothing changed) below
// 2000 ms. The product is taken in 64 bits and the value clamped into the
// i32 range.
bool recoverTick(int32_t& counter, int32_t& value, int32_t rate, float factor);
// The same without the threshold; the counter becomes 0. Always true.
bool recoverSettle(int32_t& counter, int32_t& value, int32_t rate, float factor);

class TeamMember {
 public:
#pragma pack(push, 1)
  // One buff; the same 18 bytes in memory and on the wire.
  struct LuaBufferInfo {
    int32_t _nID = 0;  // 0: the slot is empty
    int32_t _nTime = 0;
    uint8_t _nIndex = 0;  // 1-based slot number 1..100
    int32_t _nValue1 = 0;
    int32_t _nValue2 = 0;
    uint8_t _nStack = 0;

    bool isEmpty() const { return _nID == 0; }
  };
#pragma pack(pop)
  static_assert(sizeof(LuaBufferInfo) == kBuffEntrySize);

  TeamMember() = default;

  bool isValid() const;
  // Fills the member from a wire record with its buff entries; the bytes
  // used, or -1 with an Error line (fields read so far stay).
  int32_t decode(const uint8_t* data, uint32_t size);
  // Appends the member's wire record: the head, then its non-empty buffs
  // in slot order; decode reads it back.
  void encode(std::vector<uint8_t>& out) const;

  // Stores the buff in the slot its _nIndex names; false with an Error line
  // for an index outside 1..100.
  bool addBuffInfo(const LuaBufferInfo& buff);
  // Empties the slot of the 1-based index; false with an Error line outside
  // 1..100.
  bool delBuffInfo(int32_t index);
  void clearBuffInfo();
  // The buff of the 0-based slot 0..99; null for any other slot.
  LuaBufferInfo* getBuffInfo(int32_t slot);
  const LuaBufferInfo* getBuffInfo(int32_t slot) const;

  // Applies one property update of the member's own team. False without a
  // line when team, data or size is missing; false with an Error line for a
  // known type of the wrong size; true with an Error line for an unknown type.
  bool setPro(Team* team, uint8_t type, const uint8_t* data, uint32_t size);

  // Same map and instance, and closer than limit on the ground (x, z).
  bool checkDistance(const TeamMember* other, float limit) const;
  // Sight cells at most one apart on both axes.
  bool isInSight(const TeamMember* other) const;

  // The name, its last byte forced to 0.
  const char* getName();
  // Copies at most 31 bytes up to the first zero, zero-filling the rest; the
  // last byte is forced to 0.
  void setName(const char* name);

  // Counts the frame time towards the recoveries that apply; each counter
  // saturates at the largest i32.
  void addRecoverTime(uint32_t ms);
  bool recoverHP(int32_t* out, float factor);
  bool recoverMP(int32_t* out, float factor);
  bool recoverEP(int32_t* out, float factor);

  bool usesMP() const;
  bool usesEP() const;

  bxMPID _mpidTeam;
  uint8_t _cIndex = kInvalidTeamIndex;
  uint32_t _nDBID = 0;
  bxMPID _mpidSA;
  bxMPID _mpidSGW;
  bxMPID _mpidServerArea;
  bxMPID _mpidServerGateway;
  char _sName[kMemberNameSize] = {};
  int32_t _nHP = 0;
  int32_t _nMP = 0;
  int32_t _nEP = 0;
  int32_t _nHPMax = 0;
  int32_t _nMPMax = 0;
  int32_t _nEPMax = 0;
  int32_t _nHPRecover = 0;
  int32_t _nMPRecover = 0;
  int32_t _nEPRecover = 0;
  int16_t _wLv = 0;
  uint8_t _cJobIndex = 0;
  uint32_t _nMapID = 0;
  uint32_t _nMapImplID = 0;
  orvix::math::Vector3f _vPos;
  int32_t _nSightCellX = 0;
  int32_t _nSightCellY = 0;
  uint8_t _cState = TM_STATE_NORMAL;
  int32_t _nRoll = 0;
  LuaBufferInfo _buffs[kMaxMemberBuffs];
  int32_t _nRace = 0;
  int32_t _nSex = 0;
  int32_t _nHPRecoverTime = 0;
  int32_t _nMPRecoverTime = 0;
  int32_t _nEPRecoverTime = 0;
};

#pragma pack(push, 1)
// The character a team head icon points at: 9 bytes, the same in memory and
// in the head-icon messages. Kind 1 (player) names a database id, every
// other kind a bxMPID.
class HeadIconTarget {
 public:
  static constexpr uint8_t kNone = 0;
  static constexpr uint8_t kPlayer = 1;

  HeadIconTarget() = default;
  HeadIconTarget(uint8_t kind, uint32_t dbid);
  HeadIconTarget(uint8_t kind, const bxMPID& id);

  uint8_t kind() const { return kind_; }
  uint32_t dbid() const;
  bxMPID mpid() const;
  bool empty() const { return kind_ == kNone; }

  // The wire form, little-endian: the kind, then for a player the database
  // id and a word that is zero in the targets the client makes (kept as it
  // was read, so that a target read and written again keeps its bytes), for
  // every other kind the bxMPID's index word and then its key word.
  static constexpr size_t kWireSize = 9;
  void write(uint8_t* out) const;
  static HeadIconTarget read(const uint8_t* in);

  friend bool operator==(const HeadIconTarget& a, const HeadIconTarget& b);

 private:
  uint8_t kind_ = kNone;
  uint8_t target_[8] = {};
};
#pragma pack(pop)
static_assert(sizeof(HeadIconTarget) == 9);

}  // namespace zephrin
