// "ClientChar", the script class of every client character: its identity,
// properties, head slots, target, team, state, movement and look, and the
// array "CClientCharBaseVector". Members that take another character give
// their neutral result for nil.
#include <lua.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>

#include <luabind/iterator_policy.hpp>
#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>

#include "base/client_char_scope.h"
#include "base/quick_property_index.h"
#include "base/quick_property_reads.h"
#include "client/characters/actor_lua.h"
#include "client/characters/actor_move.h"
#include "client/characters/char_kind_points.h"
#include "client/characters/char_model_config.h"
#include "client/characters/char_teams.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_base.h"
#include "client/characters/client_char_monster.h"
#include "client/characters/vehicle_seat_script.h"
#include "orvix/engine/ntransform.h"
#include "orvix/kernel/logger.h"
#include "orvix/math/vector4f.h"
#include "orvix/math/vector4i.h"
#include "zephrin/team.h"

namespace client::characters {

// Two script objects are equal when they stand for one character.
bool operator==(const CClientCharBase& a, const CClientCharBase& b) { return &a == &b; }

namespace {

using orvix::kernel::bxMPID;
using orvix::math::Vector3f;
using orvix::math::Vector4i;

// The seat the character sits on, as the seats' script class shows it.
luabind::object vehicleSeat(lua_State* L, CClientCharBase& character) {
  // luabind fills in L itself, so scripts call getVehicleSeat without arguments. The seat goes out
  // as a luabind object built on that state, not as a plain pointer.
  return vehicleSeatObject(L, character.getVehicleSeat());
}

// Identity. "Ptr" is the creation index: one value per character for as
// long as the process runs, and no address leaves the process.
uint32_t ptr(const CClientCharBase& c) { return c._nCharIndex; }
// Registered without a setter, so scripts can read the id but an assignment to "MPID" is refused.
bxMPID mpid(const CClientCharBase& c) { return c.MPID; }
int getType(CClientCharBase& c) { return c.getType(); }
// Scripts see the id as a signed number, and setDBID casts it back to unsigned, so an id above
// 2147483647 reads as negative.
int getDBID(CClientCharBase& c) { return static_cast<int>(c.getDBID()); }
// The cast keeps the bits of a negative number: -1 is handed on as 4294967295.
void setDBID(CClientCharBase& c, int id) { c.setDBID(static_cast<uint32_t>(id)); }
int race(CClientCharBase& c) { return static_cast<int>(c.getRace()); }
bool dead(const CClientCharBase& c) { return c.isDead(); }
int attackAbleFlag(const CClientCharBase& c) { return c._nAttackAbleFlag; }
// Keeps the low eight bits of the script's number: 257 is stored as 1 and 256 as 0.
void setAttackAbleFlag(CClientCharBase& c, int v) { c._nAttackAbleFlag = static_cast<uint8_t>(v); }
// The returned object is another reference to the same Lua value, not a deep copy. A table stored
// here and then changed in place by a script therefore shows its change to the next reader as
// well.
luabind::object dirValue(const CClientCharBase& c) { return c._vDir; }
// Takes whatever Lua value the script passes, without a type check, and writes this one field.
// _vDirection, which GetDir and GetDirection read, stays as it was.
void setDirValue(CClientCharBase& c, const luabind::object& v) { c._vDir = v; }
luabind::object posValue(const CClientCharBase& c) { return c._vPos; }
void setPosValue(CClientCharBase& c, const luabind::object& v) { c._vPos = v; }
luabind::object destValue(const CClientCharBase& c) { return c._vDest; }
void setDestValue(CClientCharBase& c, const luabind::object& v) { c._vDest = v; }
// The comparison makes a real boolean for Lua, where the number 0 counts as true; handing out the
// raw flag as a number would make a script's "if" pass even when it is off. The other flag getters
// below compare with 0 for the same reason.
bool userControlMoving(const CClientCharBase& c) { return c._bUserControlMoving != 0; }
void setUserControlMoving(CClientCharBase& c, bool on) { c._bUserControlMoving = on; }
bool landed(const CClientCharBase& c) { return c._bLanded != 0; }
void setLanded(CClientCharBase& c, bool on) { c._bLanded = on; }
bool checkLanded(const CClientCharBase& c) { return c._bCheckLanded != 0; }
void setCheckLanded(CClientCharBase& c, bool on) { c._bCheckLanded = on; }
int charType(const CClientCharBase& c) { return c.GetCharType(); }
bool isUser(const CClientCharBase& c) { return c.GetCharType() == CHARTYPE_USER; }
// Tests the raw _eState, so it follows both a setState call and a direct write of the "_eState"
// property by a script.
bool isStateIdle(const CClientCharBase& c) { return c._eState == 2; }
int typeWhenMob(const CClientCharBase& c) {
  // Anything but a monster answers 0 before the cast is tried, so for players and NPCs the result
  // is 0 and not an error.
  if (c.GetCharType() != CHARTYPE_MONSTER) return 0;
  // The pointer form of the cast gives null instead of throwing when the object is of another
  // class, and null also ends as 0.
  const auto* monster = dynamic_cast<const CClientCharMonster*>(&c);
  return monster != nullptr ? static_cast<int>(monster->GetMobType()) : 0;
}

// Team. The team objects have no script class: scripts pass nil, and two
// nils are the same team.
bool isTeamSame(const CClientCharBase&, const luabind::object& a, const luabind::object& b) {
  // The character plays no part in the answer. The two values are compared by Lua equality, so nil
  // against nil is true and nil against anything else is false.
  return a == b;
}
int teamIndex(const CClientCharBase& c) { return c._cTeamIndex; }
// Stored in a signed byte: 3 stays 3, while 200 turns into -56, which teamCaptain below rejects as
// a place in the team. A negative index is legal here.
void setTeamIndex(CClientCharBase& c, int v) { c._cTeamIndex = static_cast<int8_t>(v); }
bxMPID teamLocal(const CClientCharBase& c) { return c._mpidTeamLocal; }
// Writing goes through setTeamMPID rather than the field, while teamLocal reads the field
// directly. Keep that path when changing the setter, or whatever setTeamMPID does beyond the field
// is lost.
void setTeamLocal(CClientCharBase& c, const bxMPID& id) { c.setTeamMPID(id); }
bool inTeam(const CClientCharBase& c) { return c.isInTeam(); }

// Target.
bxMPID targetId(const CClientCharBase& c) { return c.TargetID; }
int targetType(const CClientCharBase& c) { return c.TargetType; }
int targetIndex(const CClientCharBase& c) { return c.TargetIndex; }
// The first script argument is accepted and ignored; it stays in the signature so that calls
// passing it still match. The order also changes on the way: scripts give type, id, index, the
// character takes type, index, id.
void setTargetInfo(CClientCharBase& c, bool, int type, const bxMPID& id, int index) {
  c.setTargetInfo(static_cast<uint8_t>(type), static_cast<uint8_t>(index), id);
}
bool isSameTarget(CClientCharBase& c, const bxMPID& id, int type, int index) {
  // Type and index are narrowed to bytes exactly as in setTargetInfo, so the numbers a script used
  // to set a target also match it here.
  return c.isSameTarget(id, static_cast<uint8_t>(type), static_cast<uint8_t>(index));
}

// Distances to another character; nil is no distance and not in front.
float distanceTo(const CClientCharBase& c, const CClientCharBase* other) {
  // Zero is also the distance between two characters on one spot, so a script that tests "closer
  // than" has to check for nil itself before it relies on the result.
  return other != nullptr ? c.getDistance(other->_vPosition) : 0.0f;
}
float distanceSqTo(const CClientCharBase& c, const CClientCharBase* other) {
  return other != nullptr ? c.getDistanceSq(other->_vPosition) : 0.0f;
}
float pathDistanceTo(CClientCharBase& c, CClientCharBase* other) {
  // Takes the whole character and not just its position, unlike the two distances above, and for
  // that reason the reference to this character is not const.
  return other != nullptr ? c.getPathDistance(other) : 0.0f;
}
bool targetFront(const CClientCharBase& c, const CClientCharBase* other, float degrees) {
  // The nil test must stay on the left: it stops the expression before the position of a missing
  // character is read. The angle is passed on as the script gave it.
  return other != nullptr && c.isTargetFront(other->_vPosition, degrees);
}
// The arrival distance is always 5.0; the script's value is not used.
bool moveToTarget(CClientCharBase& c, CClientCharBase* other, float) {
  // The unnamed number remains a parameter because luabind matches calls by their arguments;
  // without it a script call that passes a distance would find no overload.
  return c.moveToTarget(other);
}
int faction(CClientCharBase& c) { return static_cast<int>(c.getFaction()); }

// State.
int state(const CClientCharBase& c) { return c._eState; }
// The method hands the change to the character's setState, whereas the "_eState" property
// registered below assigns the field and runs nothing else. The two are not interchangeable for
// scripts.
void setState(CClientCharBase& c, int s) { c.setState(s); }
// The answer 1 means refused. Any other value, 0 included, counts as allowed, so the result must
// not be turned into a boolean directly.
bool canDoAction(CClientCharBase& c, int action) { return c.canDoActionInState(action) != 1; }
bool battling(const CClientCharBase& c) { return c._bBattling != 0; }
// -1 marks a character without a mount. Look 0 is a valid look and counts as mounted, so a test
// against 0 would be wrong here.
bool mounted(const CClientCharBase& c) { return c._nHorseLook != -1; }
int horseLook(const CClientCharBase& c) { return c._nHorseLook; }
int horseId(const CClientCharBase& c) { return static_cast<int>(c._nHorseID); }
int pkValue(const CClientCharBase& c) { return c._nPKValue; }
bool grayAttacking(const CClientCharBase& c) { return c._bGrayAttacking != 0; }
void setGrayAttacking(CClientCharBase& c, bool on) { c._bGrayAttacking = on; }
bool inComa(const CClientCharBase& c) { return c._bComa != 0; }
bool invincibly(const CClientCharBase& c) { return c._bInvincibly != 0; }
void setInvincibly(CClientCharBase& c, bool on) { c._bInvincibly = on; }
bool protectedOnline(const CClientCharBase& c) { return c._bProtectedWhenOnline != 0; }
void setProtectedOnline(CClientCharBase& c, bool on) { c._bProtectedWhenOnline = on; }
bool needDeadAction(const CClientCharBase& c) { return c.isNeedDoDeadAction(); }
bool inInterlude(const CClientCharBase& c) { return c._bInInterlude != 0; }
void setInInterlude(CClientCharBase& c, bool on) { c._bInInterlude = on; }
bool cosplay(const CClientCharBase& c) { return c.isCosplay(); }

// Look and model.
int cureLook(const CClientCharBase& c) {
  // A character without a model configuration reports look 0; canRideNow below falls back to the
  // same number.
  return c._pModelConfig != nullptr ? static_cast<int>(c._pModelConfig->_nLookID) : 0;
}
// May be null, which Lua sees as nil. The pointer is only lent: Lua does not own the configuration
// and will not free it.
const CharModelConfig* cureLookConfig(const CClientCharBase& c) { return c._pModelConfig; }
bool modelLoading(const CClientCharBase& c) { return c._bModelLoading != 0; }
// Lends the raw pointer out of the character's own handle. A script that keeps it does not keep
// the transform alive, so it should be fetched again rather than stored.
orvix::engine::Ntransform* transform(const CClientCharBase& c) { return c._transform.get(); }
void setRenderAlpha(CClientCharBase& c, float alpha) { c.setOpacity(alpha); }
int curEquip(const CClientCharBase& c) { return c._cShowEquipSet; }
zephrin::Item* equip(CClientCharBase& c, int position) { return c.GetEquip(position); }
zephrin::LuaBufferData luaBuffer(const CClientCharBase& c, int index) {
  return c.getLuaBuffer(index);
}
Vector3f regulatePos(CClientCharBase& c, const Vector3f& position, float range) {
  // The output starts as the requested position, so the script still gets a usable point if
  // RegulatePos leaves it untouched. The script's own vector is not changed.
  Vector3f out = position;
  c.RegulatePos(out, position, range);
  return out;
}
// Kinds 0, 1 and 3 at the model's anchors, 2 at its origin, 4 at the
// transform's matrix.
int addEffect(CClientCharBase& c, const char* name, int kind) {
  // The range is checked before the name, so a wrong kind such as -1 or 5 is logged even when the
  // name is nil as well.
  if (kind < 0 || kind > 4) {
    orvix::kernel::LogError("[CClientCharBase::addEffect]: nType(%d) error! \r\n", kind);
    return 0;
  }
  // A nil name is answered quietly. Both refusals return 0, the same value that removeDuelEffect
  // takes as "no effect".
  if (name == nullptr) return 0;
  return static_cast<int>(charKindPoints().addEffect(c, name, kind));
}
float bodyWidth(CClientCharBase& c) { return c.getBodyWidth(); }
int peerageExp(CClientCharBase& c) { return static_cast<int>(c.getPeerageExp()); }
// A negative value keeps its bits in the unsigned field: -1 goes in as 4294967295.
void setPeerageExp(CClientCharBase& c, int v) { c.setPeerageExp(static_cast<uint32_t>(v)); }

// Screen places stored when the character was projected.
float screenZ(const CClientCharBase& c) { return c._fScreenZ; }
int posScreenX(const CClientCharBase& c) { return c._nScreenX; }
int posScreenY(const CClientCharBase& c) { return c._nScreenY; }
int headScreenX(const CClientCharBase& c) { return c._nHeadScreenX; }
int headScreenY(const CClientCharBase& c) { return c._nHeadScreenY; }

// Head slots: ten, each an icon or a text in a place.
HeadIconInfo headPlace(const Vector4i& place) {
  // The vector's x, y, z and w fill the first four fields in their declared order and the fifth is
  // set to 0: (10, 20, 32, 16) becomes {10, 20, 32, 16, 0}. Icons and texts share this helper, so
  // a new field order in HeadIconInfo has to be matched here for both.
  return HeadIconInfo{place.x, place.y, place.z, place.w, 0};
}
int setHeadIcon(CClientCharBase& c, uint32_t icon, const Vector4i& place) {
  return c.setHeadIcon(static_cast<int32_t>(icon), headPlace(place));
}
int resetHeadIcon(CClientCharBase& c, int slot, uint32_t icon, const Vector4i& place) {
  return c.resetHeadIcon(slot, static_cast<int32_t>(icon), headPlace(place));
}
int setHeadText(CClientCharBase& c, const char* text, const Vector4i& place,
                const Vector4i& colour) {
  // The colour travels as a pointer to four numbers in x, y, z, w order. The array is a local, so
  // the pointer is good only until the call below returns.
  const int32_t rgba[4] = {colour.x, colour.y, colour.z, colour.w};
  return c.setHeadText(text, headPlace(place), rgba);
}
int resetHeadText(CClientCharBase& c, int slot, const char* text, const Vector4i& place,
                  const Vector4i& colour) {
  const int32_t rgba[4] = {colour.x, colour.y, colour.z, colour.w};
  return c.resetHeadText(slot, text, headPlace(place), rgba);
}
void removeHeadIcon(CClientCharBase& c, int slot) { c.removeHeadIcon(slot); }
void removeAllHeadIcon(CClientCharBase& c) {
  // Goes over the slot numbers and not up to headIconCount, because slots can be freed in any
  // order: with only slots 2 and 7 in use, a loop up to the count would stop at slot 1 and miss
  // both.
  for (int slot = 0; slot < kHeadIconCount; ++slot) c.removeHeadIcon(slot);
}
int headIconCount(const CClientCharBase& c) { return c.headIconCount(); }

// Movement.
void getDirection(const CClientCharBase& c, Vector3f& out) { out = c._vDirection; }
const Vector3f& getDir(const CClientCharBase& c) { return c._vDirection; }
float moveAngleLerped(const CClientCharBase& c) { return c._fMoveAngleLerped; }
// "GetSpeed" takes no argument and fixes the kind, while "getSpeed" with a small g is the
// character's own method, which takes the kind from the script. Scripts tell them apart by case
// alone.
float speedOfKindOne(CClientCharBase& c) { return c.getSpeed(kSpeedFactorKind); }
bool turnToCamera(CClientCharBase& c) { return c.turnToCamera(); }
int moveTowards(const CClientCharBase& c) { return c._MoveTowards; }
// The setter calls the character's method while the getter reads the field; assigning _MoveTowards
// here would skip that method. _TurnTowards follows the same pattern.
void setMoveTowards(CClientCharBase& c, int v) { c.setMoveTowards(v); }
int turnTowards(const CClientCharBase& c) { return c._TurnTowards; }
void setTurnTowards(CClientCharBase& c, int v) { c.setTurnTowards(v); }
const Vector3f& scale(const CClientCharBase& c) { return c._vScale; }
void setScale(CClientCharBase& c, const Vector3f& v) {
  c._vScale = v;
  // A new scale has to raise the dirty flag together with the value; without it nothing here would
  // tell the transform that its inputs changed.
  c._bTransformDirty = 1;
}
const Vector3f& waterContact(const CClientCharBase& c) { return c._vWaterContact; }
bxMPID vehicleId(const CClientCharBase& c) { return c._mpidVehicle; }
// Sets the vehicle's id and nothing more. The seat position is a separate property, so a script
// that moves a character to another vehicle assigns both.
void setVehicleId(CClientCharBase& c, const bxMPID& id) { c._mpidVehicle = id; }
int seatPos(const CClientCharBase& c) { return c._cSeatPos; }
void setSeatPos(CClientCharBase& c, int v) { c._cSeatPos = static_cast<uint8_t>(v); }

// Team records.
zephrin::Team* team(const CClientCharBase& c) { return charTeam(c); }
int teamNum(const CClientCharBase& c) {
  const zephrin::Team* record = charTeam(c);
  // No team record gives 0 members, so scripts can compare the number without asking for the team
  // first.
  return record != nullptr ? record->_cMemberCount : 0;
}
bool teamCaptain(const CClientCharBase& c) {
  const zephrin::Team* record = charTeam(c);
  // The record names its captain by place in the team, not by id. The range test comes before the
  // cast because -1 would become 255 as a byte and could match a captain field holding 255. With
  // index 2 and captain 2 the result is true; with index 5 it is false whatever the captain is.
  return record != nullptr && c._cTeamIndex >= 0 && c._cTeamIndex < 5 &&
         record->_cCaptain == static_cast<uint8_t>(c._cTeamIndex);
}

// Name label and effects.
int nameColorDef(const CClientCharBase& c) { return c._nNameColorDef; }
void setNameColorDef(CClientCharBase& c, int def) {
  // The value is stored first so that SetNameColor already finds the new definition when it runs;
  // swapped, the label would be set from the old one. The "SetNameColor" method alone repeats that
  // step without changing the definition.
  c._nNameColorDef = def;
  c.SetNameColor();
}
void setNameColor(CClientCharBase& c) { c.SetNameColor(); }
// A nil text keeps the one shown.
void setDesc(CClientCharBase& c, const luabind::object& text) {
  // Tests for a string exactly, so numbers, which Lua would otherwise turn into text, are ignored
  // just like nil.
  if (luabind::type(text) != LUA_TSTRING) return;
  // The temporary string lives until the end of this statement, so the pointer is valid during the
  // call and not after it.
  c.SetDesc(luabind::object_cast<std::string>(text).c_str());
}
void playHitModelEffect(CClientCharBase& c, int func) {
  c.playHitModelEffect(static_cast<uint32_t>(func));
}
void setBoneRotateDir(CClientCharBase& c, const char* bone, const Vector3f& direction) {
  c.setBoneRotateDir(bone, direction);
}
bool showEmbedEffect(CClientCharBase& c, const char* name, int level, int slot) {
  return c.showEmbedEffect(name, level, slot);
}
void detachEmbedEffect(CClientCharBase& c, const char* name, int slot) {
  c.detachEmbedEffect(name, slot);
}
int playEmbedEffectAsSkillEffect(CClientCharBase& c, const char* name, int level) {
  return c.playEmbedEffectAsSkillEffect(name, level);
}
// The colour as the scripts write it, 0xRRGGBB or 0xFFFFFFFF; one that is
// no finite number is white.
void addEffectText(CClientCharBase& c, const char* text, double colour, int style) {
  // The colour arrives as a double because 0xFFFFFFFF does not fit a signed 32-bit int. The range
  // is tested before the cast since converting a double that int64_t cannot hold is undefined. A
  // NaN, an infinity or a size of 2^32 or more becomes -1; a fraction is cut off.
  const int64_t whole =
      std::isfinite(colour) && std::fabs(colour) < 4294967296.0 ? static_cast<int64_t>(colour) : -1;
  // Going through uint32_t keeps the low 32 bits: 0xFF8000 stays 16744448, while 4294967295 and
  // the fallback -1 both end as the same all-ones word, which is the white described above.
  c.AddEffectText(text, static_cast<int32_t>(static_cast<uint32_t>(whole)), style);
}
void changePeerageIcon(CClientCharBase& c, int icon) {
  c.changePeerageIcon(static_cast<uint32_t>(icon));
}
void unMount(CClientCharBase& c) { c.unMount(); }
void addDuelEffect(CClientCharBase& c) {
  // The id is kept because removeDuelEffect has no other way to find the effect. Name and kind are
  // fixed here, so the call goes straight to the points without the checks in addEffect.
  c._nDuelEffectID = static_cast<int32_t>(charKindPoints().addEffect(c, "duel", 0));
}
void removeDuelEffect(CClientCharBase& c) {
  // 0 stands for no duel effect, which makes a removal without an earlier add, or a second
  // removal, do nothing.
  if (c._nDuelEffectID == 0) return;
  charKindPoints().stopEffect(static_cast<uint32_t>(c._nDuelEffectID), 0.5f);
  // Cleared after the stop, so the next call does not try to stop the same id again.
  c._nDuelEffectID = 0;
}
void mountPetRide(CClientCharBase& c, bool ride) { c.MountPetRide(ride); }
// Null when no pet is shown, which scripts receive as nil.
CClientCharBase* petShow(const CClientCharBase& c) { return c._pPetShow; }

// Equipment ids by position.
int equipId(CClientCharBase& c, int position) {
  const zephrin::Item* item = c.GetEquip(position);
  // An empty position gives 0, so scripts can ask for an id without first testing the item that
  // GetEquip returns for nil.
  return item != nullptr ? static_cast<int>(item->nID) : 0;
}

// Skills.
bool useSkill(CClientCharBase& c, int a, int b, int d, int e, int f, int g) {
  return c.useSkill(a, b, d, e, f, g);
}
// (target type, key word, skill, level, extra, target or nil, point or
// nil, quiet).
bool useSkillAsAbility(CClientCharBase& c, int type, int key, int skill, int level, int extra,
                       CClientCharBase* target, const Vector3f* point, bool quiet) {
  // Target and point may each be nil and then arrive as null pointers; they are passed on
  // unchanged, so the choice between them is left to the character's method.
  return c.useSkillAsAbility(type, key, skill, level, extra, target, point, quiet);
}
// The jump report with the jump script's three words, taken as they come
// (a negative word keeps its bits).
bool useAbilityJump(CClientCharBase& c, int first, int second, int third) {
  return c.onLuaUseAbilityJump(static_cast<uint32_t>(first), static_cast<uint32_t>(second),
                               static_cast<uint32_t>(third));
}

// Coma and immobility follow the character's "EXTRA" attributes.
void setComaState(CClientCharBase& c) {
  // The flag is a snapshot: a later change of the attribute does not reach isInComa until this
  // runs again. The attribute works as a count, so 2 and 1 both mean coma, and 0 or a negative
  // number ends it.
  c._bComa = c.getNumberAttributeByName("EXTRA", "_nComa") > 0;
}
void setUnMovable(CClientCharBase& c) {
  // The same snapshot for immobility, so call it whenever the attribute may have changed.
  c._bUnMovable = c.getNumberAttributeByName("EXTRA", "_nUnMovable") > 0;
}

// Disguise looks: one to put on after a delay, one to take off after one.
// A look asked for the other way round than the record waiting for it
// cancels both records; the look's count follows at once. Looks are
// positive.
void addCosplayDelay(CClientCharBase& c, int look, float seconds) {
  // Refused before anything is touched, so a look of 0 or below reaches neither the records nor
  // the look count.
  if (look <= 0) return;
  // Record 0 holds the look to put on and record 1 the look to take off. If 7 waits in record 1
  // and is now added, both records are emptied before the new one is written; if record 1 holds
  // another look, it keeps waiting.
  if (c._aCosplayDelay[1].lookId == look) c._aCosplayDelay[0] = c._aCosplayDelay[1] = {};
  // There is one record for each direction, so a new look replaces one still waiting to be put on,
  // delay included. The new record is written whether or not the line above emptied the pair.
  c._aCosplayDelay[0] = CosplayDelay{look, seconds};
  // The look is counted at once and does not wait for the delay to pass, so the count and the
  // waiting record can disagree for a while.
  c._cosplayIDMgr.addLookID(look);
}
void removeCosplayDelay(CClientCharBase& c, int look, float seconds) {
  if (look <= 0) return;
  // The mirror of addCosplayDelay: it looks in record 0 for the same look waiting to be put on.
  // With 7 waiting there, removing 7 empties both, then record 1 takes 7 with its new delay.
  if (c._aCosplayDelay[0].lookId == look) c._aCosplayDelay[0] = c._aCosplayDelay[1] = {};
  c._aCosplayDelay[1] = CosplayDelay{look, seconds};
  c._cosplayIDMgr.removeLookID(look);
}
// True when the entry of the look the character wears (look 0's without
// one) allows riding; otherwise the flag shows the hint.
bool canRideNow(CClientCharBase& c, bool hint) {
  // The entry is looked up by id, so a character without a model configuration is judged by entry
  // 0 instead of being refused outright.
  const CharModelConfig* entry =
      GetModelConfig(c._pModelConfig != nullptr ? c._pModelConfig->_nLookID : 0);
  // A look without an entry counts as not allowed and falls through to the hint.
  if (entry != nullptr && entry->_bCanRide != 0) return true;
  // Scripts that merely test the condition pass false and get the same answer without a message on
  // screen.
  if (hint) charKindPoints().showStringHint("CANT_RIDE_THIS_COSPLAY", "");
  return false;
}

// The model's bounding box: centre, then half extents.
float halfWidthX(const CClientCharBase& c) { return c._modelBox[3]; }
float halfWidthZ(const CClientCharBase& c) { return c._modelBox[5]; }
float centerX(const CClientCharBase& c) { return c._modelBox[0]; }
float centerZ(const CClientCharBase& c) { return c._modelBox[2]; }
// The answer belongs to the current map and is the same for every character; the parameter is
// there so that it can be called as a method.
bool mapCanAutoMove(const CClientCharBase&) { return characterWorld().canAutoMove(); }
void boneRotation(CClientCharBase& c, const char* bone, const Vector3f& rotation) {
  // A nil bone name is skipped here, so the character's method does not receive a null name.
  if (bone != nullptr) c.setCharacterBoneRotation(bone, rotation);
}

// The current level's id; -1 while none is loaded.
int mapId(const CClientCharBase&) {
  const int32_t level = characterWorld().getLevel();
  // 0 and negative levels both count as not loaded: level 12 gives 12, level 0 gives -1.
  return level > 0 ? level : -1;
}

// Only the characters still in the world count; nil is not appended.
uint32_t vectorSize(const CClientCharBaseVector& v) {
  // Walks the entries each time, because the stored length still includes departed characters:
  // after three pushes and one departure, items holds 3 entries and this returns 2. The number can
  // therefore fall between two calls without any change to the array.
  uint32_t n = 0;
  for (auto i = v.live.begin(), end = v.live.end(); i != end; ++i) ++n;
  return n;
}
void vectorPush(CClientCharBaseVector& v, CClientCharBase* c) {
  // The entry takes a share of the life flag, so the flag can still be read after the character is
  // gone, and the raw pointer beside it is used only while the flag is true. Pushing the same
  // character twice gives two entries, and both are counted.
  if (c != nullptr) v.items.push_back({c, c->scriptLife()});
}

}  // namespace

luabind::scope clientCharScope() {
  using luabind::class_;
  // A named variable and not one long return expression, because the add functions below extend it
  // by reference. ActorLua is its base, so that class has to be registered before this scope is
  // bound.
  class_<CClientCharBase, ActorLua> character("ClientChar");
  // A property given one function is read-only to scripts; a second one makes it writable. The
  // names here are part of the script interface. When a getter changes for a name that also stands
  // in kClientCharQuickReads, change it there too, or the two ways of reading will differ.
  character.property("_nType", &getType)
      .property("DBID", &getDBID, &setDBID)
      .property("Ptr", &ptr)
      .property("MPID", &mpid)
      .def_readwrite("Name", &CClientCharBase::Name)
      .property("Level", &CClientCharBase::getLevel)
      .property("HP", &CClientCharBase::getHP, &CClientCharBase::setHP)
      .property("MP", &CClientCharBase::getMP, &CClientCharBase::setMP)
      .property("EP", &CClientCharBase::getEP, &CClientCharBase::setEP)
      .property("Rage", &CClientCharBase::getRage, &CClientCharBase::setRage)
      .property("MaxHP", &CClientCharBase::getMaxHP, &CClientCharBase::setMaxHP)
      .property("MaxMP", &CClientCharBase::getMaxMP, &CClientCharBase::setMaxMP)
      .property("MaxEP", &CClientCharBase::getMaxEP, &CClientCharBase::setMaxEP)
      .property("MaxRage", &CClientCharBase::getMaxRage, &CClientCharBase::setMaxRage)
      .property("Race", &race)
      .property("Classes", &CClientCharBase::getClasses)
      .property("Sex", &CClientCharBase::getSex)
      .property("MobType", &CClientCharBase::getMobType)
      .property("MobSubType", &CClientCharBase::getMobSubType)
      .property("_nAttackAbleFlag", &attackAbleFlag, &setAttackAbleFlag)
      .def_readwrite("_fMoveAngle", &CClientCharBase::_fMoveAngle)
      .def_readonly("Height", &CClientCharBase::Height)
      .property("_vDir", &dirValue, &setDirValue)
      .property("_vPos", &posValue, &setPosValue)
      .property("_vDest", &destValue, &setDestValue)
      .property("Dead", &dead)
      .def("canUseSkillOnTarget", &CClientCharBase::canUseSkillOnTarget)
      .def("isMoving", &CClientCharBase::isMoving)
      .property("_bUserControlMoving", &userControlMoving, &setUserControlMoving)
      .def_readwrite("GuildName", &CClientCharBase::GuildName)
      .def_readwrite("_vTurnDestDir", &CClientCharBase::_vTurnDestDir)
      .def_readwrite("_fTurnTime", &CClientCharBase::_fTurnTime)
      .def_readonly("_nTeamHeadIcon", &CClientCharBase::_nTeamHeadIcon)
      .def("isTeamSame", &isTeamSame)
      .def("GetTeamIndex", &teamIndex)
      .def("GetTransform", &transform)
      .def("addEffect", &addEffect)
      .def("GetCharType", &charType)
      .def("getLuaBuffer", &luaBuffer)
      .def("setAction", &CClientCharBase::setAction)
      .def("GetEquip", &equip)
      .def("SetModelRenderAlpha", &setRenderAlpha)
      .def("GetCurEquip", &curEquip)
      .def("SetSpeed", &CClientCharBase::SetSpeed)
      .def("RegulatePos", &regulatePos)
      .def("GetScreenZ", &screenZ)
      .def("GetPosScreenX", &posScreenX)
      .def("GetPosScreenY", &posScreenY)
      .def("GetHeadScreenX", &headScreenX)
      .def("GetHeadScreenY", &headScreenY)
      .def("setHeadIcon", &setHeadIcon)
      .def("resetHeadIcon", &resetHeadIcon)
      .def("setHeadText", &setHeadText)
      .def("resetHeadText", &resetHeadText)
      .def("removeAllHeadIcon", &removeAllHeadIcon)
      .def("removeHeadIcon", &removeHeadIcon)
      .def("getHeadIconCount", &headIconCount)
      .def("isStateIDLE", &isStateIdle)
      .def("GetTypeWhenMob", &typeWhenMob)
      .property("_bLanded", &landed, &setLanded)
      .property("_bCheckLanded", &checkLanded, &setCheckLanded)
      .def("CheckJumpEx", &CClientCharBase::CheckJumpEx)
      .def("TurnToCamera", &turnToCamera)
      .def("canTurnToCamera", &CClientCharBase::canTurnToCamera)
      .def("IsUser", &isUser)
      .def(luabind::const_self == luabind::const_self)
      .def("Append", &CClientCharBase::Append)
      .def("Remove", &CClientCharBase::Remove)
      .property("_vScale", &scale, &setScale)
      .def("GetSpeed", &speedOfKindOne)
      .def("isAtDest", &CClientCharBase::isAtDest)
      .def("OnArriveDestPos", &CClientCharBase::OnArriveDestPos)
      .def("SetDir", &CClientCharBase::SetDir)
      .def("GetDir", &getDir)
      .def("GetDirection", &getDirection)
      .def("GetMovAngleLerped", &moveAngleLerped)
      .def("getSpeed", &CClientCharBase::getSpeed)
      .property("TargetID", &targetId)
      .property("TargetType", &targetType)
      .property("TargetIndex", &targetIndex)
      .def("setTargetInfo", &setTargetInfo)
      .def("getTargetObj", &CClientCharBase::getTargetObj)
      .def("hasTarget", &CClientCharBase::hasTarget)
      .def("isSameTarget", &isSameTarget)
      .property("_mpidTeamLocal", &teamLocal, &setTeamLocal)
      .property("_cTeamIndex", &teamIndex, &setTeamIndex)
      .def("isInTeam", &inTeam)
      .def("getTeamMpid", &teamLocal)
      .def("getDistance", &distanceTo)
      .def("getDistanceSq", &distanceSqTo)
      .def("getPathDistance", &pathDistanceTo)
      .def("isTargetFront", &targetFront)
      .def("getFaction", &faction)
      .def_readwrite("_eState", &CClientCharBase::_eState)
      .def("setState", &setState)
      .def("getState", &state)
      .def("canDoAction", &canDoAction)
      .def("changeStateByAction", &CClientCharBase::changeStateByAction)
      .property("_bBattling", &battling)
      .property("_bMount", &mounted)
      .def("getHorseLook", &horseLook)
      .def("getHorseID", &horseId)
      .def("clearPath", &CClientCharBase::clearPath)
      .def("moveToPos", &CClientCharBase::moveToPos)
      .def("moveToTarget", &moveToTarget)
      .def("moveNearPos", &CClientCharBase::moveNearPos)
      .def("getPKValue", &pkValue)
      .def_readwrite("_nPKValue", &CClientCharBase::_nPKValue)
      .property("_bGrayAttacking", &grayAttacking, &setGrayAttacking)
      .def("getCureLook", &cureLook)
      .def("getCureLookModelConfig", &cureLookConfig)
      .def("setPosition", &CClientCharBase::setPosition)
      .def("setDirection", &CClientCharBase::setDirection)
      .def("isInComa", &inComa)
      .property("_bInvincibly", &invincibly, &setInvincibly)
      .def("isInProtectedWhenOnline", &protectedOnline)
      .def("setProtectedWhenOnline", &setProtectedOnline)
      .def_readonly("_nCharIndex", &CClientCharBase::_nCharIndex)
      .def("getAutoMoveDestPos", &CClientCharBase::getAutoMoveDestPos)
      .property("_vWaterContact", &waterContact)
      .property("_nPeerageExp", &peerageExp, &setPeerageExp)
      .property("_nBodyWidth", &bodyWidth)
      .def_readwrite("m_MoveMode", &CClientCharBase::m_MoveMode)
      .property("_mpidVehicle", &vehicleId, &setVehicleId)
      .property("_cSeatPos", &seatPos, &setSeatPos)
      .def("getVehicle", &CClientCharBase::getVehicle)
      .def("getRootVehicle", &CClientCharBase::getRootVehicle)
      .def("getVehicleSeat", &vehicleSeat)
      .property("_MoveTowards", &moveTowards, &setMoveTowards)
      .property("_TurnTowards", &turnTowards, &setTurnTowards)
      .def_readwrite("_nJumpFlag", &CClientCharBase::_nJumpFlag)
      .def("isModelLoading", &modelLoading)
      .def("turnToPos", &CClientCharBase::turnToPos)
      .def("StopMove", &CClientCharBase::StopMove)
      .def("isAutoMove", &CClientCharBase::isAutoMove)
      .def("isNeedDoDeadAction", &needDeadAction)
      .def("setInInterlude", &setInInterlude)
      .def("isInInterlude", &inInterlude)
      .def("isCosplay", &cosplay)
      .def("getMapID", &mapId)
      .def("GetTeam", &team)
      .def("getTeam", &team)
      .def("GetTeamNum", &teamNum)
      .def("isTeamCaptain", &teamCaptain)
      .property("_nNameColorDef", &nameColorDef, &setNameColorDef)
      .def("SetNameColor", &setNameColor)
      .def("SetDesc", &setDesc)
      .def("addDuelEffect", &addDuelEffect)
      .def("removeDuelEffect", &removeDuelEffect)
      .def("MountPetRide", &mountPetRide)
      .def("playHitModelEffect", &playHitModelEffect)
      .def("setBoneRotateDir", &setBoneRotateDir)
      .def("showEmbedEffect", &showEmbedEffect)
      .def("detachEmbedEffect", &detachEmbedEffect)
      .def("playEmbedEffectAsSkillEffect", &playEmbedEffectAsSkillEffect)
      .def("AddEffectText", &addEffectText)
      .def("changePeerageIcon", &changePeerageIcon)
      .def("unMount", &unMount)
      .def("GetPetShow", &petShow)
      .def("getEquipID", &equipId)
      .def("useSkill", &useSkill)
      .def("useSkillAsAbility", &useSkillAsAbility)
      .def("onLuaUseAbilityJump", &useAbilityJump)
      .def("setComaState", &setComaState)
      .def("setUnMovable", &setUnMovable)
      .def("addCosplayDelay", &addCosplayDelay)
      .def("removeCosplayDelay", &removeCosplayDelay)
      .def("isCanRideNow", &canRideNow)
      .def("getCharHalfWidthX", &halfWidthX)
      .def("getCharHalfWidthZ", &halfWidthZ)
      .def("getCharCenterX", &centerX)
      .def("getCharCenterZ", &centerZ)
      .def("getMapCanAutoMove", &mapCanAutoMove)
      .def("setCharacterBoneRotation", &boneRotation);
  // The helpers add to the same class object and so must run before it is moved out below; a
  // member added afterwards would not be part of the returned scope.
  addClientCharLookMembers(character);
  addClientCharEquipMembers(character);
  addClientCharSkillMembers(character);
  addClientCharSoundMembers(character);
  addClientCharAbsentMembers(character);
  // The return type is the base luabind::scope, so the move passes on the collected registrations.
  // Nothing may use the variable after this.
  return std::move(character);
}

luabind::scope clientCharVectorScope() {
  using luabind::class_;
  // With return_stl_iterator, "iter" serves as the iterator of a Lua for loop, going from the
  // range's begin to its end and skipping departed characters. The walk holds pointers into the
  // entry storage, so a script must not push_back during it: a growing vector can move its
  // entries. Scripts get no copy of the array, since the range points at the items of its own
  // object.
  return class_<CClientCharBaseVector>("CClientCharBaseVector")
      .def(luabind::constructor<>())
      .def_readonly("iter", &CClientCharBaseVector::live, luabind::return_stl_iterator)
      .def("push_back", &vectorPush)
      .def("size", &vectorSize);
}

// The properties that scripts read in bulk, each with the getter that
// "ClientChar" registers for it above (for the positions, the member that
// getter copies: pushed in place, the same value without a registry copy).
template <auto Getter>
constexpr QuickRead quick(const char* name) {
  // The getter is a template argument, so each one gets its own read and push functions at compile
  // time. It may be a free function, a member function or a data member, which lets the table
  // below mix all three.
  return {name, &quickRead<CClientCharBase, Getter>, &pushQuickValue<CClientCharBase, Getter>};
}
// Each name must be spelled exactly as registered in clientCharScope, as an unknown one makes the
// installation report false. Properties with class values, such as "MPID", "TargetID" and
// "_vScale", are not listed. The table is a constant with static storage, so pointers to its rows
// stay valid while the process runs. For a new row, take the getter from the registration.
constexpr QuickRead kClientCharQuickReads[] = {
    quick<&getType>("_nType"),
    quick<&getDBID>("DBID"),
    quick<&ptr>("Ptr"),
    quick<&CClientCharBase::Name>("Name"),
    quick<&CClientCharBase::getLevel>("Level"),
    quick<&CClientCharBase::getHP>("HP"),
    quick<&CClientCharBase::getMP>("MP"),
    quick<&CClientCharBase::getEP>("EP"),
    quick<&CClientCharBase::getRage>("Rage"),
    quick<&CClientCharBase::getMaxHP>("MaxHP"),
    quick<&CClientCharBase::getMaxMP>("MaxMP"),
    quick<&CClientCharBase::getMaxEP>("MaxEP"),
    quick<&CClientCharBase::getMaxRage>("MaxRage"),
    quick<&race>("Race"),
    quick<&CClientCharBase::getClasses>("Classes"),
    quick<&CClientCharBase::getSex>("Sex"),
    quick<&CClientCharBase::getMobType>("MobType"),
    quick<&CClientCharBase::getMobSubType>("MobSubType"),
    quick<&attackAbleFlag>("_nAttackAbleFlag"),
    quick<&CClientCharBase::_fMoveAngle>("_fMoveAngle"),
    quick<&CClientCharBase::Height>("Height"),
    quick<&CClientCharBase::_vDir>("_vDir"),
    quick<&CClientCharBase::_vPos>("_vPos"),
    quick<&CClientCharBase::_vDest>("_vDest"),
    quick<&dead>("Dead"),
    quick<&userControlMoving>("_bUserControlMoving"),
    quick<&CClientCharBase::GuildName>("GuildName"),
    quick<&CClientCharBase::_fTurnTime>("_fTurnTime"),
    quick<&CClientCharBase::_nTeamHeadIcon>("_nTeamHeadIcon"),
    quick<&landed>("_bLanded"),
    quick<&checkLanded>("_bCheckLanded"),
    quick<&targetType>("TargetType"),
    quick<&targetIndex>("TargetIndex"),
    quick<&teamIndex>("_cTeamIndex"),
    quick<&CClientCharBase::_eState>("_eState"),
    quick<&battling>("_bBattling"),
    quick<&mounted>("_bMount"),
    quick<&CClientCharBase::_nPKValue>("_nPKValue"),
    quick<&grayAttacking>("_bGrayAttacking"),
    quick<&invincibly>("_bInvincibly"),
    quick<&CClientCharBase::_nCharIndex>("_nCharIndex"),
    quick<&peerageExp>("_nPeerageExp"),
    quick<&bodyWidth>("_nBodyWidth"),
    quick<&CClientCharBase::m_MoveMode>("m_MoveMode"),
    quick<&seatPos>("_cSeatPos"),
    quick<&moveTowards>("_MoveTowards"),
    quick<&turnTowards>("_TurnTowards"),
    quick<&CClientCharBase::_nJumpFlag>("_nJumpFlag"),
    quick<&nameColorDef>("_nNameColorDef"),
};

bool installClientCharQuickReads(lua_State* L) {
  // The first result is stored rather than chained, so the index below is installed even when this
  // step reports a failure.
  const bool getters = installQuickReads(L, typeid(CClientCharBase), kClientCharQuickReads);
  // The install call stands left of the "&&" on purpose: in the other order a false first result
  // would skip it. The caller gets true only when both steps succeeded.
  return installQuickIndex<CClientCharBase>(L, kClientCharQuickReads) && getters;
}

}  // namespace client::characters
