#pragma once
// CDlgEquip, the local player's equipment dialog ("equip.xml"): the user
// property record (the one record of the client, which the game object
// reads and the world entry fills), its 64-bit option flags, and the 28
// equipment records in two sets of 14 positions (index = set x 14 +
// position; the shown set is the record's cEqp). The cells of the shown
// set, the two set boxes, the cell locks, the drag source, the selection,
// enabling and disabling the equipment while gathering or crafting, the
// server's equipment list (303) and string properties (381), and the
// requests 593 (option flags) and 592 (camera choice). Main thread only.
#include <luabind/object.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "client/dialogs/single_dialog.h"
#include "client/hud/settings/group_dialog.h"
#include "orvix/kernel/autoref.h"
#include "orvix/kernel/bx_mpid.h"
#include "zephrin/game_records.h"
#include "zephrin/item.h"

struct lua_State;

namespace orvix::engine {
class GUI_cell;
class GUI_checkbox;
}  // namespace orvix::engine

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
// world's reset before a login is applied). False for any other
// operation; answer is what the point hands back.
bool EquipDialogCall(std::string_view operation, int64_t& answer);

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
  // Shows set 0 or 1 (another value shows set 0): the record's cEqp and
  // the set boxes.
  void switchEquipSet(uint8_t set);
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
  void selectEquipCell(uint32_t position, bool on);
  int32_t selectedCell() const { return m_nSelectedCell; }
  orvix::engine::GUI_cell* equipCell(uint32_t position) const;
  orvix::engine::GUI_checkbox* setBox(uint32_t set) const;

  // ---- state ----
  void enableEquip();
  void disableEquip();
  bool isEquipEnabled() const { return m_bEquipEnabled != 0; }
  // The HP and MP kept while disabled, applied again on enable (-1: none).
  void saveHPMP(int32_t hp, int32_t mp) { m_nSavedHP = hp, m_nSavedMP = mp; }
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
  // The record handed to the local player after login.
  void pushUserProperties();

  // ---- equip and take-off ----
  // The inventory slot's item into a position of the shown set (255: the
  // item's own position), after the checks.
  void sendEquipMsg(uint8_t slot, uint8_t target);
  // Takes the record off into the inventory slot (255: the first that
  // fits); from is a position of the shown set, or a record index 0..27
  // when absolute. True when the request was sent.
  bool Unequip(uint8_t from, uint8_t to, bool absolute);
  // The server's confirmations: the equip moves the inventory slot's item
  // into the record index (swapping the one worn there), the take-off the
  // record into the inventory slot (255: the record goes).
  void OnA2CEquip(uint8_t index, uint8_t slot);
  void OnA2CUnequip(uint8_t index, uint8_t slot);

  // ---- script limits ----
  int32_t luaGetMaxMoneyOnBody();
  int32_t luaGetMaxDepositOnBody();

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
};

}  // namespace client::dialogs
