#pragma once
// The attacker's side of a skill effect record (message 225) as the
// characters' magic effects take it.
#include "client/characters/attack_record.h"
#include "client/game/messages/skill_messages.h"

namespace cvgame::world {

// The record's source (type and MPID), its result kind (the script flag),
// and the skill id, skill level and timing byte of its script part.
client::characters::AttackRecord attackOfEffect(const cvgame::msg::SkillEffect::Record& effect);

}  // namespace cvgame::world
