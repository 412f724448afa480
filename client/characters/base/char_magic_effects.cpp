// What a hit, heal, miss or other result of the magic effect table shows on
// a character: the reaction action, the model tint, the floating text, the
// table effect, the sound, the battle line and the scripts' own effects.
#include <lua.h>

#include <cmath>

#include <string>

#include "actor/actor_call.h"
#include "client/characters/char_kind_points.h"
#include "client/characters/char_model_config.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_base.h"
#include "client/characters/effect_config_records.h"
#include "client/characters/effect_text_format.h"
#include "client/data/effect_res.h"
#include "client/data/sound_db.h"
#include "client/scripts/script_values.h"
#include "hit_effect_rules.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/ntransform.h"
#include "script/script_call.h"

namespace client::characters {

namespace {

// The quality operation results of the local player and their effects.
constexpr int32_t kQualityFirst = 203, kQualityLastSuccess = 206, kQualityFailure = 207;
// The bone the quality effects sit at.
constexpr int32_t kQualityEffectPoint = 2;
// The action of the dodge's shift.
constexpr int32_t kShiftAction = 31;

// Turns one result of the magic effect table into what the player sees and hears on a character.
// AddMagicEffect queues the result or hands it to playMagicEffect, which first runs the reaction
// and tint, then the log line, text, effect, sound and script calls. Missing records or script
// answers shorten that path rather than stop the game. showHitText joins the table record with
// this struct, the script's answer on colour and style, which wins when there is one. The Lua
// helpers check types and ranges before values reach the C++ side.
struct DamageColour {
  bool answered = false;
  int32_t colour = -1;
  int32_t style = 0;
};

// The script's numeric field of the table on top; false when absent, not a
// number or not finite.
bool numberField(lua_State* L, const char* name, double& out) {
  lua_getfield(L, -1, name);
  // The type is tested before reading, so a string that looks like a number does not count. An
  // infinite or NaN value is refused because the casts in scriptColour and scriptStyle need a
  // finite one.
  const bool number = lua_type(L, -1) == LUA_TNUMBER && std::isfinite(lua_tonumber(L, -1));
  if (number) out = lua_tonumber(L, -1);
  // The field is popped on both outcomes, which leaves the table on top for the next field.
  lua_pop(L, 1);
  return number;
}

// A colour as the scripts write it, 0xRRGGBB, -1 or 0xFFFFFFFF for white;
// white for a number outside 32 bits.
int32_t scriptColour(double value) {
  // The range covers signed and unsigned writing: 4294967295 and -1 both end as -1, while 0xFF0000
  // stays 16711680.
  if (value < -2147483648.0 || value >= 4294967296.0) return -1;
  // The step through int64_t is needed because casting a double above 2147483647 straight to
  // int32_t is undefined.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(value)));
}

// A style number; the default style for one outside 32 bits.
int32_t scriptStyle(double value) {
  return value >= -2147483648.0 && value < 2147483648.0 ? static_cast<int32_t>(value) : 0;
}

// "Hit_effect.getDamageColor"(skill, func, target, attacker or nil).
DamageColour damageColour(uint16_t skill, int32_t func, CClientCharBase& target,
                          CClientCharBase* attacker) {
  DamageColour answer;
  orvix::script::ScriptCall("[CClientCharBase::AddMagicEffect]: Hit_effect.getDamageColor",
                            [&](lua_State* L) {
                              if (!detail::pushCachedFunction(L, "Hit_effect.getDamageColor"))
                                return;
                              lua_pushinteger(L, skill);
                              lua_pushinteger(L, func);
                              detail::pushObject(L, target._objUnit);
                              if (attacker != nullptr)
                                detail::pushObject(L, attacker->_objUnit);
                              else
                                lua_pushnil(L);
                              // The missing attacker was pushed as nil, so the count is four in
                              // both cases.
                              detail::protectedCall(L, 4);
                              if (lua_type(L, -1) != LUA_TTABLE) return;
                              // A table counts as an answer even with neither field in it; the
                              // text then takes the defaults, white and style 0, and not the
                              // record's values.
                              answer.answered = true;
                              double value = 0;
                              if (numberField(L, "color", value))
                                answer.colour = scriptColour(value);
                              if (numberField(L, "model", value)) answer.style = scriptStyle(value);
                            });
  return answer;
}

// A "Hit_effect" function of the cache called with the two script objects
// (or nil) and the numbers.
template <class PushNumbers>
void callHitEffect(const char* label, const char* name, CClientCharBase* first,
                   CClientCharBase* second, int numbers, PushNumbers pushNumbers) {
  // A null object is left out rather than passed as nil, so the argument count varies. The combo
  // hint passes one object and one number, 2 in total. pushNumbers must push exactly as many
  // values as numbers says.
  orvix::script::ScriptCall(label, [&](lua_State* L) {
    if (!detail::pushCachedFunction(L, name)) return;
    int count = 0;
    for (CClientCharBase* one : {first, second}) {
      if (one == nullptr) continue;
      detail::pushObject(L, one->_objUnit);
      ++count;
    }
    pushNumbers(L);
    detail::protectedCall(L, count + numbers);
  });
}

// The anchor offset of the node for a position code: its local box's
// centre, the top (1) or the front (3) of it; (0, 0, 0) for other codes
// and without a node.
orvix::math::Vector3f anchorOffset(orvix::engine::Node* node, int32_t code) {
  if (node == nullptr) return {0, 0, 0};
  const orvix::engine::Box& box = node->getBoundingBox(true);
  const orvix::math::Vector3f a{box.center[0], box.center[1], box.center[2]};
  switch (code) {
    case 0: return a;
    // With a centre height of 1.0 and an extent of 0.9 the anchor is at 1.9.
    case 1: return {a.x, a.y + box.extent[1], a.z};
    case 3: return {a.x, a.y, a.z + box.extent[2]};
    default: return {0, 0, 0};
  }
}

const MagicEffectConfig* recordOf(int32_t func) {
  return CClientCharBase::getMagicEffectConfig(func);
}

}  // namespace

// Null means no text at all, while an empty string still leads to a text entry. A value of 120
// uses the sub record's text if it has one, then the record's own, then "%d". A record that
// expects a value gives null for 0. The result points into the records, so it lasts only as long
// as they do.
const char* hitTextFormat(const MagicEffectConfig& record, const MagicEffectConfig* sub,
                          int32_t func, int32_t value) {
  if (record.havevalue && value != 0) {
    if (func == kFuncDeath) return "";
    if (sub != nullptr && !sub->effecttext.empty()) return sub->effecttext.c_str();
    return !record.effecttext.empty() ? record.effecttext.c_str() : "%d";
  }
  if (!record.havevalue && !record.effecttext.empty()) return record.effecttext.c_str();
  return nullptr;
}

void CClientCharBase::AddMagicEffect(int16_t func, int32_t value, int32_t func2,
                                     const AttackRecord* atk) {
  // Loaded on first use; while the table stays empty, each call tries again.
  if (magicEffectTable().empty()) LoadMagicEffectConfig();
  HitInfo hit;
  // A true answer means the hit was queued and is not played now. Otherwise it plays at once, with
  // hit as the call left it.
  if (atk != nullptr && queueHitInfo(hit, func, value, func2, *atk)) return;
  // Mode 3 sets both bits: 1 for the reaction and tint, 2 for text, effects, sound, log and
  // scripts.
  playMagicEffect(func, value, func2, atk, hit, true, 3);
}

void CClientCharBase::playMagicEffect(int32_t func, int32_t value, int32_t func2,
                                      const AttackRecord* atk, const HitInfo& hit, bool playSub,
                                      uint32_t mode) {
  CClientCharBase* user = characterWorld().GetUser();
  if (user == nullptr) return;
  // A death skips this check, so it is shown even when other effects are held back.
  if (func != kFuncDeath) {
    const HitAttacker attacker = hitAttackerOf(atk);
    if (!checkCanPlaySkillEffect(atk != nullptr ? &attacker : nullptr)) return;
  }
  if (playSub && !skipsSubEffects(func)) {
    // The extra results play first, with value 0 and playSub false, so they cannot start extra
    // results of their own.
    if (hit.nFunc != 0) playMagicEffect(hit.nFunc, 0, 0, atk, hit, false, mode);
    if (hit.nFunc1 != 0) playMagicEffect(hit.nFunc1, 0, 0, atk, hit, false, mode);
  }
  CClientCharBase* attacker = atk != nullptr ? attackerOf(*atk) : nullptr;
  if ((mode & 1u) != 0) {
    playReaction(func, func2, attacker, user);
    if (func != kFuncDeath) playHitModelEffect(static_cast<uint32_t>(func));
  }
  // For a death the record is that of func2, so the text, effect and sound come from it rather
  // than from the death itself.
  const MagicEffectConfig* record = recordOf(func == kFuncDeath ? func2 : func);
  if (record == nullptr) return;
  const MagicEffectConfig* sub = nullptr;
  if (record->havevalue && value != 0 && func2 == kFuncCritical) {
    if (isHealKind(func)) {
      const int32_t cure = client::scripts::scriptConfigValues().critCureMagicEffect;
      if (cure > 0) sub = recordOf(cure);
    } else {
      sub = recordOf(kFuncCritical);
      // The critical's own effect plays only when the local player gives or takes the hit. Its
      // func2 is 0, so the nested call does not enter this block again.
      if (this == user || attacker == user)
        playMagicEffect(kFuncCritical, 0, 0, atk, hit, false, mode);
    }
  }
  // The reaction half ends here; what follows belongs to bit 2.
  if ((mode & 2u) == 0) return;
  // The critical is left out because its nested call carries the same attack record and would log
  // the hit a second time.
  if (atk != nullptr && (atk->resultKind == 1 || atk->resultKind == 3) && func != kFuncCritical)
    addBattleInfoToChatlog(func, value, func2, *atk, attacker, atk->resultKind);
  int32_t flags = record->playflag;
  // All bits set turns on text, effect, sound and script effect whatever the record's playflag
  // says.
  if (shouldShowHit(*user, attacker, *this)) flags = ~0;
  // Results 203 to 206 show the success effect and 207 the failure one. The return then skips the
  // text, effect and sound of the record.
  if (this == user && func >= kQualityFirst && func <= kQualityFailure) {
    const char* name = func == kQualityFailure ? "pingzhifail01" : "pingzhisuccess01";
    cvdata::CEffectRes::instance().AddEffectOnBone(name, this, kQualityEffectPoint, true);
    return;
  }
  if ((flags & 1) != 0) showHitText(func, value, func2, atk, attacker, *record, sub);
  if ((flags & 2) != 0) {
    const bool riding = _bUseMountNode != 0 && _pMountModelConfig != nullptr;
    // A rider's effect is measured from the mount's box, since that is the node the pair is shown
    // by.
    orvix::engine::Node* anchor = riding ? _mountNode.get() : _modelNode.get();
    // The second effect needs both a func2 and a name in the record; otherwise the first is used,
    // along with its own position and attachment flag.
    const bool second = func2 != 0 && !record->fx2.empty();
    const std::string& name = second ? record->fx2 : record->fx1;
    if (!name.empty()) {
      const orvix::math::Vector3f offset =
          anchorOffset(anchor, second ? record->pos2 : record->pos1);
      const float scale = _pModelConfig != nullptr ? _pModelConfig->_vScale3[0] : 1.0f;
      cvdata::CEffectRes& effects = cvdata::CEffectRes::instance();
      if (second ? record->with2 : record->with1) {
        // Attached to the transform, the effect follows the character, so the offset stays local.
        effects.AddEffect(name.c_str(), &offset, scale, _transform.get(), nullptr, nullptr);
      } else {
        // A free effect stays where it started, so it needs a world position: a character at (10,
        // 0, 5) with offset (0, 1.8, 0) gives (10, 1.8, 5).
        const orvix::math::Vector3f at{_vPosition.x + offset.x, _vPosition.y + offset.y,
                                       _vPosition.z + offset.z};
        effects.AddEffect(name.c_str(), &at, scale, nullptr, nullptr, nullptr);
      }
    }
  }
  if ((flags & 4) != 0 && !record->sound.empty())
    cvdata::SoundDB::instance().playSoundByName(record->sound.c_str(), true, _vPosition, false);
  // The script functions below take the attacker as an argument, so a result without one ends
  // here.
  if (atk == nullptr || attacker == nullptr) return;
  if ((flags & 8) != 0)
    callHitEffect("[CClientCharBase::AddMagicEffect]:Hit_effect.playEffectInLua",
                  "Hit_effect.playEffectInLua", attacker, this, 4, [&](lua_State* L) {
                    lua_pushinteger(L, func);
                    lua_pushinteger(L, atk->skillId);
                    lua_pushinteger(L, hit.fromPos);
                    lua_pushinteger(L, func2);
                  });
  // No play flag governs the combo hint; it follows each damage result with a value other than 0.
  if (isDamageKind(func) && value != 0)
    callHitEffect("[CClientCharBase::AddMagicEffect]:Hit_effect.playComboHintEffect",
                  "Hit_effect.playComboHintEffect", attacker, nullptr, 1,
                  [&](lua_State* L) { lua_pushinteger(L, func); });
}

// The first matching branch wins, so the order ranks the results: death, then critical, block,
// dodge and plain damage.
void CClientCharBase::playReaction(int32_t func, int32_t func2, CClientCharBase* attacker,
                                   CClientCharBase* user) {
  if (func == kFuncDeath) {
    // Movement is stopped before the death starts.
    if (isMoving()) StopMove();
    if (hasHitModelEffect()) _nHitEffectFrames = 5;
    die(0);
  } else if (func2 == kFuncCritical && !isHealKind(func)) {
    // This branch is taken for a critical even when the local player dealt it. No reaction is
    // played then, and hurted is not reached either.
    if (attacker != user) crtatkHurted(0);
  } else if (func == kFuncBlock) {
    block(0);
  } else if (func == kFuncDodge) {
    const client::scripts::ScriptConfigValues& values = client::scripts::scriptConfigValues();
    // The shift needs the script option on and a character that is on the ground and not in a
    // coma. It is timed by charShiftTimeTotal, and dodge runs with or without it.
    if (values.charShiftOn && _bComa == 0 && _bLanded != 0) {
      doActionByID(kShiftAction);
      _bActionTimed = 1;
      _nTimedAction = kShiftAction;
      _fActionTime = 0;
      _fActionTimeLimit = values.charShiftTimeTotal;
    }
    dodge(0);
  } else if (isDamageKind(func) && !isDead() && !(this == user && attacker == user)) {
    // Not reached for a character already dead, nor when the local player damages itself.
    hurted(0);
  }
}

void CClientCharBase::showHitText(int32_t func, int32_t value, int32_t func2,
                                  const AttackRecord* atk, CClientCharBase* attacker,
                                  const MagicEffectConfig& record, const MagicEffectConfig* sub) {
  (void)func2;
  DamageColour colour;
  // The script is asked only for hits that come from a skill; others keep the record's colour and
  // style.
  if (atk != nullptr && atk->skillId != 0)
    colour = damageColour(atk->skillId, func, *this, attacker);
  const char* format = hitTextFormat(record, sub, func, value);
  if (format == nullptr) return;
  // An empty format skips the formatting, and the empty text is still handed to AddEffectText.
  std::string text = format[0] != '\0' ? formatEffectText(format, value) : std::string();
  if (text.size() > kEffectTextMax) text.resize(kEffectTextMax);
  const int32_t shownColour = colour.answered ? colour.colour : static_cast<int32_t>(record.color);
  // Without a script answer the style comes from the sub record when there is one, but the colour
  // above still comes from the main record.
  const int32_t style =
      colour.answered ? colour.style : (sub != nullptr ? sub->modetext : record.modetext);
  AddEffectText(text.c_str(), shownColour, style);
}

void CClientCharBase::addBattleInfoToChatlog(int32_t func, int32_t value, int32_t func2,
                                             const AttackRecord& atk, CClientCharBase* attacker,
                                             int32_t kind) {
  std::string text;
  orvix::script::ScriptCall(
      "[CClientCharBase::addBattleInfoToChatlog]: Hit_effect.getBattleInfoToChatLog",
      [&](lua_State* L) {
        if (!detail::pushGlobalFunction(L, "Hit_effect", "getBattleInfoToChatLog")) return;
        lua_pushinteger(L, func);
        lua_pushinteger(L, value);
        lua_pushinteger(L, func2);
        lua_pushinteger(L, atk.skillId);
        lua_pushinteger(L, atk.skillLevel);
        detail::pushObject(L, _objUnit);
        if (attacker != nullptr)
          detail::pushObject(L, attacker->_objUnit);
        else
          lua_pushnil(L);
        lua_pushinteger(L, kind);
        detail::protectedCall(L, 8);
        // Copied into a std::string while the value is on the Lua stack, since the pointer may not
        // outlive it. A number does not count as text here.
        if (lua_type(L, -1) == LUA_TSTRING) text = lua_tostring(L, -1);
      });
  // No line is added when the script function is missing, fails or returns an empty string.
  if (text.empty()) return;
  CClientCharBase* user = characterWorld().GetUser();
  charKindPoints().addBattleChatLog(text.c_str(), getType() == 2,
                                    user != nullptr ? user->_eState : 0);
}

}  // namespace client::characters
