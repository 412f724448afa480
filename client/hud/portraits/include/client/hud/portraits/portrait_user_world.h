#pragma once
// What the user portrait reaches outside the main screen: the local
// player's picture (its 3D view, its class and the portrait id of its
// hair style), the game's mouse operation with the actions a click on the
// picture or the pet emblem takes, the inventory's pending item and the
// pet dialog. One object is set at start-up (the shell's, which calls the
// game object and the dialogs); the base answers as a world without a
// game: no player, no operation, no battle pet, and each action writes one
// Info line naming itself per run. Main thread only.
#include <cstdint>
#include <memory>

namespace orvix::engine {
class Widget;
}

namespace client::hud {

// The live picture of the local player's model inside a widget.
class PortraitModelView {
 public:
  virtual ~PortraitModelView() = default;
  // Attached to the widget's own 3D view, its viewport inside the widget.
  virtual void attach(orvix::engine::Widget* widget, int32_t x, int32_t y, int32_t width,
                      int32_t height) = 0;
  // The local player's look and equipment shown again.
  virtual void resetFromLocalPlayer() = 0;
  virtual void updateFrame() = 0;
};

class PortraitUserWorld {
 public:
  virtual ~PortraitUserWorld() = default;

  // ---- the local player ----
  // The 3D view a portrait owns; null: the portrait has no live picture.
  virtual std::unique_ptr<PortraitModelView> makeModelView() { return nullptr; }
  virtual bool hasLocalPlayer() { return false; }
  // The class value (1, 2, 4, 8); 0 without a player.
  virtual int32_t localClass() { return 0; }
  // The portrait id of the player's hair style in its look record; false
  // without a look record or with a hair-style index outside it.
  virtual bool localHairPortrait(int32_t& /*portraitId*/) { return false; }

  // ---- the mouse operation ----
  virtual int32_t mouseOperation() { return 0; }
  // The pending skill cast on the local player; true when it was cast.
  virtual bool useSkillOnSelf();
  // The mouse operation back to none, the interface told.
  virtual void clearMouseOperation();
  // A script-defined operation (above 32) applied to the local player
  // (event kind 8) or to the battle pet's record (event kind 9).
  virtual void scriptOperationOnSelf(int32_t operation);
  virtual void scriptOperationOnPet(int32_t operation);
  // The local player as his own target.
  virtual void targetSelf();

  // ---- the inventory's pending item ----
  virtual int32_t pendingItemSlot() { return -1; }
  virtual int32_t inventoryRoomCount() { return 0; }
  // The item table's "targetsort" and "needoccasion" of the slot's item.
  virtual int32_t pendingItemTargetSort() { return 0; }
  virtual int32_t pendingItemNeedOccasion() { return 0; }
  // The skill book shown (an item that teaches a skill).
  virtual void openSkillBook();
  // The pending item used on the local player himself.
  virtual void useItemOnSelf();

  // ---- the pet dialog ----
  virtual bool hasBattlePet() { return false; }
  virtual bool petDialogShown() { return false; }
  virtual void togglePetDialog();
  // The pending operation applied to the battle pet, the pet area
  // refreshed.
  virtual void applyToBattlePet();
};

// The world the portrait uses: the one set, or the base.
PortraitUserWorld& portraitUserWorld();
void SetPortraitUserWorld(PortraitUserWorld* world);

}  // namespace client::hud
