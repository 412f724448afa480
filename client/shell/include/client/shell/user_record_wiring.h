#pragma once
// The local player's record for its script members: the rows of the user
// dialogs that read or replace the player's data record ("_Data", the
// experience bar's refresh, the fatigue and online-time members) and its
// equipment answer with the equipment dialog's records, the one record of
// the client, which the game object is handed too; the inventory's page
// and cell rows, its money test, its attribute conditions and its item
// use answer with the inventory dialog; the other rows answer as the empty
// rows do until their dialogs are built.
// Main thread only.
#include <string>

#include "client/characters/user_dialogs.h"

namespace client::shell {

// The user dialogs' rows of the client so far.
class ClientUserDialogs : public client::characters::UserDialogs {
 public:
  // The equipment dialog's user record and records (the dialog made on
  // first use).
  zephrin::PlayerData* playerData() override;
  zephrin::Item* equipItem(int32_t position) override;
  zephrin::Item* equipArray() override;
  // The titles the user owns, once the equipment dialog is made.
  bool checkTitle(int32_t id, bool flag) override;
  // The user's equip and take-off go to the client's dialog port, as the
  // game object's messages do.
  bool equipFromInventory(int32_t index, uint8_t inventorySlot) override;
  bool unequipToInventory(int32_t index, uint8_t inventorySlot) override;
  // The inventory's page shown and a slot's cell redrawn, once the
  // inventory dialog is made (before, the empty rows' answers).
  int32_t inventoryPage() override;
  void refreshInvImage(int32_t slot) override;
  // The inventory's money test (sources bit 1 the tokens first, bit 0 the
  // money), once the inventory dialog is made; a negative amount is
  // refused with an Error line.
  bool checkGold(int32_t amount, int32_t sources) override;
  // A slot's item text into the tooltip, once the inventory dialog is
  // made.
  void itemPrompt(int32_t slot, orvix::engine::SuPrompt& prompt) override;
  // The inventory's condition on the strength, vitality, intelligence or
  // agility of the user of the kind (1 the player, 2 its battle pet), once
  // the inventory dialog is made; hints when show.
  bool testCondition(client::characters::ItemCondition condition, uint32_t value, uint8_t kind,
                     bool show) override;
  // The inventory's use slot (-1 for none) and the use of a slot (0..255)
  // through the inventory's front door, once the inventory dialog is made.
  int32_t currentUseItem() override;
  void useItem(int32_t slot) override;
  // The skill book's learned skills and records: whether a skill is
  // learned up to the level, its record's kind (-1 without one) and the
  // player's 78 skill entries as the book holds them.
  bool isSkillLearned(int32_t id, int32_t level) override;
  int32_t skillKind(int32_t id, int32_t level) override;
  client::characters::UserSkillRecord* skillRecord() override;
  // The equipment dialog's cells of the shown set redrawn, once it is
  // made; the skill book's page list rebuilt and its page redrawn.
  void refreshEquipDialog() override;
  void refreshSkillBook() override;
  // The inventory's best gathering tool of a profession and first item of
  // a function (255 for none) and its record at an index, once the
  // inventory dialog is made; the wait dialog closes through the client's
  // dialog port.
  int32_t gatherTool(int32_t professionType) override;
  // The profession dialog's records (the dialog made on first use): a
  // type's record, the number learned, and whether a type is learned; and
  // the profession table's name of a type ("Unknow Profession" without
  // one). A type outside 0..65535 is none.
  const client::characters::ProfessionRecord* profession(int32_t type) override;
  int32_t learnedProfessionCount() override;
  bool hasProfession(int32_t id) override;
  std::string professionName(int32_t professionType) override;
  int32_t findItemByFunc(int32_t function) override;
  const zephrin::Item* inventoryItem(int32_t index) override;
  void closeWait() override;
  // The user's contact NPC changed: the game object closes the NPC
  // service dialogs.
  void closeNpcServiceDialogs() override;
  // A state change refreshes the action bars.
  void refreshStateDialogs() override;
  void lockStateCells(bool locked) override;
  // An automatic skill's change refreshes the action bars; the equipment
  // dialog, once made, sends the player's option flags.
  void refreshActionBar() override;
  void sendPlayerFlags() override;
  // The message over the player hides, once made.
  void hideMessageOnUser() override;
  // The buff bar's VIP pools and the guide's buttons closed
  // (hint_dialog_wiring.cpp).
  uint32_t vipPool(client::characters::VipPool pool) override;
  void closeBeginnerGuideHint() override;
  // The route's dots on the world map and the small map, once each is
  // made (map_wiring.cpp).
  void showPathOnMaps(const std::vector<orvix::math::Vector3f>& path) override;
  void clearPathOnMaps() override;
  // The NPC shop's rows: selling, buying back, the repair price of the
  // worn records, repairing them all or one inventory slot, the buy-back
  // record (npc_shop_wiring.cpp). The shop answers once it is made.
  bool sellItem(uint8_t slot) override;
  void restoreItem() override;
  uint32_t priceToFixAllEquip() override;
  void fixAllEquip() override;
  zephrin::Item* lastSellGood() override;
  void fixItem(int32_t slot) override;
  // The experience bar refreshed (toolbar_wiring.cpp).
  void updateExpProgress(int32_t level, int64_t exp) override;
  // The quest log's tasks (quest_log_wiring.cpp): a task's entry, the
  // finished set, a current task's conditions, the count of tasks and a
  // task's time left and time check.
  int32_t findTaskEntry(int32_t task) override;
  bool isTaskFinished(int32_t task) override;
  const client::characters::QuestTaskConditions* currentTask(int32_t task) override;
  int32_t currentTaskCount() override;
  int32_t taskTimeSpare(int32_t task) override;
  bool checkTaskTime(int32_t task) override;
  void showTaskList(int32_t task) override;
  int32_t selectedTaskId() override;
  // The quest dialog the scripts show and its execute request, the NPC
  // dialog a script opens and the portrait of the NPC in contact
  // (npc_quest_dialogs_wiring.cpp).
  void showQuest(int32_t mode, int32_t task, int32_t conditionWidget, int32_t executeWidget,
                 bool okDisabled) override;
  void sendExecuteTask(int32_t mode, int32_t task, int32_t conditionWidget, int32_t executeWidget,
                       int32_t selected) override;
  bool npcDialog(int32_t id, const char* text) override;
  void setNpcPortrait(client::characters::CClientCharBase& npc) override;
  // The user portrait (portrait_wiring.cpp): its HP or MP, EP and rage
  // bars, which of MP and EP show, the level, the name and the picture.
  void setPortraitBar(bool mana, int32_t current, int32_t max) override;
  void setPortraitEPBar(int32_t current, int32_t max) override;
  void setPortraitRageBar(int32_t current, int32_t max) override;
  void showPortraitBars(bool mp, bool ep) override;
  void setPortraitLevel(int32_t level) override;
  void setPortraitName(const char* name) override;
  void refreshPortrait() override;
  // The character panel of the equipment dialog (made on first use): a
  // property's attribute text, the properties the player leaves to it
  // (an id it does not take gives one Info line per id and run), the HP
  // and MP with their maxima, the new level, the fame and reputation of
  // the user record, and the refresh of its data pages (the display record)
  // and of the player's data (the HP, MP and attributes shown again).
  void showPropertyText(int32_t id, const char* text) override;
  void updateEquipProperty(int32_t id, int32_t value) override;
  void refreshUserHPMP() override;
  void storeLevel(int32_t level) override;
  int32_t fame() override;
  int32_t reputation() override;
  void updateDataPages() override;
  void updateData() override;
  // The pet dialog's table (the dialog made on first use): entries,
  // positions, indexes, locks, the VIP rows, the battle pet's faith, the
  // working copy's sums, the portrait's pet part and the busy flag; the
  // redraws keep their table side.
  client::characters::ClientPetData* petEntry(int32_t entry) override;
  int32_t petAtPosition(int32_t position) override;
  int32_t battlePetIndex() override;
  int32_t shownPetIndex() override;
  int32_t selectedPetIndex() override;
  void setBattlePetIndex(int32_t position) override;
  void setShownPetIndex(int32_t position) override;
  void clearPetGUI() override;
  bool isPetLocked(int32_t entry) override;
  void lockPet(int32_t entry, bool locked) override;
  int32_t petExtraRoom() override;
  bool battlePetFaithOk(int32_t min, int32_t max) override;
  void refreshPetCell(int32_t entry, bool flag) override;
  void calPetExtData(int32_t entry) override;
  void calPetExtDataGUI() override;
  void updatePortraitPetInfo() override;
  void petPrompt(client::characters::ClientPetData& pet, orvix::engine::SuPrompt& prompt) override;
  void setPetDialogBusy(bool busy) override;
  void refreshPetDialog() override;
  int32_t petCount() override;
  void refreshShownPetDialog() override;
  // The friend list's favour check and a friend's two favours by database
  // id; false for a player who is no friend (friends_wiring.cpp).
  bool checkFriendFavor(int32_t dbid, int32_t minToOther, int32_t minToSelf) override;
  bool friendFavour(uint32_t dbid, int32_t& toOther, int32_t& toSelf) override;
  // The client's guild copy: joined, its guild record and a member by
  // database id or name (guild_wiring.cpp).
  bool guildJoined() override;
  const zephrin::GuildData* guildData() override;
  const zephrin::GuildMemberData* guildMember(int32_t dbid) override;
  const zephrin::GuildMemberData* guildMemberByName(const char* name) override;
};

// Sets the client's rows as the user dialogs, once.
void WireUserRecord();

// The one user record, handed to the game object.
zephrin::PlayerData* ClientUserRecord();

}  // namespace client::shell
