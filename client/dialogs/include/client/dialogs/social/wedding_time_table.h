#pragma once
// CDlgWeddingTimeTable, the wedding booking board ("weddingTimeTable.xml"):
// twelve two-hour slots in five columns (time, bridegroom, bride, state,
// guest limit) that scroll as one, booked rows magenta, free ones grey,
// the selected one green. A couple books a free slot with a guest limit
// (517), raises its limit (519) or cancels (521); the couple of slot 0
// opens the guest list and hears of the gifts. The server sends the board
// (516, which shows the dialog) and single slots (518, 520, 522). Hiding
// selects row 0 and ends the NPC contact unless the game resets its
// dialogs. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/dialogs/single_dialog.h"
#include "client/game/messages/wedding_messages.h"
#include "orvix/kernel/autoref.h"

namespace orvix::engine {
class GUI_listbox;
class Widget;
struct GUIEvent;
}  // namespace orvix::engine

namespace client::dialogs {

// A row colour: red, green, blue, alpha.
using WeddingRowColour = std::array<int32_t, 4>;

class CDlgWeddingTimeTable : public SingleDialog<CDlgWeddingTimeTable> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgWeddingTimeTable";
  static constexpr std::string_view kLayout = "weddingTimeTable.xml";
  static constexpr int32_t kSlots = static_cast<int32_t>(cvgame::msg::kWeddingSlotCount);
  static constexpr uint32_t kSlotSeconds = 7200;
  static constexpr uint16_t kLeastGuests = 100;
  static constexpr uint16_t kMostGuests = static_cast<uint16_t>(cvgame::msg::kWeddingMostGuests);
  static constexpr WeddingRowColour kSelectedColour = {0, 255, 0, 255};
  static constexpr WeddingRowColour kFreeColour = {128, 128, 128, 255};
  static constexpr WeddingRowColour kBookedColour = {255, 0, 255, 255};
  enum Column : int32_t { kTime, kBridegroom, kBride, kState, kGuestLimit, kColumns };
  enum Button : int32_t { kApply, kChangeGuest, kAddGuestNum, kDelApply, kButtons };

  CDlgWeddingTimeTable();
  ~CDlgWeddingTimeTable() override;

  bool OnCreate(bool show, bool topMost) override;
  // Binds the nine controls (a missing or mistyped one stays null), sets
  // the columns' item sizes and selects line 0 of each.
  void onInitDlg() override;
  // Left clicks on the close button, the columns and the four buttons (2
  // when handled), and the guest-limit column's scrolling.
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  // Hiding selects row 0 and, unless the game resets its dialogs, ends the
  // NPC contact.
  void Show(bool show, bool withSound) override;
  // Hides the dialog when it exists (the game's reset of the NPC dialogs).
  static void hideDialog();

  // The server's messages 516, 518, 520 and 522: 0, or -1 for a message
  // refused (its line written, nothing changed).
  int32_t handle(uint16_t id, const uint8_t* message, uint32_t length);
  int32_t onBoard(const uint8_t* message, uint32_t length);
  int32_t onBooked(const uint8_t* message, uint32_t length);
  int32_t onGuestLimit(const uint8_t* message, uint32_t length);
  int32_t onCancelled(const uint8_t* message, uint32_t length);

  // A gift announced at the wedding: to the guest list when the player is
  // in slot 0.
  void onWeddingGift(const std::string& name, uint8_t kind);

  // The columns filled from the slots, the rows coloured, the buttons set,
  // the dialog shown.
  void refreshTable();
  void colorRow(int32_t row);
  void selectRow(int32_t row);
  void updateButtons();
  // Whether the local player is a partner of the slot.
  bool isMySlot(int32_t index) const;
  // The guest list opened with slot 0's limit when the player is in it.
  void openGuestList();
  // The clicks of the buttons.
  void askApply();
  void askAddGuestNum();
  void askDelApply();
  // The boxes' answers: the text typed, or the confirmation.
  void applyWedding(const std::string& typed);
  void addGuestMax(const std::string& typed);
  void delApply();

  // ---- read-outs ----
  const cvgame::msg::WeddingSlot& slotAt(int32_t index) const {
    return slots_[static_cast<size_t>(index)];
  }
  int32_t selectedRow() const { return selectedRow_; }
  orvix::engine::GUI_listbox* column(Column which) const;
  orvix::engine::Widget* button(Button which) const;
  WeddingRowColour rowColour(int32_t row) const;
  // The time column's text of a slot, in local time.
  static std::string slotTimeText(uint32_t startTime);

 private:
  bool indexOk(uint8_t index, const char* handler) const;
  // Slots [position, end) continue the slot before by two hours each; the
  // slot 0 without one before starts `firstStart`.
  void fillSlots(int32_t& position, int32_t end, uint32_t firstStart);
  void syncScroll(int32_t position);
  int32_t onClick(orvix::engine::Widget* widget, int32_t line);

  std::array<cvgame::msg::WeddingSlot, cvgame::msg::kWeddingSlotCount> slots_{};
  int32_t selectedRow_ = 0;
  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, kColumns> columns_;
  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, kButtons> buttons_;
};

}  // namespace client::dialogs
