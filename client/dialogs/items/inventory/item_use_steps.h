#pragma once
// What the steps of an item use share: the function ids they look for,
// the type bits they read and the idle test. Main thread only.
#include <cstdint>

#include "item_kinds.h"
#include "zephrin/item_info.h"

namespace client::characters {
class CClientCharBase;
}

namespace client::dialogs::use_steps {

// The functions of the chain.
inline constexpr uint16_t kExpStoreFunction = 442;
inline constexpr uint16_t kExpFunction = 430;
inline constexpr uint16_t kSoulExpFunction = 429;
inline constexpr uint16_t kTeleportStoneFunction = 117;
inline constexpr uint16_t kReturnHomeFunction = 418;
inline constexpr uint16_t kPetSkillFunction = 50;
inline constexpr uint16_t kTeleportFunction = 127;
inline constexpr uint16_t kRenameFunction = 131;
inline constexpr uint16_t kBugleFunction = 146;
inline constexpr uint16_t kQuestScriptFunction = 136;
inline constexpr uint16_t kScriptFunction = 138;
inline constexpr uint16_t kCureFunction = 18;
inline constexpr uint16_t kAddMpFunction = 19;
inline constexpr uint16_t kAddRageFunction = 20;
inline constexpr uint16_t kEmptySlotsFunction = 35;
inline constexpr uint16_t kEmptySlotsCountFunction = 439;
inline constexpr uint16_t kUseSkillFunction = 25;
inline constexpr uint16_t kPetNeedingFunction = 33;
inline constexpr uint16_t kPetModeFunction = 94;

// The target sort bits and needed-target bits the chain reads.
inline constexpr uint32_t kSortSelfOnly = 0x20;
inline constexpr uint32_t kNeedsPet = 0x20;
inline constexpr uint32_t kNeedsNpc = 0x40;
inline constexpr uint32_t kNeedsNearbyNpc = 0x800;

// The condition kind that names a state in which an item may be used
// whatever the state rule says, and the action of the rule.
inline constexpr uint8_t kStateCondition = 32;
inline constexpr int32_t kUseItemAction = 28;

inline bool hasFunction(const zephrin::ItemInfoBase& type, uint16_t function) {
  return functionIndex(type, function) >= 0;
}

// Whether the character's state lets it use an item of the type: a
// condition of the state kind naming its state, else the state rule. No
// character is not asked.
bool idleAllows(client::characters::CClientCharBase* character, const zephrin::ItemInfoBase& type);

}  // namespace client::dialogs::use_steps
