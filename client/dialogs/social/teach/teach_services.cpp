// The teachers' services: the installed functions, else the running game,
// the local player and the contacted NPC's discount, the string table, the
// item tables' recipes, the profession dialog's records, the user property
// record's experience and the inventory's money. The skill records, the
// skill book and the scripts' proficiency are not reached from here yet:
// their defaults write a note and answer "missing".
#include "client/dialogs/social/teach_services.h"

#include <utility>

#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/data/item_db.h"
#include "client/data/string_res.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/character/profession_db.h"
#include "client/dialogs/character/profession_dialog.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/game/world/game.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

namespace {

cvgame::world::CClientCharUser* user() { return cvgame::world::currentUser(); }
void unwired(const char* what) {
  orvix::kernel::LogInfo("[CDlgTeach]: %s is not wired in yet\r\n", what);
}

// Money first, then tokens, for every teacher's price.
constexpr uint32_t kMoneySources = 3;

// The discount the teacher's offer stored on the NPC in contact.
std::optional<float> contactedDiscount() {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  const cvgame::world::CClientCharUser* local = user();
  if (game == nullptr || local == nullptr) return std::nullopt;
  const auto* npc = dynamic_cast<const client::characters::CClientCharNPC*>(
      game->LookupNPC(local->getCurrContactNPCMPID()));
  if (npc == nullptr) return std::nullopt;
  return npc->getDiscount();
}

// The price lines in the note's normal colour, short-coloured when the user
// cannot pay.
std::string priceLines(uint32_t price) {
  std::string line;
  const CDlgItem* items = CDlgItem::existing();
  if (items == nullptr) return line;
  const char* normal = cvdata::StringRes::instance().getString("STRING_TEACH_NPC_COLOR_NORMAL");
  const char* dissatisfy =
      cvdata::StringRes::instance().getString("STRING_TEACH_NPC_COLOR_DISSATISFY");
  items->appendPriceInfo(line, price, kMoneySources, normal, dissatisfy, 1);
  return line;
}

TeachServices withDefaults(TeachServices s) {
  if (!s.send) s.send = cvgame::world::sendToCurrentGame;
  if (!s.hasUser) s.hasUser = [] { return user() != nullptr; };
  if (!s.userName)
    s.userName = [] {
      const cvgame::world::CClientCharUser* local = user();
      return local != nullptr ? std::string(local->Name) : std::string();
    };
  if (!s.discount) s.discount = contactedDiscount;
  if (!s.dialogReset) s.dialogReset = cvgame::world::currentDialogReset;
  if (!s.endContact)
    s.endContact = [] {
      if (cvgame::world::CClientCharUser* local = user()) local->npcContactOver();
    };
  if (!s.showHint)
    s.showHint = [](const char* key) { cvdata::StringRes::instance().ShowHint(key); };
  if (!s.text)
    s.text = [](const char* key) {
      const char* found = cvdata::StringRes::instance().getString(key);
      return std::string(found != nullptr ? found : "");
    };
  if (!s.recipe)
    s.recipe = [](uint16_t id, uint16_t type) -> std::optional<TeachRecipeRecord> {
      const cvdata::ManufactureRecipeInfo* info =
          cvdata::ItemDBClient::instance().getManufactureRecipe(id, type);
      if (info == nullptr) return std::nullopt;
      return TeachRecipeRecord{info->name, info->icon1, info->exp, info->desc};
    };
  if (!s.recipeLearned)
    s.recipeLearned = [](uint16_t type, uint16_t id) {
      return CDlgProfession::Instance()->isRecipeLearned(type, id);
    };
  if (!s.canLearnRecipe)
    s.canLearnRecipe = [](uint16_t id, uint16_t type, bool hints) {
      return cvdata::ItemDBClient::instance().isCanRecipeLearn(id, type, hints, false);
    };
  if (!s.hasProfession)
    s.hasProfession = [](uint16_t type) { return CDlgProfession::Instance()->hasProfession(type); };
  if (!s.expReached)
    s.expReached = [](uint16_t type, uint32_t exp) {
      return CDlgProfession::Instance()->isExpReached(type, exp);
    };
  if (!s.professionName)
    s.professionName = [](uint16_t type) {
      const char* name = ProfessionDB::getInstance().getProfessionName(type, 0);
      return std::string(name != nullptr ? name : "");
    };
  if (!s.skill)
    s.skill = [](uint16_t, uint8_t) -> std::optional<TeachSkillRecord> {
      unwired("the skill records");
      return std::nullopt;
    };
  if (!s.hasSkillLevel)
    s.hasSkillLevel = [](uint16_t, uint8_t) {
      unwired("the learnt skills");
      return false;
    };
  if (!s.canLearnSkill)
    s.canLearnSkill = [](uint16_t, uint8_t, bool) {
      unwired("the skill learn check");
      return false;
    };
  if (!s.bookEntry)
    s.bookEntry = [](int32_t) -> std::optional<TeachBookEntry> {
      unwired("the skill book");
      return std::nullopt;
    };
  if (!s.requiredProficiency)
    s.requiredProficiency = [](int32_t, uint32_t, const char*) {
      unwired("the proficiency formula");
      return 0;
    };
  if (!s.userProficiency)
    s.userProficiency = [](uint16_t) {
      unwired("the user's proficiency");
      return 0;
    };
  if (!s.userExp)
    s.userExp = [] { return int64_t{CDlgEquip::Instance()->getUserProperty()->dwExp}; };
  if (!s.priceText) s.priceText = priceLines;
  if (!s.moneyEnough)
    s.moneyEnough = [](uint32_t price) {
      const CDlgItem* items = CDlgItem::existing();
      return items != nullptr && items->checkMoneyEnough(price, kMoneySources);
    };
  if (!s.conditionText)
    s.conditionText = [](uint8_t kind, uint32_t value) {
      std::string out;
      cvdata::ItemDBClient::instance().getConditionString(out, kind, value, true, "", "");
      return out;
    };
  return s;
}

TeachServices& installed() {
  static TeachServices services = withDefaults({});
  return services;
}

}  // namespace

void SetTeachServices(TeachServices services) { installed() = withDefaults(std::move(services)); }
const TeachServices& InstalledTeachServices() { return installed(); }

}  // namespace client::dialogs
