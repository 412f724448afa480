// The local player's view of an item's target: whether the target's kind
// is one the item asks for, and whether an NPC is near enough to use an
// item on it.
#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"

namespace client::characters {
namespace {

// The character kinds (getType) an item may name.
constexpr int32_t kKindPlayer = 1;
constexpr int32_t kKindNpc = 2;
constexpr int32_t kKindCorpse = 6;
constexpr int32_t kKindMercenary = 7;

// The needed-target bit of the character's kind; 0 for a kind no item
// names (a pet, a monster, a vehicle).
uint32_t kindBit(CClientCharBase& target) {
  switch (target.getType()) {
    case kKindPlayer:
      return target._eState == STATE_SOUL ? CClientCharUser::kNeedsSoul
                                          : CClientCharUser::kNeedsPlayer;
    case kKindNpc: return CClientCharUser::kNeedsNpc;
    case kKindCorpse: return CClientCharUser::kNeedsCorpse;
    case kKindMercenary: return CClientCharUser::kNeedsMercenary;
    default: return 0;
  }
}

}  // namespace

bool CClientCharUser::isItemTarget(CClientCharBase& target, uint32_t targetSort,
                                   uint32_t neededTargets) {
  if (&target == this && (targetSort & kSortNotSelf) != 0) return false;
  const uint32_t bit = kindBit(target);
  if ((neededTargets & bit) == 0) return false;
  // A corpse and a soul are dead by their kind; any other dead target
  // needs the dead bit.
  const bool deadByKind = bit == kNeedsCorpse || bit == kNeedsSoul;
  return deadByKind || !target.isDead() || (neededTargets & kNeedsDead) != 0;
}

bool CClientCharUser::withinContactRange(CClientCharNPC& npc) const {
  return getDistance(npc._vPosition) <= static_cast<float>(npc.getContactDis());
}

}  // namespace client::characters
