#pragma once
// The dialogs' neighbours that are not built yet: one part per such dialog
// (and one for the user character's relation test of an item's target),
// each a set of operations that its owner fills once it exists. The
// dialogs call the neighbours through this one table; an operation whose
// part is empty answers neutrally (0, false, null or nothing) and writes
// one Info line the first time its part is reached,
// "[DialogNeighbours] bank is not there yet: ... does nothing.".
// The VIP value answers 0 while empty, so the inventory's room is 30.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "client/data/absent_part_notes.h"

namespace client::characters {
class CClientCharBase;
struct ClientPetData;
}  // namespace client::characters
namespace luabind::adl {
class object;
}
namespace orvix::engine {
class Widget;
struct SuPrompt;
}  // namespace orvix::engine
namespace zephrin {
struct Item;
struct ItemInfoBase;
struct SkillData;
}  // namespace zephrin

namespace client::dialogs {

class DialogNeighbours {
 public:
  // Where an inventory item dragged onto a widget of the dialog lands: true
  // with the location code and the position when the widget is one of its
  // item grids or page boxes.
  using ItemPlace = std::function<bool(orvix::engine::Widget* widget, int32_t cell, uint8_t& code,
                                       int32_t& position)>;

  // The buff dialog's VIP records: the value word of the record of a kind
  // (an amount for the room kinds, kind 9 the inventory's extra room; an
  // end time in server seconds for the timed kinds).
  struct Vip {
    std::function<int32_t(uint8_t kind)> value;
  };
  // The bank's pages hold 30 slots; a free slot of none is -1.
  struct Bank {
    std::function<const zephrin::Item*(uint8_t slot)> item;
    std::function<void(uint8_t slot, int32_t time)> setItemTime;
    ItemPlace locate;
    std::function<bool()> shown;
    std::function<void(uint8_t slot, uint8_t bankSlot, uint8_t flag)> requestDeposit;
    std::function<void(uint8_t bankSlot, uint8_t slot)> requestWithdraw;
    std::function<void(uint8_t from, uint8_t to)> requestMove;
    std::function<int32_t(int32_t page)> findFreeSlot;
    std::function<int32_t()> currentPage;
  };
  struct Container {
    std::function<void(uint8_t slot)> setContainerItem;
    // Shown, and the inventory slot of the container item it shows (255
    // for none).
    std::function<bool()> shown;
    std::function<uint8_t()> boundSlot;
    ItemPlace locate;
    std::function<void()> hide;
  };
  // The player trade.
  struct Trade {
    std::function<bool()> shown;
    std::function<bool(uint8_t slot)> listsSlot;
    ItemPlace locate;
    // The first free trade place (-1 for none), an inventory slot offered
    // there, and a place taken back.
    std::function<int32_t()> firstFreeSlot;
    std::function<void(uint8_t slot, int32_t place)> addItem;
    std::function<void(uint8_t place)> removeItem;
  };
  struct NpcShop {
    std::function<bool()> shown;
    std::function<void(uint8_t slot)> onItemSold;
    std::function<void()> refreshPrompt;
    std::function<uint32_t(const zephrin::Item& item)> fixPrice;
    // The repair of a position 0..13 of the shown equipment set.
    std::function<void(uint32_t position)> fixEquip;
    ItemPlace locate;
    std::function<void()> closeSellConfirm;
    std::function<void(uint8_t slot)> sellItem;
    // A sold entry bought back, and a goods entry bought, into the slot.
    std::function<void(uint8_t entry, uint8_t slot)> buyBack;
    std::function<void(uint8_t entry, uint8_t slot, uint32_t count)> buy;
    // The repair of an inventory slot at the shop.
    std::function<void(uint8_t slot)> fixItem;
  };
  // The own stall: its entries (kind 1 an inventory item) and the price
  // box's answer.
  struct Stall {
    std::function<void(uint8_t slot)> forgetSlot;
    ItemPlace locate;
    std::function<bool()> shown;
    std::function<void()> show;
    std::function<void()> hide;
    // The user's permission to open one (refused while empty).
    std::function<bool()> canOpen;
    std::function<bool(uint8_t kind, uint8_t slot, int32_t place, uint8_t flag)> add;
    std::function<void()> priceEntered;
    std::function<void(uint8_t from, uint8_t to)> moveEntry;
    std::function<void(uint8_t from, uint8_t to)> movePetEntry;
    std::function<void(uint8_t place)> returnEntry;
    // A pet of the pet table taken off the stall's pet goods.
    std::function<void(int32_t index)> removePet;
    // The pet goods: a place made ready for a pet of the pet table (a
    // place of -1: any free one; false when there is none), the number
    // box's price for it, and the pet goods at a place taken back.
    std::function<bool(int32_t petIndex, int32_t place)> preparePet;
    std::function<void(int32_t petIndex, const std::string& price)> petPriceEntered;
    std::function<void(uint8_t place)> returnPetEntry;
  };
  // The composite box; its result cell: emptied with the box, an
  // inventory item, a pet of the pet table or the failure icon.
  struct CompositeBox {
    std::function<bool()> shown;
    std::function<void()> resetOperation;
    std::function<void(uint8_t slot)> showSlot;
    ItemPlace locate;
    std::function<void(uint8_t slot, uint8_t place)> add;
    std::function<void(uint8_t place)> returnEntry;
    std::function<void()> clearAll;
    std::function<void(int32_t inventorySlot)> setResultItem;
    std::function<void(int32_t petIndex)> setResultPet;
    std::function<void()> setResultFailed;
    // The box's mode, and a pet of the pet table put into a place (255:
    // the box chooses).
    std::function<int32_t()> mode;
    std::function<void(int32_t petIndex, uint8_t place)> addPet;
  };
  struct GemRemoval {
    std::function<void(uint8_t slot)> resetAndShowSlot;
    ItemPlace locate;
    std::function<bool()> shown;
    std::function<void(uint8_t slot, uint8_t kind)> add;
    std::function<void()> clearItem;
  };
  struct MailWriting {
    std::function<bool()> shown;
    std::function<void()> refreshAttachmentMoney;
    ItemPlace locate;
    std::function<void(uint8_t slot, int32_t place, uint8_t flag)> addAttachment;
    std::function<void(uint8_t place)> removeAttachment;
    // A pet of the pet table attached at a place (-1: the first free
    // one), and the pet attachment at a place taken back.
    std::function<void(int32_t petIndex, int32_t place)> addPetAttachment;
    std::function<void(uint8_t place)> removePetAttachment;
  };
  struct MailReading {
    std::function<void(uint8_t place)> takeAttachment;
    ItemPlace locate;
  };
  // The sale packet: an item (from the equipment, kind 0, or the
  // inventory, kind 1) into a place, the price box's answer, an entry back.
  struct SalePacket {
    std::function<void(uint8_t kind, uint8_t slot, uint8_t place)> take;
    std::function<void()> priceEntered;
    std::function<void(uint8_t place)> returnEntry;
    ItemPlace locate;
  };
  struct Gamble {
    std::function<void(uint8_t place)> returnEntry;
    ItemPlace locate;
  };
  struct GlassBall {
    std::function<void(uint8_t place, uint8_t slot, int32_t count)> take;
    ItemPlace locate;
  };
  // The home storage: a free slot of none is -1.
  struct Home {
    std::function<bool()> shown;
    std::function<void(uint8_t slot, uint8_t homeSlot)> depositItem;
    std::function<void(uint8_t homeSlot, uint8_t slot)> withdrawItem;
    std::function<int32_t(int32_t page)> findFreeSlot;
    std::function<int32_t()> currentPage;
    ItemPlace locate;
    // The home's pet window: shown, a pet of the pet table deposited at a
    // home slot (-1: the window chooses), a home pet moved between two
    // slots, the home's slot test of a pet slot, and where a widget of
    // the window lies (code 23 a home pet cell, 24 a feed cell, with the
    // slot).
    std::function<bool()> petsShown;
    std::function<void(int32_t petIndex, int32_t homeSlot)> depositPet;
    std::function<void(int32_t from, int32_t to)> movePet;
    std::function<bool(int32_t homeSlot)> petSlotValid;
    ItemPlace locatePet;
  };
  // The chat input: whether it has the focus, and a link to an item added
  // to it (slot type 0 the equipment, 1 the inventory; its position).
  struct Chat {
    std::function<bool()> haveFocus;
    std::function<void(uint8_t slotType, uint32_t position)> addItemLink;
  };
  struct Endurance {
    std::function<void()> refresh;
  };
  // The pet skill panel: its lists rebuilt, pointed at a pet of the pet
  // table, and whether it is shown for a pet.
  struct PetSkills {
    std::function<void()> refreshLists;
    std::function<void(int32_t petIndex)> setPet;
    std::function<bool(int32_t petIndex)> shownFor;
  };
  // The manufacture dialog: its materials redrawn; for the profession
  // dialog, the profession type it is on (0 for none), opening it on a
  // type, closing it (materials cleared, type 0, hidden), its profession
  // header and recipe colours redrawn, and its recipe list rebuilt.
  struct Manufacture {
    std::function<void()> updateMaterials;
    std::function<uint16_t()> profession;
    std::function<void(uint16_t type)> open;
    std::function<void()> close;
    std::function<void()> refreshProfession;
    std::function<void()> updateRecipes;
  };
  struct Disenchant {
    std::function<void(uint8_t first, uint8_t second)> updateMaterialAndTool;
    std::function<bool()> shown;
    std::function<void(uint8_t slot)> setSlot;
    std::function<void()> hide;
  };
  // The skill-teaching and recipe-teaching dialogs, rebuilt when shown.
  struct TeachLists {
    std::function<void()> rebuildShown;
  };
  // The quest log's counting of gained and lost items: the affected task
  // (negative for none), then its check.
  struct QuestCounting {
    std::function<int32_t(uint32_t itemId, int32_t amount)> count;
    std::function<void(int32_t task)> checkTask;
  };

  // The skill book: whether the user may learn a skill's level (hints
  // when show), the user's skill entry of an index (null for none),
  // whether the user has learned a skill at a level or above, and the
  // name of a skill's client record (false when there is no record).
  struct Skill {
    std::function<bool(uint32_t skill, uint32_t level, bool show)> canLearn;
    std::function<zephrin::SkillData*(uint8_t index)> entry;
    std::function<bool(uint16_t skill, uint16_t level)> hasLevel;
    std::function<bool(uint16_t skill, std::string& name)> name;
  };
  // The emote dialog: whether the user may learn an emote (hints when show).
  struct Emote {
    std::function<bool(uint32_t emote, bool show)> checkLearn;
  };
  // The monster book: whether it already holds a card.
  struct MobBook {
    std::function<bool(uint32_t card)> isKnown;
  };
  // The profession dialog and its table: whether the user has learned a
  // recipe of a profession type, a profession type's name ("" when the
  // table has no record of it) and the user's level in it (0 without it).
  // (The user's record of a profession is the characters' dialog row.)
  struct Profession {
    std::function<bool(uint16_t type, uint16_t recipe)> isRecipeLearned;
    std::function<std::string(uint16_t type)> name;
    std::function<int32_t(uint16_t type)> level;
  };
  // The pet dialog: the free rows of the pet grid, whether a pet has
  // learned a skill at a level or above, the pets kept and its showing.
  struct Pet {
    std::function<int32_t()> freeRows;
    std::function<bool(const client::characters::ClientPetData& pet, uint16_t skill,
                       uint16_t level)>
        isSkillLearned;
    // How many pets the user keeps, and showing the dialog.
    std::function<int32_t()> count;
    std::function<void()> show;
  };
  // The quest log's part in an item's use: whether a current task still
  // gathers more of an item than the count held, the task scripts'
  // condition check of a value (it shows its own hint when show is 1;
  // target is the character aimed at, or null) and their execution.
  struct QuestChecks {
    std::function<bool(uint32_t itemId, int32_t held)> gathers;
    std::function<bool(uint32_t value, uint8_t show, uint8_t phase, uint8_t userKind,
                       uint8_t targetKind, client::characters::CClientCharBase* target,
                       const zephrin::ItemInfoBase* type)>
        doCheck;
    // The task scripts' execution of an item function (valueY, valueX,
    // the caller's flag, the target kind and character, the target slot).
    std::function<void(uint32_t valueY, uint32_t valueX, int32_t flag, uint8_t targetKind,
                       client::characters::CClientCharBase* target, uint8_t slot)>
        doExe;
    // The task scripts' check of a skill's script condition (the value,
    // show, the side, the HP scope, the target kind and character, the
    // extra value), the quest log's functionCLuaSkillDoCheck.
    std::function<bool(int32_t value, bool show, int32_t side, int32_t hpScope, int32_t targetKind,
                       client::characters::CClientCharBase* target, int32_t extra)>
        skillDoCheck;
  };
  // The user character's relation test: whether an item with the target
  // and relation words of its type may be used on the character.
  struct UserRelation {
    std::function<bool(client::characters::CClientCharBase& target, uint32_t targetWord,
                       uint32_t relationWord)>
        test;
  };

  // The dialogs an item use opens: the VIP rename dialog and the
  // appearance change with the slot of the item (shown beside the
  // inventory), the bugle chat with the slot, the VIP teleport dialog.
  struct VipRename {
    std::function<void(uint8_t slot)> open;
  };
  struct BugleChat {
    std::function<void(uint8_t slot)> open;
  };
  struct VipTeleport {
    std::function<void()> open;
  };
  struct Appearance {
    std::function<void(uint8_t slot)> open;
  };
  // The player's home: its use of a VIP item record.
  struct ClientHome {
    std::function<void(const zephrin::Item& item)> useVip;
  };
  // The user's experience stores: whether the amount of experience (or
  // soul experience) may be added, the amount adjusted to what fits.
  struct UserProgress {
    std::function<bool(uint32_t& amount)> checkAddExp;
    std::function<bool(uint32_t& amount)> checkAddSoulExp;
  };

  Vip vip;
  Bank bank;
  Container container;
  Trade trade;
  NpcShop npcShop;
  Stall stall;
  CompositeBox compositeBox;
  GemRemoval gemRemoval;
  MailWriting mailWriting;
  MailReading mailReading;
  SalePacket salePacket;
  Gamble gamble;
  GlassBall glassBall;
  Home home;
  Chat chat;
  Endurance endurance;
  PetSkills petSkills;
  Manufacture manufacture;
  Disenchant disenchant;
  TeachLists teachLists;
  QuestCounting questCounting;
  Skill skill;
  Emote emote;
  MobBook mobBook;
  Profession profession;
  UserRelation userRelation;
  Pet pet;
  QuestChecks questChecks;
  VipRename vipRename;
  BugleChat bugleChat;
  VipTeleport vipTeleport;
  Appearance appearance;
  ClientHome clientHome;
  UserProgress userProgress;

  int32_t vipValue(uint8_t kind);
  const zephrin::Item* bankItem(uint8_t slot);
  void setBankItemTime(uint8_t slot, int32_t time);
  void setContainerItem(uint8_t slot);
  bool containerShown();
  uint8_t containerBoundSlot();
  bool tradeShown();
  bool tradeListsSlot(uint8_t slot);
  bool npcShopShown();
  void npcShopItemSold(uint8_t slot);
  void npcShopRefreshPrompt();
  uint32_t npcShopFixPrice(const zephrin::Item& item);
  void stallForgetSlot(uint8_t slot);
  bool compositeBoxShown();
  void compositeBoxResetOperation();
  void compositeBoxShowSlot(uint8_t slot);
  void gemRemovalResetAndShowSlot(uint8_t slot);
  bool mailWritingShown();
  void mailWritingRefreshMoney();
  void refreshEndurance();
  void refreshPetSkills();
  // The pet dialog's neighbours: nothing, and not shown, while empty.
  void petSkillPanelSetPet(int32_t petIndex);
  bool petSkillPanelShownFor(int32_t petIndex);
  void stallRemovePet(int32_t petIndex);
  void compositeBoxClearAll();
  void compositeBoxResultItem(int32_t inventorySlot);
  void compositeBoxResultPet(int32_t petIndex);
  void compositeBoxResultFailed();
  void updateManufactureMaterials();
  uint16_t manufactureProfession();
  void openManufacture(uint16_t type);
  void closeManufacture();
  void refreshManufactureProfession();
  void updateManufactureRecipes();
  void hideDisenchant();
  void updateDisenchant(uint8_t first, uint8_t second);
  void rebuildTeachLists();
  int32_t countQuestItem(uint32_t itemId, int32_t amount);
  void checkQuestTask(int32_t task);
  // Refused, null, refused, unknown, not learned, "" and refused while
  // empty.
  bool canLearnSkill(uint32_t skillId, uint32_t level, bool show);
  zephrin::SkillData* userSkill(uint8_t index);
  bool checkLearnEmote(uint32_t emoteId, bool show);
  // Not focused; the link is dropped.
  // Nothing repaired.
  void npcShopFixEquip(uint32_t position);
  bool mobKnown(uint32_t card);
  bool recipeLearned(uint16_t type, uint16_t recipe);
  std::string professionName(uint16_t type);
  // Not learned, no record, level 0, no free row, not learned, gathers
  // nothing and refused while empty.
  bool hasSkillLevel(uint16_t skill, uint16_t level);
  bool skillName(uint16_t skill, std::string& name);
  int32_t professionLevel(uint16_t type);
  int32_t freePetRows();
  bool petSkillLearned(const client::characters::ClientPetData& pet, uint16_t skill,
                       uint16_t level);
  bool questGathers(uint32_t itemId, int32_t held);
  bool questDoCheck(uint32_t value, uint8_t show, uint8_t phase, uint8_t userKind,
                    uint8_t targetKind, client::characters::CClientCharBase* target,
                    const zephrin::ItemInfoBase* type);
  bool userRelationTest(client::characters::CClientCharBase& target, uint32_t targetWord,
                        uint32_t relationWord);
  // Refused while empty.
  bool questSkillDoCheck(int32_t value, bool show, int32_t side, int32_t hpScope,
                         int32_t targetKind, client::characters::CClientCharBase* target,
                         int32_t extra);
  void openVipRename(uint8_t slot);
  void openBugleChat(uint8_t slot);
  void openVipTeleport();
  void openAppearance(uint8_t slot);
  void homeUseVip(const zephrin::Item& item);
  // No pet while empty.
  int32_t petCount();
  void showPetDialog();
  void questDoExe(uint32_t valueY, uint32_t valueX, int32_t flag, uint8_t targetKind,
                  client::characters::CClientCharBase* target, uint8_t slot);
  // Both allow the whole amount while empty.
  bool checkAddExp(uint32_t& amount);
  bool checkAddSoulExp(uint32_t& amount);

  // The receivers of the inventory's right click and drop router: not
  // shown, no free slot (-1), page 0, refused and nothing while empty.
  bool disenchantShown();
  void disenchantSetSlot(uint8_t slot);
  bool bankShown();
  void bankDeposit(uint8_t slot, uint8_t bankSlot, uint8_t flag);
  void bankWithdraw(uint8_t bankSlot, uint8_t slot);
  void bankMove(uint8_t from, uint8_t to);
  int32_t bankFreeSlot(int32_t page);
  int32_t bankPage();
  void hideContainer();
  bool stallShown();
  void showStall();
  void hideStall();
  bool stallCanOpen();
  bool stallAdd(uint8_t kind, uint8_t slot, int32_t place, uint8_t flag);
  void stallPriceEntered();
  void stallMoveEntry(uint8_t from, uint8_t to);
  void stallMovePetEntry(uint8_t from, uint8_t to);
  void stallReturnEntry(uint8_t place);
  int32_t tradeFreeSlot();
  void tradeAddItem(uint8_t slot, int32_t place);
  void tradeRemoveItem(uint8_t place);
  void compositeBoxAdd(uint8_t slot, uint8_t place);
  void compositeBoxReturnEntry(uint8_t place);
  bool gemRemovalShown();
  void gemRemovalAdd(uint8_t slot, uint8_t kind);
  void gemRemovalClearItem();
  void mailWritingAddAttachment(uint8_t slot, int32_t place, uint8_t flag);
  void mailWritingRemoveAttachment(uint8_t place);
  void mailReadingTakeAttachment(uint8_t place);
  void salePacketTake(uint8_t kind, uint8_t slot, uint8_t place);
  void salePacketPriceEntered();
  void salePacketReturnEntry(uint8_t place);
  void gambleReturnEntry(uint8_t place);
  void glassBallTake(uint8_t place, uint8_t slot, int32_t count);
  bool homeShown();
  void homeDeposit(uint8_t slot, uint8_t homeSlot);
  void homeWithdraw(uint8_t homeSlot, uint8_t slot);
  int32_t homeFreeSlot(int32_t page);
  int32_t homePage();
  void npcShopCloseSellConfirm();
  void npcShopSell(uint8_t slot);
  void npcShopBuyBack(uint8_t entry, uint8_t slot);
  void npcShopBuy(uint8_t entry, uint8_t slot, uint32_t count);
  void npcShopFixItem(uint8_t slot);
  bool chatHaveFocus();
  void chatAddItemLink(uint8_t slotType, uint32_t position);

  // The chat log's neighbours: the channel settings dialog (whether a tab
  // shows a channel: every tab shows every channel while empty; its shown
  // state, its tab, showing and closing it), the bugle log, the GM hint
  // (0xRRGGBBAA, seconds), the item and pet information windows (a pet's
  // bytes with their length, never read beyond) and the friends'
  // temporary list.
  struct ChatChannels {
    std::function<bool(int32_t tab, int32_t channel)> tabShows;
    std::function<bool()> settingsShown;
    std::function<void(int32_t tab)> setSettingsTab;
    std::function<void()> showSettings;
    std::function<void()> closeSettings;
  };
  struct BugleLog {
    std::function<void(const std::string& line)> addLine;
  };
  struct GameHint {
    std::function<void(const std::string& text, uint32_t rgba, float seconds)> showGMHint;
  };
  struct ItemInfo {
    std::function<void(const zephrin::Item& item, const luabind::adl::object& extra)> show;
  };
  struct PetInfo {
    std::function<void(const uint8_t* bytes, size_t length)> show;
  };
  struct Friends {
    std::function<void(uint32_t id, const std::string& name, int32_t reason, int32_t a, int32_t b,
                       int32_t c)>
        addTempFriend;
  };
  // The name list pop-up of the mail and stall dialogs, which the friends
  // window fills: its rows emptied, a name added, a row's colour (red,
  // green, blue, alpha) and its selected row.
  struct NameList {
    std::function<void()> clear;
    std::function<void(const std::string& name)> addRow;
    std::function<void(int32_t row, int32_t r, int32_t g, int32_t b, int32_t a)> colourRow;
    std::function<void(int32_t row)> select;
  };
  ChatChannels chatChannels;
  BugleLog bugleLog;
  GameHint gameHint;
  ItemInfo itemInfo;
  PetInfo petInfo;
  Friends friends;
  NameList nameList;
  void clearNameList();
  void addNameListRow(const std::string& name);
  void colourNameListRow(int32_t row, int32_t r, int32_t g, int32_t b, int32_t a);
  void selectNameListRow(int32_t row);
  bool chatTabShows(int32_t tab, int32_t channel);
  bool chatSettingsShown();
  void setChatSettingsTab(int32_t tab);
  void showChatSettings();
  void closeChatSettings();
  void addBugleLine(const std::string& line);
  void showGMHint(const std::string& text, uint32_t rgba, float seconds);
  void showItemInfo(const zephrin::Item& item, const luabind::adl::object& extra);
  void showPetInfo(const uint8_t* bytes, size_t length);
  void addTempFriend(uint32_t id, const std::string& name, int32_t reason, int32_t a, int32_t b,
                     int32_t c);

  // The character panel's HP and MP display, renewed after the skill
  // messages; nothing while empty.
  struct CharacterPanel {
    std::function<void()> refreshHpMp;
  };
  CharacterPanel characterPanel;
  void refreshHpMp();

  // Quest dialog: the pet dialog's first pet slot (0 to 19) holding a pet
  // of the kind, the slots it keeps out excluded; -1 while empty.
  struct QuestPet {
    std::function<int32_t(uint32_t petId)> slotOf;
  };
  QuestPet questPet;
  int32_t questPetSlot(uint32_t petId);

  // The pet dialog's side of the player trade: whether the user's pet list
  // holds an index, a pet locked while offered, the dialog's busy state and
  // its showing with the trade, the selected pet offered (request 181 or
  // the busy hint), whether a widget is a row of its list, the monster type
  // of a user's pet (0 for none), the tooltip of a user's pet and of a
  // partner's, and a partner's pet record made whole from the script-table
  // stream after it. Nothing, no pet, no row, no tooltip and nothing while
  // empty.
  struct TradePets {
    std::function<bool(uint8_t index)> has;
    std::function<void(uint8_t index, bool locked)> lock;
    std::function<void(bool busy)> setBusy;
    std::function<void(bool shown)> show;
    std::function<void()> offerSelected;
    std::function<bool(orvix::engine::Widget* widget)> isListRow;
    std::function<int32_t(uint8_t index)> mobId;
    std::function<bool(uint8_t index, orvix::engine::SuPrompt& content)> prompt;
    std::function<bool(const client::characters::ClientPetData& pet,
                       orvix::engine::SuPrompt& content)>
        partnerPrompt;
    std::function<void(client::characters::ClientPetData& pet, const uint8_t* stream,
                       size_t length)>
        initPartnerPet;
  };
  TradePets tradePets;
  bool tradePetListed(uint8_t index);
  void tradePetLock(uint8_t index, bool locked);
  void tradePetsBusy(bool busy);
  void tradePetsShow(bool shown);
  void tradePetOfferSelected();
  bool tradePetListRow(orvix::engine::Widget* widget);
  int32_t tradePetMobId(uint8_t index);
  bool tradePetPrompt(uint8_t index, orvix::engine::SuPrompt& content);
  bool tradePartnerPetPrompt(const client::characters::ClientPetData& pet,
                             orvix::engine::SuPrompt& content);
  void tradePartnerPetInit(client::characters::ClientPetData& pet, const uint8_t* stream,
                           size_t length);

  // The pet page's neighbours: the stall's, composite box's, mail
  // writing's and home's pet operations. Nothing, false, mode 0 and no
  // place while empty.
  bool stallPreparePet(int32_t petIndex, int32_t place);
  void stallPetPriceEntered(int32_t petIndex, const std::string& price);
  void stallReturnPetEntry(uint8_t place);
  int32_t compositeBoxMode();
  void compositeBoxAddPet(int32_t petIndex, uint8_t place);
  void mailWritingAddPet(int32_t petIndex, int32_t place);
  void mailWritingRemovePet(uint8_t place);
  bool homePetsShown();
  void homeDepositPet(int32_t petIndex, int32_t homeSlot);
  void homeMovePet(int32_t from, int32_t to);
  bool homePetSlotValid(int32_t homeSlot);
  bool locateHomePetWidget(orvix::engine::Widget* widget, int32_t cell, uint8_t& code,
                           int32_t& slot);

  // The item mall's goods menu at the pointer position, its try-on entry
  // enabled or not. Nothing while empty.
  struct Mall {
    std::function<void(int32_t x, int32_t y, bool tryOn)> openGoodsMenu;
  };
  Mall mall;
  void mallOpenGoodsMenu(int32_t x, int32_t y, bool tryOn);

  // Asks the item places of the parts (bank, container, trade, NPC shop,
  // stall, composite box, gem removal, mail writing and reading, sale
  // packet, gamble, glass ball, home). A dialog not built
  // yet has no widgets, so an empty place is no match and is not noted.
  bool locateItemWidget(orvix::engine::Widget* widget, int32_t cell, uint8_t& code,
                        int32_t& position) const;

  // Empties every part and forgets which were noted.
  void clear();

  // The NPC dialog's service windows and the guild data: the composite box
  // switched to a mode (1..10) and shown, the gem removal shown, the guild's
  // database id (0: no guild) with the user's rank in it and whether its
  // dismissal is pending, and a guild founded with the typed name. Nothing,
  // no guild, rank 0 and not pending while empty.
  struct CompositeBoxModes {
    std::function<void(int32_t mode)> switchMode;
    std::function<void()> show;
  };
  struct GemRemovalWindow {
    std::function<void()> show;
  };
  struct GuildData {
    std::function<uint32_t()> guildId;
    std::function<int32_t()> selfRank;
    std::function<bool()> isDismissPending;
    std::function<void(const std::string& name)> createGuild;
  };
  CompositeBoxModes compositeBoxModes;
  GemRemovalWindow gemRemovalWindow;
  GuildData guildData;
  void switchCompositeBoxMode(int32_t mode);
  void showCompositeBox();
  void showGemRemoval();
  uint32_t guildId();
  int32_t guildSelfRank();
  bool guildDismissPending();
  void createGuild(const std::string& name);

 private:
  // Notes an empty part once (the first operation reaching it); true when
  // the operation is filled.
  template <class F>
  bool filled(const F& operation, const char* name, const char* what) {
    if (operation) return true;
    notes_.note(name, what);
    return false;
  }
  // The operation's answer, or the neutral value with the part's note.
  template <class R, class... P, class... A>
  R answerOr(R neutral, const std::function<R(P...)>& operation, const char* name, const char* what,
             A... arguments) {
    return filled(operation, name, what) ? operation(arguments...) : neutral;
  }
  template <class... P, class... A>
  void run(const std::function<void(P...)>& operation, const char* name, const char* what,
           A... arguments) {
    if (filled(operation, name, what)) operation(arguments...);
  }

  cvdata::AbsentPartNotes notes_{"DialogNeighbours"};
};

// The client's one table.
DialogNeighbours& Neighbours();

// Declares each part as the census point "DialogNeighbours.<part>",
// filled while its dialog fills it.
void DeclareNeighbourPoints();

}  // namespace client::dialogs
