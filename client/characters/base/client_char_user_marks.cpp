// The local player's guide marks and reward states with their requests,
// the ranking chart request, its team checks (size, agreement, levels and
// favour), its target distance and its duel opponent.
#include <lua.h>

#include <cfloat>
#include <cstring>

#include "actor/actor_call.h"

#include "client/characters/char_kind_points.h"
#include "client/characters/char_teams.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_user.h"
#include "client/characters/user_dialogs.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"
#include "zephrin/team.h"

namespace client::characters {
namespace {

// Requests are packed low byte first into small arrays that open with a 16-bit request id, then go
// out through charKindPoints().sendRequest. Where a method also keeps local state, it changes that
// state before sending and does not wait for an answer. Guide marks are single bits and reward
// states are whole bytes, both addressed by ids 0 to 255. The team checks get the team from
// charTeam, turn its slots into world characters by database id, and fail when a needed character
// is not in the world. The duel opponent is held as an id and looked up again on each use.
constexpr uint16_t kMarkGuideRequest = 1255;
constexpr uint16_t kResetGuideRequest = 1256;
constexpr uint16_t kCloseGuideRequest = 1257;
constexpr uint16_t kMarkEncourageRequest = 1258;
constexpr uint16_t kSelectEncourageRequest = 1344;
constexpr uint16_t kCancelCastRequest = 1125;
constexpr uint16_t kRankingChartRequest = 1220;
// The state of a character casting a skill.
constexpr int32_t kStateUsingSkill = 4;
constexpr int32_t kMarkCount = 256;

// Guards the array index in the mark and reward methods; ids outside 0 to 255 are ignored on
// writing and read as unset or 0.
bool markId(int32_t id) { return id >= 0 && id < kMarkCount; }

// Writes byte by byte, so the result depends on neither the host's byte order nor the alignment of
// out. For example 1255 (0x04E7) becomes E7 04.
void put16(uint8_t* out, uint32_t value) {
  out[0] = static_cast<uint8_t>(value & 0xFF);
  out[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// The low half goes first, which keeps the whole value little-endian: 0x11223344 becomes 44 33 22
// 11.
void put32(uint8_t* out, uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out + 2, value >> 16);
}

void sendBare(uint16_t id) {
  uint8_t request[2];
  put16(request, id);
  charKindPoints().sendRequest(request, sizeof request);
}

// The player of a team slot in the world, by its database id.
CClientCharBase* memberPlayer(const zephrin::TeamMember& member) {
  // Null when the member's character is not in the world, so callers must test the result before
  // using it.
  return characterWorld().playerByDBID(member._nDBID);
}

// The class digits of a database id.
uint8_t dbidClass(uint32_t dbid) { return static_cast<uint8_t>((dbid % 10000) / 100); }

}  // namespace

void CClientCharUser::markBeginnersGuide(int32_t id) {
  if (!markId(id)) return;
  // Eight marks share a byte: id 10 sets bit 2 of byte 1, that is 0x04. The OR leaves the other
  // seven marks as they are, and marking twice changes nothing locally, though the request is sent
  // again.
  _abBeginnersGuide[id / 8] |= static_cast<uint8_t>(1u << (id % 8));
  uint8_t request[4];
  put16(request, kMarkGuideRequest);
  put16(request + 2, static_cast<uint32_t>(id));
  charKindPoints().sendRequest(request, sizeof request);
}

bool CClientCharUser::haveBeginnersGuide(int32_t id) const {
  // The range test comes first, so a bad id never reaches the array.
  return markId(id) && (_abBeginnersGuide[id / 8] >> (id % 8) & 1u) != 0;
}

void CClientCharUser::resetBeginnersGuide() {
  std::memset(_abBeginnersGuide, 0, sizeof _abBeginnersGuide);
  sendBare(kResetGuideRequest);
}

void CClientCharUser::closeBeginnersGuide() {
  // Sets each bit, after which haveBeginnersGuide answers true for every valid id;
  // resetBeginnersGuide is the opposite and clears them all.
  std::memset(_abBeginnersGuide, 0xFF, sizeof _abBeginnersGuide);
  sendBare(kCloseGuideRequest);
}

void CClientCharUser::useSkillCancel() {
  // Nothing is sent unless a cast is running and its skill id is known. The local state is not
  // changed here.
  if (_eState != kStateUsingSkill) return;
  const uint32_t skill = getSkillUsing();
  if (skill == 0) return;
  // The 14 bytes are the request id at 0, the player's own key at 2 and index at 6, and the skill
  // at 10.
  uint8_t request[14];
  put16(request, kCancelCastRequest);
  put32(request + 2, MPID.key);
  put32(request + 6, MPID.index);
  put32(request + 10, skill);
  charKindPoints().sendRequest(request, sizeof request);
}

namespace {
// A shift by id - 1 only for ids 1..32: a shift by a negative or
// oversized count is none.
bool flyPointId(int32_t id) { return id >= 1 && id <= 32; }
}  // namespace

// Ids count from 1 while bits count from 0, so id 5 tests bit 4 and id 32 the top bit. Ids outside
// 1 to 32 read as inactive.
bool CClientCharUser::isFlyPointActive(int32_t id) const {
  return flyPointId(id) && (_nFlyPointMask >> (id - 1) & 1u) != 0;
}

// Changes only the local mask; no request goes out, and an id out of range is ignored.
void CClientCharUser::activeFlyPoint(int32_t id) {
  if (flyPointId(id)) _nFlyPointMask |= 1u << (id - 1);
}

void CClientCharUser::markNewEncourage(int32_t id, int32_t state) {
  if (!markId(id)) return;
  // Only the low byte of the state is kept, while the request below carries its low 16 bits.
  _acNewEncourage[id] = static_cast<uint8_t>(state);
  uint8_t request[6];
  put16(request, kMarkEncourageRequest);
  put16(request + 2, static_cast<uint32_t>(id));
  put16(request + 4, static_cast<uint32_t>(state));
  charKindPoints().sendRequest(request, sizeof request);
}

// Maps the stored byte to another scale: 0 gives 3, 1 gives 2, 2 gives 1, and anything else gives
// 0. An entry cleared by resetNewEncourage therefore reads as 3, while an invalid id reads as 0.
int32_t CClientCharUser::getNewEncourageState(int32_t id) const {
  if (!markId(id)) return 0;
  switch (_acNewEncourage[id]) {
    case 0: return 3;
    case 1: return 2;
    case 2: return 1;
    default: return 0;
  }
}

void CClientCharUser::resetNewEncourage(int32_t from, int32_t to) {
  // A reversed range is logged and refused, not swapped.
  if (to < from) {
    orvix::kernel::LogError("[CClientCharUser::resetNewEncourage] error nTo(%d) < nFrom(%d)", to,
                            from);
    return;
  }
  // Both ends are inclusive and cut to the array: from -5 to 300 clears 0 to 255. A range wholly
  // below 0 or above 255 clears nothing. No request is sent.
  for (int32_t id = from < 0 ? 0 : from; id <= to && id < kMarkCount; ++id) _acNewEncourage[id] = 0;
}

bool CClientCharUser::selectEncourage(int32_t index) {
  // The id 1344 (0x0540) goes out as 40 05. Only the low byte of index is sent, followed by a zero
  // byte.
  const uint8_t request[4] = {static_cast<uint8_t>(kSelectEncourageRequest & 0xFF),
                              static_cast<uint8_t>(kSelectEncourageRequest >> 8),
                              static_cast<uint8_t>(index), 0};
  charKindPoints().sendRequest(request, sizeof request);
  // True says only that the request was handed over; it carries no answer to it.
  return true;
}

int32_t CClientCharUser::getEncourageState(int32_t index) {
  // The recorded flag wins: once it is set the result is 1 and the script is not asked.
  if (_encourageRecord.flags.checkFlag(static_cast<uint32_t>(index))) return 1;
  // The false given here is the fallback result, and a missing Encourage.checkCondition also
  // yields false, so both end as 3 below.
  const bool met = orvix::script::ScriptCallResult(
      "CClientCharUser::getEncourageState", false, [&](lua_State* L) {
        if (!detail::pushGlobalFunction(L, "Encourage", "checkCondition")) return false;
        detail::pushObject(L, _objUnit);
        lua_pushnumber(L, index);
        // The two arguments are the player's script object and the index; the function's answer is
        // then read from the top of the stack.
        detail::protectedCall(L, 2);
        return lua_toboolean(L, -1) != 0;
      });
  return met ? 2 : 3;
}

void CClientCharUser::requestLatestRankingChartByType(int32_t type, int32_t value) {
  // Zeroed first because bytes 6 to 13 are not written below and go out as zeros.
  uint8_t request[19] = {};
  put16(request, kRankingChartRequest);
  put32(request + 2, getDBID());
  request[14] = static_cast<uint8_t>(type);
  // Offset 15 is odd, which is fine because put32 stores single bytes.
  put32(request + 15, static_cast<uint32_t>(value));
  charKindPoints().sendRequest(request, sizeof request);
}

bool CClientCharUser::isTeamMemberCountOk(int32_t min, int32_t max) {
  const zephrin::Team* team = charTeam(*this);
  if (team == nullptr) {
    orvix::kernel::LogError("[CClientCharUser::isTeamMemberCountOk]: User has not team! \r\n");
    return false;
  }
  const int32_t count = team->_cMemberCount;
  // A max of 0 means no upper limit: min 2 with max 0 accepts any team of two or more.
  return min <= count && (max == 0 || count <= max);
}

// Runs same(captain, member) over the occupied slots and stops at the first false. The label names
// the calling check in the log lines. A missing team, captain or member character counts as
// disagreement, so false does not prove that two members differ.
bool CClientCharUser::teamMembersAgree(
    const char* label, const std::function<bool(CClientCharBase&, CClientCharBase&)>& same) {
  zephrin::Team* team = charTeam(*this);
  if (team == nullptr) {
    orvix::kernel::LogError("[%s]: User has not team! \r\n", label);
    return false;
  }
  const zephrin::TeamMember* captainMember = team->getMember(team->_cCaptain);
  // A captain slot without a member and a captain who is not in the world both end as null and
  // share one error.
  CClientCharBase* captain = captainMember != nullptr ? memberPlayer(*captainMember) : nullptr;
  if (captain == nullptr) {
    orvix::kernel::LogError("[%s]: Team has not caption! \r\n", label);
    return false;
  }
  for (uint8_t slot = 1; slot < zephrin::kMaxTeamMemberCount; ++slot) {
    const zephrin::TeamMember* member = team->getMember(slot);
    // An empty slot is no failure; only an occupied slot whose character cannot be found is.
    if (member == nullptr) continue;
    CClientCharBase* player = memberPlayer(*member);
    if (player == nullptr) {
      orvix::kernel::LogError("[%s]: Find team member(%d) failed! \r\n", label, slot);
      return false;
    }
    if (!same(*captain, *player)) return false;
  }
  return true;
}

bool CClientCharUser::isTeamMemberSexSame() {
  return teamMembersAgree(
      "CClientCharUser::isTeamMemberSexSame",
      [](CClientCharBase& a, CClientCharBase& b) { return a.getSex() == b.getSex(); });
}

// Compares getClasses, whereas isTeamMemberClassSame takes digits out of the database id, so the
// two can give different answers.
bool CClientCharUser::isTeamMemberJobSame() {
  return teamMembersAgree(
      "CClientCharUser::isTeamMemberJobSame",
      [](CClientCharBase& a, CClientCharBase& b) { return a.getClasses() == b.getClasses(); });
}

bool CClientCharUser::isTeamMemberClassSame() {
  return teamMembersAgree("CClientCharUser::isTeamMemberClassSame",
                          [](CClientCharBase& a, CClientCharBase& b) {
                            // The hundreds and thousands digits are compared: id 1230456 leaves
                            // 456 after the remainder by 10000, which gives 4.
                            return dbidClass(a.getDBID()) == dbidClass(b.getDBID());
                          });
}

bool CClientCharUser::checkTeamLV(int32_t min, int32_t max) {
  zephrin::Team* team = charTeam(*this);
  // A player alone in a team fails whatever the level, and so does one without a team; neither
  // case is logged.
  if (team == nullptr || team->_cMemberCount < 2) return false;
  for (uint8_t slot = 0; slot < zephrin::kMaxTeamMemberCount; ++slot) {
    const zephrin::TeamMember* member = team->getMember(slot);
    if (member == nullptr) continue;
    CClientCharBase* player = memberPlayer(*member);
    if (player == nullptr) {
      orvix::kernel::LogError("[CClientCharUser::checkTeamLV]: team'member not find!\r\n");
      return false;
    }
    const int32_t level = player->getLevel();
    // The limits are inclusive, and a max of 0 or less sets no upper limit.
    if (level < min || (max > 0 && level > max)) return false;
  }
  return true;
}

bool CClientCharUser::checkTeamFavor(int32_t toOther, int32_t toSelf) {
  zephrin::Team* team = charTeam(*this);
  if (team == nullptr || team->_cMemberCount < 2) return false;
  for (uint8_t slot = 0; slot < zephrin::kMaxTeamMemberCount; ++slot) {
    const zephrin::TeamMember* member = team->getMember(slot);
    // The player's own slot is skipped, since favour is measured against the others.
    if (member == nullptr || slot == static_cast<uint8_t>(_cTeamIndex)) continue;
    // The character serves only as proof that the member is in the world; the favour itself is
    // looked up by database id.
    if (memberPlayer(*member) == nullptr) {
      orvix::kernel::LogError("[CClientCharUser::checkTeamFavor]: team'member is NULL! \r\n");
      return false;
    }
    int32_t towards = 0, from = 0;
    if (!userDialogs().friendFavour(member->_nDBID, towards, from)) return false;
    // Both directions must reach their minimum with every other member; one low value fails the
    // whole team.
    if (towards < toOther || from < toSelf) return false;
  }
  return true;
}

bool CClientCharUser::isTeamFavorOk(uint16_t min) {
  int64_t sum = 0;
  int64_t counted = 0;
  const bool found = teamMembersAgree(
      "CClientCharUser::isTeamFavorOk", [&](CClientCharBase& captain, CClientCharBase& member) {
        int32_t towards = 0, from = 0;
        if (userDialogs().friendFavour(captain.getDBID(), towards, from))
          sum += from;
        else
          orvix::kernel::LogInfo(
              "[CClientCharUser::isTeamFavorOk]: Caption(%d) is not TeamMember(%d)'s friend! \r\n",
              static_cast<int32_t>(captain.getDBID()), static_cast<int32_t>(member.getDBID()));
        ++counted;
        // Always true, so the walk visits each member and can fail only for a missing team,
        // captain or member.
        return true;
      });
  if (!found) return false;
  // Guards the division when no member was visited; the average is then 0 and passes only for a
  // min of 0.
  const int64_t average = counted > 0 ? sum / counted : 0;
  return static_cast<uint16_t>(average) >= min;
}

float CClientCharUser::getTargetDis() {
  const CClientCharBase* target = getTargetObj();
  // Without a target the largest float is returned, so a test for being within some range fails
  // without a separate null check.
  return target != nullptr ? getDistance(target->_vPosition) : FLT_MAX;
}

CClientCharBase* CClientCharUser::getDuelTarget() {
  // An unset id is answered without a world lookup. A set id can still give null when that player
  // is not in the world.
  if (_mpidDuelTarget == orvix::kernel::bxMPID{}) return nullptr;
  return characterWorld().playerById(_mpidDuelTarget);
}

void CClientCharUser::setDuelTarget(const orvix::kernel::bxMPID& id) {
  // Must be read before the id is overwritten, or the former opponent could no longer be found to
  // refresh its head text.
  CClientCharBase* old = getDuelTarget();
  _mpidDuelTarget = id;
  // Both refreshes come after the assignment, when isDuelTarget already answers for the new id.
  if (old != nullptr) old->refreshHeadText();
  CClientCharBase* next = getDuelTarget();
  // Choosing the same opponent again would otherwise refresh one character twice.
  if (next != nullptr && next != old) next->refreshHeadText();
}

bool CClientCharUser::isDuelTarget(const CClientCharBase* other) const {
  // Compares ids, so it needs no world lookup.
  return other != nullptr && other->MPID == _mpidDuelTarget;
}

}  // namespace client::characters
