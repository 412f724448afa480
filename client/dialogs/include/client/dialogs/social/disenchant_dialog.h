#pragma once
// CDlgDisenchant ("disenchant.xml"): the window in which a piece of
// equipment is taken apart under a disenchant recipe. It shows the chosen
// inventory item, up to four materials with their "have/need" counts, the
// first product and the two tools of the recipe's profession. The item
// moves of the inventory and its neighbours call updateMaterialAndTool
// while it is shown; the game core calls onDisenchantStart when the server
// starts the user's disenchanting. stopWork is the work-stop request the
// manufacture dialog sends too. Nothing in the client picks the recipe:
// setRecipe is its one setter. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "client/data/recipe.h"
#include "client/dialogs/single_dialog.h"
#include "orvix/kernel/autoref.h"

namespace orvix::engine {
class GUI_cell;
class Widget;
struct GUIEvent;
struct SuPrompt;
}  // namespace orvix::engine

namespace client::dialogs {

// What the dialog reaches besides the inventory and the item table. An
// empty function falls back to the running client: the game's connection,
// the local player's state (-1 without one) and a message box with the
// string table's text of the key. Tests install their own.
struct DisenchantServices {
  std::function<void(const uint8_t* bytes, uint32_t length)> send;
  std::function<int32_t()> userState;
  std::function<void(const char* key)> showBox;
};
void SetDisenchantServices(DisenchantServices services);

class CDlgDisenchant : public SingleDialog<CDlgDisenchant> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgDisenchant";
  static constexpr std::string_view kLayout = "disenchant.xml";
  static constexpr uint8_t kNone = 255;
  static constexpr int32_t kMaterials = 4;
  static constexpr int32_t kTools = 2;
  // The user's states in which a profession action runs.
  static constexpr int32_t kCraftingState = 5;
  static constexpr int32_t kDisenchantingState = 11;
  // The item functions of the two tools of a profession.
  static constexpr uint16_t kFirstToolFunction = 40;
  static constexpr uint16_t kSecondToolFunction = 41;
  // The type bits of equipment.
  static constexpr uint32_t kEquipmentKinds = 0x20000FFF;
  // The recipe's material slots that hold the accepted level range.
  static constexpr int32_t kLowestLevelSlot = 4;
  static constexpr int32_t kLevelWidthSlot = 5;

  ~CDlgDisenchant() override;

  bool OnCreate(bool show, bool topMost) override;
  // Binds the controls; a missing one stays null and is skipped.
  void onInitDlg() override;
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  bool OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) override;

  // The recipe by its key (profession type << 16 | id); false, with its
  // line and no recipe kept, for a key the table lacks.
  bool setRecipe(uint32_t key);
  bool hasRecipe() const { return hasRecipe_; }
  const cvdata::ManufactureRecipeInfo& recipe() const { return recipe_; }

  // The equipment cell from the chosen slot.
  void updateEquipCell();
  // After an item moved between two inventory slots: the choice dropped
  // when it was one of them, the cells and counts drawn again and the
  // tools looked up. Answers whether one disenchant's materials are
  // present (0 or 1); 0 without a recipe.
  int32_t updateMaterialAndTool(uint8_t first, uint8_t second);
  // The inventory item in the slot as the equipment to take apart, unless
  // one of the four checks refuses it with its box.
  void selectEquip(uint8_t slot);
  // Message 414 for the user: the wait of the first tool's function 40
  // whose first value is the recipe's profession; without one the work
  // stops.
  void onDisenchantStart();
  // Request 419 while the user crafts or disenchants; nothing otherwise.
  void stopWork();
  // The wait in ms of a recipe time (s) less a tool's value (s); never
  // below 0.
  static uint32_t waitMs(uint8_t recipeSeconds, uint32_t toolSeconds);

  uint8_t equipSlot() const { return equipSlot_; }
  int32_t maxCount() const { return maxCount_; }
  const std::array<uint8_t, kTools>& toolSlots() const { return toolSlots_; }
  orvix::engine::GUI_cell* equipCell() const;
  orvix::engine::GUI_cell* materialCell(int32_t index) const;
  orvix::engine::GUI_cell* productCell() const;
  orvix::engine::GUI_cell* toolCell(int32_t index) const;
  orvix::engine::Widget* materialName(int32_t index) const;
  orvix::engine::Widget* materialCount(int32_t index) const;
  orvix::engine::Widget* okButton() const { return ok_.get(); }

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgDisenchant() = default;

  void drawMaterial(int32_t index, int32_t& value);
  void drawProduct();
  void drawTool(int32_t index, int32_t slot);
  bool toolPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt& content);

  uint8_t equipSlot_ = kNone;
  int32_t maxCount_ = 0;
  bool hasRecipe_ = false;
  cvdata::ManufactureRecipeInfo recipe_;
  std::array<uint8_t, kTools> toolSlots_ = {kNone, kNone};

  orvix::utils::AutoRef<orvix::engine::Widget> equip_;
  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, kMaterials> names_;
  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, kMaterials> counts_;
  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, kMaterials> materials_;
  orvix::utils::AutoRef<orvix::engine::Widget> product_;
  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, kTools> tools_;
  orvix::utils::AutoRef<orvix::engine::Widget> position_;
  orvix::utils::AutoRef<orvix::engine::Widget> ok_;
};

}  // namespace client::dialogs
