// CClientCharMercenary: the mercenary's record, properties with their
// "EXTRA" attributes, master and AI state.
#include "client/characters/client_char_mercenary.h"

#include <lua.h>

#include <cmath>
#include <cstring>
#include <luabind/luabind.hpp>

#include "actor/actor_call.h"
#include "client/characters/char_kind_points.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_player.h"
#include "client/data/mob_db.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"

namespace client::characters {

namespace {

// Attribute group named in every by-name read and write here, so the setters and extraMax address
// the same values.
constexpr const char* kExtra = "EXTRA";
// Byte offsets into _mercData. The id fills bytes 4 to 7; the two-byte skill ids start at 55 and
// the one-byte levels at 71, which leaves room for eight ids between them.
constexpr size_t kMonsterIdAt = 4;
constexpr size_t kSkillIdsAt = 55;
constexpr size_t kSkillLevelsAt = 71;

}  // namespace

// The kind is set before publishUnit, so code that reads _nCharType while the unit is published
// already sees a mercenary.
CClientCharMercenary::CClientCharMercenary() : CClientCharBase(kCreateWorld) {
  _nCharType = CHARTYPE_MERCENARY;
  publishUnit("CClientCharMercenary::CClientCharMercenary");
}

// Reads the id out of the record on each call, so a new record from setMercData changes the mob
// that getMobBaseInfo finds. The copy avoids reading a 32-bit value through a byte pointer.
uint32_t CClientCharMercenary::getDBID() {
  uint32_t id = 0;
  std::memcpy(&id, _mercData + kMonsterIdAt, sizeof id);
  return id;
}

const cvdata::MobInfoClient& CClientCharMercenary::getMobBaseInfo() {
  return cvdata::CMobDB::instance().getMobInfo(getDBID());
}

// Takes only a record of the exact size, because the getters read at fixed offsets. A refused
// record leaves the previous one whole.
bool CClientCharMercenary::setMercData(std::span<const uint8_t> record) {
  if (record.size() != kMercDataSize) {
    orvix::kernel::LogInfo("[CClientCharMercenary::setMercData] a record of %zu bytes, not %zu\r\n",
                           record.size(), kMercDataSize);
    return false;
  }
  std::memcpy(_mercData, record.data(), kMercDataSize);
  return true;
}

// An index outside the skill slots gives 0, the same answer as a slot that holds 0. Index 3 reads
// bytes 61 and 62.
int32_t CClientCharMercenary::getSkill(int32_t index) const {
  if (index < 0 || index >= kMercenarySkillCount) return 0;
  uint16_t id = 0;
  std::memcpy(&id, _mercData + kSkillIdsAt + 2 * index, sizeof id);
  return id;
}

// One unsigned byte per skill, in the same order as the ids: index 3 reads byte 74.
int32_t CClientCharMercenary::getSkillLevel(int32_t index) const {
  if (index < 0 || index >= kMercenarySkillCount) return 0;
  return _mercData[kSkillLevelsAt + index];
}

// A null or empty name falls back to the name in the mob table, which depends on the id in the
// record, so the record has to be set first.
void CClientCharMercenary::setName(const char* name) {
  if (name != nullptr && name[0] != '\0') {
    CClientCharBase::setName(name);
    return;
  }
  const cvdata::MobInfoClient& mob = getMobBaseInfo();
  // The length is bounded by the field's size, so a name that fills it without a zero byte is not
  // read past its end; the temporary string adds the terminator.
  CClientCharBase::setName(std::string(mob.name, strnlen(mob.name, sizeof mob.name)).c_str());
}

void CClientCharMercenary::setLevel(int32_t level) {
  CClientCharBase::setLevel(level);
  if (_bHaveAttribute) setAttributeByName(kExtra, "_nLevel", level);
  updateObj("Level");
}

int32_t CClientCharMercenary::getClasses() { return static_cast<int32_t>(getMobBaseInfo().Job); }
int32_t CClientCharMercenary::getMobType() { return getMobBaseInfo().Type; }
uint32_t CClientCharMercenary::getRace() { return getMobBaseInfo().Race; }

// Clamps at the top only: 120 against a maximum of 100 stores 100, while a negative value is kept.
// The field is written before the portrait and property updates so that they can read the new
// value, and the attribute receives the clamped one.
void CClientCharMercenary::setResource(int32_t& field, int32_t value, int32_t most,
                                       const char* property, const char* attribute) {
  field = value > most ? most : value;
  updateTargetPortrait(MPID, getType());
  updateObj(property);
  if (_bHaveAttribute) setAttributeByName(kExtra, attribute, field);
}

// The maximum is taken at the moment of the call, so when both change, the maximum has to be set
// first. With a maximum of 300, a value of 500 is stored as 300, and raising the maximum later
// does not bring the rest back.
void CClientCharMercenary::setHP(int32_t value) {
  setResource(HP, value, getMaxHP(), "HP", "_nHP");
}
void CClientCharMercenary::setMP(int32_t value) {
  setResource(MP, value, getMaxMP(), "MP", "_nMP");
}
void CClientCharMercenary::setEP(int32_t value) {
  setResource(EP, value, getMaxEP(), "EP", "_nEP");
}

// The attribute wins over the plain field when attributes exist. A value of 99.9 gives 99; one
// that cannot be converted gives the field.
int32_t CClientCharMercenary::extraMax(const char* key, int32_t field) {
  if (!_bHaveAttribute) return field;
  const double value = getNumberAttributeByName(kExtra, key);
  // A number that is not finite or outside 32 bits has no integer form.
  if (!std::isfinite(value)) return field;
  // Cutting the fraction before the range test lets 2147483647.5 pass as 2147483647. Both limits
  // are exact as doubles.
  const double cut = std::trunc(value);
  if (cut < INT32_MIN || cut > INT32_MAX) return field;
  return static_cast<int32_t>(cut);
}

int32_t CClientCharMercenary::getMaxHP() { return extraMax("_nHPMax", MaxHP); }
int32_t CClientCharMercenary::getMaxMP() { return extraMax("_nMPMax", MaxMP); }
int32_t CClientCharMercenary::getMaxEP() { return extraMax("_nEPMax", MaxEP); }

// The attribute is written before the updates because extraMax prefers it to the field; otherwise
// an update that asks for the maximum would get the old one. The current value is not touched
// here.
void CClientCharMercenary::setMaximum(int32_t& field, int32_t value, const char* property,
                                      const char* attribute) {
  if (_bHaveAttribute) setAttributeByName(kExtra, attribute, value);
  field = value;
  updateTargetPortrait(MPID, getType());
  updateObj(property);
}

void CClientCharMercenary::setMaxHP(int32_t value) { setMaximum(MaxHP, value, "MaxHP", "_nHPMax"); }
void CClientCharMercenary::setMaxMP(int32_t value) { setMaximum(MaxMP, value, "MaxMP", "_nMPMax"); }
void CClientCharMercenary::setMaxEP(int32_t value) { setMaximum(MaxEP, value, "MaxEP", "_nEPMax"); }

// The base class has the first say; only property 21, the level, is added here. False tells the
// caller that nobody handled the id.
bool CClientCharMercenary::updatePro(int32_t id, int32_t value) {
  if (CClientCharBase::updatePro(id, value)) return true;
  if (id != 21) return false;
  setLevel(value);
  return true;
}

// Resolved from the id on each call instead of holding a pointer, so callers have to test the
// result for null.
CClientCharBase* CClientCharMercenary::getMaster() {
  if (MasterMPID == orvix::kernel::bxMPID{}) return nullptr;
  return characterWorld().playerById(MasterMPID);
}

uint32_t CClientCharMercenary::getFaction() {
  CClientCharBase* master = getMaster();
  return master != nullptr ? master->getFaction() : 0;
}

// True only when the master is the CHARTYPE_USER character; a master of another kind gives false.
bool CClientCharMercenary::isUserControlled() {
  CClientCharBase* master = getMaster();
  return master != nullptr && master->GetCharType() == CHARTYPE_USER;
}

void CClientCharMercenary::setState(int32_t state) {
  CClientCharBase::setState(state);
  if (state != 7) return;
  // The cast gives null for a missing user as well, so one test covers both cases. Comparing with
  // this keeps the hint to the user's own mercenary.
  auto* user = dynamic_cast<CClientCharPlayer*>(characterWorld().GetUser());
  if (user != nullptr && user->getMercenary() == this)
    charKindPoints().showStringHint("MERCNARY_DEAD", Name.c_str());
}

// An unchanged state returns before anything is sent, so repeated calls cause no repeated
// requests. The new state is stored without waiting for an answer; with send false only the local
// value changes.
void CClientCharMercenary::setAIState(int32_t state, bool send) {
  if (state == _nAIState) return;
  _nAIState = state;
  if (!send) return;
  // The request id goes low byte first: 0x0102 would be sent as 02 01, followed by the state cut
  // to one byte.
  const uint8_t request[3] = {static_cast<uint8_t>(kMercenaryAIStateRequest & 0xFF),
                              static_cast<uint8_t>(kMercenaryAIStateRequest >> 8),
                              static_cast<uint8_t>(state)};
  charKindPoints().sendRequest(request, sizeof request);
}

bool CClientCharMercenary::useSkill(int32_t skill, int32_t level, int32_t, int32_t targetType,
                                    int32_t key, int32_t extra) {
  CClientCharBase* user = characterWorld().GetUser();
  if (user == nullptr) return false;
  // Type 2 with key 5 packs to 0x00020005. The mask keeps a negative or large key from spilling
  // into the type's half.
  const uint32_t packedKey =
      (static_cast<uint32_t>(targetType) << 16) | (static_cast<uint32_t>(key) & 0xFFFFu);
  // Target type 24 replaces the skill and level with the extra value. Otherwise skill 300 at level
  // 2 packs to 0x012C0002.
  const uint32_t parameter = targetType == 24 ? static_cast<uint32_t>(extra)
                                              : (static_cast<uint32_t>(skill) << 16) |
                                                    (static_cast<uint32_t>(level) & 0xFFFFu);
  CharKindPoints& points = charKindPoints();
  const int32_t need = points.getSkillNeedTarget(skill, level);
  // True means that the region selection has begun, not that the skill was used. The condition is
  // tested first so that a skill which cannot be used never opens the selection.
  auto selectArea = [&] {
    if (!points.skillConditionPasses(*this, skill, level)) return false;
    points.beginRegionSelect(3, packedKey, parameter, points.skillRadius(skill, level), 126, need);
    return true;
  };
  switch (need) {
    case 1:
    case 2: return selectArea();
    case 5:
      // During mouse operation 28 the same skill ends the selection instead of restarting it, and
      // this still counts as handled.
      if (points.mouseOperation() == 28) {
        points.endRegionSelect();
        return true;
      }
      return selectArea();
    case 4:
    case 6: return false;
    default: return useSkillOnTarget(0, 0, skill, level, parameter, user->getTargetObj(), 0);
  }
}

// Only the mercenary's own master may order the skill, so the user's id has to equal MasterMPID.
bool CClientCharMercenary::useSkillOnTarget(int32_t a, int32_t b, int32_t skill, int32_t level,
                                            uint32_t parameter, CClientCharBase* target,
                                            int32_t extra) {
  CClientCharBase* user = characterWorld().GetUser();
  if (user == nullptr || user->MPID != MasterMPID) return false;
  // The script decides whether the skill is cast on the mercenary itself. If the function is
  // missing the answer is false and the given target stands.
  const bool self = orvix::script::ScriptCallResult(
      "[CClientCharUser::useSkillAsAbility]", false, [&](lua_State* L) {
        if (!detail::pushGlobalFunction(L, "SKILLEFFECT", "testNeedSelfCasting")) return false;
        lua_pushnumber(L, skill);
        lua_pushnumber(L, level);
        detail::pushObject(L, _objUnit);
        // A missing target is pushed as nil so that the call still has its four arguments.
        if (target != nullptr)
          detail::pushObject(L, target->_objUnit);
        else
          lua_pushnil(L);
        detail::protectedCall(L, 4);
        return detail::toBoolean(L);
      });
  // The extra value names no point: the request aims at the target's or
  // the mercenary's own position.
  (void)extra;
  sendUseSkill(static_cast<uint32_t>(skill), static_cast<uint8_t>(level), static_cast<uint8_t>(a),
               static_cast<uint8_t>(b), parameter, self ? this : target, nullptr);
  return true;
}

}  // namespace client::characters
