#pragma once
// The crafting dialogs' operations on the dialog port.
#include <cstdint>

#include "client/game/world/dialog_port/dialog_port_group.h"

namespace cvgame::world {

// The calls of the manufacture and disenchant dialogs (CDlgManufacture, CDlgDisenchant).
class CraftPort : public DialogPortGroup {
 public:
  // The user starts making the recipe (its profession type and id) for
  // the time: the dialog finds the recipe and runs the wait bar with its
  // name.
  virtual bool OnA2CMakeStart(uint16_t professionType, uint16_t recipeId, uint32_t makeMs) {
    (void)professionType, (void)recipeId, (void)makeMs;
    absent("CDlgManufacture", "OnA2CMakeStart");
    return false;
  }
  // Runs the disenchant dialog's bar of the user's disenchanting.
  virtual void startDisenchantProgress() { absent("CDlgDisenchant", "startProgress"); }
  // Draws the manufacture dialog's recipes and their materials again.
  virtual void refreshManufactureRecipes() { absent("CDlgManufacture", "refreshRecipeList"); }
  virtual void refreshManufactureMaterials() { absent("CDlgManufacture", "refreshMaterials"); }
  // Switches the manufacture dialog to a profession and its sub-type.
  virtual void setManufactureProfession(int32_t profession, int32_t subType) {
    (void)profession, (void)subType;
    absent("CDlgManufacture", "setProfession");
  }
  // After an inventory change: the manufacture dialog's materials recounted
  // when it is shown, and the disenchant dialog's materials and tools when
  // it is shown (it drops its chosen equipment when that stood in the
  // slot).
  virtual void recountManufactureWhenShown() { absent("CDlgManufacture", "updateMaterials"); }
  virtual void recountDisenchantWhenShown(uint8_t inventorySlot) {
    (void)inventorySlot;
    absent("CDlgDisenchant", "updateMaterialAndTool");
  }
  // When the manufacture dialog is shown, it closes once its making ends
  // (its close-pending flag).
  virtual void closeManufactureWhenDone() { absent("CDlgManufacture", "setClosePending"); }
};

}  // namespace cvgame::world
