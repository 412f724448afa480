#pragma once
// CDlgManufacture ("manufacture.xml"): the crafting window of one
// profession. It shows the profession's level and experience, the learnt
// recipes (rarity and, for professions 201 and 204, class filters; ordered
// by the script's level) with their makeable counts and colours, the
// chosen recipe's materials with "have/need", its product and a count
// field, and runs the make cycle of ManufactureWork from its make and
// make-all buttons. The running client reaches it through the static
// entry points, each a no-op while the window was never made (except the
// openers). Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "client/dialogs/single_dialog.h"
#include "client/dialogs/social/crafting/manufacture_work.h"
#include "orvix/kernel/autoref.h"

namespace orvix::engine {
class GUI_cell;
class GUI_checkbox;
class GUI_edit;
class GUI_listbox;
class GUI_progressbar;
class Widget;
struct GUIEvent;
struct SuPrompt;
}  // namespace orvix::engine

namespace client::dialogs {

class CDlgManufacture : public SingleDialog<CDlgManufacture> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgManufacture";
  static constexpr std::string_view kLayout = "manufacture.xml";
  static constexpr int32_t kRarities = 7;
  static constexpr int32_t kClasses = 6;
  static constexpr int32_t kMaterials = 6;
  // A list row's text holds at most 199 bytes.
  static constexpr size_t kRowBytes = 200;
  // The engine's key code of Enter.
  static constexpr uint32_t kEnterKey = 4;

  ~CDlgManufacture() override;

  bool OnCreate(bool show, bool topMost) override;
  // Binds the controls; a missing one stays null and is skipped.
  void onInitDlg() override;
  // Left clicks: close, make, make all, the list, the filter boxes (2
  // when handled).
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  // Enter while the count field has the focus clears the focus.
  int32_t ProcessKeyDown(uint32_t key) override;
  // Showing draws the profession, the list and the materials again.
  void Show(bool show, bool withSound) override;
  bool OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) override;

  // The entry points of the running client.
  // Opens the window on a profession and, when the key (type << 16 | id)
  // names a recipe, on that recipe.
  static void setProfession(uint32_t recipeKey, uint16_t profession);
  // The profession alone, the window left as it is shown or hidden.
  static void selectProfession(uint16_t profession);
  static void clearCells();
  static void updateProfession();
  static void updateRecipe();
  static void recolorRecipeList();
  static void updateMaterials();
  // Message 410 for the user, the bar's result and the cancel.
  static void onMakeStart(uint16_t type, uint16_t recipeId, uint32_t ms);
  static void onMakeFinished();
  static void cancelMake();
  static void bringToFront();

  ManufactureWork& work() { return work_; }
  const ManufactureWork& work() const { return work_; }
  // The count field's text ("" without the field).
  std::string countFieldText() const;
  void setCountFieldText(const std::string& text);

  orvix::engine::GUI_listbox* recipeList() const;
  orvix::engine::GUI_checkbox* rarityBox(int32_t index) const;
  orvix::engine::GUI_checkbox* classBox(int32_t index) const;
  orvix::engine::GUI_edit* countField() const;
  orvix::engine::GUI_cell* materialCell(int32_t index) const;
  orvix::engine::Widget* materialName(int32_t index) const;
  orvix::engine::GUI_cell* productCell() const;
  orvix::engine::Widget* productName() const;
  orvix::engine::Widget* levelText() const { return level_.get(); }
  orvix::engine::GUI_progressbar* expBar() const;
  orvix::engine::Widget* makeButton() const { return make_.get(); }
  orvix::engine::Widget* makeAllButton() const { return makeAll_.get(); }

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgManufacture() = default;

  void open(uint32_t recipeKey, uint16_t profession);
  void chooseProfession(uint16_t profession);
  void emptyCells();
  void drawProfession();
  void drawRecipes();
  void colourRecipes();
  void drawMaterials();
  void chooseRecipe(int32_t row);
  void chooseRarity(int32_t index);
  void chooseClass(int32_t index);
  void make(bool all);
  void onCountTyped();
  // The make cycle with the count field mirrored both ways.
  void withCountField(const std::function<void()>& step);

  ManufactureWork work_;

  orvix::utils::AutoRef<orvix::engine::Widget> professionCell_;
  orvix::utils::AutoRef<orvix::engine::Widget> professionName_;
  orvix::utils::AutoRef<orvix::engine::Widget> level_;
  orvix::utils::AutoRef<orvix::engine::Widget> exp_;
  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, kRarities> rarities_;
  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, kClasses> classes_;
  orvix::utils::AutoRef<orvix::engine::Widget> list_;
  orvix::utils::AutoRef<orvix::engine::Widget> product_;
  orvix::utils::AutoRef<orvix::engine::Widget> productName_;
  orvix::utils::AutoRef<orvix::engine::Widget> count_;
  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, kMaterials> materials_;
  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, kMaterials> materialNames_;
  orvix::utils::AutoRef<orvix::engine::Widget> make_;
  orvix::utils::AutoRef<orvix::engine::Widget> makeAll_;
};

}  // namespace client::dialogs
