#pragma once
// CDlgEquip, the local player's equipment dialog ("equip.xml"): the user
// property record (the one record of the client, which the game object
// reads and the world entry fills), its 64-bit option flags, and the 28
// equipment records in two sets of 14 positions (index = set x 14 +
// position; the shown set is the record's cEqp). The cells of the shown
// set, the two set boxes, the cell locks, the drag source, the selection,
// enabling and disabling the equipment while gathering or crafting, the
// server's equipment list (303) and string properties (381), the
// requests 593 (option flags) and 592 (camera choice), and the titles owned
// and worn (388 to 390, 430) with the fatigue notices. The character
// panel: the labels of name, level, class, race, id and title, the
// attribute texts against their base values, the turning character view,
// the panel's part of the local player's property updates and the two
// stat calculators. Main thread only.
#include <luabind/object.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "client/dialogs/character/equip_stat_calculator.h"
#include "client/dialogs/character/title_buff.h"
#include "client/dialogs/single_dialog.h"
#include "client/game/shell_views.h"
#include "client/hud/settings/group_dialog.h"
#include "orvix/kernel/autoref.h"
#include "orvix/kernel/bx_mpid.h"
#include "zephrin/game_records.h"
#include "zephrin/item.h"

struct lua_State;

namespace client::hud {
class ActionBarInfo;
}

namespace orvix::engine {
class GUI_cell;
class GUI_checkbox;
struct GUIEvent;
struct SuPrompt;
}  // namespace orvix::engine

namespace cvdata {
class IPromptLines;
}
namespace zephrin {
struct ItemInfoBase;
}

namespace client::dialogs {

inline constexpr uint32_t kEquipPositions = 14;
inline constexpr uint32_t kEquipRecords = 28;
inline constexpr uint32_t kNoEquipIndex = 255;
// Where the user record keeps the option word, the camera choice and the
// values that the record's push hands to the local player.
inline constexpr size_t kOptionFlagsLowAt = 267;
inline constexpr size_t kOptionFlagsHighAt = 271;
inline constexpr size_t kCameraChoiceAt = 323;
inline constexpr size_t kProperty53At = 57;
inline constexpr size_t kStringProperty55At = 62;
inline constexpr size_t kStringProperty56At = 93;
inline constexpr size_t kProperty57At = 124;
// The option bits that unlock the pet dialog, the title mask switch and
// the pray mask switch.
inline constexpr uint32_t kPetDialogBit = 48;
inline constexpr uint32_t kTitleMaskBit = 49;
inline constexpr uint32_t kPrayMaskBit = 50;

// The cell control of each position, in position order.
extern const std::array<const char*, kEquipPositions> kEquipCellNames;

// What the equipment reaches of the game: each empty function falls back
// to the running game object (no game: nothing is sent, no user).
struct EquipServices {
  // The request leaves through the game's connection.
  std::function<void(const uint8_t* bytes, uint32_t length)> send;
  // A string-table hint.
  std::function<void(const char* key)> showHint;
  // The local player's property update; false without a local player.
  std::function<bool(int32_t id, int32_t value)> userProperty;
  // The local player's own copy of string property 55 or 56, and its MPID
  // (false without a local player).
  std::function<bool(int8_t type, const char* text)> userStringProperty;
  std::function<bool(orvix::kernel::bxMPID& mpid)> userMpid;
  // Another player's copy of string property 55 or 56; false when the game
  // does not know the player.
  std::function<bool(const orvix::kernel::bxMPID& mpid, int8_t type, const char* text)>
      otherStringProperty;
  // The game object takes its camera parameters for the choice again.
  std::function<void(uint8_t choice)> cameraChoiceChanged;
  // The local player's script object; nil without one.
  std::function<luabind::object(lua_State* L)> userScriptObject;
  // After the equipment list: the action bars and the local player's look.
  std::function<void()> refreshActionBars;
  std::function<void()> refreshUserLook;
};
void SetEquipServices(EquipServices services);

// Makes the dialog the message table's handler of its messages (the
// equipment list 303), or removes it.
void LinkEquipMessages(bool link);

// The game's calls of the dialog through its dialogs point: "reset" (the
// world's reset before a login is applied), "update" (the game update's
// drive of the time-limit tick), "fatigue" (the frame's fatigue check),
// "refreshCharView" (the helmet's showing changed) and "onBattleStart",
// nothing before the dialog exists; "shown" and "show" (value 1 shows,
// making the dialog; 0 hides) for the tool bar's and the hot key's toggle.
// False for any other operation; answer is what the point hands back.
bool EquipDialogCall(std::string_view operation, int64_t value, int64_t& answer);

// The action bar's drag description of an equipment cell.
struct EquipDragSource {
  int32_t sourceKind = 0;  // 4: equipment
  uint32_t itemId = 0;
  uint32_t uid = 0;
  int32_t index = 0;  // record index 0..27
};

class CDlgEquip : public SingleDialog<CDlgEquip, client::hud::CGroupDialog> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgEquip";
  static constexpr std::string_view kLayout = "equip.xml";
  static constexpr int32_t kDragSourceEquip = 4;

  ~CDlgEquip() override;

  bool OnCreate(bool show, bool topMost) override;
  void onInitDlg() override;

  // ---- records ----
  // The record of an index below 28, else null.
  zephrin::Item* getEquipItem(uint8_t index);
  zephrin::Item* getEquipArray() { return m_aEquip.data(); }
  zephrin::PlayerData* getUserProperty() { return &m_userProperty; }
  const zephrin::PlayerData* getDisplayProperty() const { return &m_displayProperty; }
  // The shown set (the record's cEqp; 0 or 1).
  uint8_t shownSet() const { return m_userProperty.cEqp == 1 ? 1 : 0; }
  // The first record of the id among the shown set's 14 (shownSetOnly) or
  // among set 0's; null when none.
  zephrin::Item* findEquipById(uint32_t itemId, bool shownSetOnly);
  // Index 0..27 of the first record of the id or unique id; 255 when none.
  uint32_t getEquipIndexById(uint32_t itemId) const;
  uint32_t getEquipIndexByUid(uint32_t uid) const;
  void setEquipTime(uint8_t index, int32_t time);
  // Shows set 0 or 1 (another value shows set 0): the record's cEqp, the
  // set boxes, the 14 cells of the set (flag goes to the cells'
  // refresh), the endurance and script event 39.
  void switchEquipSet(uint8_t set, bool flag = false);
  void setRebirthTime(uint8_t times) { m_userProperty.nRebirthTime = times; }
  void setReputation(int32_t reputation) { m_userProperty.nReputation = reputation; }

  // ---- option flags and requests ----
  uint64_t optionFlags() const;
  void setOptionFlags(uint64_t flags);
  bool optionBit(uint32_t bit) const { return bit < 64 && (optionFlags() >> bit & 1u) != 0; }
  void sendPlayerFlags(uint8_t argument);
  bool isPetDlgUnlocked() const { return optionBit(kPetDialogBit); }
  bool unlockPetDlg();
  bool checkTitleMaskSwitchUnlock() const { return optionBit(kTitleMaskBit); }
  bool setTitleMaskSwitchUnlock();
  bool checkPrayMaskSwitchUnlock() const { return optionBit(kPrayMaskBit); }
  bool setPrayMaskSwitchUnlock();
  uint8_t settingChoice() const;
  // Request 592 only when the choice changes.
  void setSettingChoice(uint8_t choice);
  // Stores the choice alone (the action bars' camera setting sends its
  // own request).
  void keepSettingChoice(uint8_t choice);

  // ---- cells ----
  // Position 0..13 (others ignored): the lock byte, and the cell locked,
  // or unlocked for 0 while the equipment is enabled.
  void setEquipLock(int32_t position, uint8_t flag);
  uint8_t equipLock(int32_t position) const;
  // Position 0..13 whose cell is the widget; 255 when none.
  uint32_t isDragFromEquip(const orvix::engine::Widget* widget) const;
  bool getDragSourceInfo(const orvix::engine::Widget* cell, EquipDragSource& out);
  // A cell of the shown set dropped on an action bar: target becomes its
  // item (kind 4, the cell's position 0..13); false for another widget or
  // an empty cell.
  bool acceptDragToSpeedBar(orvix::engine::Widget* source, client::hud::ActionBarInfo& target);
  void selectEquipCell(uint32_t position, bool on);
  int32_t selectedCell() const { return m_nSelectedCell; }
  orvix::engine::GUI_cell* equipCell(uint32_t position) const;
  orvix::engine::GUI_checkbox* setBox(uint32_t set) const;

  // ---- state ----
  void enableEquip();
  void disableEquip();
  // The local player's state forbids changing the equipment: every cell
  // locked; allowed again: the cells without a lock byte unlocked while
  // the equipment is enabled.
  void lockEquipCells();
  void unlockEquipCells();
  bool isEquipEnabled() const { return m_bEquipEnabled != 0; }
  // The HP and MP kept while disabled, applied again on enable (-1: none).
  void saveHPMP(int32_t hp, int32_t mp) { m_nSavedHP = hp, m_nSavedMP = mp; }
  // Every record, the user record and the VIP attribute bonuses emptied,
  // the cells cleared and the equipment enabled.
  void reset();
  int32_t levelUpCount() const { return m_nLevelUpCount; }

  // ---- server messages (length counts the whole message) ----
  // 303: the 28 records from the list; -1 for a message shorter than its head.
  int32_t onA2CEquipList(const uint8_t* message, uint32_t length);
  // 380: each (id, value) entry through the local player's property update.
  int32_t onA2CPropertyInteger(const uint8_t* message, uint32_t length);
  // 381: the string properties.
  int32_t setProperty(const uint8_t* message, uint32_t length);
  void setStringProperty(int8_t type, const char* text, const orvix::kernel::bxMPID& mpid);
  // The record handed to the local player after login, then the title
  // list rebuilt and the fatigue check forced.
  void pushUserProperties();

  // ---- equip and take-off ----
  // The mouse operations that change what a left click on a cell means.
  static constexpr int32_t kMouseRepairAtShop = 12;
  static constexpr int32_t kMouseEnchant = 13;
  static constexpr int32_t kMouseIdentify = 14;
  static constexpr int32_t kMouseBindFree = 15;
  static constexpr int32_t kMouseRepairWithItem = 17;
  static constexpr int32_t kMouseUseItemOn = 18;
  // The script events of an item got into a record (item id, index), of
  // the shown set switched (set), of an equip (index, slot) and of a
  // take-off (index, slot).
  static constexpr uint32_t kEventEquipGot = 38;
  static constexpr uint32_t kEventSetSwitched = 39;
  static constexpr uint32_t kEventEquipped = 40;
  static constexpr uint32_t kEventUnequipped = 41;
  // The tick of the time-limit check.
  static constexpr uint32_t kFrameInterval = 1000;

  // The inventory slot's item into a position of the shown set (255: the
  // item's own position), after the checks; an item that binds on equip
  // asks first.
  void sendEquipMsg(uint8_t slot, uint8_t target);
  // The rules of the two hands and of the holy items, the item's
  // conditions and the cell lock, then request 338.
  void equipToSlot(uint8_t slot, uint8_t target);
  // Takes the record off into the inventory slot (255: the first that
  // fits); from is a position of the shown set, or a record index 0..27
  // when absolute. True when the request was sent.
  bool Unequip(uint8_t from, uint8_t to, bool absolute);
  // Request 337, while the equipment is enabled.
  void requestSwitchEquipSet(uint8_t set);
  // The position 0..13 the item of the type goes to for the target (255:
  // by type); -1 when it fits none.
  int32_t equipPositionFor(const zephrin::ItemInfoBase& type, uint8_t target) const;
  // The message box that asks before an item binds; null when none asks.
  orvix::engine::CDlgBase* bindConfirmation() const { return m_pBindBox; }

  // The server's confirmations of an equip (or swap) and of a take-off
  // (slot 255: the item is gone). An index of 28 or more and an unusable
  // slot are refused with an Error line; false then, nothing changed.
  bool OnA2CEquip(uint8_t index, uint8_t slot);
  bool OnA2CUnequip(uint8_t index, uint8_t slot);
  // 299: another player's equipment; -1 for no such player or a record
  // that does not read, 0 otherwise.
  int32_t onA2CEquipShow(const uint8_t* message, uint32_t length);
  // 311: an item into a record (event 38).
  int32_t OnA2CItemGet(const uint8_t* message, uint32_t length);
  // 344: a repaired record of the user or of another player.
  int32_t onA2CEquipFix(const uint8_t* message, uint32_t length);
  // 406: an enchanted record (only checked).
  int32_t onA2CEnchantOK(const uint8_t* message, uint32_t length);
  // 495: a record's privity.
  int32_t onA2CPrivityChange(const uint8_t* message, uint32_t length);
  // 637: a record's item destroyed; 1 when the record held that item,
  // else 0.
  int32_t onA2CEquipAbandon(const uint8_t* message, uint32_t length);

  // Redraws the cell of a record index (the shown set's) and tells the
  // local player; flag goes to the player's refresh.
  void updateCell(uint8_t index, uint8_t flag, bool refreshEmbed);
  // The once-a-second unfreeze and expiry of timed records (force: now).
  // The clock form takes the kernel's tick and the server clock.
  void updateFrame(bool force);
  void updateFrame(bool force, uint32_t tickMs, uint32_t serverSeconds);
  // The worn item of the position (-1: the item's own) added to another
  // dialog's item tooltip, for comparison.
  void addEquipComparePrompt(uint32_t itemId, int32_t position, cvdata::IPromptLines& prompt);
  // Whether a record holds the id at the level: mode 1 the rare level,
  // mode 0 the quality level (the scripts' item extra), any other mode
  // any level.
  bool findEquip_RareLevel(uint32_t itemId, uint32_t mode, uint32_t level) const;
  // The repair item in use onto the shown set's position.
  void fixEquipByItem(uint32_t position);
  // The cells' and set boxes' events: take-off, drops from the
  // inventory, set switches and the left click by mouse operation.
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;

  // ---- VIP attribute bonuses ----
  // The buff bar's report of a VIP attribute type (25, 26, 28 to 35): the
  // bonus of that type becomes the value, 0 (the buff ended) removes it.
  // Another type is refused with an Error line; false then, nothing kept.
  bool updateVipAttribute(uint8_t type, uint32_t value);
  // The bonus of a VIP attribute type; 0 for none and for another type.
  uint32_t vipAttribute(uint8_t type) const;

  // ---- script limits ----
  int32_t luaGetMaxMoneyOnBody();
  int32_t luaGetMaxDepositOnBody();

  // ---- titles ----
  static constexpr uint8_t kNoTitle = 255;
  // The script event of a title gained (title id, 0).
  static constexpr uint32_t kEventTitleGained = 6;
  // Whether the user owns the title (invert: does not own it); an id
  // outside 0..254 is logged and answers false.
  bool checkTitle(int32_t id, bool invert) const;
  // Both use conditions of the title pass the inventory's test, a failing
  // one showing its hint; false for an unknown title.
  bool checkTitleCondition(uint32_t id);
  // Request 388 for an owned title other than the worn one whose
  // conditions pass, or for 255 (taking off) while one is worn.
  void selectTitle(uint8_t id);
  // The worn title's attributes onto the local player (after login).
  void applyTitle();
  // The owned-title list again (255 first, then the owned titles with a
  // name of 2 bytes or more) and the scripts' list with the worn title.
  void refreshTitle();
  const std::vector<uint8_t>& ownedTitleList() const { return m_aOwnedTitles; }
  // Title.updateTitleWidget(id).
  void updateLuaTitleWidget(uint32_t id);
  // The scripts' title list window on a left click in the dialog: shown
  // for a click on the title button or label, hidden for any other; and
  // hidden when the dialog hides.
  void setTitleListShownFor(const orvix::engine::Widget* clicked);
  void hideTitleListOnHide();
  TitleBuff& titleBuff() { return m_titleBuff; }
  // 389: the title a player wears; 390 and 430: a title the user loses or
  // gains (255 logged, -1). -1 for a short message.
  int32_t onA2CTitleSelect(const uint8_t* message, uint32_t length);
  int32_t delTitle(const uint8_t* message, uint32_t length);
  int32_t addTitle(const uint8_t* message, uint32_t length);

  // ---- fatigue ----
  // The play-time notices of an account under fatigue rules, every frame
  // (force: after login and property 62, starting the levels again).
  void checkFatigue(bool force);
  // DlgFatigue.changeState(); true.
  bool renewGuiFatigue();
  // ---- character panel ----
  // The attribute text slots; those with a control: 0 strength, 2
  // agility, 3 intelligence, 5 attack, 6 defence, 9 speed, 10 hit and 11
  // dodge.
  static constexpr uint16_t kStatSlots = 16;
  static constexpr int32_t kTabBoxes = 5;
  enum class PanelLabel : uint8_t { Name, Level, Class, Race, Id, Title };
  // The magic effect of an experience gain on the local player.
  static constexpr int16_t kExpGainEffect = 157;
  // The portrait's EP maximum.
  static constexpr int32_t kEPMaximum = 3000;

  // Showing refreshes the attributes with the points cancelled and makes
  // the character view on the first show.
  void Show(bool show, bool withSound) override;
  // An equipment cell of the shown set holding an item: the scripts'
  // enchant lines, the item tooltip and, at the NPC shop's repair, the
  // repair price. Other widgets get the base tooltip.
  bool OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) override;
  // The text of an attribute slot below 16 (others ignored).
  void setStatText(uint16_t slot, const char* text);
  // The display record from the user record, the strength, agility and
  // intelligence texts in green, white or red against the base values, the
  // scripts' point buttons; with cancel the points allotted are given back.
  void refreshAttributes(bool cancelPoints);
  // The portrait's HP and MP with the scripts' maxima (unless skipped),
  // the race label, then the attributes (cancelling the points when the
  // maxima were skipped).
  void refreshUserHPMP(bool skipMaxima);
  // The display record from the user record with the pending points added
  // (16-bit sums), then the scripts' Attribute.RefreshGUI.
  void updateDataGUI();
  // The panel's part of a local player's property update (ids 22, 31, 32,
  // 41, 42, 50, 61, 62 and 70); false for another id.
  bool onUserPropertyChanged(uint8_t id, int32_t value);
  // The local player's new level: the level-ups since the last experience
  // update (never below 0), the level label, the portrait and the
  // experience bar.
  void setUserLevel(int16_t level);
  // An attribute extra of the types 26 to 35 from the buff bar, kept by
  // both stat calculators; other types are ignored.
  void setBuffAttribute(uint8_t type, int32_t value);
  // The scripts' score of each worn record of set 0, summed.
  int32_t calcTotalEquipScore();
  // The character view stops while the local player's model is rebuilt.
  void pauseCharView();
  void resumeCharView();
  // The view copies the local player's look anew (its worn records or
  // its helmet's showing changed).
  void refreshCharView();
  // ClientPlayer_PlayerExtDataInLua.UIOperation.CancelAddPoint() and
  // ClientPlayer_PlayerExtDataInLua.checkEnableAddPointBtn().
  void luaCancelAddPoint();
  void luaCheckPoint();
  // 596: the HP and MP shown again.
  int32_t onA2CUpdateDataExt(const uint8_t* message, uint32_t length);

  // The points allotted but not confirmed: 0 strength, 1 vitality, 2
  // agility, 3 intelligence (others ignored, 0).
  void setPendingPoints(uint32_t attribute, int32_t points);
  int32_t pendingPoints(uint32_t attribute) const;
  int32_t captainBonus() const { return m_nCaptainBonus; }
  orvix::engine::Widget* panelLabel(PanelLabel label) const;
  orvix::engine::Widget* statText(uint16_t slot) const;
  orvix::engine::Widget* turnButton(bool left) const;
  orvix::engine::Widget* titleButton() const { return m_titleButton.get(); }
  orvix::engine::Widget* charViewWindow() const { return m_charViewWindow.get(); }
  // Null until the first show makes it (and while nothing can make it).
  cvgame::CharPreviewView* charView() const { return m_pCharView.get(); }
  bool turningLeft() const { return m_bTurnLeft != 0; }
  bool turningRight() const { return m_bTurnRight != 0; }
  const EquipStatCalculator& userStats() const { return m_userStats; }
  const EquipStatCalculator& displayStats() const { return m_displayStats; }

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgEquip();

  void clearCells();
  bool unlockBit(uint32_t bit, const char* hint);
  void send(const uint8_t* bytes, uint32_t length);
  // One string property into the record (55, 56) and the local player;
  // a text of 31 bytes or more and another type are refused with a line.
  void storeStringProperty(int8_t type, const char* text);

  // ---- equip and take-off ----
  // The shown set's record of a position 0..13.
  zephrin::Item& shownRecord(uint32_t position) {
    return m_aEquip[shownSet() * kEquipPositions + position];
  }
  void sendEquipRequest(uint8_t slot, uint8_t position);
  void askBeforeBinding(uint8_t slot, uint8_t target);
  static void onBindConfirmed(void* data);
  static void onBindCancelled(void* data);
  // The cell under the tooltip flags the tooltip for refresh.
  void flagPromptOfCell(uint32_t position);
  void clearCellSelections();
  // updateCell without the view's refresh: true when the local player's
  // look of the shown set changed.
  bool drawCell(uint8_t index, uint8_t flag, bool refreshEmbed);
  // What every record move refreshes: the manufacture and disenchant
  // dialogs, the endurance, the NPC shop and the action bars.
  void refreshAfterMove(uint8_t slot);
  int32_t onLeftClickCell(uint32_t position);
  void dropFromInventory(const orvix::engine::GUIEvent& event, int32_t position);

  // ---- character panel ----
  // The panel's controls, bound by onInitDlg.
  void bindPanel();
  // The panel's share of the events (turn buttons, close button); -1 when
  // the event is not the panel's.
  int32_t processPanelEvent(const orvix::engine::GUIEvent& event);
  bool promptOfCell(orvix::engine::Widget* control, orvix::engine::SuPrompt& content);
  void refreshRaceLabel();
  // The name and id labels from the user record.
  void showNameAndId();
  // The gain of an experience update, the level-ups since the last one
  // caught up; then the bonus hints.
  void applyExperience(int32_t value);
  void setTurn(bool left, bool right);
  void makeCharView();
  void destroyCharView();
  // The frame step of the character view by the ticks since the last call.
  void advanceCharView(uint32_t tickMs);
  orvix::engine::CDlgBase* m_pBindBox = nullptr;
  // Started by the first frame (a period of 0 until then).
  orvix::engine::IntervalTimer m_frameTimer;

  zephrin::PlayerData m_userProperty{};
  zephrin::PlayerData m_displayProperty{};
  std::array<int32_t, 4> m_aPendingPoints{};
  uint8_t m_bEquipEnabled = 1;
  std::array<zephrin::Item, kEquipRecords> m_aEquip{};
  int32_t m_nLevelUpCount = 0;
  int32_t m_nSelectedCell = -1;
  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, kEquipPositions> m_cells;
  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, 2> m_setBoxes;
  std::array<uint8_t, kEquipPositions> m_aCellLocks{};
  int32_t m_nSavedHP = -1;
  int32_t m_nSavedMP = -1;
  int32_t m_nCaptainBonus = 0;
  // The VIP attribute bonuses by type from the first attribute type on
  // (the slot of type 27, which is none, stays 0).
  static constexpr uint8_t kFirstVipAttribute = 25;
  static constexpr uint8_t kLastVipAttribute = 35;
  std::array<uint32_t, kLastVipAttribute - kFirstVipAttribute + 1> m_aVipAttributes{};

  // ---- titles ----
  bool ownsTitle(uint8_t id) const;
  void setTitleBit(uint8_t id, bool owned);
  TitleBuff m_titleBuff{m_userProperty};
  std::vector<uint8_t> m_aOwnedTitles;

  EquipStatCalculator m_userStats{m_userProperty, m_aEquip.data()};
  EquipStatCalculator m_displayStats{m_displayProperty, m_aEquip.data()};
  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, kStatSlots> m_statTexts;
  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, 6> m_labels;
  orvix::utils::AutoRef<orvix::engine::Widget> m_charViewWindow;
  orvix::utils::AutoRef<orvix::engine::Widget> m_turnLeftButton;
  orvix::utils::AutoRef<orvix::engine::Widget> m_turnRightButton;
  orvix::utils::AutoRef<orvix::engine::Widget> m_titleButton;
  std::unique_ptr<cvgame::CharPreviewView> m_pCharView;
  uint8_t m_bTurnLeft = 0;
  uint8_t m_bTurnRight = 0;
  uint8_t m_bCharViewPaused = 0;
  // The tick of the last frame step; 0 before the first.
  uint32_t m_nLastFrameTick = 0;
  bool m_bFrameTicked = false;
};

}  // namespace client::dialogs
