// The action bars' world over the game object.
#include "client/shell/action_bar_wiring.h"

#include <exception>

#include "client/characters/char_kind_points.h"
#include "client/characters/client_char_user.h"
#include "client/data/item_db.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/character/skill_book.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/action_bar_messages.h"
#include "client/game/world/game.h"
#include "client/hud/actionbar/speed_bar.h"
#include "client/shell/vehicle_toolbar_wiring.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "zephrin/item.h"
#include "zephrin/item_info_script.h"

namespace client::shell {

using client::characters::CClientCharBase;
using client::dialogs::CDlgSkill;

namespace {
// Answers the action bars' questions and carries out their requests by way of the game object, the
// local player, the vehicle, the skill book, the equipment dialog and the item table. The
// character is looked up afresh through owner() on each call, and a missing one becomes a neutral
// answer such as false, 0, an empty script value or the base class's answer. Player options live
// in the equipment dialog once it is made and in the base class until then. WireActionBars hands
// the bars this object and routes the server's entry list to the speed bar.
constexpr int32_t kOwnerUser = 1;
constexpr int32_t kOwnerVehicle = 8;
constexpr int32_t kWeaponSlot = 7;
constexpr uint16_t kPassiveProperty = 0x0001;
// Where a skill may be used: in battle only, out of battle only, only
// while dead; any other value, anywhere.
constexpr uint8_t kOccasionBattle = 1, kOccasionNormal = 2, kOccasionDead = 4;
// A use from the bar tests the local player's side of the conditions, its
// HP against the value, without a target.
constexpr int32_t kUserSide = 1, kHpScopeUser = 1, kNoTarget = 0;
}  // namespace

// Type 1 gives the local player and type 8 the player's vehicle. Any other type gives null, as
// does a missing game or player, so callers must test the result before use.
CClientCharBase* GameActionBarWorld::owner(int32_t ownerType) {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  CClientCharBase* user = game != nullptr ? game->getUser() : nullptr;
  if (user == nullptr) return nullptr;
  if (ownerType == kOwnerUser) return user;
  if (ownerType == kOwnerVehicle) return user->getVehicle();
  return nullptr;
}

bool GameActionBarWorld::hasOwner(int32_t ownerType) { return owner(ownerType) != nullptr; }

// A missing owner counts as not dead; hasOwner tells the two cases apart.
bool GameActionBarWorld::ownerDead(int32_t ownerType) {
  CClientCharBase* character = owner(ownerType);
  return character != nullptr && character->isDead();
}

bool GameActionBarWorld::ownerInBattle(int32_t ownerType) {
  CClientCharBase* character = owner(ownerType);
  return character != nullptr && character->_bBattling != 0;
}

// Only the answer 1 is a refusal. Any other value lets the action through, and so does a missing
// owner.
bool GameActionBarWorld::ownerStateRefuses(int32_t ownerType, int32_t action) {
  CClientCharBase* character = owner(ownerType);
  return character != nullptr && character->canDoActionInState(action) == 1;
}

int32_t GameActionBarWorld::ownerState(int32_t ownerType) {
  CClientCharBase* character = owner(ownerType);
  return character != nullptr ? character->_eState : ActionBarWorld::ownerState(ownerType);
}

// Rage is looked up by its attribute name, so a renamed attribute must be changed here too.
double GameActionBarWorld::ownerRage(int32_t ownerType) {
  CClientCharBase* character = owner(ownerType);
  return character != nullptr ? character->getNumberAttributeByName("EXTRA", "_nEP") : 0.0;
}

// False means either that there is no such owner or that the character turned the use down. The
// target is unsigned for the bar and signed for the character; the cast keeps the 32 bits, so
// 0xFFFFFFFF arrives as -1.
bool GameActionBarWorld::useSkill(int32_t ownerType, uint16_t id, uint8_t level, uint32_t target,
                                  uint8_t from, int32_t refPos) {
  CClientCharBase* character = owner(ownerType);
  return character != nullptr &&
         character->useSkill(id, level, static_cast<int32_t>(target), from, refPos, 0);
}

// Resolves the owner and converts the target just as useSkill does, but calls the character's
// selectSkill.
bool GameActionBarWorld::selectSkill(int32_t ownerType, uint16_t id, uint8_t level, uint32_t target,
                                     uint8_t from, int32_t refPos) {
  CClientCharBase* character = owner(ownerType);
  return character != nullptr &&
         character->selectSkill(id, level, static_cast<int32_t>(target), from, refPos, 0);
}

int32_t GameActionBarWorld::skillNeedTarget(uint16_t id, uint8_t level) {
  return client::characters::charKindPoints().getSkillNeedTarget(id, level);
}

uint32_t GameActionBarWorld::userMP() {
  CClientCharBase* user = owner(kOwnerUser);
  const int32_t mp = user != nullptr ? user->getMP() : 0;
  // A negative value is cut to 0, since a plain conversion would turn -1 into 4294967295 and make
  // every cost look payable.
  return mp > 0 ? static_cast<uint32_t>(mp) : 0u;
}

// The bar's arguments go to the game's selection record in their order:
// the state, the slot as the source value (kind 0), the level as the skill
// key, the area radius in the target-rule byte and the battle pet's index
// as the caster kind.
void GameActionBarWorld::beginRegionSelect(int32_t kind, int32_t refPos, uint8_t level,
                                           uint32_t radius, int32_t petIndex, int32_t type) {
  // The casts keep only the low bits: a pet index of -1 arrives as 255, and a radius of 300 as 44.
  // Without a game the request is dropped.
  if (cvgame::world::CGame* game = cvgame::world::currentGame())
    game->beginRegionSelect(static_cast<uint8_t>(kind), static_cast<uint16_t>(refPos), level,
                            static_cast<uint8_t>(radius), static_cast<uint8_t>(petIndex), type);
}

void GameActionBarWorld::send(const std::vector<uint8_t>& bytes) {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  if (game != nullptr && !bytes.empty())
    game->sendRequest(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

int32_t GameActionBarWorld::mouseOperation() {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  return game != nullptr ? game->getMouseOperation() : 0;
}

// Both outputs are written only when the answer is true, so the caller must not read them after
// false. A null item and an item with id 0 both mean an empty weapon slot.
bool GameActionBarWorld::weapon(uint32_t& typeBits, uint32_t& durability) {
  CClientCharBase* user = owner(kOwnerUser);
  const zephrin::Item* item = user != nullptr ? user->GetEquip(kWeaponSlot) : nullptr;
  if (item == nullptr || item->nID == 0) return false;
  // The result can be dereferenced at once because the table answers a default record for an id it
  // lacks.
  typeBits = zephrin::getItemWeaponType(*cvdata::ItemDBClient::instance().getItemInfo(item->nID));
  durability = item->wCountOrEndure;
  return true;
}

int32_t GameActionBarWorld::equipSlotOfUid(uint32_t uid) {
  CClientCharBase* user = owner(kOwnerUser);
  // A unique id of 0 names no instance and would match any worn item that has none, so it is
  // turned away before the search.
  if (user == nullptr || uid == 0) return -1;
  for (int32_t slot = 0; slot < client::characters::kEquipCount; ++slot) {
    const zephrin::Item* item = user->GetEquip(slot);
    if (item != nullptr && item->nID != 0 && item->nUID == uid) return slot;
  }
  return -1;
}

void GameActionBarWorld::unequip(int32_t slot, int32_t target, bool absolute) {
  // The range is tested before the narrowing below, where 256 would otherwise become slot 0 and
  // take off the wrong item.
  if (slot < 0 || slot > 255 || target < 0 || target > 255) return;
  if (client::dialogs::CDlgEquip* equip = client::dialogs::CDlgEquip::Instance())
    equip->Unequip(static_cast<uint8_t>(slot), static_cast<uint8_t>(target), absolute);
}

// The result is a reference, so use it at once and do not keep it beyond the character's life.
const luabind::object& GameActionBarWorld::ownerScript(int32_t ownerType) {
  CClientCharBase* character = owner(ownerType);
  return character != nullptr ? character->_objActor : LuaManager::getInstance()->emptyValue();
}

luabind::object GameActionBarWorld::cooldownObject(int32_t ownerType, int32_t id) {
  CClientCharBase* character = owner(ownerType);
  return character != nullptr ? character->getCDManagerValue(id)
                              : LuaManager::getInstance()->emptyValue();
}

// The vehicle's skill comes from the vehicle toolbar, not from the vehicle's character. For the
// player the user is fetched from the game directly, because owner() returns the base type and
// nAutoSkillID is read through CClientCharUser. Only the low 16 bits are the answer: 0x00010005
// gives 5.
uint16_t GameActionBarWorld::autoSkillId(int32_t ownerType) {
  if (ownerType == kOwnerVehicle) return VehicleAutoUseSkill();
  if (ownerType != kOwnerUser) return 0;
  cvgame::world::CGame* game = cvgame::world::currentGame();
  const client::characters::CClientCharUser* user = game != nullptr ? game->getUser() : nullptr;
  return user != nullptr ? static_cast<uint16_t>(user->nAutoSkillID & 0xFFFF) : 0;
}

bool GameActionBarWorld::skillRecord(uint16_t id, uint8_t level, client::hud::ActionBarSkill& out) {
  CDlgSkill* book = CDlgSkill::Instance();
  const client::dialogs::SkillInfoClient* record = book->GetSkillInfoClient(id, level);
  // The book answers a default record for a skill it lacks, so the test is against that record and
  // not against null. On false, out is left as it was.
  if (book->tables().isDefault(record)) return false;
  out = SkillOfRecord(*record);
  return true;
}

uint32_t GameActionBarWorld::skillIcon(uint16_t id, uint8_t level) {
  // Unlike skillRecord, this does not test for the default record, so an unknown skill shows that
  // record's icon. A negative icon becomes 0.
  const int32_t icon = CDlgSkill::Instance()->GetSkillInfoClient(id, level)->_nIcon;
  return icon > 0 ? static_cast<uint32_t>(icon) : 0u;
}

int32_t GameActionBarWorld::findSkillIndex(uint16_t id, uint8_t level) {
  return CDlgSkill::Instance()->findSkillIndex(id, level);
}

luabind::object GameActionBarWorld::skillEntryScript(int32_t refPos) {
  client::hud::ActionBarInfo* entry = CDlgSkill::Instance()->getSkill(refPos);
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  // An entry with skill id 0 is an empty place in the book and is treated like a missing one.
  if (entry == nullptr || entry->_wSkillId == 0 || L == nullptr)
    return LuaManager::getInstance()->emptyValue();
  try {
    // The pointer is wrapped, not the entry copied, so the script works on the book's own entry. A
    // standard exception from the conversion is logged and becomes the empty value instead of
    // reaching the bar.
    return luabind::object(L, entry);
  } catch (const std::exception& error) {
    orvix::kernel::LogError("[GameActionBarWorld::skillEntryScript] entry %d: %s\r\n", refPos,
                            error.what());
    return LuaManager::getInstance()->emptyValue();
  }
}

// The actor flag is not used: the local player's side is tested for a pet's skill as well.
bool GameActionBarWorld::testSkillCondition(const client::hud::ActionBarSkill& skill,
                                            bool /*petActor*/) {
  return CDlgSkill::Instance()->testConditionBySkillID(skill.id, skill.level, true, kUserSide,
                                                       kHpScopeUser, kNoTarget, nullptr, 0);
}

void GameActionBarWorld::createSkillPrompt(uint16_t id, uint8_t level, uint8_t from,
                                           orvix::engine::SuPrompt& content, bool nextLevel,
                                           int32_t a, int32_t b, int32_t c) {
  // The last three integers serve as switches, and any value other than 0 turns one on.
  CDlgSkill::Instance()->CreateSkillPrompt(id, level, from, &content, nextLevel, a != 0, b != 0,
                                           c != 0);
}

uint32_t GameActionBarWorld::itemIcon(uint32_t id) {
  return cvdata::ItemDBClient::instance().getItemInfo(id)->wIcon;
}

uint64_t GameActionBarWorld::playerOptionFlags() {
  const client::dialogs::CDlgEquip* equip = client::dialogs::CDlgEquip::existing();
  return equip != nullptr ? equip->optionFlags() : ActionBarWorld::playerOptionFlags();
}

// Chooses between dialog and base class by the same test as playerOptionFlags. The two must stay
// alike, or flags stored in one place would be read from the other.
void GameActionBarWorld::storePlayerOptionFlags(uint64_t flags) {
  if (client::dialogs::CDlgEquip* equip = client::dialogs::CDlgEquip::existing())
    equip->setOptionFlags(flags);
  else
    ActionBarWorld::storePlayerOptionFlags(flags);
}

uint8_t GameActionBarWorld::playerCameraMode() {
  const client::dialogs::CDlgEquip* equip = client::dialogs::CDlgEquip::existing();
  return equip != nullptr ? equip->settingChoice() : ActionBarWorld::playerCameraMode();
}

// Follows the same rule as the option flags: playerCameraMode must look where this one stores.
void GameActionBarWorld::storePlayerCameraMode(uint8_t mode) {
  if (client::dialogs::CDlgEquip* equip = client::dialogs::CDlgEquip::existing())
    equip->keepSettingChoice(mode);
  else
    ActionBarWorld::storePlayerCameraMode(mode);
}

// Turns a record of the skill table into the bar's own form, so that the bar needs no knowledge of
// the table's bits and codes.
client::hud::ActionBarSkill SkillOfRecord(const cvdata::SkillInfoClient& record) {
  client::hud::ActionBarSkill skill;
  skill.id = record._wID;
  skill.level = record._cLevel;
  skill.passive = (record._wProperty & kPassiveProperty) != 0;
  // Each flag excludes only the opposite situation. Value 1 gives battle true and out of battle
  // false, value 2 the reverse. Value 4 leaves both true, so onlyWhileDead must be tested besides
  // them.
  skill.usableInBattle = record._cNeedSituation != kOccasionNormal;
  skill.usableOutOfBattle = record._cNeedSituation != kOccasionBattle;
  skill.onlyWhileDead = record._cNeedSituation == kOccasionDead;
  skill.targetWord = record._wNeedTarget;
  skill.weaponMask = record.needWeapon();
  skill.useItem = record._nUseItem;
  skill.mpCost = record._wUseMP;
  skill.rageCost = record._wUseRage;
  // Effect i is a function with its two values; the three arrays must keep the same index.
  for (int i = 0; i < 3; ++i) {
    skill.effect[i] = record.func[i];
    skill.effectX[i] = record.valueX[i];
    skill.effectY[i] = record.valueY[i];
  }
  return skill;
}

// ---- the item entries' follow-up ----
int32_t GameActionBarWorld::equipSlotOfItem(uint32_t itemId) {
  const client::dialogs::CDlgEquip* equip = client::dialogs::CDlgEquip::existing();
  if (equip == nullptr || itemId == 0) return ActionBarWorld::equipSlotOfItem(itemId);
  const uint32_t index = equip->getEquipIndexById(itemId);
  // The dialog's unsigned marker for "not worn" is turned into the bars' -1 before the cast.
  return index == client::dialogs::kNoEquipIndex ? -1 : static_cast<int32_t>(index);
}

bool GameActionBarWorld::equipSlotEmptyFor(uint32_t itemId) {
  client::dialogs::CDlgEquip* equip = client::dialogs::CDlgEquip::existing();
  if (equip == nullptr) return ActionBarWorld::equipSlotEmptyFor(itemId);
  // The slot follows from the item's type alone, so the item need not be worn or owned.
  const int8_t slot =
      zephrin::getEquipSlot(cvdata::ItemDBClient::instance().getItemInfo(itemId)->nType);
  // A negative slot means the type cannot be worn, so no place counts as empty for it.
  if (slot < 0) return false;
  // The slot is combined with the equipment set now shown, so the same item may find its place
  // empty in one set and filled in another.
  const zephrin::Item* record =
      equip->getEquipItem(static_cast<uint8_t>(zephrin::getEquipIndex(slot, equip->shownSet())));
  return record == nullptr || record->nID == 0;
}

// The object is static because the bars keep a pointer to it and go on using it after this
// function returns.
void WireActionBars() {
  static GameActionBarWorld world;
  client::hud::SetActionBarWorld(&world);
  // The server's list of the entries reaches the bars.
  cvgame::handlers::setTargetHandler(
      cvgame::handlers::Target::CDlgSpeedBar,
      [](uint16_t id, orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
        // Any other message id is answered with -1 and never reaches the speed bar.
        return id == cvgame::msg::kSpeedBarList
                   ? client::hud::CDlgSpeedBar::onSpeedBarList(message, length)
                   : -1;
      });
}

}  // namespace client::shell
