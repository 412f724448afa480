// The dispatch of an item use by the item's kind, once the checks passed:
// a dialog opened, the equipment dialog, a script, a mouse mode picking a
// target, or the use request at once (on the user, on a nearby NPC, on the
// user's target). The first kind that matches decides.
#include "client/bindings/task_callouts.h"
#include "client/characters/client_char_user.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/game/world/game.h"
#include "inventory_message_steps.h"
#include "item_use_scripts.h"
#include "item_use_steps.h"
#include "zephrin/item_info.h"

namespace client::dialogs {
namespace {

using inventory_steps::hint;
using namespace use_steps;

// The type bits of the kinds that are used, the task items and the
// appearance items.
constexpr uint32_t kUsableKinds = 0x4D81F000;
constexpr uint32_t kTaskItem = 1u << 26;
constexpr uint32_t kAppearanceItem = 1u << 23;
// The need-occasion bits: in battle, out of battle.
constexpr uint8_t kOccasionBattle = 1;
constexpr uint8_t kOccasionNormal = 2;
// The home's VIP functions.
constexpr uint16_t kFirstHomeFunction = 252;
constexpr uint16_t kLastHomeFunction = 255;
// The needed-target bits of a character target, and the sort bits of an
// item, skill or equipment target.
constexpr uint32_t kNeedsCharacter = 0x6A;
constexpr uint32_t kNeedsTargetCharacter = 0xCB;
constexpr uint32_t kNeedsSoul = 0x100;
constexpr uint32_t kSortOtherTargets = 0x380;
// The mouse operations a function starts, and that of a pet's target.
struct FunctionMode {
  uint16_t function;
  int32_t mode;
};
constexpr FunctionMode kFunctionModes[] = {{144, 14}, {143, 15}, {145, 16}, {433, 26}};
constexpr int32_t kPetMouseOperation = 31;
// The character kinds (getType) an item is used on directly.
constexpr int32_t kKindPlayer = 1;
constexpr int32_t kKindNpc = 2;
constexpr int32_t kKindMercenary = 7;

void setMouseOperation(int32_t mode) {
  if (cvgame::world::CGame* game = cvgame::world::currentGame())
    game->SetMouseOperation(mode, false);
}

bool hasHomeFunction(const zephrin::ItemInfoBase& type) {
  for (uint16_t id : type.functionId)
    if (id >= kFirstHomeFunction && id <= kLastHomeFunction) return true;
  return false;
}

}  // namespace

bool CDlgItem::dispatchUse(uint8_t slot, const zephrin::ItemInfoClient& type,
                           const UseFlags& flags) {
  DialogNeighbours& neighbours = Neighbours();
  if (flags.rename) {
    neighbours.openVipRename(slot);
    return true;
  }
  if (flags.bugle) {
    neighbours.openBugleChat(slot);
    return true;
  }
  if (isContainerKind(type)) {
    neighbours.setContainerItem(slot);
    return true;
  }
  if (flags.teleport) {
    neighbours.openVipTeleport();
    return true;
  }
  if (isEquipmentKind(type)) {
    if (CDlgEquip* equip = CDlgEquip::Instance()) equip->sendEquipMsg(slot, kNone);
    return true;
  }
  if ((type.nType & kUsableKinds) == 0) return false;
  if (type.needOccasion == 0) {
    hint("STRING_CANNOT_USEITEM");
    return false;
  }
  const bool inBattle = inventory_steps::user()->_bBattling != 0;
  if (inBattle && (type.needOccasion & kOccasionBattle) == 0) {
    hint("SITUATION_NO_BATTLE");
    return false;
  }
  if (!inBattle && (type.needOccasion & kOccasionNormal) == 0) {
    hint("SITUATION_NO_NORMAL");
    return false;
  }
  if (tradeHolds(slot)) {
    hint("STRING_ITEM_USING");
    return false;
  }
  if ((type.nType & kTaskItem) != 0) {
    cvbind::luaTaskItemUse(static_cast<int>(type.nID));
    return true;
  }
  if ((type.nType & kAppearanceItem) != 0) {
    neighbours.openAppearance(slot);
    return true;
  }
  if (hasHomeFunction(type)) {
    neighbours.homeUseVip(items_[slot]);
    return true;
  }
  bool done = false;
  bool result = dispatchByFunction(type, done);
  if (done) return result;
  if ((type._nTargetSort & kSortSelfOnly) != 0) {
    sendUseItemPacket(kTargetSelf, nullptr, kBattlePetIndex, 1);
    return true;
  }
  if ((type._wNeedTarget & kNeedsNearbyNpc) != 0) return useOnNearbyNpc(type);
  if ((type._wNeedTarget & kNeedsCharacter) == 0 && (type._nTargetSort & kSortOtherTargets) == 0) {
    inventory_steps::hintWith("STRING_CANNOT_USEITEM", type.sName);
    return false;
  }
  result = useOnTargetCharacter(type, done);
  if (done) return result;
  result = useNeedingPet(type, done);
  if (done) return result;
  setMouseOperation(kPickTargetMouseOperation);
  return true;
}

bool CDlgItem::dispatchByFunction(const zephrin::ItemInfoClient& type, bool& done) {
  for (int32_t i = 0; i < 8; ++i) {
    const uint16_t id = type.functionId[i];
    if (id == kScriptFunction) {
      done = true;
      return use_scripts::funcDoExe(type.valueY[i], type.valueX[i], items_[useSlot_]);
    }
    for (const FunctionMode& entry : kFunctionModes) {
      if (entry.function != id) continue;
      setMouseOperation(entry.mode);
      done = true;
      return true;
    }
  }
  return false;
}

bool CDlgItem::useOnTargetCharacter(const zephrin::ItemInfoClient& type, bool& done) {
  if ((type._wNeedTarget & (kNeedsTargetCharacter | kNeedsSoul)) == 0) return false;
  client::characters::CClientCharBase* target = inventory_steps::user()->getTargetObj();
  if (target == nullptr) return false;
  uint8_t kind = 0;
  switch (target->getType()) {
    case kKindPlayer: kind = kTargetPlayer; break;
    case kKindNpc: kind = kTargetNpc; break;
    case kKindMercenary: kind = kTargetMercenary; break;
    default: return false;
  }
  done = true;
  return sendUseItemPacket(kind, target, kBattlePetIndex, 1);
}

bool CDlgItem::useNeedingPet(const zephrin::ItemInfoClient& type, bool& done) {
  for (uint16_t id : type.functionId) {
    const bool petTarget = (id == kPetSkillFunction || id == kPetNeedingFunction) &&
                           (type._wNeedTarget & kNeedsPet) != 0;
    if (petTarget) {
      if (Neighbours().petCount() > 0) {
        Neighbours().showPetDialog();
        return false;
      }
      hint("ERROR_NO_PET_FOUND");
      done = true;
      return false;
    }
    if (id == kPetModeFunction) {
      done = true;
      if (Neighbours().petCount() < 1) {
        hint("ERROR_NO_PET_FOUND");
        return false;
      }
      Neighbours().showPetDialog();
      setMouseOperation(kPetMouseOperation);
      return true;
    }
  }
  return false;
}

}  // namespace client::dialogs
