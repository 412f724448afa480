// The teachers' services: the installed functions, else the running game,
// the local player and the contacted NPC's discount, the string table, the
// item tables' recipes, the profession dialog's records, the skill book,
// the scripts' proficiency, the equipment's user record and the
// inventory's money.
#include "client/dialogs/social/teach_services.h"

#include <utility>

#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/data/item_db.h"
#include "client/data/string_res.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/character/profession_db.h"
#include "client/dialogs/character/profession_dialog.h"
#include "client/dialogs/character/skill_book.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/game/world/game.h"

namespace client::dialogs {

namespace {

cvgame::world::CClientCharUser* user() { return cvgame::world::currentUser(); }

// Money sources of every teacher's price: tokens first, then money.
constexpr uint32_t kMoneySources = 3;

// The discount the teacher's offer stored on the NPC in contact.
std::optional<float> contactedDiscount() {
  // Gives no discount value when the game, the local player or the NPC is missing, which keeps
  // that case apart from a stored discount of any size.
  cvgame::world::CGame* game = cvgame::world::currentGame();
  const cvgame::world::CClientCharUser* local = user();
  if (game == nullptr || local == nullptr) return std::nullopt;
  // A dynamic_cast of a null pointer is null again, so the single test below covers both a failed
  // lookup and an object of another class.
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
  // Without the item dialog there is nothing to write the price with, and the note simply goes
  // without its price lines.
  if (items == nullptr) return line;
  const char* normal = cvdata::StringRes::instance().getString("STRING_TEACH_NPC_COLOR_NORMAL");
  const char* dissatisfy =
      cvdata::StringRes::instance().getString("STRING_TEACH_NPC_COLOR_DISSATISFY");
  items->appendPriceInfo(line, price, kMoneySources, normal, dissatisfy, 1);
  return line;
}

// Fills only the slots that are still empty and leaves the caller's functions alone. A struct with
// just send set keeps that send and gets the running client's version of the others below. The
// dialogs call these slots without testing them, so a new slot needs its default here.
TeachServices withDefaults(TeachServices s) {
  if (!s.send) s.send = cvgame::world::sendToCurrentGame;
  // The defaults capture nothing and look up the user, the dialogs and the tables at the time of
  // the call. They can therefore be installed before a player exists and still follow a later
  // change of player.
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
      // Building a std::string from a null pointer is undefined, so an unknown key becomes an
      // empty string first.
      const char* found = cvdata::StringRes::instance().getString(key);
      return std::string(found != nullptr ? found : "");
    };
  if (!s.recipe)
    s.recipe = [](uint16_t id, uint16_t type) -> std::optional<TeachRecipeRecord> {
      const cvdata::ManufactureRecipeInfo* info =
          cvdata::ItemDBClient::instance().getManufactureRecipe(id, type);
      // A missing recipe becomes nullopt, which the recipe teacher uses to skip the row, drop the
      // note or fall back to a placeholder name.
      if (info == nullptr) return std::nullopt;
      return TeachRecipeRecord{info->name, info->icon1, info->exp, info->desc};
    };
  if (!s.recipeLearned)
    s.recipeLearned = [](uint16_t type, uint16_t id) {
      // Type comes before id here, the reverse of the recipe and canLearnRecipe slots; both
      // lambdas keep the order their callers use.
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
      // The same null guard as for the string table: a profession without a name gives an empty
      // string.
      return std::string(name != nullptr ? name : "");
    };
  if (!s.skill) s.skill = SkillBookRecord;
  if (!s.hasSkillLevel)
    s.hasSkillLevel = [](uint16_t id, uint8_t level) {
      return CDlgSkill::Instance()->hasSkillLevel(id, level);
    };
  if (!s.canLearnSkill)
    s.canLearnSkill = [](uint16_t id, uint8_t level, bool hints) {
      return CDlgSkill::Instance()->IsCanSkillLearn(id, level, hints);
    };
  if (!s.bookEntry) s.bookEntry = SkillBookEntry;
  if (!s.requiredProficiency) s.requiredProficiency = ScriptRequiredProficiency;
  if (!s.userProficiency) s.userProficiency = ScriptUserProficiency;
  if (!s.userExp)
    s.userExp = [] {
      CDlgEquip* equip = CDlgEquip::existing();
      // The 64-bit result lets the experience be compared with a cost without wrapping. With no
      // equipment dialog it is 0, so any cost above 0 counts as not reached.
      return equip != nullptr ? int64_t{equip->getUserProperty()->dwExp} : int64_t{0};
    };
  if (!s.priceText) s.priceText = priceLines;
  if (!s.moneyEnough)
    s.moneyEnough = [](uint32_t price) {
      const CDlgItem* items = CDlgItem::existing();
      // A missing item dialog counts as not enough money, so the teachers refuse to send rather
      // than send unchecked.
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
  // Built on the first call, not at program start, so it does not depend on the order in which
  // other static objects are set up. The empty struct makes every default apply.
  static TeachServices services = withDefaults({});
  return services;
}

}  // namespace

// Replaces the whole set. Slots left empty return to the defaults and not to what was installed
// before, so a caller must pass all its own functions together. The object itself stays in place,
// and references from InstalledTeachServices see the new functions.
void SetTeachServices(TeachServices services) { installed() = withDefaults(std::move(services)); }
const TeachServices& InstalledTeachServices() { return installed(); }

}  // namespace client::dialogs
