#pragma once
// CDlgBank ("bank.xml"): the player's bank. It keeps the client's copy of
// the bank's 150 item records (slot = index, an empty slot has id 0), a
// lock byte per slot while a request about it waits, and shows up to five
// pages of 30 cells. The room is 30 plus the extra bank room of the buff
// records (kind 10), at most 150; slots at or above it are unusable. The
// player's drags and clicks become move (345), deposit (346) and withdraw
// (347) requests; the records change only when the server's answers come
// (348, 349, 350, 636), after which the scripts' "ItemManager" hears of
// the move. Main thread only.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "client/dialogs/single_dialog.h"
#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/kernel/autoref.h"
#include "zephrin/item.h"

namespace client::dialogs {

class CDlgBank : public SingleDialog<CDlgBank> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgBank";
  static constexpr std::string_view kLayout = "bank.xml";
  static constexpr int32_t kSlotCount = 150;
  static constexpr int32_t kPageCells = 30;
  static constexpr int32_t kPageCount = 5;
  static constexpr int32_t kBaseRoom = 30;
  // The buff records' kind of the extra bank room.
  static constexpr uint8_t kVipBankRoom = 10;
  // A slot or cell byte that names none.
  static constexpr uint8_t kNone = 255;
  // The location codes of the grid and of the page boxes.
  static constexpr uint8_t kLocationBank = 2;
  static constexpr uint8_t kLocationBankPage = 15;
  // The only deposit mode the callers use: the count asked for first.
  static constexpr uint8_t kDepositAsking = 1;
  // The periodic refresh's period, and the second timer's (started, never
  // read).
  static constexpr uint32_t kFramePeriodMs = 1000;
  static constexpr uint32_t kIdlePeriodMs = 200;

  ~CDlgBank() override;

  bool OnCreate(bool show, bool topMost) override;
  void onInitDlg() override;
  // Events 3 to 6: the close button, a cell's selection, a page box; the
  // right or double click's withdrawal of an unlocked slot; drops through
  // the inventory's router. 2 when handled, else 0.
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  // Showing shows page 0 and the inventory; hiding ends the NPC contact
  // (unless the game switches NPC services) and hides the inventory.
  void Show(bool show, bool withSound) override;
  bool OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) override;

  // ---- records, room and pages ----
  // 30 + the extra bank room, held at 150.
  static int32_t getRoomCount();
  static bool isUsableSlot(int32_t slot);
  // The slot's record when it is below the room, else null (the record may
  // be empty).
  zephrin::Item* GetBankItem(uint8_t slot);
  const zephrin::Item* GetBankItem(uint8_t slot) const;
  std::span<const zephrin::Item, kSlotCount> records() const { return items_; }
  std::span<const uint8_t, kSlotCount> lockBytes() const { return locks_; }
  uint32_t currentPage() const { return page_; }
  // The first empty usable slot of a page 0..4 (page -1: of every page);
  // -1 for none or another page. Slots up to 149 answer as themselves.
  int32_t findFreeSlot(int32_t page) const;
  // 30 on page 0; later pages what the room leaves them (0 to 30).
  static int32_t getPageCellCount(int32_t page);
  orvix::engine::GUI_cell* getCellGrid() const { return grid_.get(); }
  orvix::engine::GUI_checkbox* pageBox(int32_t page) const;

  // ---- requests ----
  // What a deposit waits for: the inventory slot (255 none), the bank
  // slot, the mode, its state and whether the count is taken whole.
  struct PendingDeposit {
    uint8_t inventorySlot = kNone;
    uint8_t bankSlot = 0;
    uint8_t mode = 0;
    uint8_t state = 0;
    uint8_t spare = 0;
    bool direct = false;
  };
  const PendingDeposit& pendingDeposit() const { return pending_; }
  // A bank slot at or above the room or occupied takes the first free one
  // ("STRING_BANK_FULL" without); the inventory slot is locked while the
  // count box asks (a stack) or at once (anything else).
  void requestDeposit(uint8_t inventorySlot, uint8_t bankSlot, uint8_t mode);
  // An inventory slot that is no usable empty one takes the first empty
  // ("STRING_ITEM_FULL" without); the bank slot is locked.
  void requestWithdraw(uint8_t bankSlot, uint8_t inventorySlot);
  void requestMove(uint8_t from, uint8_t to);
  // The count box's OK (the typed count) or the direct deposit (the whole
  // stack or stored amount): request 346 with the count held at the
  // record's. A typed text that is no decimal number from 1 to 2^31 - 1
  // sends nothing and unlocks the inventory slot.
  void finishDeposit();
  // The count box's cancel: the pending inventory slot is unlocked.
  void unlockPendingDeposit();
  // A typed count: digits only, from 1 to 2^31 - 1; false for any other
  // text.
  static bool readCount(std::string_view text, uint32_t& count);

  // ---- server messages ----
  // Each message form takes the whole message (its id first) and its
  // length, reads it through its record (a short message: the record's
  // "bad length" Info line, -1, nothing changed) and answers 0 when
  // handled, -1 when refused. A slot at or above either room is never
  // written.
  // 308's records, each into the slot it names (one at or above the room
  // is skipped with an Error line); then page 0.
  void SetBankItemList(std::span<const zephrin::Item> items);
  // 348: the server's move inside the bank.
  int32_t onA2CItemMove(const uint8_t* message, uint32_t length);
  // 349 and 350: an inventory record into the bank and back; false when
  // a slot is refused (nothing changes).
  bool onA2CDeposit(uint8_t inventorySlot, uint8_t bankSlot, uint32_t count);
  bool onA2CWithdraw(uint8_t bankSlot, uint8_t inventorySlot);
  // 636: the slot's record of that id thrown away.
  int32_t onA2CAbandon(const uint8_t* message, uint32_t length);

  // ---- display ----
  // Shows page 0..4 (a later page changes nothing).
  void showPage(uint32_t page);
  // The page boxes enabled by the room, and the page shown drawn again
  // (page 0 when the room no longer reaches it).
  void updatePages();
  // Redraws cell 0..29 of the page from its slot's record.
  void updateCell(int32_t cell);
  // The slot's cell when the slot lies on the page shown.
  void refreshSlotCell(int32_t slot);
  // The page cell of a slot on the page shown, else 255.
  uint8_t slotToPageCell(int32_t slot) const;
  void setBankItemLock(uint8_t slot, bool locked);
  // Every record and lock emptied (the world's leave and reset).
  void clearItems();
  // 758's bank part: the record unfrozen with its new time.
  void setItemTime(uint8_t slot, int32_t time);
  // The periodic refresh, once a second while shown unless forced: the
  // tooltip of a hovered timed or cooling item rebuilt and the expired
  // records of the page shown redrawn. The clock form reads the kernel's
  // tick and the server clock.
  void updateFrame(bool force);
  void updateFrame(bool force, uint32_t tickMs, uint32_t serverSeconds);
  // The control's own tooltip, else the hovered cell's item (after the
  // scripts' "ItemManager.setBankItemEnchantPrompt").
  bool createPromptInfo(orvix::engine::Widget* control, orvix::engine::SuPrompt* content);

  // Hides the bank when it exists.
  static void hide();

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgBank() = default;

  int32_t hoveredSlot() const;
  int32_t onClick(const orvix::engine::GUIEvent& event);
  // The count typed into the box (readCount).
  static bool typedCount(uint32_t& count);

  std::array<zephrin::Item, kSlotCount> items_{};
  std::array<uint8_t, kSlotCount> locks_{};
  uint32_t page_ = 0;
  PendingDeposit pending_;
  orvix::engine::IntervalTimer frameTimer_;
  orvix::engine::IntervalTimer idleTimer_;
  bool timersStarted_ = false;
  std::array<orvix::utils::AutoRef<orvix::engine::GUI_checkbox>, kPageCount> pageBoxes_;
  orvix::utils::AutoRef<orvix::engine::GUI_cell> grid_;
};

// The bank's rows of the game object's dialog point: "update" (the 1000 ms
// drive of the periodic refresh), "reset" and "clearItems" (the world's
// reset and leave: every record and lock emptied), "shown" and "hide".
// Nothing before the bank exists. False for any other operation; answer is
// what the point hands back.
bool BankDialogCall(std::string_view operation, int64_t value, int64_t& answer);

// Makes the bank the message table's handler of its messages (348, 636),
// or removes it.
void LinkBankMessages(bool link);

// The bank group of the game's dialog port, answered by the bank (made on
// first use): 308's list, 349 and 350, its shown state and showing it.
bool BankPortSetItemList(std::span<const zephrin::Item> items);
bool BankPortDeposit(uint8_t inventorySlot, uint8_t bankSlot, uint32_t count);
bool BankPortWithdraw(uint8_t bankSlot, uint8_t inventorySlot);
bool BankPortShown();
void BankPortShow();

// Fills the neighbour parts of the bank and of the item container (each
// answering through its dialog once made), or empties them.
void FillStorageNeighbours(bool fill);

}  // namespace client::dialogs
