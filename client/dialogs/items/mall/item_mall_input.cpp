// The item mall's input and tooltips: clicks on the buttons, tabs, goods
// and cart slots; the turn buttons held; right clicks; drops between the
// goods and the cart and a cart item dropped on nothing; the tooltips of
// goods and cart lines with their time limits.
#include <string>

#include "client/data/item_db.h"
#include "client/data/string_res.h"
#include "client/data/su_prompt_lines.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item_mall.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

using orvix::engine::GUIEvent;
using orvix::engine::Widget;
using orvix::kernel::LogError;

namespace {

// Routes the window's events to the cart, the pages and the preview, and builds the tooltips. Cart
// gestures become signed counts for addToCart or addToCartLine: one unit per click, minus the
// whole quantity to empty a line. Slot numbers come from event data and are checked before they
// reach the store. The turn buttons only set flags, which update() reads each frame. Handled
// events answer kMallHandled, the others 0.
constexpr int32_t kMallHandled = 2;

// The grid a drag came from: the grid itself or one of its cells.
const Widget* dragGrid(const Widget* source) {
  // A drag may begin on a cell inside the grid, while onDrop compares whole grids. A null source
  // comes back as null.
  if (const auto* cell = dynamic_cast<const orvix::engine::GUI_cell_data*>(source))
    return cell->getGrid();
  return source;
}

void addLimitLine(cvdata::SuPromptLines& lines, int32_t seconds) {
  if (seconds == 0) return;
  // The sign carries the kind of limit: 3600 is an hour of real time, -3600 an hour of online
  // time, and 0 means no limit and no line.
  const bool realTime = seconds > 0;
  lines.SetColor(cvdata::ItemDBClient::instance().getItemInfoColor(
      realTime ? CItemMall::kRealTimeLimitColour : CItemMall::kOnlineTimeLimitColour));
  cvdata::StringRes& strings = cvdata::StringRes::instance();
  // INT32_MIN has no positive counterpart in 32 bits, so negating it would overflow; the largest
  // value stands in for it.
  const int32_t magnitude = realTime ? seconds : (seconds == INT32_MIN ? INT32_MAX : -seconds);
  const std::string time = strings.getTimeString(magnitude);
  lines.AddLine(
      strings.getString(realTime ? "STRING_ITEM_TIME_LIMITE" : "STRING_ITEM_TIME_LIMITE_online"),
      time.c_str());
}

// The good's text: its description, else the tooltip of its one item.
bool addGoodText(cvdata::SuPromptLines& lines, const cvgame::msg::MallGood& good) {
  if (!good.description.empty()) {
    // The description goes in as an argument, not as the format, so a percent sign in it is
    // printed as it stands.
    lines.AddLine("%s", good.description.c_str());
    return true;
  }
  // A good of several items, or of none, has no single tooltip to borrow, so without a description
  // it has no text.
  if (good.contained.size() != 1) return false;
  cvdata::ItemDBClient& items = cvdata::ItemDBClient::instance();
  const zephrin::ItemInfoClient* type = items.getItemInfo(good.contained[0].itemId);
  if (type == nullptr) return false;
  return items.createItemPromptBase(type, &lines, nullptr, nullptr,
                                    static_cast<uint16_t>(good.contained[0].countPerUnit), -1);
}

}  // namespace

int32_t CItemMall::ProcessMsg(GUIEvent* event) {
  if (event == nullptr) return 0;
  Widget* widget = event->widget.get();
  switch (event->type) {
    case orvix::engine::kEventClick: return onClick(*event);
    case orvix::engine::kEventRightClick: return onRightClick(*event);
    case orvix::engine::kEventLeftDown:
      // Holding the button sets the flag; the click or the mouse leaving clears it. Between them
      // update() turns the figure each frame.
      if (widget != nullptr && widget == rotateLeft_.get()) turningLeft_ = true;
      if (widget != nullptr && widget == rotateRight_.get()) turningRight_ = true;
      return 0;
    case orvix::engine::kEventMouseLeave:
      // No click need follow once the mouse has left the button, so the turn has to end here as
      // well.
      if (widget != nullptr && widget == rotateLeft_.get()) turningLeft_ = false;
      if (widget != nullptr && widget == rotateRight_.get()) turningRight_ = false;
      return 0;
    case orvix::engine::kEventDrop: return onDrop(*event);
    case orvix::engine::kEventDragNowhere:
      // A cart item dropped outside any target is thrown out of the cart.
      if (cartGrid_ && widget == cartGrid_.get()) {
        const auto line = static_cast<int32_t>(event->data2);
        // The negative quantity empties the line at once: 4 units become a count of -4. The range
        // is checked first because line() is called here, ahead of the check in addToCartLine.
        if (line >= 0 && line < kCartLines) addToCartLine(line, -store_.line(line).quantity);
        return kMallHandled;
      }
      return 0;
    default: return 0;
  }
}

int32_t CItemMall::categoryOfTab(const Widget* widget) const {
  // An unbound tab is null too, so without this test a null widget would match it and pass for its
  // category.
  if (widget == nullptr) return -1;
  for (int32_t c = 0; c < kCategories; ++c)
    if (widget == tabs_[static_cast<size_t>(c)].get()) return c;
  return -1;
}

int32_t CItemMall::onClick(const GUIEvent& event) {
  Widget* widget = event.widget.get();
  if (widget == nullptr) return 0;
  const orvix::engine::GUI_window* window = getWindow();
  // The window's own close button and the mall's exit button do the same thing; either may be
  // absent.
  if ((window != nullptr && widget == window->getCloseButton().get()) ||
      (exit_ && widget == exit_.get())) {
    Show(false, true);
    return kMallHandled;
  }
  // Read ahead of the widget tests, but it names a slot only when the click was on one of the two
  // grids.
  const auto slot = static_cast<int32_t>(event.data1);
  if (goodsGrid_ && widget == goodsGrid_.get()) {
    // A click on a goods slot adds one unit. An empty slot is left to the store, which reports the
    // good as not found.
    if (slot >= 0 && slot < kPageGoods)
      addToCart(store_.category(), store_.page() * kPageGoods + slot, 1);
    return kMallHandled;
  }
  if (cartGrid_ && widget == cartGrid_.get()) {
    addToCartLine(slot, 1);
    return kMallHandled;
  }
  if (revert_ && widget == revert_.get()) {
    resetPreview();
  } else if (recharge_ && widget == recharge_.get()) {
    openRechargePage();
  } else if (clear_ && widget == clear_.get()) {
    clearCart();
  } else if (buyButton_ && widget == buyButton_.get()) {
    buy();
  } else if (pageUp_ && widget == pageUp_.get()) {
    pageUp();
  } else if (pageDown_ && widget == pageDown_.get()) {
    pageDown();
  } else if (rotateLeft_ && widget == rotateLeft_.get()) {
    // The click comes when the held button is let go, so it ends the turn that the press began.
    turningLeft_ = false;
  } else if (rotateRight_ && widget == rotateRight_.get()) {
    turningRight_ = false;
  } else if (const int32_t category = categoryOfTab(widget); category >= 0) {
    // A tab opens its category at the first page, whichever page was on view there before.
    showPage(category, 0);
  } else {
    return 0;
  }
  return kMallHandled;
}

int32_t CItemMall::onRightClick(const GUIEvent& event) {
  Widget* widget = event.widget.get();
  if (widget == nullptr) return 0;
  const auto slot = static_cast<int32_t>(event.data1);
  if (goodsGrid_ && widget == goodsGrid_.get()) {
    if (slot < 0 || slot >= kPageGoods) return kMallHandled;
    const std::optional<cvgame::msg::MallGood> good =
        store_.goodAt(store_.category(), store_.page() * kPageGoods + slot);
    if (!good) return kMallHandled;
    // Kept for the goods menu: onBuyCountTyped later uses this slot to find the good.
    menuSlot_ = slot;
    // The mouse place is packed in one value, x in the low 16 bits and y in the next 16.
    // 0x00640032 gives x 50, y 100. The int16_t step keeps the sign, so 0xFFFF is -1, not 65535.
    const auto x = static_cast<int32_t>(static_cast<int16_t>(event.data2 & 0xFFFF));
    const auto y = static_cast<int32_t>(static_cast<int16_t>(event.data2 >> 16));
    menuPosition_ = {x, y};
    Neighbours().mallOpenGoodsMenu(x, y, canTryOn(*good));
    return kMallHandled;
  }
  if (cartGrid_ && widget == cartGrid_.get()) {
    // A right click takes one unit out, the reverse of a left click on the same line.
    addToCartLine(slot, -1);
    return kMallHandled;
  }
  if (const int32_t category = categoryOfTab(widget); category >= 0) {
    showPage(category, 0);
    return kMallHandled;
  }
  return 0;
}

int32_t CItemMall::onDrop(const GUIEvent& event) {
  const Widget* target = event.widget.get();
  const Widget* source = dragGrid(event.data1Widget.get());
  // The slot the drag began in is the low byte of data2, so it lies between 0 and 255 and needs
  // only an upper check.
  const auto sourceSlot = static_cast<int32_t>(event.data2 & 0xFF);
  // With both known to be set, an unbound grid, which is null, can't match in the comparisons
  // below.
  if (target == nullptr || source == nullptr) return 0;
  if (source == goodsGrid_.get() && target == cartGrid_.get()) {
    if (sourceSlot < kPageGoods)
      addToCart(store_.category(), store_.page() * kPageGoods + sourceSlot, 1);
    return kMallHandled;
  }
  if (source == cartGrid_.get() && target == goodsGrid_.get()) {
    // Dropping a cart item on the goods grid takes out the whole line, not one unit.
    if (sourceSlot < kCartLines) addToCartLine(sourceSlot, -store_.line(sourceSlot).quantity);
    return kMallHandled;
  }
  return 0;
}

// ---- tooltips ----

bool CItemMall::OnPrompt(Widget* control, orvix::engine::SuPrompt* content) {
  return createPromptInfo(control, content);
}

bool CItemMall::createPromptInfo(Widget* control, orvix::engine::SuPrompt* content) {
  // The base gets the first try; a tooltip it makes is final.
  if (CDlgBase::OnPrompt(control, content)) return true;
  if (control == nullptr || content == nullptr) return false;
  const int32_t slot = promptData1();
  if (goodsGrid_ && control == goodsGrid_.get()) {
    const int32_t category = store_.category();
    const int32_t index = store_.page() * kPageGoods + slot;
    if (category < 0 || category >= kCategories) {
      LogError("[CItemMall::createPromptInfo]: _MallList type(%d) out range! \r\n", category);
      return false;
    }
    const std::optional<cvgame::msg::MallGood> good = store_.goodAt(category, index);
    // The slot is tested as well as the good, because a wrong slot can still hit a good on another
    // page: slot -1 on page 1 is the last index of page 0.
    if (slot < 0 || slot >= kPageGoods || !good) {
      LogError("[CItemMall::createPromptInfo]: _MallList(type:%d, index:%d) index out range! \r\n",
               category, index);
      return false;
    }
    orvix::engine::GUI_cell_data* cell = goodsGrid_->getItemAt(slot);
    if (cell == nullptr) {
      LogError("[CItemMall::createPromptInfo]: getCellDataWidget() return NULL! \r\n");
      return false;
    }
    // The tooltip is placed by the cell's rectangle on the screen, so a slot without a cell gets
    // none.
    cell->getScreenRect(content->rect);
    cvdata::SuPromptLines lines(*content);
    if (!addGoodText(lines, *good)) {
      LogError("[CItemMall::createPromptInfo]: Mall_Item(type:%d, index:%d) des is NULL! \r\n",
               category, index);
      return false;
    }
    addLimitLine(lines, good->timeLimit);
    return true;
  }
  if (cartGrid_ && control == cartGrid_.get()) {
    // The range must be checked before line() is called with this slot.
    if (slot < 0 || slot >= kCartLines) {
      LogError("[CItemMall::createPromptInfo]: _ShoppingCart index(%d) out range! \r\n", slot);
      return false;
    }
    const ItemMallStore::CartLine& line = store_.line(slot);
    cvdata::SuPromptLines lines(*content);
    // isFree is tested first, so the good of an empty line is never read.
    if (line.isFree() || !addGoodText(lines, line.good)) {
      LogError("[CItemMall::createPromptInfo]: _ShoppingCart(index:%d) des is NULL! \r\n", slot);
      return false;
    }
    // Here a cell that isn't found only leaves the rectangle unset; the text is still shown.
    if (orvix::engine::GUI_cell_data* cell = cartGrid_->getItemAt(slot))
      cell->getScreenRect(content->rect);
    // The cart keeps its own copy of the good's data in the line, so the limit is read from there,
    // not from the page.
    addLimitLine(lines, line.good.timeLimit);
    return true;
  }
  return false;
}

}  // namespace client::dialogs
