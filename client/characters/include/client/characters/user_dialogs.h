#pragma once
// The rows through which the local player's script members reach the
// in-game dialogs that keep its state: the profession dialog, the quest
// log, the equipment dialog with the player's data and skill records, the
// experience bar, the inventory, the NPC shop, the composite box, the pet
// dialog with its 41 pet entries, the guild and friends dialogs, the NPC
// dialog, the skill book, the portrait and the buff icons, and their
// refreshes once the player's extended data are loaded. Each dialog
// answers its rows when it exists; until then a row gives the members'
// neutral result (false, 0, -1, 127, nil, nothing done) and writes one Info
// line per dialog and run, as the game object's "GameDialogs" rows do.
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "orvix/math/vector3f.h"
#include "zephrin/profession.h"
#include "zephrin/skill_info.h"

namespace orvix::engine {
struct SuPrompt;
}
namespace zephrin {
struct Item;
struct PlayerData;
struct GuildData;
struct GuildMemberData;
}  // namespace zephrin

namespace client::characters {

class CClientCharBase;
struct ClientPetData;

// A current task of the quest log: four conditions, each of a kind (3
// kills, 4 events, 5 further events), an id and the count reached, and
// whether the task has failed.
struct QuestTaskConditions {
  struct Condition {
    uint8_t kind = 0;
    uint32_t id = 0;
    uint8_t count = 0;
  };
  Condition conditions[4];
  bool failed = false;
};

// A profession the local player has learned.
using ProfessionRecord = zephrin::ProfessionRecord;

// The equipment dialog's second record of the local player: a 16-bit
// level and the list of its 78 skill entries.
inline constexpr int32_t kUserSkillEntries = 78;
struct UserSkillRecord {
  uint16_t dbLevel = 0;
  zephrin::SkillData skills[kUserSkillEntries] = {};
};

// The pet dialog's entries and positions: entries 0..40, the first 20 of
// which are the pet grid; an index of 127 stands for no pet.
inline constexpr int32_t kPetEntries = 41;
inline constexpr int32_t kPetGridEntries = 20;
// The VIP list of the equipment dialog: 37 entries of two words.
inline constexpr int32_t kVipEntries = 37;
// The conditions of item use that the inventory tests.
enum class ItemCondition { Strength, Vitality, Intelligence, Agility };
// The VIP healing pools of the buff icons.
enum class VipPool { UserHP, UserMP, PetHP, PetMP };

class UserDialogs {
 public:
  virtual ~UserDialogs() = default;

  // The profession dialog: the record of a profession type (null when the
  // player has none), the number learned, and whether it has an id.
  virtual const ProfessionRecord* profession(int32_t type);
  virtual int32_t learnedProfessionCount();
  virtual bool hasProfession(int32_t id);

  // The quest log: a task's entry in the current list (-1 none), the
  // finished-task set, a current task's conditions (null when the task is
  // not current), the number of current tasks, a task's time left and
  // time check, the list shown, the selected task (-1 none), and the quest
  // dialog's show and execute-task request.
  virtual int32_t findTaskEntry(int32_t task);
  virtual bool isTaskFinished(int32_t task);
  virtual const QuestTaskConditions* currentTask(int32_t task);
  virtual int32_t currentTaskCount();
  virtual int32_t taskTimeSpare(int32_t task);
  virtual bool checkTaskTime(int32_t task);
  virtual void showTaskList(int32_t list);
  virtual int32_t selectedTaskId();
  virtual void showQuest(int32_t a, int32_t b, int32_t c, int32_t d, bool flag);
  virtual void sendExecuteTask(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);

  // The equipment dialog: the title check, the record at an equipment
  // position 0..27, the player's data and skill records and VIP list (null
  // while it has none; the list holds kVipEntries pairs of words), the fame
  // and reputation values, and the refresh of its data pages and data.
  virtual bool checkTitle(int32_t id, bool flag);
  virtual zephrin::Item* equipItem(int32_t position);
  // The equipment's 28 records, position order (null while it has none).
  virtual zephrin::Item* equipArray();
  // The server's equip of an inventory slot's item into a record index,
  // and its take-off of a record into a slot (255: none); false when the
  // dialog did not move them.
  virtual bool equipFromInventory(int32_t index, uint8_t inventorySlot);
  virtual bool unequipToInventory(int32_t index, uint8_t inventorySlot);
  virtual zephrin::PlayerData* playerData();
  virtual UserSkillRecord* skillRecord();
  virtual const uint32_t* vipList();
  virtual int32_t fame();
  virtual int32_t reputation();
  virtual void updateDataPages();
  virtual void updateData();
  // The experience bar, from the level and experience.
  virtual void updateExpProgress(int32_t level, int64_t exp);

  // The inventory: the slot of the item in use (-1 none), the page shown,
  // the use path, the item-use conditions, a slot's tooltip, a slot's cell
  // redrawn, and the money test.
  virtual int32_t currentUseItem();
  virtual int32_t inventoryPage();
  virtual void useItem(int32_t slot);
  virtual bool testCondition(ItemCondition condition, uint32_t value, uint8_t kind, bool pet);
  virtual void itemPrompt(int32_t slot, orvix::engine::SuPrompt& prompt);
  virtual void refreshInvImage(int32_t slot);
  virtual bool checkGold(int32_t amount, int32_t sources);

  // The NPC shop: sell, buy back, the price to repair all 28 equipment
  // positions, repair all, the last sold record (null none), repair one.
  virtual bool sellItem(uint8_t slot);
  virtual void restoreItem();
  virtual uint32_t priceToFixAllEquip();
  virtual void fixAllEquip();
  virtual zephrin::Item* lastSellGood();
  virtual void fixItem(int32_t slot);
  // The composite box.
  virtual void refreshComposite();

  // The pet dialog: an entry 0..40 (null when the dialog has none), the
  // entry shown at a position 0..40 (127 none), the battle, shown and
  // selected positions (127 none), an entry's lock, the extra room of the
  // pet grid, the battle pet's faith test, and its redraws, sums, prompt
  // and busy flag.
  virtual ClientPetData* petEntry(int32_t entry);
  virtual int32_t petAtPosition(int32_t position);
  virtual int32_t battlePetIndex();
  virtual int32_t shownPetIndex();
  virtual int32_t selectedPetIndex();
  virtual void setBattlePetIndex(int32_t position);
  virtual void setShownPetIndex(int32_t position);
  // The dialog's widgets in their no-pet state.
  virtual void clearPetGUI();
  virtual bool isPetLocked(int32_t entry);
  virtual void lockPet(int32_t entry, bool locked);
  virtual int32_t petExtraRoom();
  virtual bool battlePetFaithOk(int32_t min, int32_t max);
  virtual void refreshPetCell(int32_t entry, bool flag);
  virtual void calPetExtData(int32_t entry);
  virtual void calPetExtDataGUI();
  virtual void updatePortraitPetInfo();
  virtual void petPrompt(ClientPetData& pet, orvix::engine::SuPrompt& prompt);
  virtual void setPetDialogBusy(bool busy);

  // The guild dialog: joined, the guild record and its members (null
  // none).
  virtual bool guildJoined();
  virtual const zephrin::GuildData* guildData();
  virtual const zephrin::GuildMemberData* guildMember(int32_t dbid);
  virtual const zephrin::GuildMemberData* guildMemberByName(const char* name);
  // The friends dialog's favour check, and its entry of a friend by
  // database id: the favour towards the friend and the friend's towards the
  // player; false when the player has no such friend.
  virtual bool checkFriendFavor(int32_t a, int32_t b, int32_t c);
  virtual bool friendFavour(uint32_t dbid, int32_t& toOther, int32_t& toSelf);
  // The NPC dialog that a script opens.
  virtual bool npcDialog(int32_t id, const char* text);
  // The skill book: whether the skill is learned, and the kind of its
  // record of the skill (-1 when it holds none).
  virtual bool isSkillLearned(int32_t id, int32_t level);
  virtual int32_t skillKind(int32_t id, int32_t level);
  // The user's portrait bars (HP, or MP when mana).
  virtual void setPortraitBar(bool mana, int32_t current, int32_t max);
  // The buff icons' VIP healing pools.
  virtual uint32_t vipPool(VipPool pool);

  // What shows the local player once its extended data are loaded: the
  // look of its worn equipment, the equipment dialog's cells, the pet
  // dialog, and the skill book's page list and page.
  virtual void refreshEquipLook();
  virtual void refreshEquipDialog();
  virtual void refreshPetDialog();
  virtual void refreshSkillBook();

  // What the local player's contacts ask of the dialogs: the inventory
  // index of the best gathering tool of a profession type and of the first
  // item with a function (255 for none) and the record at an index (null
  // none); a profession type's name (empty without one); the pets in the
  // pet dialog; the manufacture dialog stopping its making, the wait
  // dialog closing; the NPC dialog's portrait of the NPC, the NPC service
  // dialogs closing; the glass-ball gamble shop shown.
  virtual int32_t gatherTool(int32_t professionType);
  virtual int32_t findItemByFunc(int32_t function);
  virtual const zephrin::Item* inventoryItem(int32_t index);
  virtual std::string professionName(int32_t professionType);
  virtual int32_t petCount();
  virtual void stopMaking();
  virtual void closeWait();
  virtual void setNpcPortrait(CClientCharBase& npc);
  virtual void closeNpcServiceDialogs();
  virtual void showGambleDialog();
  // What the player's property and level changes ask: the equipment
  // dialog shows a property id's text, takes a property the player's
  // table leaves to it, stores the record field of a property id (the
  // value it replaced answered; 0 while no dialog answers), shows a
  // property's value and the HP and MP maxima again and keeps the new
  // level; the portrait's EP and rage bars and which of its two bars show;
  // the pet dialog refreshed when
  // it is shown.
  virtual void showPropertyText(int32_t id, const char* text);
  virtual void updateEquipProperty(int32_t id, int32_t value);
  virtual int64_t storeRecordProperty(int32_t id, int64_t value);
  virtual void refreshPropertyValue(int32_t id);
  virtual void refreshUserHPMP();
  virtual void storeLevel(int32_t level);
  virtual void setPortraitEPBar(int32_t current, int32_t max);
  virtual void setPortraitRageBar(int32_t current, int32_t max);
  // Which of the portrait's two bars show.
  virtual void showPortraitBars(bool first, bool second);
  virtual void refreshShownPetDialog();
  // What the player's state changes ask besides stopMaking and closeWait:
  // the action bar, the skill book, the pet skill dialog and the pet
  // dialog refresh their state, and the equipment cells and pet buttons
  // lock or unlock.
  virtual void refreshStateDialogs();
  virtual void lockStateCells(bool locked);
  // The action bar's entries refreshed (an automatic skill changed); the
  // equipment dialog sending the player's option flags; the beginner-guide
  // hint closed.
  virtual void refreshActionBar();
  virtual void sendPlayerFlags();
  virtual void closeBeginnerGuideHint();
  // The message over the player hidden (an automatic walk ended).
  virtual void hideMessageOnUser();
  // The route still to walk drawn as dots on the world map and the small
  // map; the route's dots dropped from both when the path ends.
  virtual void showPathOnMaps(const std::vector<orvix::math::Vector3f>& path);
  virtual void clearPathOnMaps();
  // The user portrait: the level and the name shown, and the picture with
  // the class emblem taken again from the local player (its look changed).
  virtual void setPortraitLevel(int32_t level);
  virtual void setPortraitName(const char* name);
  virtual void refreshPortrait();
};

// Writes the Info line of a dialog row that nothing answers, once per
// dialog and run.
void noteUnansweredDialog(const char* dialog, const char* operation);

// The dialogs in force; never null (the silent rows when none are set).
UserDialogs& userDialogs();
// Sets the dialogs; null sets the silent rows again. Main thread only.
void setUserDialogs(UserDialogs* dialogs);

}  // namespace client::characters
