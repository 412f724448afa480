#pragma once
// A team as the client keeps it: up to five member slots indexed by the
// members' _cIndex, the captain, loot rules, map-instance records and the
// targets of the team head icons.
#include <cstdint>

#include "zephrin/team_member.h"

namespace zephrin {

inline constexpr int kMaxTeamNameLen = 40;
inline constexpr int kMaxTeamPasswordLen = 13;
inline constexpr int kTeamMapImplCount = 20;
inline constexpr int kTeamHeadIconCount = 8;

enum LootMode : int32_t { LOOT_MODE_FREE = 0, LOOT_MODE_ROTARY = 1, LOOT_MODE_COUNT = 2 };
enum AssignMode : int32_t { ASSIGN_MODE_ROLL = 0, ASSIGN_MODE_CAP = 1, ASSIGN_MODE_COUNT = 2 };
inline constexpr int32_t kAssignRareCount = 6;

// One map-instance record of a team: two words that the server fills.
struct TeamMapImpl {
  uint32_t first = 0;
  uint32_t second = 0;
};

class Team {
 public:
  Team() = default;

  // Copies the member into slot _cIndex. False with an Error line when the
  // member is not valid or its database id is already in an occupied slot.
  // A member given for an occupied slot replaces it and is counted once.
  bool setMember(const TeamMember& member);
  // Empties an occupied slot; the member count afterwards.
  uint8_t delMember(uint8_t index);
  // The valid member of slot index, or null.
  TeamMember* getMember(uint8_t index);
  // The first valid member (slots 0 to 4) with that database id, or null.
  TeamMember* getMemberByDBID(uint32_t dbid);
  // The MPID in sight (_mpidSA) of the valid member of slot index; zero
  // for slot 5 or more or an invalid member.
  bxMPID getMemberMPID(uint8_t index) const;
  bool isCaptain(uint8_t index) const;
  bool isFull() const { return _cMemberCount == kMaxTeamMemberCount; }
  void clearMapImpl();
  // Stores the target of icon 0..7; other icon numbers change nothing.
  void setHeadIconTarget(uint32_t icon, const HeadIconTarget& target);

  // Text fields: reading forces the last byte to 0; setting copies up to the
  // first zero byte, zero-fills the rest and forces the last byte to 0.
  const char* getName();
  void setName(const char* name);
  const char* getPassword();
  void setPassword(const char* password);
  // False (no change) for a slot of 5 or more or the current captain.
  bool setCaptain(uint8_t slot);
  // Values outside their range (taken as unsigned) are ignored.
  void setLootMode(int32_t mode);
  void setAssignMode(int32_t mode);
  void setAssignRare(int32_t rare);

  bxMPID _MPID;
  char _sName[kMaxTeamNameLen] = {};
  char _sPassword[kMaxTeamPasswordLen] = {};
  TeamMember _members[kMaxTeamMemberCount];
  uint8_t _cMemberCount = 0;
  uint8_t _cCaptain = 0;
  uint8_t _bNameShow = 1;
  int32_t _nLootMode = LOOT_MODE_FREE;
  int32_t _nAssignRare = 1;
  int32_t _nAssignMode = ASSIGN_MODE_ROLL;
  TeamMapImpl _mapImpl[kTeamMapImplCount];
  HeadIconTarget _headIconTargets[kTeamHeadIconCount];
};

// Copies a text field as the fixed-size fields do: at most size bytes up to
// the first zero, the rest zero-filled, the last byte forced to 0.
void copyFixedText(char* field, int size, const char* text);

}  // namespace zephrin
