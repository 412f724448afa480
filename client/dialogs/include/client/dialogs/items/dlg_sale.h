#pragma once
// CDlgSale ("Sale.xml"): the consignment sale list on show, one category
// at a time, sorted by name, price or record time and filtered by the
// search text, in pages of seven rows. A row's buy button asks the price
// (request 325) after a confirmation; the server's answer (330) shows the
// row bought. Bought and requested entries move to the history category
// 7. A row's contact button opens a private chat with its seller. Main
// thread only.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/dialogs/items/item_sale_list.h"
#include "client/dialogs/single_dialog.h"
#include "client/game/messages/inventory_messages.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/kernel/autoref.h"

namespace client::dialogs {

class CDlgSale : public SingleDialog<CDlgSale> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgSale";
  static constexpr std::string_view kLayout = "Sale.xml";
  static constexpr int32_t kRows = OneTypeItemSaleMap::kRowsPerPage;
  static constexpr int32_t kSortBoxes = 3;
  // Categories of this many keyed entries or more keep a stale view until
  // the refresh button.
  static constexpr size_t kResortBelow = 30;
  static constexpr int32_t kSearchCharacters = 12;
  static constexpr uint32_t kEnterKey = 4;
  static constexpr size_t kRowTextBytes = 255;

  ~CDlgSale() override;

  bool OnCreate(bool show, bool topMost) override;
  // Binds the controls, hides the contact buttons and bought signs, limits
  // the search box, disables refresh, then category 0 by name.
  void onInitDlg() override;
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  // Enter while shown: in the page box, the typed page; in the search box,
  // the filter.
  int32_t ProcessKeyDown(uint32_t key) override;
  bool OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) override;
  // Shows the dialog (show and sound both true).
  virtual void showDialog();

  // Row looks 0 offered, 1 bought (green, sign shown), 2 requested (grey);
  // both disable the buy button. Rows of 7 or more and looks above 2 log.
  void setLook(int32_t row, int32_t look);
  // The row's look and its entry's state; a bought or requested entry of
  // a category other than 7 goes to the history and leaves its own.
  void setState(int32_t row, int32_t state);
  void resetRows();
  void setRowItem(int32_t row, const ItemSaleRecord& entry);
  void refreshPage();

  void showFirstPage();
  void nextPage();
  void prevPage();
  void gotoPage(int32_t page);

  void selectType(int32_t category);
  void selectSort(int32_t sortType);
  void onRefresh();
  void applyFilter();
  // The clear button's box; its OK empties the shown category.
  void askClearShownType();
  void clearShownType();

  // A row's buy button: the shortfall box, or the confirmation box with
  // the request prepared. True when a box opened.
  bool onBuyClicked(orvix::engine::Widget* button);
  // The confirmation's OK: 325 goes out and the row turns requested.
  void onBuyConfirmed();
  // 330: the seller's slot bought, on the page and in the history.
  void onA2CBuyAnswer(const uint8_t* message, uint32_t length);
  // Another player's move inside his packet.
  void swapSellerSlots(uint32_t sellerId, uint32_t a, uint32_t b);
  // A row's contact button: a private chat with the row's seller.
  void contactSeller(int32_t row);
  void onLeaveGame();
  // An offer or move reached a category: refresh is enabled for the one
  // on show.
  void onCategoryTouched(int32_t category);

  int32_t shownType() const { return shownType_; }
  int32_t currentPage() const { return page_; }
  int32_t pageCount() const { return pages_; }
  int32_t pendingRow() const { return pendingRow_; }
  const cvgame::msg::SaleBuyRequest& preparedRequest() const { return request_; }
  const std::string& sellerName(int32_t row) const { return sellerNames_[row % kRows]; }

  orvix::engine::Widget* buyButton(int32_t row) const { return buy_[row % kRows].get(); }
  orvix::engine::GUI_cell* itemCell(int32_t row) const { return cell_[row % kRows].get(); }
  orvix::engine::Widget* nameLabel(int32_t row) const { return name_[row % kRows].get(); }
  orvix::engine::Widget* priceLabel(int32_t row) const { return price_[row % kRows].get(); }
  orvix::engine::Widget* dateLabel(int32_t row) const { return date_[row % kRows].get(); }
  orvix::engine::Widget* contactButton(int32_t row) const { return contact_[row % kRows].get(); }
  orvix::engine::Widget* boughtSign(int32_t row) const { return green_[row % kRows].get(); }
  orvix::engine::GUI_checkbox* typeBox(int32_t c) const { return types_[c & 7].get(); }
  orvix::engine::GUI_checkbox* sortBox(int32_t s) const { return sorts_[s % kSortBoxes].get(); }
  orvix::engine::GUI_edit* searchBox() const { return search_.get(); }
  orvix::engine::GUI_edit* pageBox() const { return pageBox_.get(); }
  orvix::engine::Widget* pageLabel() const { return pageLabel_.get(); }
  orvix::engine::Widget* refreshButton() const { return refresh_.get(); }
  orvix::engine::Widget* clearButton() const { return clear_.get(); }
  orvix::engine::Widget* searchButton() const { return searchButton_.get(); }
  orvix::engine::Widget* prevButton() const { return prev_.get(); }
  orvix::engine::Widget* nextButton() const { return next_.get(); }

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgSale() = default;

  OneTypeItemSaleMap& shown();
  std::string searchText() const;
  void writePageBox(int32_t page);
  void writePageLabel();
  void enableRefresh(bool enabled);
  int32_t clickedRow(
      orvix::engine::Widget* widget,
      const std::array<orvix::utils::AutoRef<orvix::engine::Widget>, kRows>& row) const;

  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, kRows> buy_;
  std::array<orvix::utils::AutoRef<orvix::engine::GUI_cell>, kRows> cell_;
  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, kRows> name_;
  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, kRows> price_;
  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, kRows> date_;
  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, kRows> contact_;
  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, kRows> green_;
  std::array<orvix::utils::AutoRef<orvix::engine::GUI_checkbox>, ItemSaleClient::kCategories>
      types_;
  std::array<orvix::utils::AutoRef<orvix::engine::GUI_checkbox>, kSortBoxes> sorts_;
  orvix::utils::AutoRef<orvix::engine::GUI_edit> search_;
  orvix::utils::AutoRef<orvix::engine::Widget> searchButton_;
  orvix::utils::AutoRef<orvix::engine::Widget> prev_;
  orvix::utils::AutoRef<orvix::engine::Widget> next_;
  orvix::utils::AutoRef<orvix::engine::GUI_edit> pageBox_;
  orvix::utils::AutoRef<orvix::engine::Widget> pageLabel_;
  orvix::utils::AutoRef<orvix::engine::Widget> refresh_;
  orvix::utils::AutoRef<orvix::engine::Widget> clear_;
  std::array<std::string, kRows> sellerNames_;
  // The category on show; -1 until the first choice.
  int32_t shownType_ = -1;
  int32_t page_ = 1;
  int32_t pages_ = 1;
  cvgame::msg::SaleBuyRequest request_;
  int32_t pendingRow_ = -1;
};

}  // namespace client::dialogs

namespace client::dialogs {

// Installs (or with false removes) the message table's handlers of the
// sale dialog (330) and the sale packet (301, 331, 335, 428).
void LinkSaleMessages(bool link);
// The game's calls on the sale dialog by operation: "reset" (the world
// reset and leaving the game) empties the list and the rows of an
// existing dialog. False for other operations.
bool SaleDialogCall(std::string_view operation, int64_t value, int64_t& answer);

}  // namespace client::dialogs
