#pragma once
// CDlgStall ("stall.xml"): the user's own stall of up to 20 inventory
// items and 5 pets, each with a price, under a title and an
// advertisement. While closed the goods are set up (each listed slot or
// pet locked for the stall); request 498 opens it, 501 closes it and 509
// renews the advertisement. The server's sale reports take goods off.
// Every position named from outside is checked against the 20 item and
// 5 pet entries. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/dialogs/single_dialog.h"
#include "client/game/messages/inventory_messages.h"
#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/kernel/autoref.h"

namespace client::dialogs {

class CDlgStall : public SingleDialog<CDlgStall> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgStall";
  static constexpr std::string_view kLayout = "stall.xml";
  static constexpr uint8_t kItemPlaces = cvgame::msg::kStallItemPlaces;
  static constexpr uint8_t kPetPlaces = cvgame::msg::kStallPetPlaces;
  // The pending goods' kinds, and a slot or place that names none.
  static constexpr uint8_t kKindItem = 1;
  static constexpr uint8_t kKindPet = 10;
  static constexpr uint8_t kNone = 255;
  static constexpr uint32_t kMostPrice = 100000000;
  // The byte room of the title and the advertisement: below these.
  static constexpr size_t kTitleRoom = 46;
  static constexpr size_t kAdRoom = 166;
  static constexpr int32_t kStallState = 10;
  static constexpr uint32_t kCheckPeriodMs = 1000;
  // The title edit's colour level (each of r, g, b, a) while the stall is
  // open and closed. The title's room in characters is the layout's.
  static constexpr int32_t kGreyedTitle = 95;
  static constexpr int32_t kWhiteTitle = 255;

  using Entry = cvgame::msg::StallGoodsEntry;
  struct Pending {
    uint8_t kind = 0;
    uint8_t slot = kNone;
    uint8_t place = kNone;
  };
  // What requestStall did.
  enum class Opening { Sent, NotAllowed, TitleTooLong, AdTooLong, NoGoods, RefusedByScript };

  ~CDlgStall() override;

  bool OnCreate(bool show, bool topMost) override;
  void onInitDlg() override;
  // Clicks (close, start, cancel, renew), right clicks on the grids (goods
  // taken off unless the user keeps the stall open) and drops (to the
  // inventory's drop rules, then to the pet dialog's). 2 when handled.
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  // With the inventory and (while closed) the pet dialog; hiding a closed
  // stall keeps its texts and empties it.
  void Show(bool show, bool withSound) override;
  bool OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) override;

  // ---- setting up the goods ----
  // The place for goods of a kind (1 item, 10 pet): the target when free
  // and the any-place flag is false, else the first free; false when none
  // is free or the kind is another.
  bool prepareGoods(uint8_t kind, uint8_t slot, uint8_t place, bool anyPlace);
  // The price box's text for the pending goods: 0 or no number hints
  // STRING_STALL_PRICE; above 100000000, negative or beyond the range
  // STRING_STALL_PRICE_OVER; else the goods are listed and locked. True
  // when listed.
  bool onPriceEntered(const std::string& text);
  void moveItemGoods(uint8_t from, uint8_t to);
  void movePetGoods(uint8_t from, uint8_t to);
  void removeItemGoods(uint8_t place);
  void removePetGoods(uint8_t place);
  bool removeItemGoodsBySlot(uint8_t slot);
  bool removePetGoodsBySlot(uint8_t slot);

  // ---- the stall's life ----
  Opening requestStall();
  // 509 with the advertisement edit's text; 166 bytes or more are refused
  // with STRING_STALL_AD_SIZE_ERROR and nothing is sent. True when sent.
  bool renewAd();
  // 501 while the user is in the game, then the pet dialog and this shown.
  void cancelStall();
  void reset();
  void onA2CStallStart();
  void onA2CStallCancel();
  // A sale (kind 11 item, 12 pet) at a place; a place outside the
  // entries is refused with an Error line and nothing changes. False then.
  bool onGoodsSold(uint8_t kind, uint8_t place, const cvgame::msg::Mpid& buyer, uint32_t id);
  // 970: the viewer's name in STALL_OTHERVIEW; -1 for a short message.
  int32_t onA2COtherView(const uint8_t* message, uint32_t length);
  // Once a second while shown (or forced): timed goods run out and leave,
  // the tooltip over goods rebuilt. The clock form takes the kernel's
  // tick and the server clock's seconds.
  void update(bool force);
  void update(bool force, uint32_t tickMs, uint32_t serverSeconds);

  // ---- queries ----
  const std::array<Entry, kItemPlaces>& itemGoods() const { return items_; }
  const std::array<Entry, kPetPlaces>& petGoods() const { return pets_; }
  const std::array<Entry, kItemPlaces>& lastItemOff() const { return lastItems_; }
  const std::array<Entry, kPetPlaces>& lastPetOff() const { return lastPets_; }
  const Pending& pending() const { return pending_; }
  const std::string& title() const { return title_; }
  const std::string& ad() const { return ad_; }
  // Open: the start button disabled.
  bool isOpen() const { return open_; }
  orvix::engine::GUI_cell* itemCell() const { return itemCell_.get(); }
  orvix::engine::GUI_cell* petCell() const { return petCell_.get(); }
  orvix::engine::Widget* startButton() const { return start_.get(); }
  orvix::engine::Widget* cancelButton() const { return cancel_.get(); }
  orvix::engine::Widget* renewButton() const { return renew_.get(); }
  orvix::engine::GUI_edit* titleEdit() const { return titleEdit_.get(); }
  orvix::engine::GUI_edit* adEdit() const { return adEdit_.get(); }

  void refreshItemCell(uint8_t place);
  void refreshPetCell(uint8_t place);
  bool createPromptInfo(orvix::engine::Widget* control, orvix::engine::SuPrompt* content);

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgStall();

  void storeTexts();
  void setOpenLook(bool open);
  static bool userKeepsStall();

  orvix::utils::AutoRef<orvix::engine::GUI_cell> itemCell_;
  orvix::utils::AutoRef<orvix::engine::GUI_cell> petCell_;
  orvix::utils::AutoRef<orvix::engine::Widget> start_;
  orvix::utils::AutoRef<orvix::engine::Widget> cancel_;
  orvix::utils::AutoRef<orvix::engine::Widget> renew_;
  orvix::utils::AutoRef<orvix::engine::GUI_edit> titleEdit_;
  orvix::utils::AutoRef<orvix::engine::GUI_edit> adEdit_;
  std::array<Entry, kItemPlaces> items_{};
  std::array<Entry, kPetPlaces> pets_{};
  std::array<Entry, kItemPlaces> lastItems_{};
  std::array<Entry, kPetPlaces> lastPets_{};
  Pending pending_;
  std::string title_;
  std::string ad_;
  bool open_ = false;
  orvix::engine::IntervalTimer checkTimer_;
};

// The stall's rows of the game object's dialog point: "created",
// "update", "shown", "reset". False for any other operation.
bool StallDialogCall(std::string_view operation, int64_t value, int64_t& answer);

// Fills the inventory's and the pet page's stall part (answering through
// the stall, made on first use), or empties it.
void FillStallNeighbours(bool fill);

}  // namespace client::dialogs
