// The local player's record through the user dialogs' rows.
#include "client/shell/user_record_wiring.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <set>

#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/character/profession_db.h"
#include "client/dialogs/character/profession_dialog.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/game/world/game.h"
#include "client/hud/actionbar/speed_bar.h"
#include "client/hud/common/timed_dialogs.h"
#include "client/hud/common/wait_dialog.h"
#include "client/shell/dialog_port_wiring.h"
#include "client/shell/skill_book_hooks.h"
#include "orvix/kernel/logger.h"

namespace client::shell {

namespace {
// Answers the characters' questions about the local player from the dialogs that hold the data:
// the equipment panel, the item dialog, the skill book and the professions. WireUserRecord
// installs one ClientUserDialogs object, and its methods look up their dialog on each call, so no
// dialog pointer is kept. Where a dialog is missing, many methods fall back to the UserDialogs
// base. Numbers from callers are mostly 32 bits wide while the dialogs take bytes or 16 bits, so
// the range tests stand before the casts.
client::dialogs::CDlgEquip* equipDialog() { return client::dialogs::CDlgEquip::Instance(); }
}  // namespace

// Null without an equipment dialog, so callers test the result before reading; fame(),
// reputation() and the experience bar's refresh do so.
zephrin::PlayerData* ClientUserRecord() {
  client::dialogs::CDlgEquip* equip = equipDialog();
  return equip != nullptr ? equip->getUserProperty() : nullptr;
}

zephrin::PlayerData* ClientUserDialogs::playerData() { return ClientUserRecord(); }

zephrin::Item* ClientUserDialogs::equipItem(int32_t position) {
  client::dialogs::CDlgEquip* equip = equipDialog();
  // The range is tested before the cast, which would turn 256 into position 0 and give back the
  // wrong item.
  if (equip == nullptr || position < 0 || position > 255) return nullptr;
  return equip->getEquipItem(static_cast<uint8_t>(position));
}

zephrin::Item* ClientUserDialogs::equipArray() {
  client::dialogs::CDlgEquip* equip = equipDialog();
  return equip != nullptr ? equip->getEquipArray() : nullptr;
}

bool ClientUserDialogs::checkTitle(int32_t id, bool flag) {
  // Only an existing panel is asked, so checking a title does not create one; until then the base
  // answers.
  const client::dialogs::CDlgEquip* equip = client::dialogs::CDlgEquip::existing();
  return equip != nullptr ? equip->checkTitle(id, flag) : UserDialogs::checkTitle(id, flag);
}

bool ClientUserDialogs::equipFromInventory(int32_t index, uint8_t inventorySlot) {
  // A cast alone would send -1 as 255 and 256 as 0. Such an index is refused before anything
  // reaches the port.
  if (index < 0 || index > 255) return false;
  return ClientDialogPort().OnA2CEquip(static_cast<uint8_t>(index), inventorySlot);
}

bool ClientUserDialogs::unequipToInventory(int32_t index, uint8_t inventorySlot) {
  if (index < 0 || index > 255) return false;
  return ClientDialogPort().OnA2CUnequip(static_cast<uint8_t>(index), inventorySlot);
}

int32_t ClientUserDialogs::inventoryPage() {
  const client::dialogs::CDlgItem* items = client::dialogs::CDlgItem::existing();
  // The base supplies the page while there is no item dialog.
  return items != nullptr ? static_cast<int32_t>(items->currentPage())
                          : UserDialogs::inventoryPage();
}

void ClientUserDialogs::refreshInvImage(int32_t slot) {
  if (client::dialogs::CDlgItem* items = client::dialogs::CDlgItem::existing())
    items->refreshSlotCell(slot);
  else
    UserDialogs::refreshInvImage(slot);
}

bool ClientUserDialogs::checkGold(int32_t amount, int32_t sources) {
  const client::dialogs::CDlgItem* items = client::dialogs::CDlgItem::existing();
  if (items == nullptr) return UserDialogs::checkGold(amount, sources);
  // Refused before the cast, which would turn -1 into 4294967295. Without an item dialog this test
  // is not reached and the base judges the amount.
  if (amount < 0) {
    orvix::kernel::LogError("[ClientUser::checkGold] the amount %d is negative\r\n", amount);
    return false;
  }
  return items->checkMoneyEnough(static_cast<uint32_t>(amount), static_cast<uint32_t>(sources));
}

void ClientUserDialogs::itemPrompt(int32_t slot, orvix::engine::SuPrompt& prompt) {
  const client::dialogs::CDlgItem* items = client::dialogs::CDlgItem::existing();
  // The prompt is filled in place, by the base here or by the item dialog below.
  if (items == nullptr) return UserDialogs::itemPrompt(slot, prompt);
  items->getItemPrompt(slot, prompt);
}

bool ClientUserDialogs::testCondition(client::characters::ItemCondition condition, uint32_t value,
                                      uint8_t kind, bool show) {
  using client::characters::ItemCondition;
  client::dialogs::CDlgItem* items = client::dialogs::CDlgItem::existing();
  if (items == nullptr) return UserDialogs::testCondition(condition, value, kind, show);
  // The condition kinds of strength, vitality, intelligence and agility.
  uint8_t conditionKind = 14;
  // Maps the four stats to kinds 14 to 17, so Intelligence is tested as 16. A value outside the
  // four keeps the 14 set above.
  switch (condition) {
    case ItemCondition::Strength: conditionKind = 14; break;
    case ItemCondition::Vitality: conditionKind = 15; break;
    case ItemCondition::Intelligence: conditionKind = 16; break;
    case ItemCondition::Agility: conditionKind = 17; break;
  }
  // Tests the player itself, with no target object; the bool show is passed as 1 or 0.
  return items->testCondition(conditionKind, value, show ? 1 : 0, 0, kind,
                              client::dialogs::CDlgItem::kTargetSelf, {}, nullptr);
}

int32_t ClientUserDialogs::currentUseItem() {
  const client::dialogs::CDlgItem* items = client::dialogs::CDlgItem::existing();
  if (items == nullptr) return UserDialogs::currentUseItem();
  // The dialog's kNone becomes -1 for the callers; a real slot keeps its number.
  return items->useSlot() == client::dialogs::CDlgItem::kNone ? -1 : items->useSlot();
}

void ClientUserDialogs::useItem(int32_t slot) {
  client::dialogs::CDlgItem* items = client::dialogs::CDlgItem::existing();
  if (items == nullptr) return UserDialogs::useItem(slot);
  // Without this test slot 256 would become 0 in the cast, and a different item would be used.
  if (slot < 0 || slot > 255) {
    orvix::kernel::LogError("[ClientUser::useItem] no slot %d\r\n", slot);
    return;
  }
  // The scripts' use goes through the front door, as a right click does.
  items->tryUseItem(static_cast<uint8_t>(slot));
}

// The id and level go on at full width, because the book tests their range itself and answers
// false for a key it cannot hold.
bool ClientUserDialogs::isSkillLearned(int32_t id, int32_t level) {
  return BookSkillLearned(id, level);
}
// Gives -1 for a skill without a record of its own in the book.
int32_t ClientUserDialogs::skillKind(int32_t id, int32_t level) { return BookSkillKind(id, level); }
// The pointer leads to one static record that is filled again on each call, so a pointer kept from
// an earlier call shows the new contents.
client::characters::UserSkillRecord* ClientUserDialogs::skillRecord() { return BookSkillRecord(); }

// ---- the character panel ----

void ClientUserDialogs::showPropertyText(int32_t id, const char* text) {
  client::dialogs::CDlgEquip* equip = equipDialog();
  if (equip == nullptr) return UserDialogs::showPropertyText(id, text);
  // An id outside the stat slots is ignored without a log line.
  if (id >= 0 && id < client::dialogs::CDlgEquip::kStatSlots)
    equip->setStatText(static_cast<uint16_t>(id), text);
}

void ClientUserDialogs::updateEquipProperty(int32_t id, int32_t value) {
  client::dialogs::CDlgEquip* equip = equipDialog();
  if (equip == nullptr) return UserDialogs::updateEquipProperty(id, value);
  // The panel is asked only when the id fits a byte. If it takes the property the work is done;
  // otherwise the id falls through to the log.
  if (id >= 0 && id <= 255 && equip->onUserPropertyChanged(static_cast<uint8_t>(id), value)) return;
  static std::set<int32_t> said;
  // The insert succeeds only the first time an id is seen, so property 300 arriving twice gives
  // one log line. The set lasts for the whole run.
  if (said.insert(id).second)
    orvix::kernel::LogInfo("[CDlgEquip::onUserPropertyChanged] property %d is not the panel's.\r\n",
                           id);
}

void ClientUserDialogs::refreshUserHPMP() {
  client::dialogs::CDlgEquip* equip = equipDialog();
  if (equip == nullptr) return UserDialogs::refreshUserHPMP();
  equip->refreshUserHPMP(false);
}

void ClientUserDialogs::storeLevel(int32_t level) {
  client::dialogs::CDlgEquip* equip = equipDialog();
  if (equip == nullptr) return UserDialogs::storeLevel(level);
  // The panel's level has 16 bits. Clamping stores 40000 as 32767, where a bare cast would give
  // -25536.
  equip->setUserLevel(static_cast<int16_t>(std::clamp<int32_t>(
      level, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max())));
}

int32_t ClientUserDialogs::fame() {
  const zephrin::PlayerData* record = ClientUserRecord();
  if (record == nullptr) return UserDialogs::fame();
  // The fame stands right after the reputation in the user record.
  constexpr size_t kFameAt = 173;
  int32_t fame = 0;
  // Offset 173 is not aligned for a 32-bit integer, so the bytes are copied instead of read
  // through a cast pointer. The offset depends on the layout of PlayerData and must change along
  // with it.
  std::memcpy(&fame, reinterpret_cast<const uint8_t*>(record) + kFameAt, sizeof fame);
  return fame;
}

int32_t ClientUserDialogs::reputation() {
  const zephrin::PlayerData* record = ClientUserRecord();
  return record != nullptr ? record->nReputation : UserDialogs::reputation();
}

void ClientUserDialogs::updateDataPages() {
  client::dialogs::CDlgEquip* equip = equipDialog();
  if (equip == nullptr) return UserDialogs::updateDataPages();
  equip->updateDataGUI();
}

void ClientUserDialogs::updateData() {
  client::dialogs::CDlgEquip* equip = equipDialog();
  if (equip == nullptr) return UserDialogs::updateData();
  // Refreshes HP and MP only, the same call as in refreshUserHPMP; the pages are left to
  // updateDataPages.
  equip->refreshUserHPMP(false);
}

void ClientUserDialogs::refreshEquipDialog() {
  client::dialogs::CDlgEquip* equip = client::dialogs::CDlgEquip::existing();
  if (equip == nullptr) return UserDialogs::refreshEquipDialog();
  // The sets lie one after another: set 0 starts at cell 0, set 1 at kEquipPositions. Only the
  // cells of the set on show are updated, and their numbers have to fit a byte.
  const uint32_t first = equip->shownSet() * client::dialogs::kEquipPositions;
  for (uint32_t position = 0; position < client::dialogs::kEquipPositions; ++position)
    equip->updateCell(static_cast<uint8_t>(first + position), 0, false);
}

// Needs no fallback to the base, since the rebuild simply returns when there is no book.
void ClientUserDialogs::refreshSkillBook() { RebuildSkillBookPage(); }

namespace {
// Profession types are 16-bit keys. Without this test 65536 would be looked up as 0.
bool isProfessionType(int32_t type) { return type >= 0 && type <= UINT16_MAX; }
}  // namespace

// Null for a type outside 16 bits, before the dialog is asked; hasProfession builds on that null.
const client::characters::ProfessionRecord* ClientUserDialogs::profession(int32_t type) {
  if (!isProfessionType(type)) return nullptr;
  return client::dialogs::CDlgProfession::Instance()->getProfession(static_cast<uint16_t>(type));
}
int32_t ClientUserDialogs::learnedProfessionCount() {
  return client::dialogs::CDlgProfession::Instance()->professions().count();
}
bool ClientUserDialogs::hasProfession(int32_t id) { return profession(id) != nullptr; }
std::string ClientUserDialogs::professionName(int32_t professionType) {
  // The name comes from the profession database and not from the learned professions, so the
  // profession need not be learned.
  return client::dialogs::ProfessionDB::getInstance().getProfessionName(
      static_cast<uint32_t>(professionType), 0);
}

int32_t ClientUserDialogs::gatherTool(int32_t professionType) {
  const client::dialogs::CDlgItem* items = client::dialogs::CDlgItem::existing();
  if (items == nullptr) return UserDialogs::gatherTool(professionType);
  const int32_t slot = items->getBestTool(0, professionType);
  // Folds each result that is not a usable slot into 255: slot 254 passes, while -1 and 300 both
  // give 255.
  return slot >= 0 && slot < 255 ? slot : 255;
}

int32_t ClientUserDialogs::findItemByFunc(int32_t function) {
  const client::dialogs::CDlgItem* items = client::dialogs::CDlgItem::existing();
  if (items == nullptr) return UserDialogs::findItemByFunc(function);
  // Answers 255 as gatherTool does for no slot. The cast alone would make 65536 search for
  // function 0.
  if (function < 0 || function > 0xFFFF) return 255;
  return items->findItemByFunc(static_cast<uint16_t>(function), false);
}

const zephrin::Item* ClientUserDialogs::inventoryItem(int32_t index) {
  const client::dialogs::CDlgItem* items = client::dialogs::CDlgItem::existing();
  if (items == nullptr) return UserDialogs::inventoryItem(index);
  // Index 255 is refused too, so the "no slot" answer of gatherTool gives null when it is passed
  // on here.
  if (index < 0 || index >= 255) return nullptr;
  return items->GetInvItem(static_cast<uint8_t>(index));
}

void ClientUserDialogs::closeWait() { ClientDialogPort().hideWait(); }

void ClientUserDialogs::closeNpcServiceDialogs() {
  if (cvgame::world::CGame* game = cvgame::world::currentGame())
    game->closeNpcServiceDialogs();
  else
    UserDialogs::closeNpcServiceDialogs();
}

// The state's skill checks: the action bars, and the pet page's skill cell
// (its entries validated again, each slot locked or unlocked).
void ClientUserDialogs::refreshStateDialogs() {
  client::hud::CDlgSpeedBar::updateAll();
  // Only a pet page that already exists is checked; a change of state does not create one.
  if (client::dialogs::CDlgPet* page = client::dialogs::CDlgPet::existing()) page->checkSkillCell();
}

void ClientUserDialogs::lockStateCells(bool locked) {
  client::dialogs::CDlgEquip* equip = equipDialog();
  if (equip == nullptr) return UserDialogs::lockStateCells(locked);
  if (locked)
    equip->lockEquipCells();
  else
    equip->unlockEquipCells();
}

void ClientUserDialogs::refreshActionBar() { client::hud::CDlgSpeedBar::updateAll(); }

void ClientUserDialogs::hideMessageOnUser() { client::hud::DlgMessageOnUser::hide(); }

void ClientUserDialogs::sendPlayerFlags() {
  // Without an equipment panel nothing is sent, and the base is not called either.
  if (client::dialogs::CDlgEquip* equip = client::dialogs::CDlgEquip::existing())
    equip->sendPlayerFlags(0);
}

void WireUserRecord() {
  // Static, because the characters are given its address; a second call hands over the same
  // object.
  static ClientUserDialogs dialogs;
  client::characters::setUserDialogs(&dialogs);
}

}  // namespace client::shell
