// The profession dialog's answers: its records for the dialogs, the
// recipe table, the item texts and the action bars (the dialog made on
// first use), and the profession table's names and gathering actions.
#include "client/shell/profession_wiring.h"

#include <cstdint>
#include <string>

#include "client/data/item_texts.h"
#include "client/data/recipe.h"
#include "client/dialogs/character/profession_db.h"
#include "client/dialogs/character/profession_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/game/world/game.h"
#include "client/shell/action_bar_wiring.h"
#include "orvix/kernel/points.h"

namespace client::shell {

namespace {

client::dialogs::CDlgProfession& professions() {
  return *client::dialogs::CDlgProfession::Instance();
}

// The table's name of the type's own record, "" without one.
std::string tableName(uint32_t type) {
  const client::dialogs::ProfessionDB& table = client::dialogs::ProfessionDB::getInstance();
  if (table.find(type, 0) < 0) return {};
  return table.getProfessionName(type, 0);
}

}  // namespace

void WireProfessionAnswers() {
  // Every game the shell makes asks the table for its gathering action
  // (FillProfessionServices in the game's services).
  orvix::kernel::MarkPointFilled("ProfessionDB.getAction");
  // The user dialogs' profession names are the table's too.
  orvix::kernel::MarkPointFilled("GameDialogs.ProfessionDB");
  client::dialogs::DialogNeighbours::Profession& part = client::dialogs::Neighbours().profession;
  part.isRecipeLearned = [](uint16_t type, uint16_t recipe) {
    return professions().isRecipeLearned(type, recipe);
  };
  part.name = [](uint16_t type) { return tableName(type); };
  part.level = [](uint16_t type) { return professions().getProfessionLevel(type); };

  cvdata::ProfessionPoint& point = cvdata::GetProfessionPoint();
  point.isRecipeLearned = [](uint16_t type, uint16_t recipe) {
    return professions().isRecipeLearned(type, recipe);
  };
  point.isExpReached = [](uint16_t type, uint32_t exp) {
    return professions().isExpReached(type, exp);
  };

  cvdata::ItemTextWorld& texts = cvdata::GetItemTextWorld();
  texts.professionName = [](uint32_t type) {
    return std::string(client::dialogs::ProfessionDB::getInstance().getProfessionName(type, 0));
  };
  texts.professionLevel = [](uint32_t type) {
    return type > UINT16_MAX ? 0 : professions().getProfessionLevel(static_cast<uint16_t>(type));
  };
}

bool GameActionBarWorld::isRecipeLearned(uint16_t type, uint16_t recipe) {
  return professions().isRecipeLearned(type, recipe);
}
bool GameActionBarWorld::isProfessionUsable(uint16_t profession) {
  return professions().hasProfession(profession);
}
void GameActionBarWorld::openManufacture(uint16_t profession) {
  professions().openManufactureByType(profession);
}
uint32_t GameActionBarWorld::professionIcon(uint16_t profession) {
  return professions().getProfessionIcon(profession);
}

void FillProfessionServices(cvgame::world::GameServices& services) {
  services.gatherAction = &client::dialogs::ProfessionDB::getAction;
}

}  // namespace client::shell
