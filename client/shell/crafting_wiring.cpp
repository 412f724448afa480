// The crafting and teaching dialogs' places in the running client: the
// inventory's and the profession dialog's calls into them, the teachers'
// offers from the game, and the disenchant window's progress.
#include "client/shell/crafting_wiring.h"

#include <vector>

#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/social/disenchant_dialog.h"
#include "client/dialogs/social/teach_recipes.h"
#include "client/game/messages/craft_messages.h"
#include "orvix/kernel/points.h"

namespace client::shell {

namespace {

using client::dialogs::CDlgDisenchant;
using client::dialogs::CDlgTeachRecipes;

void wireDisenchantNeighbour() {
  client::dialogs::DialogNeighbours::Disenchant& part = client::dialogs::Neighbours().disenchant;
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

void SetTeachRecipeOffer(std::span<const std::array<uint8_t, 8>> entries) {
  std::vector<cvgame::msg::TeachRecipeEntry> offer;
  offer.reserve(entries.size());
  for (const auto& bytes : entries) offer.push_back(cvgame::msg::TeachRecipeEntry::from(bytes));
  CDlgTeachRecipes::Instance()->setRecipeList(offer);
}

bool TeachShown() { return CDlgTeachRecipes::isShow(); }

void ReopenTeachLists() {
  if (CDlgTeachRecipes::isShow()) CDlgTeachRecipes::Instance()->openTeachList();
}

void StartDisenchantProgress() { CDlgDisenchant::Instance()->onDisenchantStart(); }

void WireCraftingDialogs() {
  InstallManufactureServices();
  wireDisenchantNeighbour();
  wireTeachNeighbour();
  orvix::kernel::MarkPointFilled("GameDialogPort.CDlgDisenchant");
  orvix::kernel::MarkPointFilled("GameDialogPort.CDlgTeach");
}

}  // namespace client::shell
