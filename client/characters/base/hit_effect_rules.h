#pragma once
// The effect function ids that the hit routine treats specially, and the
// attacker of a hit as the world and the coma check see it.
#include <cstdint>

#include "client/characters/attack_record.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_base.h"

namespace client::characters {

inline constexpr int32_t kFuncDeath = 150;
inline constexpr int32_t kFuncDodge = 151;
inline constexpr int32_t kFuncBlock = 152;
inline constexpr int32_t kFuncCritical = 154;
inline constexpr int32_t kFuncNoSubEffects = 416;

// The damage kinds: normal, ice, fire, thunder, poison, light and dark.
inline bool isDamageKind(int32_t func) { return CClientCharBase::isActionInSet(func); }

inline bool isHealKind(int32_t func) { return func == 18 || func == 413; }

inline bool skipsSubEffects(int32_t func) {
  return func == kFuncNoSubEffects || func == kFuncDodge || func == kFuncBlock;
}

inline CClientCharBase::HitAttacker hitAttackerOf(const AttackRecord* atk) {
  CClientCharBase::HitAttacker attacker;
  if (atk == nullptr) return attacker;
  attacker.entityType = atk->type;
  attacker.id = atk->mpid;
  attacker.skillId = atk->skillId;
  attacker.level = atk->skillLevel;
  return attacker;
}

// The attacker in the world; null when it is not there.
inline CClientCharBase* attackerOf(const AttackRecord& atk) {
  return characterWorld().lookupCharByType(atk.type, atk.mpid);
}

// Whether the local player sees every part of a hit between the two: when
// one of them is controlled by the local player.
inline bool shouldShowHit(CClientCharBase& user, CClientCharBase* attacker,
                          CClientCharBase& target) {
  (void)user;
  return (attacker != nullptr && attacker->isUserControlled()) || target.isUserControlled();
}

}  // namespace client::characters
