#pragma once
// CItemMall ("item_mall.xml"): the in-game shop of the account's points
// and bonus. It shows the cached pages of twelve categories ten goods at
// a time (ItemMallStore holds them), collects a cart of eight lines, and
// buys the cart in one request (657) after the bag-room check and the
// confirmation box. The balance reply (654) opens it; a page reply (650)
// fills the cache. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "client/dialogs/items/item_mall_preview.h"
#include "client/dialogs/items/item_mall_store.h"
#include "client/dialogs/single_dialog.h"
#include "client/game/shell_views.h"
#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/kernel/autoref.h"

namespace client::dialogs {

class CItemMall : public SingleDialog<CItemMall> {
 public:
  static constexpr std::string_view kFamilyClass = "CItemMall";
  static constexpr std::string_view kLayout = "item_mall.xml";
  static constexpr int32_t kPageGoods = ItemMallStore::kPageGoods;
  static constexpr int32_t kCartLines = ItemMallStore::kCartLines;
  static constexpr int32_t kCategories = ItemMallStore::kCategories;
  // The tooltip colours of a real-time and an online-time limit.
  static constexpr uint32_t kRealTimeLimitColour = 23;
  static constexpr uint32_t kOnlineTimeLimitColour = 24;
  // The corner badges of badge kinds 1, 2 and 3.
  static constexpr std::array<uint32_t, 3> kBadgeIcons = {311, 309, 310};
  // The counted purchase's box: at most 3 digits.
  static constexpr int32_t kCountDigits = 3;
  // The style of the purchase's confirmation box and of a refusal's.
  static constexpr uint32_t kConfirmStyle = 3;
  static constexpr uint32_t kNoticeStyle = 0;

  ~CItemMall() override;

  bool OnCreate(bool show, bool topMost) override;
  void onInitDlg() override;
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  // Every call empties the cart and the cost texts; showing enables the
  // buy button, hiding frees the cached pages and the goods grid.
  void Show(bool show, bool withSound) override;
  bool OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) override;

  // ---- the server's messages ----
  // 654: exactly 10 bytes; a hidden mall asks for its current page (647)
  // and shows itself; the balances are written.
  void OnA2CQueryAccount(const uint8_t* message, uint32_t length);
  // 650: at least 22 bytes, fitting the cache (else one Info line).
  void OnA2CQueryMallItem(const uint8_t* message, uint32_t length);

  // ---- pages ----
  // Shown when cached, else asked for (647).
  void showPage(int32_t category, int32_t page);
  void refreshSlot(int32_t slot);
  void pageUp();
  void pageDown();

  // ---- the cart ----
  // The six checks, each refusal in its box; then the cart slot, the
  // cost texts and a shown goods slot are refreshed.
  void addToCart(int32_t category, int32_t index, int32_t count);
  // A cart line's units: more (count > 0) or out (count < 0).
  void addToCartLine(int32_t line, int32_t count);
  void clearCart();
  // The bag-room check, then the confirmation box whose OK sends.
  void buy();
  // 657 with the cart's text (nothing for an empty one); the buy button
  // is disabled after it.
  void sendBuy();
  void enableCartBuy();
  // The counted purchase of the remembered goods slot: the number box.
  void askBuyCount();
  void onBuyCountTyped(const std::string& typed);
  void addPoints(int32_t n);
  void addBonus(int32_t n);
  void rememberGoodsSlot(int32_t slot) { menuSlot_ = slot; }
  int32_t rememberedGoodsSlot() const { return menuSlot_; }

  // The record walk and lookup over the cache (for the goods menu).
  std::optional<cvgame::msg::MallGood> getMallItemAt(int32_t category, int32_t index) const {
    return store_.goodAt(category, index);
  }
  std::optional<cvgame::msg::MallGood> findMallItem(uint32_t mallId) const {
    return store_.findGood(mallId);
  }

  bool createPromptInfo(orvix::engine::Widget* control, orvix::engine::SuPrompt* content);

  // ---- the preview ----
  // The player's own look back on the preview, facing +z.
  void resetPreview();
  // Trying a good on: not built yet; one Info line the first time for
  // the mall.
  void tryOnItem(uint32_t mallId);
  // The try-on entry of a good's menu: a good without items, or one whose
  // known items are all equipment passing their kind-3 conditions.
  bool canTryOn(const cvgame::msg::MallGood& good) const;
  // The frame step while shown: the elapsed time in seconds.
  void update(float elapsedSeconds);
  const MallPreviewCamera& previewCamera() const { return camera_; }
  bool turningLeft() const { return turningLeft_; }
  bool turningRight() const { return turningRight_; }
  std::pair<int32_t, int32_t> menuPosition() const { return menuPosition_; }
  // The monotonic clock of the frame step in ms (null: the steady clock).
  static void SetPreviewClock(std::function<uint32_t()> clock);

  // ---- the recharge page ----
  // "Global_Config_GameUrl.getGameUrl"("MALL_RECHARGE_URL", server index);
  // a text that is a web address goes to {"xdg-open", address}.
  void openRechargePage();
  // Where the server index comes from (null: the main view's).
  static void SetServerIndexSource(std::function<int32_t()> source);

  const ItemMallStore& store() const { return store_; }
  ItemMallStore& store() { return store_; }

  // ---- widgets ----
  orvix::engine::GUI_cell* goodsGrid() const { return goodsGrid_.get(); }
  orvix::engine::GUI_cell* cartGrid() const { return cartGrid_.get(); }
  orvix::engine::GUI_button* buyButton() const { return buyButton_.get(); }
  orvix::engine::Widget* pageLabel() const { return pageLabel_.get(); }
  orvix::engine::Widget* needPrice() const { return needPrice_.get(); }
  orvix::engine::Widget* needBonus() const { return needBonus_.get(); }
  orvix::engine::Widget* remainPrice() const { return remainPrice_.get(); }
  orvix::engine::Widget* remainBonus() const { return remainBonus_.get(); }
  orvix::engine::Widget* addBonusText() const { return addBonus_.get(); }
  orvix::engine::Widget* slotName(int32_t slot) const { return slots_[slot].name.get(); }

 private:
  friend class orvix::engine::CDlgSingleton;
  CItemMall() = default;

  struct SlotTexts {
    orvix::utils::AutoRef<orvix::engine::Widget> name, price, nowPrice, bonus, giveBonus;
    orvix::utils::AutoRef<orvix::engine::Widget> priceCaption, nowPriceCaption, bonusCaption,
        giveBonusCaption;
  };
  int32_t onClick(const orvix::engine::GUIEvent& event);
  int32_t onRightClick(const orvix::engine::GUIEvent& event);
  int32_t onDrop(const orvix::engine::GUIEvent& event);
  int32_t categoryOfTab(const orvix::engine::Widget* widget) const;
  void checkTab(int32_t category);
  void refreshCartSlot(int32_t line);
  void refreshCosts();
  void emptyCostTexts();
  void askForPage(int32_t category, int32_t page);
  bool bagTakesCart() const;
  static void onBuyConfirmed(void* data);
  void bindPreview();
  void recomputePreviewScale();

  ItemMallStore store_;
  int32_t menuSlot_ = -1;
  orvix::utils::AutoRef<orvix::engine::GUI_cell> goodsGrid_;
  orvix::utils::AutoRef<orvix::engine::GUI_cell> cartGrid_;
  orvix::utils::AutoRef<orvix::engine::GUI_button> rotateLeft_, rotateRight_, revert_, recharge_,
      clear_, buyButton_, pageUp_, pageDown_, exit_;
  orvix::utils::AutoRef<orvix::engine::Widget> pageLabel_, needPrice_, needBonus_, remainPrice_,
      remainBonus_, addBonus_;
  std::array<SlotTexts, kPageGoods> slots_{};
  std::array<orvix::utils::AutoRef<orvix::engine::GUI_checkbox>, kCategories> tabs_{};
  std::unique_ptr<cvgame::CharPreviewView> preview_;
  MallPreviewCamera camera_;
  bool turningLeft_ = false;
  bool turningRight_ = false;
  bool tryOnTold_ = false;
  std::pair<int32_t, int32_t> menuPosition_{0, 0};
};

// The mall's rows of the game object's dialog points: "CItemMall"
// ("shown"/"isShow", "hide", "enableCartBuy", "addPoints", "addBonus",
// "update"). False for any other name or operation.
bool MallDialogCall(std::string_view name, std::string_view operation, int64_t value,
                    int64_t& answer);

// Installs (or removes) the mall's handler of 650 and 654 and the
// scripts' recharge point ("requestMallRecharge").
void LinkItemMall(bool link);

}  // namespace client::dialogs
