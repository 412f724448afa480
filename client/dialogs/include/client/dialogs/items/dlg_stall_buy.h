#pragma once
// CDlgStallBuy ("stall_buy.xml"): another player's stall (or the user's
// own open one) with its title, advertisement and up to 20 items and 5
// pets. The user selects goods and buys them with request 506 after a
// confirmation; the server's contents (504) fill it and its reports
// (507 to the buyer, 508) take goods away. Hiding another's stall sends
// 505. Places named by the server outside the 20 item and 5 pet records
// are refused with an Error line. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/characters/client_pet_data.h"
#include "client/dialogs/single_dialog.h"
#include "client/game/messages/inventory_messages.h"
#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/dialog_handle.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_editlog.h"
#include "orvix/kernel/autoref.h"
#include "zephrin/item.h"

namespace orvix::engine {
class CMsgBox;
}

namespace client::dialogs {

class CDlgStallBuy : public SingleDialog<CDlgStallBuy> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgStallBuy";
  static constexpr std::string_view kLayout = "stall_buy.xml";
  static constexpr uint8_t kItemPlaces = cvgame::msg::kStallItemPlaces;
  static constexpr uint8_t kPetPlaces = cvgame::msg::kStallPetPlaces;
  static constexpr uint8_t kItem = cvgame::msg::kStallGoodsItem;
  static constexpr uint8_t kPet = cvgame::msg::kStallGoodsPet;
  static constexpr uint32_t kDefaultIconSize = 20;
  static constexpr uint32_t kCheckPeriodMs = 1000;
  // The margin the title's place keeps from the window's width.
  static constexpr int32_t kTitleMargin = 20;

  struct ItemGoods {
    zephrin::Item item{};
    uint32_t price = 0;
    uint8_t place = 0;
  };
  struct PetHeader {
    uint32_t price = 0;
    uint8_t place = 0;
    uint8_t kindByte = 0;
  };
  struct Selection {
    bool selected = false;
    uint8_t kind = 0;
    uint8_t place = 0;
    uint32_t price = 0;
    std::string name;
    uint32_t count = 0;
  };
  // What the buy button did.
  enum class Buying { Asked, NotSelected, NotEnoughGold, PetsFull, InventoryFull };
  // The width in pixels of a text in a GUI font (the font system's when
  // none is set).
  using TextWidth = int32_t (*)(const char* font, const char16_t* text);
  static void setTextWidth(TextWidth measure);

  ~CDlgStallBuy() override;

  bool OnCreate(bool show, bool topMost) override;
  void onInitDlg() override;
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  void Show(bool show, bool withSound) override;
  bool OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) override;

  // ---- the server's messages (the whole message, its id first) ----
  // -1 for a message shorter than its fields (its record's line), else 0.
  int32_t onA2CStallInfo(const uint8_t* message, uint32_t length);
  int32_t onA2CAlreadySale(const uint8_t* message, uint32_t length);
  // Goods gone from the vendor on show; a place outside the records is
  // refused with an Error line. True when a record was emptied.
  bool onGoodsSold(const cvgame::msg::Mpid& vendor, uint8_t kind, uint8_t place, bool withHint);

  // ---- the user's side ----
  void lookSelfStallGoods();
  void refreshOwnAd();
  void select(uint8_t kind, uint8_t place);
  Buying onBuyClicked();
  static void onBuyConfirmed(void* data);
  void sendBuy();
  void clearSelection();
  void reset();
  void setTitle(const std::string& text);
  void showMoney(uint32_t amount);
  void update(bool force);
  void update(bool force, uint32_t tickMs, uint32_t serverSeconds);
  bool createPromptInfo(orvix::engine::Widget* control, orvix::engine::SuPrompt* content);

  // ---- queries ----
  const cvgame::msg::Mpid& vendor() const { return vendor_; }
  uint8_t stallByte() const { return stallByte_; }
  const std::array<ItemGoods, kItemPlaces>& items() const { return items_; }
  const std::array<PetHeader, kPetPlaces>& petHeaders() const { return petHeaders_; }
  const std::array<client::characters::ClientPetData, kPetPlaces>& pets() const { return pets_; }
  const Selection& selection() const { return selection_; }
  const std::string& ad() const { return ad_; }
  orvix::engine::CMsgBox* confirmBox() const;
  uint32_t iconSize() const { return iconSize_; }
  orvix::engine::GUI_cell* itemCell() const { return itemCell_.get(); }
  orvix::engine::GUI_cell* petCell() const { return petCell_.get(); }
  orvix::engine::Widget* priceField() const { return price_.get(); }
  orvix::engine::Widget* buyButton() const { return buy_.get(); }
  orvix::engine::Widget* titleText() const { return title_.get(); }
  orvix::engine::GUI_editlog* adLog() const { return adLog_.get(); }

  void refreshItemCell(uint8_t place);
  void refreshPetCell(uint8_t place);

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgStallBuy() = default;

  bool vendorIsUser() const;
  void showAd(const std::string& text);
  void clearPet(uint8_t place);

  orvix::utils::AutoRef<orvix::engine::GUI_cell> itemCell_;
  orvix::utils::AutoRef<orvix::engine::GUI_cell> petCell_;
  orvix::utils::AutoRef<orvix::engine::Widget> price_;
  orvix::utils::AutoRef<orvix::engine::Widget> buy_;
  orvix::utils::AutoRef<orvix::engine::Widget> title_;
  orvix::utils::AutoRef<orvix::engine::GUI_editlog> adLog_;
  cvgame::msg::Mpid vendor_;
  uint8_t stallByte_ = 0;
  std::array<ItemGoods, kItemPlaces> items_{};
  std::array<PetHeader, kPetPlaces> petHeaders_{};
  std::array<client::characters::ClientPetData, kPetPlaces> pets_{};
  Selection selection_;
  std::string ad_;
  orvix::engine::DialogHandle confirmBox_;
  uint32_t iconSize_ = kDefaultIconSize;
  orvix::engine::IntervalTimer checkTimer_;
};

// The stall-buy dialog's rows of the game object's dialog point:
// "created", "update", "shown", "reset" and "hideFor" (the vendor's MPID
// as key | index << 32: hidden when it is the one on show). False for any
// other operation.
bool StallBuyDialogCall(std::string_view operation, int64_t value, int64_t& answer);

// Makes the dialogs the message table's "CDlgStallBuy" target (504, 508,
// and 970 for the own stall), or removes it.
void LinkStallBuyMessages(bool link);

}  // namespace client::dialogs
