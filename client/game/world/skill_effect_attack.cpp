// The attacker's side of a skill effect record.
#include "client/game/world/skill_effect_attack.h"

#include "wire_mpid.h"

namespace cvgame::world {

// A field-by-field translation in which only the source id goes through a conversion, from the
// message's two words to the kernel's key; the rest is taken as received.
client::characters::AttackRecord attackOfEffect(const cvgame::msg::SkillEffect::Record& effect) {
  client::characters::AttackRecord attack;
  attack.type = effect.sourceType;
  attack.mpid = toMpid(effect.source);
  attack.resultKind = effect.scriptFlag;
  attack.skillId = effect.scriptValue;
  attack.skillLevel = effect.scriptByteA;
  attack.hitByte = effect.scriptByteB;
  return attack;
}

}  // namespace cvgame::world
