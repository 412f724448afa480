#pragma once
// CDlgSalePacket ("SalePacket.xml"): the user's sale packet, eight places
// each with an item from the inventory or the equipment and its asking
// price. Putting an item in (332) and taking it back (333) are requests;
// the places follow the server's messages (301, 331, 335, 428), which for
// another player's packet feed the consignment sale list instead. Main
// thread only.
#include <array>
#include <cstdint>
#include <string_view>

#include "client/data/item_db.h"
#include "client/dialogs/single_dialog.h"
#include "client/game/messages/inventory_messages.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/kernel/autoref.h"

namespace client::dialogs {

class DialogNeighbours;

class CDlgSalePacket : public SingleDialog<CDlgSalePacket> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgSalePacket";
  static constexpr std::string_view kLayout = "SalePacket.xml";
  static constexpr uint8_t kPlaces = cvgame::msg::kSalePlaces;
  static constexpr uint8_t kNoContainer = 255;
  static constexpr uint8_t kEquipment = 0;
  static constexpr uint8_t kInventory = 1;
  // The most of a price the box takes, and the bytes of a swap's sale
  // entry that are read.
  static constexpr uint64_t kMostPrice = 100000000;
  static constexpr uint32_t kSwapEntryBytes = 42;

  ~CDlgSalePacket() override;

  bool OnCreate(bool show, bool topMost) override;
  void onInitDlg() override;
  // The window's close button hides; a drop goes to the inventory's drop
  // rules.
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  bool OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) override;

  // The item dropped on a place: its container (0 equipment, 1 inventory)
  // and slot, kept for the price box's answer.
  void prepareSale(uint8_t container, uint8_t slot, uint8_t place);
  // The price box's answer: a whole number of digits up to 100000000 sends
  // 332; an empty or other text shows the box again and sends nothing.
  // True when 332 went out.
  bool onPriceEntered();
  void requestTakeBack(uint8_t place);

  void onA2CSaleList(const uint8_t* message, uint32_t length);
  void onA2CSwap(const uint8_t* message, uint32_t length);
  void onA2CSaleCount(const uint8_t* message, uint32_t length);
  void onA2CMove(const uint8_t* message, uint32_t length);

  void refreshCell(uint8_t place);
  void swapRecords(uint8_t a, uint8_t b);

  const cvdata::SaleItemEntry& record(uint8_t place) const { return records_[place % kPlaces]; }
  cvdata::SaleItemEntry& record(uint8_t place) { return records_[place % kPlaces]; }
  const cvgame::msg::SalePutRequest& pendingPlacement() const { return request_; }
  orvix::engine::GUI_cell* cellGrid() const { return cells_.get(); }

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgSalePacket() = default;

  // The other side of an own swap: the inventory or equipment record, or
  // null (logged for a bad container or equipment index).
  zephrin::Item* swapSource(const cvgame::msg::SaleSwap& swap);
  void refreshSource(const cvgame::msg::SaleSwap& swap);

  orvix::utils::AutoRef<orvix::engine::GUI_cell> cells_;
  std::array<cvdata::SaleItemEntry, kPlaces> records_{};
  cvgame::msg::SalePutRequest request_{.container = kNoContainer};
};

// The sale packet's part of the neighbour table: the inventory's drop
// rules put items in, answer the price box and take places back through
// it, and find the packet's places under a dragged item.
void FillSalePacketNeighbours(DialogNeighbours& neighbours);

}  // namespace client::dialogs
