#pragma once
// CDlgItem ("item.xml"): the player's inventory. It keeps the client's copy
// of the carried items (150 records, slot = index, an empty slot has id 0),
// a lock byte per slot, the page shown of five pages of 30 cells, and the
// move or split that waits for the player or the server. The usable room
// is 30 plus the extra inventory room of the buff records, at most 150;
// every scan runs over the usable slots in increasing order. The server
// owns the items: requests change nothing here, the server's messages do.
// Main thread only.
#include <luabind/object.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "client/dialogs/single_dialog.h"
#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/kernel/autoref.h"
#include "zephrin/item.h"

namespace client::characters {
class CClientCharBase;
struct ClientPetData;
}  // namespace client::characters
namespace client::hud {
class ActionBarInfo;
class CInputBox;
}  // namespace client::hud
namespace cvgame::msg {
struct EquipOperationFailed;
struct ItemUseRequest;
}  // namespace cvgame::msg
namespace zephrin {
struct ItemInfoBase;
struct ItemInfoClient;
struct SkillData;
}  // namespace zephrin

namespace client::dialogs {

struct EquipDragSource;

class CDlgItem : public SingleDialog<CDlgItem> {
 public:
  // The buff records' kind of the extra inventory room.
  static constexpr uint8_t kVipInventoryRoom = 9;
  static constexpr std::string_view kFamilyClass = "CDlgItem";
  static constexpr std::string_view kLayout = "item.xml";
  static constexpr int32_t kSlotCount = 150;
  static constexpr int32_t kPageCells = 30;
  static constexpr int32_t kPageCount = 5;
  static constexpr int32_t kBaseRoom = 30;
  // A slot or cell byte that names none.
  static constexpr uint8_t kNone = 255;
  // The location codes of an item's place that the inventory itself names.
  static constexpr uint8_t kLocationInventory = 1;
  static constexpr uint8_t kLocationBank = 2;
  static constexpr uint8_t kLocationActionBar = 18;
  static constexpr uint8_t kLocationInventoryPage = 14;
  // The item functions of fetch items and mercenary items.
  static constexpr uint16_t kFetchFunction = 442;
  static constexpr uint16_t kMercenaryFunction = 422;
  // The mouse operation of placing a split.
  static constexpr int32_t kSplitMouseOperation = 29;

  ~CDlgItem() override;

  bool OnCreate(bool show, bool topMost) override;
  void onInitDlg() override;

  // ---- records, room and pages ----
  // 30 + the extra inventory room, held at 150.
  static int32_t getInvRoomCount();
  static bool isValidInvSlot(int32_t slot);
  // The slot's record when slot < 150 and below the room, else null (the
  // record may be empty).
  zephrin::Item* GetInvItem(uint8_t slot);
  const zephrin::Item* GetInvItem(uint8_t slot) const;
  // Every record by slot, usable or not.
  std::span<const zephrin::Item, kSlotCount> records() const { return items_; }
  uint32_t currentPage() const { return page_; }
  uint8_t slotToPageCell(int32_t slot) const;
  uint8_t getSlotByCellPos(int32_t cell) const;
  // The grid's selected cell + page x 30; 255 when nothing is selected.
  uint8_t getSelectedSlot() const;
  // A cell of the page shown dropped on an action bar: target becomes the
  // slot's item (kind 3, no position); false for another widget, a cell
  // outside the page or the room, or an empty slot.
  bool acceptDragToSpeedBar(orvix::engine::Widget* source, int32_t cell,
                            client::hud::ActionBarInfo& target) const;
  orvix::engine::GUI_cell* getCellGrid() const { return grid_.get(); }

  // Shows page 0..4 (a later page changes nothing): the boxes, the cell
  // count of the page, its 30 cells, the selection cleared and the forced
  // update.
  void setPage(uint32_t page);
  // Redraws cell 0..29 of the page from its slot's record.
  void updateCell(int32_t cell);
  // The slot's cell when the slot lies on the page shown.
  void refreshSlotCell(int32_t slot);
  // The periodic refresh, once a second unless forced: tooltip refresh of
  // the hovered timed or cooling item and the expiry of timed items (on
  // every page, shown or not). The clock form reads the kernel's tick and
  // the server clock.
  void update(bool force);
  void update(bool force, uint32_t tickMs, uint32_t serverSeconds);

  // The user's money (in the user record) and the money label.
  void setMoney(int32_t value);
  void updateStallButton();

  // ---- content queries (usable slots, first match; 255 or -1 for none) ----
  bool findItem(uint32_t itemId) const;
  bool isFull() const;
  uint8_t getEmptyCount() const;
  bool hasEmptySlots(int32_t count) const;
  // page 0xFFFFFFFF: any page; 0..4: that page's usable slots; else 255.
  uint8_t getFirstEmpty(uint32_t page) const;
  uint8_t findSlotForItem(const zephrin::ItemInfoBase* type, int32_t count) const;
  uint8_t GetItemPosition(uint32_t itemId, bool skipLocked) const;
  uint8_t findItemByFunc(uint16_t function, bool skipLocked) const;
  int32_t findSlotByUID(uint32_t uniqueId) const;
  int64_t hasItemUID(uint32_t uniqueId) const;
  uint32_t getItemNumber(int32_t slot, bool content) const;
  uint32_t getStoredItemCount(uint32_t itemId) const;
  // How many of the id the usable slots hold: stack counts summed (with
  // what containers of the type's first function keep of it), uses of the
  // charged kind, else one per record; 0 for id 0, held at INT32_MAX.
  int32_t getItemCount(uint32_t itemId) const;
  int32_t findKeyItem(uint8_t a, uint16_t b, uint32_t c, uint32_t mask) const;
  int32_t findNextFlaggedItem(uint32_t mask, int32_t after) const;
  static bool isSplittableType(uint32_t itemId);

  // ---- profession tools ----
  int32_t findProfessionTool(int32_t profession) const;
  int32_t getBestTool(int32_t unused, int32_t profession) const;

  // ---- locks ----
  bool isInvItemLocked(int32_t slot) const;
  // Nothing for a slot at or above the room; answers the room count.
  int32_t setInvItemIsLock(int32_t slot, bool locked);
  void clearAllLocks();

  // ---- money ----
  // sources bit 1: tokens first; bit 0: money (for the rest).
  bool checkMoneyEnough(uint32_t amount, uint32_t sources) const;

  // ---- fitting lists of items ----
  bool checkCanAddItemList(const std::vector<uint32_t>& ids,
                           const std::vector<int32_t>& counts) const;
  // A script table of {id, count} entries.
  bool checkCanAddItem(const luabind::object& entries) const;

  // ---- fetch items ----
  uint32_t getCanFetchItemCount(uint32_t itemId) const;
  const zephrin::Item* getFirstCanFetchItem(uint32_t itemId) const;
  bool requestFetchToItem(uint32_t itemId);

  // ---- small requests ----
  void doDropItem(uint8_t slot);
  void requestRemoveFreeze(uint8_t location, uint8_t slot);
  void requestRemoveFreezeInv(uint8_t slot);
  void tryCallBackMercenary();
  void onDropCancel() { pendingConfirmation_ = nullptr; }
  void setPendingConfirmation(orvix::engine::CDlgBase* dialog) { pendingConfirmation_ = dialog; }
  orvix::engine::CDlgBase* pendingConfirmation() const { return pendingConfirmation_; }

  // ---- script methods ----
  void luaRemoveItem(int32_t slot);
  void luaAddItem(const luabind::object& item, int32_t slot);
  // The first cell of the page holding the id, in unscaled pixels
  // relative to the dialog window.
  bool getFirstItemCellRect(uint32_t itemId, int32_t& x, int32_t& y, int32_t& width,
                            int32_t& height) const;

  // ---- locations, moves and splits ----
  struct Pending {
    uint8_t fromSlot = kNone;
    uint8_t toSlot = kNone;
    uint8_t fromLocation = kNone;
    uint8_t toLocation = kNone;
    uint32_t count = 0;
  };
  const Pending& pending() const { return pending_; }
  bool getWidgetLocation(orvix::engine::Widget* widget, int32_t cell, uint8_t& code,
                         int32_t& position) const;
  void requestMoveItem(uint8_t from, uint8_t to, uint16_t count);
  bool prepareSplit(uint8_t from, uint8_t to, uint8_t fromLocation, uint8_t toLocation,
                    uint32_t count, std::function<void()> onOk, std::function<void()> onCancel,
                    bool show);
  void onSplitNumberEntered();
  // 313: the server's move inside the inventory; 0 handled, -1 refused.
  int32_t OnA2CItemMove(const uint8_t* message, uint32_t length);

  // ---- server messages ----
  // Each takes the whole message (its id first) and its length, reads it
  // through its record (a short message: the record's "bad length" line,
  // -1, nothing changed) and answers 0 when handled, -1 when refused, or
  // the other values named. A slot of 150 or more is never written.

  // Every slot's lock byte (0 or 1), usable or not.
  std::span<const uint8_t, kSlotCount> lockBytes() const { return locks_; }
  // 305: every record replaced by the list (a record at or above the room
  // is dropped with an Error line), then page 0 and the shown equipment set.
  int32_t OnA2CInventory(const uint8_t* message, uint32_t length);
  // 310: a new item into its slot (an occupied slot is replaced, with an
  // Info line; a slot at or above the room is refused); mode 3 is quiet.
  int32_t OnA2CItemGet(const uint8_t* message, uint32_t length);
  // 318: a slot's signature; -1 unless exactly 34 bytes, -2 for a slot of
  // 150 or more.
  int32_t OnA2CItemSignInfo(const uint8_t* message, uint32_t length);
  // 319: a slot's new count, uses or container content for a reason.
  int32_t OnA2CItemCount(const uint8_t* message, uint32_t length);
  // 320: the endurance of an inventory or equipment record of a player
  // (only in the game stage).
  int32_t OnA2CItemEndure(const uint8_t* message, uint32_t length);
  // 322: a repaired slot.
  int32_t OnA2CItemFix(const uint8_t* message, uint32_t length);
  // 357: the user's money.
  int32_t OnA2CItemGold(const uint8_t* message, uint32_t length);
  // 405: an enchanted equipment slot.
  int32_t onA2CEnchantOK(const uint8_t* message, uint32_t length);
  // 489 to 494, 497, 599: the composite box's and the gem removal's
  // results for a player; 1 for a lost item.
  int32_t OnA2CItemQuality(const uint8_t* message, uint32_t length);
  int32_t onA2CUpgradeQualityFailed(const uint8_t* message, uint32_t length);
  int32_t OnA2CItemHole(const uint8_t* message, uint32_t length);
  int32_t OnA2CItemHoleFailed(const uint8_t* message, uint32_t length);
  int32_t OnA2CItemGem(const uint8_t* message, uint32_t length);
  int32_t onA2CRemoveGemFailed(const uint8_t* message, uint32_t length);
  int32_t OnA2CGemRemove(const uint8_t* message, uint32_t length);
  int32_t OnA2CGemRemoveFailed(const uint8_t* message, uint32_t length);
  // 747: the point a teleport card keeps (exactly 21 bytes); 1 when kept.
  int32_t OnA2CRecordTeleportPoint(const uint8_t* message, uint32_t length);
  // 758: an unfrozen item's time in the inventory, bank or equipment
  // (exactly 8 bytes).
  int32_t OnA2CRemoveFreezeReply(const uint8_t* message, uint32_t length);
  // 937 and 940: a home key's lock and time (exactly 3 and 7 bytes); 1
  // when handled.
  int32_t OnA2CHomeUnlockItem(const uint8_t* message, uint32_t length);
  int32_t OnA2CItemSetHomeTime(const uint8_t* message, uint32_t length);
  // 1181, 1346, 1347: a slot's time, freeze and lock.
  int32_t OnA2CItemTime(const uint8_t* message, uint32_t length);
  int32_t OnA2CItemFreeze(const uint8_t* message, uint32_t length);
  int32_t OnA2CItemLock(const uint8_t* message, uint32_t length);
  // 1388, 1389: a fetch item's stored amount, and a failed fetch.
  int32_t OnA2CFetchToItem(const uint8_t* message, uint32_t length);
  int32_t OnA2CFetchToItemFailed(const uint8_t* message, uint32_t length);

  // ---- tooltips and script bridges ----
  // The action bar's source kind of an item dragged from the inventory.
  static constexpr int32_t kDragSourceInventory = 3;
  // The mouse operation of repairing at an NPC shop.
  static constexpr int32_t kRepairMouseOperation = 12;
  // The most tokens shown when the scripts do not say.
  static constexpr int32_t kDefaultMaxToken = 1000000001;

  // The tooltip hook: createPromptInfo.
  bool OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) override;
  // The control's own tooltip first; else the money label's two limits,
  // the token label's most tokens, or the hovered cell's item (with its
  // repair price while repairing, then the worn item to compare). True
  // when a tooltip was built.
  bool createPromptInfo(orvix::engine::Widget* control, orvix::engine::SuPrompt* content);
  // The item text of a usable slot's record into the tooltip (the action
  // bar's and the scripts' item tooltips); false, nothing added, for an
  // empty or unusable slot.
  bool getItemPrompt(int32_t slot, orvix::engine::SuPrompt& content) const;
  // Appends a price to line: the normal colour, then the token price
  // (sources bit 1) or the money price (bit 0), in the short colour first
  // when the user cannot pay it, then the normal colour again. A null
  // colour is the item colour 21 (normal) or 25 (short). Nothing without a
  // user. The last argument is not read.
  void appendPriceInfo(std::string& line, uint32_t price, uint32_t sources,
                       const char* normalColour, const char* shortColour, int32_t unused) const;
  // The action bar's description of an item dragged from a cell of the own
  // grid (kind 3, id, unique id, index -1); false for another widget, a
  // cell outside the page or an empty slot.
  bool getDragActionInfo(const orvix::engine::Widget* widget, int32_t cell,
                         EquipDragSource& out) const;
  // The pieces of the id in the usable slots whose script level matches:
  // mode 1 the rare level, mode 0 the quality level (ItemManager.getItemExtra;
  // -1 when the scripts give none); any other mode counts every piece.
  uint32_t getConditionItemCount(uint32_t itemId, int32_t mode, int32_t level) const;

  // The scripts' decisions. Each calls one script function under a script
  // call scope; a missing table or function gives the neutral result
  // without a call, a failing call its "[LUA]error occurred..." line and
  // the neutral result.
  // Ensure.tryCloseEnsureGUI(), then the pending confirmation, when it
  // still lives, is destroyed; forgotten in any case.
  void tryCloseEnsureGUI();
  // FmtExpExtract.getDlgState() and FmtExpInject.getDlgState(); false.
  bool getLuaFmtExpExtractDlgVisible() const;
  bool getLuaFmtExpInjectDlgVisible() const;
  // ItemStrengthen.ComposeDlg:isVisible() / :addItem(slot); false.
  bool isComposeDlgVisible() const;
  void addItemToComposeDlg(uint8_t slot) const;
  // ItemStrengthen.UpgradeQualityDlg:isVisible() / :addItem(slot); false.
  bool isUpgradeQualityDlgVisible() const;
  void additemToUpgradeQualityDlg(uint8_t slot) const;
  // Func.checkConditionExe(valueY, valueX, user or nil); true.
  bool luaCheckItemUseFunc(uint32_t valueX, uint32_t valueY) const;
  // ItemManager.checkItemCanSigned(slot); false.
  bool isItemCanSigned(uint8_t slot) const;
  // ItemManager.checkNeedShowEnsure(item id, slot); false.
  bool checkNeedShowEnsure(uint32_t itemId, int32_t slot) const;
  // Sociality.testConditionSpouseFavor(user, value & 0xFFFF, value >> 16,
  // user kind, show); false, also without a user.
  bool testConditionSpouseFavor(uint32_t value, int32_t userKind, int32_t show) const;
  // Container.isLuaContainerVisiable(n); false.
  bool isLuaContainerVisible(int32_t n) const;

  // ---- item function checks and use targets ----
  // The target kinds of an item use.
  static constexpr uint8_t kTargetSelf = 0;
  static constexpr uint8_t kTargetPlayer = 1;
  static constexpr uint8_t kTargetNpc = 2;
  static constexpr uint8_t kTargetInventoryItem = 3;
  static constexpr uint8_t kTargetEquipment = 4;
  static constexpr uint8_t kTargetPet = 5;
  static constexpr uint8_t kTargetOtherCharacter = 7;
  static constexpr uint8_t kTargetSkill = 8;
  static constexpr uint8_t kTargetMercenary = 10;
  // The pet index that stands for the current battle pet, and for none.
  static constexpr uint8_t kBattlePetIndex = 127;
  // The item function of learning a skill (a pet's, with relation bit 5).
  static constexpr uint16_t kLearnSkillFunction = 50;
  // What a use target is by kind: the character (0, 1, 2, 7, 10), an
  // inventory or equipment record (3, 4), a pet (5) or a skill (8).
  using UseTarget =
      std::variant<std::monostate, client::characters::CClientCharBase*, zephrin::Item*,
                   client::characters::ClientPetData*, zephrin::SkillData*>;

  // Whether an item function may run now; every refusal shows its one
  // hint (function 83: none). Timed buffs compare their end time with the
  // server clock's seconds (zephrin::getServerTime in the first form).
  bool checkFunc(uint16_t function, uint32_t valueX, uint32_t valueY);
  bool checkFunc(uint16_t function, uint32_t valueX, uint32_t valueY, uint32_t serverSeconds);
  // Whether an item of the type may be used on a target of the kind (the
  // character for kinds 1, 2 and 10); false without a user or a type.
  bool checkItemTarget(uint8_t kind, client::characters::CClientCharBase* target,
                       const zephrin::ItemInfoBase* type) const;
  // The object a use aims at; a pet asked for on another character turns
  // the kind into 7. False, target empty, when there is none.
  bool resolveUseTarget(client::characters::CClientCharBase* character, UseTarget& target,
                        uint8_t& kind, uint8_t index);
  // The skill and level of the pet skill book in the use slot; false when
  // the slot holds none.
  bool getPendingPetSkillBook(uint32_t& skill, uint32_t& level) const;
  // The slot of the item being used (255: none).
  uint8_t useSlot() const { return useSlot_; }
  void setUseSlot(uint8_t slot) { useSlot_ = slot; }

  // ---- use conditions ----
  // Who uses an item.
  static constexpr uint8_t kUserMob = 0;
  static constexpr uint8_t kUserPlayer = 1;
  static constexpr uint8_t kUserPet = 2;
  // The phases of a condition test: the user's side only, the target's
  // side only; any other value tests both.
  static constexpr uint8_t kPhaseUser = 1;
  static constexpr uint8_t kPhaseTarget = 2;
  // Whether one use condition (kind 0..45, value) holds for the user kind
  // on the target of the kind; a failure shows its hint when show is 1.
  // Kind 0 and kinds above 45 never block.
  bool testCondition(uint8_t kind, uint32_t value, uint8_t show, uint8_t phase, uint8_t userKind,
                     uint8_t targetKind, const UseTarget& target,
                     const zephrin::ItemInfoBase* type);
  // The first usable slot holding the id; -1 for id 0, none or a count of 0.
  int32_t findItemSlot(uint32_t itemId) const;
  // Whether the inventory holds the count of the id, the worn records
  // counting one each.
  bool hasItemCount(uint32_t itemId, int32_t count) const;

  // ---- item use ----
  // The front door of a use (right click, scripts, the action bar).
  void tryUseItem(uint8_t slot);
  // The check chain and the dispatch by the item's kind.
  bool useItem(uint8_t slot);
  // The last checks and the use request (315, or 317 with the input
  // box's text) for the use slot on the target.
  bool sendUseItemPacket(uint8_t targetKind, client::characters::CClientCharBase* character,
                         int32_t targetSlot, uint8_t show);
  // The scripts' cool-down test of the record.
  bool useItemCheckCD(const zephrin::Item& item) const;
  // Enchanting: the start (target kind 3 inventory, 4 equipment), the
  // server's answer (404) and the end of the wait.
  void startEnchant(uint8_t targetKind, int32_t targetSlot);
  void onEnchantStart();
  bool finishEnchant();
  bool applyEnchantToTarget(uint8_t targetKind, int32_t slot);
  bool useOnTarget(uint8_t targetKind, int32_t slot);
  void useRepairItemOn(int32_t slot);
  // The signing's answer: request 317 for the pending sign slot.
  bool useOnSignTarget();
  // A use question's yes: the use chain for the slot.
  void useItemDeferred(uint8_t slot);
  // The function of the signing, and the longest signing text in bytes
  // and in characters.
  static constexpr uint16_t kSignFunction = 433;
  static constexpr uint32_t kUseTextMax = 30;
  // The mouse operations of picking a use target and of enchanting.
  static constexpr int32_t kPickTargetMouseOperation = 18;
  static constexpr int32_t kEnchantMouseOperation = 13;
  // The shortest time between two enchant starts, in ms.
  static constexpr uint32_t kEnchantDebounceMs = 500;
  // The wait of an enchantment, in ms.
  static constexpr int32_t kEnchantWaitMs = 3000;
  // The slot chosen for signing (255: none).
  uint8_t pendingSignSlot() const { return pendingSignSlot_; }
  void setPendingSignSlot(uint8_t slot) { pendingSignSlot_ = slot; }
  void clearPendingByte() { pendingSignSlot_ = kNone; }

  // ---- input ----
  // The mouse operations the window's clicks tell apart (besides those of
  // picking a use target and of enchanting above).
  static constexpr int32_t kGiveMouseOperation = 8;
  static constexpr int32_t kIdentifyMouseOperation = 14;
  static constexpr int32_t kBindFreeMouseOperation = 15;
  static constexpr int32_t kRepairUseMouseOperation = 17;
  static constexpr int32_t kSignMouseOperation = 26;
  static constexpr int32_t kSplitButtonMouseOperation = 30;
  // The highest price the stall and the sale packet take.
  static constexpr int32_t kMostPrice = 100000000;
  // Hiding also hides the input box and the container dialog; showing
  // draws the page shown and tells the beginners' guide.
  void Show(bool show, bool withSound) override;
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  // The drop router shared with the bank, the home storage, the mail, the
  // sale packet and the stalls: 2 when handled.
  int32_t dispatchItemDrop(orvix::engine::GUIEvent* event);
  int32_t checkContainerDrag(int32_t sourceKind, int32_t sourceIndex, int32_t targetKind,
                             int32_t targetIndex);
  // An item dropped on the ground: refused for an item that may not be
  // dropped, the scripts' confirmation when they want one, else a message
  // box whose OK sends the drop.
  void DropItem(int32_t slot);
  // The page boxes enabled by the room, and the page shown drawn again.
  void updatePages();
  // Every record and lock emptied, the grid cleared, page 0 shown.
  void clearItems();
  // The tooltip of a usable slot's record (with the repair price while
  // repairing); false for another slot or when no tooltip was built.
  bool createSlotPrompt(int32_t slot, orvix::engine::SuPrompt& tooltip);
  // The slot a confirmed drop box drops (255: none).
  uint8_t pendingDropSlot() const { return dropSlot_; }

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgItem() = default;

  const zephrin::ItemInfoClient* typeOf(const zephrin::Item& item) const;
  bool occupied(int32_t slot) const;
  int32_t hoveredSlot() const;
  void showCooldown(int32_t cell, const zephrin::ItemInfoBase& type);
  void showCellCooldown(const luabind::object& cooldown, int32_t cell);
  // The trade is shown and offers the slot.
  static bool tradeHolds(uint8_t slot);
  bool luaGetItemCellWidget(orvix::engine::Widget* widget, uint8_t& code, int32_t& position) const;
  static void installSplitCallbacks(hud::CInputBox& box, std::function<void()> onOk,
                                    std::function<void()> onCancel);
  void centreOnWindow(orvix::engine::CDlgBase& dialog) const;
  void afterMove(uint8_t from, uint8_t to, bool swapped);
  void followInContainerDialog(uint8_t from, uint8_t to, bool swapped);

  orvix::engine::CDlgBase* pendingConfirmation_ = nullptr;
  Pending pending_;
  uint8_t useSlot_ = kNone;
  uint8_t pendingSignSlot_ = kNone;
  std::array<zephrin::Item, kSlotCount> items_{};
  std::array<uint8_t, kSlotCount> locks_{};
  uint32_t page_ = 0;
  orvix::engine::IntervalTimer updateTimer_;
  std::array<orvix::utils::AutoRef<orvix::engine::GUI_checkbox>, kPageCount> pageBoxes_;
  orvix::utils::AutoRef<orvix::engine::GUI_cell> grid_;
  orvix::utils::AutoRef<orvix::engine::Widget> money_;
  orvix::utils::AutoRef<orvix::engine::Widget> token_;
  orvix::utils::AutoRef<orvix::engine::GUI_button> give_;
  orvix::utils::AutoRef<orvix::engine::GUI_button> stall_;
  orvix::utils::AutoRef<orvix::engine::GUI_button> split_;

  // ---- the server messages' steps ----
  // The tooltip rebuilt while it shows this dialog's grid.
  void refreshShownPrompt();
  // What follows a count: the quest task's check, the cell, the dependent
  // dialogs, the NPCs, the shop, event 17 and the tooltip.
  void afterCount(uint8_t slot, uint32_t itemId, int32_t task);
  int32_t endureInventory(uint8_t position, uint16_t endurance);
  int32_t endureEquipment(uint8_t position, uint16_t endurance);
  void loseEndurance(uint8_t slot, uint16_t loss);
  // 490 and 494 alike, with the handler's name and its three hint keys.
  int32_t equipOperationFailed(const cvgame::msg::EquipOperationFailed& failed, const char* handler,
                               const char* failedKey, const char* lostKey,
                               const char* shouldBeLostKey);

  // ---- tooltips and script bridges ----
  bool createCellPrompt(orvix::engine::SuPrompt& content);

  // ---- use conditions ----

  // ---- item use ----
  // What the function pass of a use found.
  struct UseFlags {
    bool teleport = false;
    bool rename = false;
    bool bugle = false;
  };
  // The slot's item type; null (with no line) for an empty slot or an id
  // the table lacks.
  const zephrin::ItemInfoClient* usableType(uint8_t slot) const;
  // The checks of the use chain before the dispatch: false when one
  // refuses; done (the answer in result) when a function settled the use.
  bool passUseChecks(uint8_t slot, const zephrin::ItemInfoClient& type, UseFlags& flags, bool& done,
                     bool& result);
  bool dispatchUse(uint8_t slot, const zephrin::ItemInfoClient& type, const UseFlags& flags);
  bool dispatchByFunction(const zephrin::ItemInfoClient& type, bool& done);
  bool useOnTargetCharacter(const zephrin::ItemInfoClient& type, bool& done);
  bool useNeedingPet(const zephrin::ItemInfoClient& type, bool& done);
  bool useOnNearbyNpc(const zephrin::ItemInfoClient& type);
  // The experience stores and teleport stones before the chain.
  void tryUseStore(uint8_t slot, const zephrin::ItemInfoClient& type, int32_t function);
  // The request's last steps: the target's conditions and functions.
  bool sendUse(const zephrin::ItemInfoClient& type, uint8_t targetKind,
               client::characters::CClientCharBase* character, int32_t targetSlot, uint8_t show);
  bool sendUseText(const cvgame::msg::ItemUseRequest& use, const zephrin::ItemInfoClient& type);
  // After a request: the mouse operation ends and the use sound plays.
  void afterUseRequest(const zephrin::ItemInfoClient& type);
  // A question box whose yes runs the answer; the answer is kept here
  // until a button or the dialog's end frees it.
  void ask(const std::string& text, uint32_t style, std::function<void()> onYes);
  static void onQuestionYes(void* question);
  static void onQuestionNo(void* question);
  // Takes the question out of the kept ones; null when it is not kept.
  std::unique_ptr<std::function<void()>> takeQuestion(void* question);
  // The enchant step's target: checked and its record.
  bool enchantTargetAllowed(uint8_t targetKind, int32_t targetSlot, UseTarget& target);

  std::vector<std::unique_ptr<std::function<void()>>> questions_;
  uint32_t enchantTime_ = 0;
  uint8_t enchantTargetKind_ = 0;
  uint8_t enchantTarget_ = 0;

  // ---- input ----
  // The cells of a page: 30, or those of the extra room on its last page.
  static int32_t cellsOnPage(uint32_t page);
  int32_t onClick(const orvix::engine::GUIEvent& event);
  int32_t onGridClick(const orvix::engine::GUIEvent& event);
  // The click of a mouse operation on a cell's slot; true when the click
  // ends there.
  bool clickInMouseOperation(int32_t mode, uint8_t slot);
  void placeSplit(const orvix::engine::GUIEvent& event);
  void selectCell(int32_t cell);
  void openSplit(uint8_t slot);
  void startSigning(uint8_t slot);
  int32_t onRightClick(const orvix::engine::GUIEvent& event);
  void giveToReceiver(uint8_t slot);
  void onDragStart(int32_t cell, bool starting);
  static void onDropConfirmed(void* data);
  static void onDropBoxCancelled(void* data);

  uint8_t dropSlot_ = kNone;
};

// The inventory's rows of the game object's dialog point: "update" (the
// game update's drive of the periodic refresh, nothing before the dialog
// exists), "shown", "show" (value 1 shows the page shown, 0 hides),
// "value" (the money of the world entry) and "reset" (the world reset
// clears every lock). False for any other operation; answer is what the
// point hands back.
bool InventoryDialogCall(std::string_view operation, int64_t value, int64_t& answer);

// Makes the inventory the message table's handler of its messages (the
// list, items, moves, counts, endurance, money, the equipment operations'
// results, times, freezes, locks, fetch items and home keys), or removes
// it.
void LinkInventoryMessages(bool link);

}  // namespace client::dialogs
