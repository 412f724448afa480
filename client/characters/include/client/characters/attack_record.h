#pragma once
// The attacker's side of a hit as the server reports it with a magic
// effect: who attacked, with what result kind, skill and level, and the
// byte the hit timing script reads.
#include <cstdint>

#include "orvix/kernel/bx_mpid.h"

namespace client::characters {

struct AttackRecord {
  // The attacker's entity type (1 player, 2 NPC, 3 pet, 6 corpse,
  // 7 mercenary, 8 vehicle) and id.
  uint8_t type = 0;
  orvix::kernel::bxMPID mpid;
  // 1 and 3 write a battle line to the chat log.
  uint8_t resultKind = 0;
  // 0: no skill.
  uint16_t skillId = 0;
  uint8_t skillLevel = 0;
  uint8_t hitByte = 0;
};

}  // namespace client::characters
