// The widgets of one shop goods entry and their tooltips.
#include "client/data/trade_ui/goods_ui.h"

#include <luabind/luabind.hpp>

#include <algorithm>
#include <string>

#include "client/data/item_db.h"
#include "client/data/item_texts.h"
#include "client/data/su_prompt_lines.h"
#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_style.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace cvdata {
namespace {

using orvix::engine::CDlgBase;
using orvix::engine::Container;
using orvix::engine::DlgCtrlDetail;
using orvix::engine::GUI_cell;
using orvix::engine::GUI_editlog;
using orvix::engine::GUI_label;
using orvix::engine::GUI_window;
using orvix::engine::SuPrompt;
using orvix::engine::Widget;
using orvix::kernel::LogError;
using orvix::utils::AutoRef;

// Not owned. It may be null: entries then show only their item, and tooltips leave out price and
// condition lines. Whoever sets it must replace or clear it before the character goes away.
const TradeCharacter* g_user = nullptr;

// A null widget or one of another type makes the cast null and so empties the member. That is why
// the code below tests members before using them.
template <class T>
void assignTyped(AutoRef<T>& member, Widget* widget) {
  AutoRef<T> typed(dynamic_cast<T*>(widget));
  member = typed;
}

// The template widget's look: its style, and for captions its font, text
// colour and caption layout.
void copyStyle(Widget& made, const Widget& source) {
  // The style is handed over by name, and a source without a style passes null.
  const orvix::engine::GUIStyle* style = source.getStyle();
  made.setStyle(style != nullptr ? style->name.c_str() : nullptr);
}

void copyText(Widget& made, const Widget& source) {
  copyStyle(made, source);
  made.setFont(source.getFont().c_str());
  int32_t r = 0, g = 0, b = 0, a = 0;
  source.getColor(&r, &g, &b, &a);
  made.setColor(r, g, b, a);
  made.setCapAlignH(source.getCapAlignH());
  made.setCapAlignV(source.getCapAlignV());
  made.setAutoCutCaption(source.getAutoCutCaption());
}

// One item is enough, since showIcon fills item 0 and createPrompt reads item 0 back for its
// anchor.
void copyGrid(GUI_cell& made, const GUI_cell& source) {
  copyStyle(made, source);
  made.setItemSize(source.getItemWidth(), source.getItemHeight());
  made.setFrameWidth(source.getFrameWidth());
  made.setFrameHeight(source.getFrameHeight());
  made.setRowSpacing(source.getRowSpacing());
  made.setColSpacing(source.getColSpacing());
  made.setItemCount(1);
  made.setCanDrag(false);
}

// One unnamed control of the type in the dialog, under parent at rect
// exactly (already laid out); null when it cannot be made.
template <class T>
AutoRef<T> makeControl(CDlgBase& dialog, const char* type, Container* parent, const int32_t rect[4],
                       int32_t windowz) {
  DlgCtrlDetail* entry = dialog.createCtrl(type, "", "", "", rect, nullptr, parent, windowz);
  if (entry == nullptr) return AutoRef<T>();
  // A control whose widget is not a T gives an empty reference, which copyOf reports just like a
  // failed creation.
  AutoRef<T> made(dynamic_cast<T*>(entry->widget.get()));
  if (made) made->setRect(rect);
  return made;
}

// A copy of source (when there is one) under parent at source's own
// rectangle; the messages name the member.
template <class T>
AutoRef<T> copyOf(CDlgBase& dialog, const AutoRef<T>& source, Container* parent, const char* type,
                  const std::string& member, int step) {
  // A piece missing from the template is logged and its member becomes empty. createWidget carries
  // on with the remaining pieces, since only the window itself is required.
  if (!source) {
    LogError("[GoodsUI::createWidget] pSource.%s is NULL\r\n", member.c_str());
    return AutoRef<T>();
  }
  AutoRef<T> made = makeControl<T>(dialog, type, parent, source->getRect(), source->getWindowZ());
  if (!made)
    LogError("[GoodsUI::createWidget] step%d: create %s failed!\r\n", step, member.c_str());
  return made;
}

void setColour(Widget* widget, const TradeConfigClient::Colour& colour) {
  if (widget != nullptr) widget->setColor(colour[0], colour[1], colour[2], colour[3]);
}

// The one place that picks between the two configured colours, so widgets and tooltip lines agree:
// Y for a met condition or a payable price, N otherwise.
const TradeConfigClient::Colour& payColour(bool met) {
  const TradeConfigClient& config = TradeConfigClient::getInstance();
  return met ? config.getColorY() : config.getColorN();
}

void setCaption(Widget* widget, const std::string& text) {
  if (widget != nullptr) widget->setCaption(text.c_str());
}

void show(Widget* widget, bool visible) {
  if (widget != nullptr) widget->setVisible(visible);
}

// Takes only the first two numbers of a saved rectangle, so the widget changes its position and
// keeps its size.
void moveTo(Widget* widget, const int32_t place[4]) {
  if (widget != nullptr) widget->setPosition(place[0], place[1]);
}

// "ItemManager.getItemRareForMake"(id); 0 when it fails or is no number.
// Called on the stack: a page change asks it for every entry.
int32_t rareForMake(uint32_t goodsId) {
  constexpr const char* kLabel = "[GoodsUI::setGoods] call ItemManager.getItemRareForMake";
  return orvix::script::ScriptCallResult("[GoodsUI::setGoods]", 0, [&](lua_State* L) -> int32_t {
    LuaManager* manager = LuaManager::getInstance();
    lua_getglobal(L, "ItemManager");
    if (!manager->checkStackType(L, -1, LUA_TTABLE, true, kLabel)) return 0;
    lua_getfield(L, -1, "getItemRareForMake");
    if (!manager->checkStackType(L, -1, LUA_TFUNCTION, true, kLabel)) return 0;
    lua_pushnumber(L, static_cast<lua_Number>(goodsId));
    // After a failed call the message lies on the Lua stack, and luabind::error carries the state
    // along. The exception leaves the lambda, and ScriptCallResult was given 0 as the result for
    // that case.
    if (lua_pcall(L, 1, 1, 0) != 0) throw luabind::error(L);
    if (!manager->checkStackType(L, -1, LUA_TNUMBER, true, kLabel)) return 0;
    const double value = lua_tonumber(L, -1);
    // The test is written as a negated range so that NaN, which fails both comparisons, also ends
    // in 0. Casting a double outside the int32 range would be undefined. The bounds are exclusive:
    // 2147483646 passes, 2147483647 gives 0.
    if (!(value > -2147483648.0 && value < 2147483647.0)) return 0;
    return static_cast<int32_t>(value);
  });
}

// "ItemManager.getItemSex"(): the sex condition the scripts give the item
// (0: none), as its tooltip shows it; 0 when the call fails or gives no
// number.
int32_t scriptSexCondition() {
  // The call passes no item id, so the script answers from its own state and not from a record
  // given here. Unlike rareForMake, it uses plain type tests without a label.
  return orvix::script::ScriptCallResult("[GoodsUI::setGoods]", 0, [](lua_State* L) -> int32_t {
    lua_getglobal(L, "ItemManager");
    if (!lua_istable(L, -1)) return 0;
    lua_getfield(L, -1, "getItemSex");
    if (!lua_isfunction(L, -1)) return 0;
    if (lua_pcall(L, 0, 1, 0) != 0) throw luabind::error(L);
    if (lua_type(L, -1) != LUA_TNUMBER) return 0;
    const double value = lua_tonumber(L, -1);
    if (!(value > -2147483648.0 && value < 2147483647.0)) return 0;
    return static_cast<int32_t>(value);
  });
}

// Whether the player meets the item's own conditions of use: the record's
// three conditions, the scripts' sex condition and the record's race
// requirement, each through the inventory's condition test.
bool meetsUseConditions(const zephrin::ItemInfoClient& record) {
  constexpr uint8_t kSexCondition = 3;
  constexpr uint8_t kRaceCondition = 4;
  // Type 0 marks an unused condition. The first one that fails settles the answer, so the script
  // is asked for the sex condition only when these three have passed.
  for (int i = 0; i < 3; ++i)
    if (record.useCondition[i] != 0 &&
        !TestItemCondition(record.useCondition[i], record.useConditionValue[i], &record))
      return false;
  const int32_t sex = scriptSexCondition();
  if (sex != 0 && !TestItemCondition(kSexCondition, static_cast<uint32_t>(sex), &record))
    return false;
  // A race requirement of 0 means there is none. It comes last, so it alone decides once the tests
  // above have passed.
  return record.needRace == 0 || TestItemCondition(kRaceCondition, record.needRace, &record);
}

// visit(place, kind) for each price place with a type, in order, until it
// answers true; a type without a kind is logged with the operation's name
// and skipped.
template <class Visit>
void forEachPrice(const ClientGoods& goods, const char* operation, Visit&& visit) {
  // Places may have gaps: with types 5, 0 and 7, visit runs for places 0 and 2. A skipped place
  // never reaches visit, so a slot counter kept by the visitor does not advance for it. showPrices
  // and createPrompt both rely on this to number their slots alike.
  for (int i = 0; i < ClientGoods::kPricePlaces; ++i) {
    const ClientGoods::Place& place = goods.price(i);
    if (place.type == 0) continue;
    PriceFunc* kind = PriceFuncManager::getInstance().getPriceFunc(place.type);
    if (kind == nullptr) {
      LogError("[%s] price not found! goods<%d> index<%d> Type<%d>\r\n", operation,
               static_cast<int32_t>(goods.goodsId()), i, place.type);
      continue;
    }
    if (visit(place, *kind)) return;
  }
}

// The icon through the interface's icon lookup as item 0 of the cell.
void showIcon(GUI_cell& cell, int32_t iconId, int32_t count, bool showCount) {
  const orvix::engine::CDlgMgr::IconCallout& lookup =
      orvix::engine::CDlgMgr::instance().iconCallout();
  // Without a lookup, or when it gives no texture, the cell is left as it is. Callers therefore
  // clear the cell first, or an old icon would remain.
  if (!lookup) return;
  int32_t rect[4] = {0, 0, 0, 0};
  const std::string texture = lookup(iconId, rect);
  if (texture.empty()) return;
  static const int32_t kUseIconRect[4] = {-1, -1, -1, -1};
  cell.setItem(texture.c_str(), rect, count, showCount, 0, kUseIconRect, 0);
}

void anchorAt(SuPrompt& prompt, const Widget& widget) { widget.getScreenRect(prompt.rect); }

}  // namespace

const TradeCharacter* GetTradeUser() { return g_user; }
void SetTradeUser(const TradeCharacter* user) { g_user = user; }

// Packs the components with the first one in the top byte, the layout SetColor of the prompt lines
// takes. For {255, 128, 0, 255} the value grows from 0xFF to 0xFF80, 0xFF8000 and 0xFF8000FF. The
// mask keeps a component above 255 from spilling into its neighbours.
uint32_t TradeColourRgba(const TradeConfigClient::Colour& colour) {
  uint32_t rgba = 0;
  for (int32_t component : colour) rgba = rgba << 8 | (static_cast<uint32_t>(component) & 0xFF);
  return rgba;
}

// --- the price slot ----------------------------------------------------------

void PriceUI::setIcon(int32_t iconId) {
  if (!_pCell) {
    LogError("[PriceUI::setIcon] _pCell is NULL!\r\n");
    return;
  }
  // Clearing first means an icon that cannot be found leaves an empty cell rather than the
  // previous price's icon.
  _pCell->clearItems();
  showIcon(*_pCell, iconId, 0, false);
}

void PriceUI::setPrice(const std::string& text) {
  if (!_pLabel) {
    LogError("[PriceUI::setPrice] _pLabel is NULL!\r\n");
    return;
  }
  _pLabel->setCaption(text.c_str());
}

void PriceUI::setLabelColor(const TradeConfigClient::Colour& colour) {
  if (!_pLabel) {
    LogError("[PriceUI::setLabelColor] _pLabel is NULL!\r\n");
    return;
  }
  setColour(_pLabel.get(), colour);
}

// --- members -------------------------------------------------------------------

void GoodsUI::assign(AutoRef<GUI_window>& member, Widget* widget) { assignTyped(member, widget); }
void GoodsUI::assign(AutoRef<GUI_cell>& member, Widget* widget) { assignTyped(member, widget); }
void GoodsUI::assign(AutoRef<GUI_label>& member, Widget* widget) { assignTyped(member, widget); }
void GoodsUI::assign(AutoRef<GUI_editlog>& member, Widget* widget) { assignTyped(member, widget); }

// Copies the numbers because showPrices moves the widget afterwards. Call it while the widget
// stands in its laid-out place, or the moved position would be kept as the money place.
void GoodsUI::saveEditLogGoldRect() {
  if (_pEditLogGold) std::copy_n(_pEditLogGold->getRect(), 4, moneyPlace_);
}

void GoodsUI::savePriceWindowRect() {
  if (_pPriceWindow) std::copy_n(_pPriceWindow->getRect(), 4, pricePlace_);
}

// Wipes what the last entry showed, since the next one may have no condition or fewer prices. It
// leaves goods_ alone, which lets refresh clear and then draw the same goods again.
void GoodsUI::clear() {
  if (_pCellItem) _pCellItem->clearItems();
  setCaption(_pLabelItem.get(), "");
  setCaption(_pLabelCondition.get(), "");
  setCaption(_pEditLogGold.get(), "");
  if (_pPriceWindow) {
    for (PriceUI& slot : _PriceUI) {
      show(slot._pCell.get(), false);
      show(slot._pLabel.get(), false);
    }
  }
  show(_pLabelCover.get(), false);
}

// --- cloning -------------------------------------------------------------------

bool GoodsUI::createWidget(CDlgBase* dialog, const GoodsUI& source, const int32_t rect[4]) {
  if (dialog == nullptr) {
    LogError("[GoodsUI::createWidget] pDlg is NULL!\r\n");
    return false;
  }
  if (!source._pWindow) {
    LogError("[GoodsUI::createWidget] pSource._pWindow is NULL\r\n");
    return false;
  }
  // The copy goes under the template window's own parent, at the caller's rectangle. The pieces
  // below become children of this new window and keep the template's rectangles.
  _pWindow = makeControl<GUI_window>(*dialog, "window", source._pWindow->getParent(), rect,
                                     source._pWindow->getWindowZ());
  if (!_pWindow) {
    LogError("[GoodsUI::createWidget] step1: create _pWindow failed!\r\n");
    return false;
  }
  copyStyle(*_pWindow, *source._pWindow);
  Container* frame = _pWindow.get();

  _pCellItem = copyOf(*dialog, source._pCellItem, frame, "cell", "_pCellItem", 2);
  if (_pCellItem) copyGrid(*_pCellItem, *source._pCellItem);
  _pLabelItem = copyOf(*dialog, source._pLabelItem, frame, "label", "_pLabelItem", 3);
  if (_pLabelItem) copyText(*_pLabelItem, *source._pLabelItem);
  _pLabelCondition =
      copyOf(*dialog, source._pLabelCondition, frame, "label", "_pLabelCondition", 4);
  if (_pLabelCondition) copyText(*_pLabelCondition, *source._pLabelCondition);
  _pEditLogGold = copyOf(*dialog, source._pEditLogGold, frame, "editlog", "_pEditLogGold", 5);
  if (_pEditLogGold) {
    copyText(*_pEditLogGold, *source._pEditLogGold);
    // copyOf has just put the widget at the source's rectangle, so the place recorded is where the
    // source stands at this moment.
    saveEditLogGoldRect();
  }
  _pLabelCover = copyOf(*dialog, source._pLabelCover, frame, "label", "_pLabelCover", 6);
  if (_pLabelCover) {
    copyStyle(*_pLabelCover, *source._pLabelCover);
    _pLabelCover->setEnable(false);
    // Replaces the z order that copyOf took over from the source.
    _pLabelCover->setWindowZ(6);
  }
  _pPriceWindow = copyOf(*dialog, source._pPriceWindow, frame, "window", "_pPriceWindow", 7);
  if (_pPriceWindow) {
    copyStyle(*_pPriceWindow, *source._pPriceWindow);
    savePriceWindowRect();
  }
  // The slots are made under the price window and not under the frame, so showPrices can place
  // them all by moving that one window.
  for (int i = 0; i < kPriceSlots; ++i) {
    const PriceUI& from = source._PriceUI[i];
    PriceUI& slot = _PriceUI[i];
    const std::string index = "[" + std::to_string(i) + "]";
    slot._pCell = copyOf(*dialog, from._pCell, _pPriceWindow.get(), "cell",
                         "_PriceUI" + index + "._pCell", 8);
    if (slot._pCell) copyGrid(*slot._pCell, *from._pCell);
    slot._pLabel = copyOf(*dialog, from._pLabel, _pPriceWindow.get(), "label",
                          "_PriceUI" + index + "._pLabel", 8);
    if (slot._pLabel) copyText(*slot._pLabel, *from._pLabel);
  }
  // Starts the copy empty: with null goods, refresh stops right after clear, so no text or slot
  // state from creation is left showing.
  setGoods(nullptr);
  return true;
}

// --- showing an entry ------------------------------------------------------------

void GoodsUI::setGoods(const ClientGoods* goods) {
  // Only the pointer is kept, and createPrompt reads it again later. The goods must stay alive
  // until another setGoods call replaces them.
  goods_ = goods;
  refresh();
}

// Redraws from the goods and the user as they are now. Call it again when something that decides a
// colour changes, such as the player's money, because the widgets hold only the result.
void GoodsUI::refresh() {
  clear();
  if (goods_ == nullptr) return;
  const zephrin::ItemInfoClient* record = ItemDBClient::instance().getItemInfo(goods_->goodsId());
  showItem(*record);
  const TradeCharacter* user = GetTradeUser();
  // Without a user there is nobody to test against, so icon and name stay while condition, prices
  // and cover are left out.
  if (user == nullptr) return;
  showCondition(*user);
  showPrices(*user);
  // The cover depends on the item's own conditions of use alone. A price the player cannot pay or
  // an unmet shop condition changes only a text colour.
  if (!meetsUseConditions(*record)) show(_pLabelCover.get(), true);
}

void GoodsUI::showItem(const zephrin::ItemInfoClient& record) {
  if (_pCellItem) {
    const int32_t stock = goods_->getStock();
    // A negative stock means there is no count to show: -1 gives count 0 with the number hidden,
    // while a stock of 0 shows its 0.
    showIcon(*_pCellItem, record.wIcon, std::max(stock, 0), stock >= 0);
  }
  if (_pLabelItem) {
    _pLabelItem->setCaption(record.sName.c_str());
    // The colour key is the script's number plus one, so a failed call, which gives 0, looks up
    // key 1. The sum is made in 64 bits and narrowed afterwards.
    const int64_t key = int64_t{rareForMake(goods_->goodsId())} + 1;
    const uint32_t rgba = ItemDBClient::instance().getItemInfoColor(static_cast<uint32_t>(key));
    // Takes the packed colour apart from the top byte down: 0xFF8000FF becomes 255, 128, 0, 255.
    _pLabelItem->setColor(rgba >> 24, rgba >> 16 & 0xFF, rgba >> 8 & 0xFF, rgba & 0xFF);
  }
}

void GoodsUI::showCondition(const TradeCharacter& user) {
  const ClientGoods::Place& condition = goods_->condition();
  // With no condition the label keeps the empty caption that clear gave it. The same holds when
  // the type is unknown or yields no text.
  if (condition.type == 0 || !_pLabelCondition) return;
  ConditionFunc* kind = ConditionFuncManager::getInstance().getConditionFunc(condition.type);
  std::string text;
  if (kind == nullptr || !kind->getString(condition.value, text)) return;
  _pLabelCondition->setVisible(true);
  _pLabelCondition->setCaption(text.c_str());
  setColour(_pLabelCondition.get(), payColour(kind->isOK(&user, condition.value)));
}

void GoodsUI::showPrices(const TradeCharacter& user) {
  bool moneyShown = false;
  int next = 0;
  forEachPrice(*goods_, "GoodsUI::setGoods", [&](const ClientGoods::Place& place, PriceFunc& kind) {
    // Asks whether one unit can be paid for. The answer affects only the colour, and the price is
    // shown either way.
    const bool payable = kind.checkBeforePay(&user, place.value, 1);
    std::string text;
    kind.formatValue(static_cast<int32_t>(place.value), text);
    // Money has its own widget and takes no slot. createPrompt has to make the same distinction
    // for its slot numbers to match.
    if (kind.isMoney()) {
      if (_pEditLogGold) {
        _pEditLogGold->setVisible(true);
        _pEditLogGold->setCaption(text.c_str());
        setColour(_pEditLogGold.get(), payColour(payable));
      }
      // Set even when the money widget is missing, so the price window's position depends on the
      // goods and not on which widgets exist.
      moneyShown = true;
      return false;
    }
    show(_pPriceWindow.get(), true);
    // Prices beyond the last slot are not drawn, but the walk goes on because a money price may
    // still follow.
    if (next >= kPriceSlots) return false;
    PriceUI& slot = _PriceUI[next++];
    show(slot._pCell.get(), true);
    show(slot._pLabel.get(), true);
    slot.setPrice(text);
    slot.setIcon(kind.getIcon(place.value));
    slot.setLabelColor(payColour(payable));
    return false;
  });
  // The two places swap when there is no money price. With the money place at (10, 40) and the
  // price place at (10, 60), goods without a money price show their slots at (10, 40), leaving no
  // gap above them. Both widgets are moved on each call, so an entry reused for other goods gets
  // its order back.
  moveTo(_pEditLogGold.get(), moneyShown ? moneyPlace_ : pricePlace_);
  moveTo(_pPriceWindow.get(), moneyShown ? pricePlace_ : moneyPlace_);
}

// --- tooltips --------------------------------------------------------------------

bool GoodsUI::createPrompt(Widget* widget, SuPrompt* prompt) {
  // Ruling out a null widget here matters for the comparisons below: an empty member is null too
  // and would otherwise match.
  if (goods_ == nullptr || goods_->goodsId() == 0 || prompt == nullptr || widget == nullptr)
    return false;
  if (widget == _pCellItem.get()) {
    // Anchors at the item inside the cell. A cell without an item leaves the prompt's rectangle as
    // the caller set it.
    if (orvix::engine::GUI_cell_data* item = _pCellItem->getItemAt(0)) anchorAt(*prompt, *item);
    ItemDBClient& items = ItemDBClient::instance();
    const zephrin::ItemInfoClient* record = items.getItemInfo(goods_->goodsId());
    bool priced = false;
    // True as soon as one place has a type, even a type that forEachPrice would later skip as
    // unknown.
    for (int i = 0; i < ClientGoods::kPricePlaces; ++i) priced |= goods_->price(i).type != 0;
    SuPromptLines lines(*prompt);
    if (!items.createBuyItemPrompt(record, &lines, 0, goods_->timeLimit(), priced ? 1 : 0))
      return false;
    // The order of the calls is the order of the lines: item, prices, condition. Their results are
    // ignored, since goods without prices or condition still have a tooltip.
    createPricePormpt(prompt);
    createConditionPrompt(prompt);
    if ((record->nType & ItemDBClient::kEquipmentBits) != 0)
      AddEquipComparePrompt(goods_->goodsId(), -1, lines);
    return true;
  }
  // Finds the price under the widget by counting slots just as showPrices filled them. With money,
  // A and B as prices, A has slot 0 and B slot 1; for the label of slot 1 the walk passes money
  // and A and stops at B. A change to the counting in one method must be made in the other.
  int next = 0;
  bool answered = false;
  forEachPrice(*goods_, "GoodsUI::createPrompt",
               [&](const ClientGoods::Place& place, PriceFunc& kind) {
                 const Widget* anchor = nullptr;
                 if (kind.isMoney()) {
                   if (widget == _pEditLogGold.get()) anchor = widget;
                 } else if (next < kPriceSlots) {
                   const PriceUI& slot = _PriceUI[next++];
                   // Label and cell of a slot share one anchor, the cell, so the tooltip stays put
                   // when the pointer moves between them. A slot without a cell uses the widget
                   // itself.
                   if (widget == slot._pCell.get() || widget == slot._pLabel.get())
                     anchor = slot._pCell ? static_cast<const Widget*>(slot._pCell.get()) : widget;
                 }
                 if (anchor == nullptr) return false;
                 anchorAt(*prompt, *anchor);
                 std::string text;
                 answered = kind.getPromptString(place.value, text);
                 if (answered) SuPromptLines(*prompt).AddLine("%s", text.c_str());
                 // The widget's price is found, so the walk ends here even if it had no text;
                 // answered then stays false and the caller gets no prompt.
                 return true;
               });
  return answered;
}

bool GoodsUI::createPricePormpt(SuPrompt* prompt) {
  const TradeCharacter* user = GetTradeUser();
  if (user == nullptr || goods_ == nullptr || prompt == nullptr) return false;
  SuPromptLines lines(*prompt);
  bool added = false;
  // Lists each price that has a prompt text, including money and those that found no slot in the
  // entry.
  forEachPrice(
      *goods_, "GoodsUI::createPricePormpt", [&](const ClientGoods::Place& place, PriceFunc& kind) {
        std::string text;
        if (!kind.getPromptString(place.value, text)) return false;
        // The colour applies to the lines added after it, so it must be set before AddLine.
        lines.SetColor(TradeColourRgba(payColour(kind.checkBeforePay(user, place.value, 1))));
        lines.AddLine("%s", text.c_str());
        added = true;
        return false;
      });
  // Puts the default colour back, since the condition and comparison lines go into the same prompt
  // after these.
  lines.SetColor(kPromptDefaultColour);
  return added;
}

bool GoodsUI::createConditionPrompt(SuPrompt* prompt) {
  const TradeCharacter* user = GetTradeUser();
  if (user == nullptr || goods_ == nullptr || prompt == nullptr) return false;
  const ClientGoods::Place& condition = goods_->condition();
  bool added = false;
  SuPromptLines lines(*prompt);
  if (condition.type != 0) {
    // An unknown condition type is passed over without a log entry, unlike an unknown price type.
    if (ConditionFunc* kind =
            ConditionFuncManager::getInstance().getConditionFunc(condition.type)) {
      std::string text;
      if (kind->getString(condition.value, text)) {
        lines.SetColor(TradeColourRgba(payColour(kind->isOK(user, condition.value))));
        lines.AddLine("%s", text.c_str());
        added = true;
      }
    }
  }
  // Reached with or without a condition line, so whatever is added to the prompt next starts in
  // the default colour.
  lines.SetColor(kPromptDefaultColour);
  return added;
}

}  // namespace cvdata
