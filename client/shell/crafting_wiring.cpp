// The crafting and teaching dialogs' places in the running client: the
// inventory's and the profession dialog's calls into them, the item
// functions' manufacture points, the make start and refreshes from the
// game, the teachers' offers, and the disenchant window's progress.
#include "client/shell/crafting_wiring.h"

#include <vector>

#include "client/bindings/item_functions.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/social/crafting/manufacture_dialog.h"
#include "client/dialogs/social/disenchant_dialog.h"
#include "client/dialogs/social/teach_recipes.h"
#include "client/dialogs/social/teach_skills.h"
#include "client/game/messages/craft_messages.h"
#include "client/shell/action_bar_wiring.h"
#include "orvix/kernel/points.h"

namespace client::shell {

namespace {

using client::dialogs::CDlgDisenchant;
using client::dialogs::CDlgManufacture;
using client::dialogs::CDlgTeachRecipes;
using client::dialogs::CDlgTeachSkills;

// The inventory's and the profession dialog's calls: the profession
// dialog opens the window on a type and shows it, and closes it with its
// cells emptied and no profession.
void wireManufactureNeighbour() {
  // The reference reaches into the shared neighbour table, so each assignment takes effect there.
  // The lambdas capture nothing and look the window up when called, so wiring needs no window yet.
  client::dialogs::DialogNeighbours::Manufacture& part = client::dialogs::Neighbours().manufacture;
  part.updateMaterials = [] { CDlgManufacture::updateMaterials(); };
  // Answers 0 while the window has not been made, the same value that close selects for no
  // profession.
  part.profession = [] {
    const CDlgManufacture* dialog = CDlgManufacture::existing();
    return dialog != nullptr ? dialog->work().profession : uint16_t{0};
  };
  part.open = [](uint16_t type) {
    // The type is selected before the window is shown, so it does not appear with the previous
    // selection.
    CDlgManufacture::selectProfession(type);
    CDlgManufacture::Instance()->Show(true, true);
  };
  part.close = [] {
    // Closing a window that was never made ends here, before the cells or Instance() are touched.
    if (!CDlgManufacture::isCreated()) return;
    CDlgManufacture::clearCells();
    CDlgManufacture::selectProfession(0);
    CDlgManufacture::Instance()->Show(false, true);
  };
  part.refreshProfession = [] {
    CDlgManufacture::updateProfession();
    CDlgManufacture::recolorRecipeList();
  };
  part.updateRecipes = [] { CDlgManufacture::updateRecipe(); };
}

// The item functions' "SetManufactureShow", "SetManufactureStop" and the
// script class's "show".
void wireManufactureScripts() {
  cvbind::ItemScriptPoints& points = cvbind::itemScriptPoints();
  // Both script numbers are signed. The key keeps its 32 bits as unsigned, but the profession
  // keeps only its low 16 bits, so 65537 would arrive as 1.
  points.setManufactureProfession = [](int32_t recipeKey, int32_t profession) {
    CDlgManufacture::setProfession(static_cast<uint32_t>(recipeKey),
                                   static_cast<uint16_t>(profession));
  };
  points.bringManufactureToFront = [] { CDlgManufacture::bringToFront(); };
  points.showManufacture = [](int32_t recipeKey, int32_t type) {
    CDlgManufacture::setProfession(static_cast<uint32_t>(recipeKey), static_cast<uint16_t>(type));
  };
}

void wireDisenchantNeighbour() {
  client::dialogs::DialogNeighbours::Disenchant& part = client::dialogs::Neighbours().disenchant;
  // The update is dropped while the window is hidden; setSlot below has no such check and goes
  // straight to Instance().
  part.updateMaterialAndTool = [](uint8_t first, uint8_t second) {
    if (CDlgDisenchant::isShow()) CDlgDisenchant::Instance()->updateMaterialAndTool(first, second);
  };
  part.shown = [] { return CDlgDisenchant::isShow(); };
  part.setSlot = [](uint8_t slot) { CDlgDisenchant::Instance()->selectEquip(slot); };
  part.hide = [] {
    if (CDlgDisenchant* dialog = CDlgDisenchant::existing()) dialog->Show(false, true);
  };
}

void wireTeachNeighbour() {
  client::dialogs::Neighbours().teachLists.rebuildShown = ReopenTeachLists;
}

}  // namespace

// The result tells only whether the window exists: true means the start was handed on, not what
// onMakeStart made of it.
bool ManufactureMakeStart(uint16_t type, uint16_t recipeId, uint32_t ms) {
  if (!CDlgManufacture::isCreated()) return false;
  CDlgManufacture::onMakeStart(type, recipeId, ms);
  return true;
}

void RefreshManufactureProfession() {
  CDlgManufacture::updateProfession();
  CDlgManufacture::recolorRecipeList();
}

// Each entry is one 8-byte record, decoded in the given order. An empty span still reaches
// setRecipeList, as an empty list.
void SetTeachRecipeOffer(std::span<const std::array<uint8_t, 8>> entries) {
  std::vector<cvgame::msg::TeachRecipeEntry> offer;
  offer.reserve(entries.size());
  for (const auto& bytes : entries) offer.push_back(cvgame::msg::TeachRecipeEntry::from(bytes));
  CDlgTeachRecipes::Instance()->setRecipeList(offer);
}

// Takes the same path as the recipe offer, but the records are 11 bytes, a size fixed by the
// parameter type.
void SetTeachSkillOffer(std::span<const std::array<uint8_t, 11>> entries) {
  std::vector<cvgame::msg::TeachSkillEntry> offer;
  offer.reserve(entries.size());
  for (const auto& bytes : entries) offer.push_back(cvgame::msg::TeachSkillEntry::from(bytes));
  CDlgTeachSkills::Instance()->setSkillList(offer);
}

bool TeachShown() { return CDlgTeachRecipes::isShow() || CDlgTeachSkills::isShow(); }

// The two windows are tested independently: both are rebuilt when both are shown, and nothing
// happens when neither is.
void ReopenTeachLists() {
  if (CDlgTeachRecipes::isShow()) CDlgTeachRecipes::Instance()->openTeachList();
  if (CDlgTeachSkills::isShow()) CDlgTeachSkills::Instance()->openTeachList();
}

void StartDisenchantProgress() { CDlgDisenchant::Instance()->onDisenchantStart(); }

void GameActionBarWorld::setProfession(uint16_t recipe, uint16_t type) {
  // The key holds the type in its high 16 bits and the recipe in its low 16: type 3 and recipe 5
  // give 0x00030005, or 196613. The cast comes before the shift because a uint16_t would promote
  // to signed int, where types from 0x8000 up reach the sign bit.
  CDlgManufacture::setProfession(static_cast<uint32_t>(type) << 16 | recipe, type);
}
// Either result ends the make; the bar has shown which.
void GameActionBarWorld::onMakeResult(bool /*success*/) { CDlgManufacture::onMakeFinished(); }
void GameActionBarWorld::cancelMaking() { CDlgManufacture::cancelMake(); }

// The points are marked filled only after all the callbacks are in place.
void WireCraftingDialogs() {
  InstallManufactureServices();
  wireManufactureNeighbour();
  wireManufactureScripts();
  wireDisenchantNeighbour();
  wireTeachNeighbour();
  orvix::kernel::MarkPointFilled("GameDialogPort.CDlgManufacture");
  orvix::kernel::MarkPointFilled("GameDialogPort.CDlgDisenchant");
  orvix::kernel::MarkPointFilled("GameDialogPort.CDlgTeach");
}

}  // namespace client::shell
