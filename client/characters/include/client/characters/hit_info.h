#pragma once
// The timing of one hit (when the attacker's animation reaches its hit
// point) and a hit held back until then.
#include <cstdint>

#include "client/characters/attack_record.h"
#include "orvix/kernel/autoref.h"

namespace orvix::engine {
class Character;
}

namespace client::characters {

struct HitInfo {
  // Seconds until the hit point.
  float time = 0.0f;
  // The attacker's bone where the hit starts; -1 none.
  int32_t fromPos = -1;
  // Extra effects played with the hit; 0 none.
  int32_t nFunc = 0, nFunc1 = 0;
  // The attacker's model that carries the bone.
  orvix::utils::AutoRef<orvix::engine::Character> boneModel;
};

struct PendingHit {
  int32_t func = 0, value = 0, func2 = 0;
  HitInfo hit;
  // Seconds left until the hit point, and before the hit may start.
  float delay = 0.0f, wait = 0.0f;
  // The start half has been played.
  uint8_t played = 0;
  AttackRecord atk;
};

}  // namespace client::characters
