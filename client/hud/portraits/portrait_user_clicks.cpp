// The user portrait's clicks: the picture and the pet emblem by the
// game's mouse operation, and the picture's right-click menu.
#include <cstdint>

#include "client/hud/portraits/portrait_user.h"
#include "orvix/engine/gui/gui_event.h"

namespace client::hud {

namespace {

constexpr int32_t kUseSkill = 11;
constexpr int32_t kUseItem = 18;
// Only operations above this number go to the scripts. 32 itself, and lower ones other than the
// two above, are treated like a plain click.
constexpr int32_t kOperationCount = 32;
// The "targetsort" of an item that teaches a skill.
constexpr int32_t kSkillBookTarget = 256;

// With room for 30 items, slots 0 to 29 count; -1 and 30 do not.
bool pendingItemInInventory(PortraitUserWorld& world) {
  const int32_t slot = world.pendingItemSlot();
  return slot >= 0 && slot < world.inventoryRoomCount();
}

}  // namespace

int32_t CDlgPortraitUser::ProcessMsg(orvix::engine::GUIEvent* event) {
  CDlgBase::ProcessMsg(event);
  if (event == nullptr) return 0;
  orvix::engine::Widget* control = event->widget.get();
  if (control == nullptr) return 0;
  if (event->type == orvix::engine::kEventRightClick && control == pictureButton_.get()) {
    // The position is packed into one number, x in the low 16 bits and y in the high ones:
    // 0x00C80064 is x 100, y 200.
    luaShowUserRightMenu(static_cast<int32_t>(event->data2 & 0xFFFFu),
                         static_cast<int32_t>(event->data2 >> 16));
    return 0;
  }
  if (event->type != orvix::engine::kEventClick) return 0;
  if (control == pictureButton_.get()) return clickOnPicture();
  if (control == petEmblem_.get()) return clickOnPet();
  return 0;
}

// A skill's operation is cleared only when the use succeeded, so after a refusal the player can
// still pick another target. Once a click reaches the picture it answers 2, whatever came of it.
int32_t CDlgPortraitUser::clickOnPicture() {
  PortraitUserWorld& world = portraitUserWorld();
  const int32_t operation = world.mouseOperation();
  if (operation == kUseSkill) {
    if (world.useSkillOnSelf()) world.clearMouseOperation();
  } else if (operation == kUseItem) {
    if (pendingItemInInventory(world) && world.pendingItemTargetSort() == kSkillBookTarget)
      world.openSkillBook();
    else
      world.useItemOnSelf();
  } else if (operation > kOperationCount) {
    world.scriptOperationOnSelf(operation);
  } else {
    world.targetSelf();
  }
  return 2;
}

// Without a battle pet each operation ends in the last branch and toggles the pet dialog.
int32_t CDlgPortraitUser::clickOnPet() {
  PortraitUserWorld& world = portraitUserWorld();
  const int32_t operation = world.mouseOperation();
  const bool battlePet = world.hasBattlePet();
  if (operation == kUseItem && battlePet) {
    // An item that is not in the inventory does nothing to the pet, but the click still counts as
    // handled.
    if (!pendingItemInInventory(world)) return 2;
    // Only the lowest bit decides: 5 applies the item at once, 4 leads to the dialog. The dialog
    // is toggled only while hidden, so this click can open it but not close it.
    if ((world.pendingItemNeedOccasion() & 1) != 0)
      world.applyToBattlePet();
    else if (!world.petDialogShown())
      world.togglePetDialog();
  } else if (operation == kUseSkill && battlePet) {
    world.applyToBattlePet();
  } else if (operation > kOperationCount && battlePet) {
    world.scriptOperationOnPet(operation);
  } else {
    world.togglePetDialog();
  }
  return 2;
}

}  // namespace client::hud
