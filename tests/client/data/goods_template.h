#pragma once
// A shop's template goods entry built in a dialog the way a shop binds it
// from its layout: the frame, the item cell, the name and condition labels,
// the money field, the cover and the price window with four slots of an
// icon cell over an amount label; and a plain player. Used by the widget
// tests, the screen check and the benchmark.
#include <array>
#include <cstdint>

#include "client/data/trade_ui/goods_ui.h"
#include "orvix/engine/gui/dialog.h"

namespace cvdata::test {

using GoodsRect = std::array<int32_t, 4>;

// A player with a discount and one reputation rank for every reputation,
// and no script objects.
class PlainTradeUser : public TradeCharacter {
 public:
  float shopDiscount() const override { return discount; }
  uint32_t databaseId() const override { return 1; }
  int32_t reputationRank(uint16_t) const override { return rank; }
  luabind::object scriptObject() const override { return {}; }
  luabind::object actorTable() const override { return {}; }

  float discount = 0.0f;
  int32_t rank = 0;
};

struct GoodsTemplatePlan {
  GoodsRect dialog = {0, 0, 400, 300};
  GoodsRect entry = {10, 10, 180, 60};
  GoodsRect cell = {0, 0, 40, 40};
  GoodsRect name = {45, 0, 100, 16};
  GoodsRect condition = {45, 18, 100, 16};
  GoodsRect moneyPlace = {45, 36, 60, 20};
  GoodsRect pricePlace = {110, 36, 70, 20};
  int32_t slotSize = 16;  // each price slot: a cell of this size over a label
  int32_t labelHeight = 4;
};

// The dialog's window and the template entry in it, bound to ui, with the
// two places saved; false when a control could not be made.
inline bool BuildGoodsTemplate(orvix::engine::CDlgBase& dialog, GoodsUI& ui,
                               const GoodsTemplatePlan& plan = {}) {
  auto make = [&](const char* type, const GoodsRect& rect,
                  orvix::engine::Widget* parent) -> orvix::engine::Widget* {
    auto* entry = dialog.createCtrl(type, "", "", "", rect.data(), nullptr,
                                    dynamic_cast<orvix::engine::Container*>(parent), 3);
    return entry != nullptr ? entry->widget.get() : nullptr;
  };
  orvix::engine::Widget* frame = make("window", plan.dialog, nullptr);
  orvix::engine::Widget* entry = frame != nullptr ? make("window", plan.entry, frame) : nullptr;
  if (entry == nullptr) return false;
  GoodsUI::assign(ui._pWindow, entry);
  GoodsUI::assign(ui._pCellItem, make("cell", plan.cell, entry));
  GoodsUI::assign(ui._pLabelItem, make("label", plan.name, entry));
  GoodsUI::assign(ui._pLabelCondition, make("label", plan.condition, entry));
  GoodsUI::assign(ui._pEditLogGold, make("editlog", plan.moneyPlace, entry));
  GoodsUI::assign(ui._pLabelCover, make("label", {0, 0, plan.entry[2], plan.entry[3]}, entry));
  GoodsUI::assign(ui._pPriceWindow, make("window", plan.pricePlace, entry));
  if (!ui._pCellItem || !ui._pLabelItem || !ui._pLabelCondition || !ui._pEditLogGold ||
      !ui._pLabelCover || !ui._pPriceWindow)
    return false;
  ui._pCellItem->setItemCount(1);
  const int32_t step = plan.slotSize + 1;
  for (int i = 0; i < GoodsUI::kPriceSlots; ++i) {
    PriceUI& slot = ui._PriceUI[i];
    GoodsUI::assign(slot._pCell, make("cell", {i * step, 0, plan.slotSize, plan.slotSize},
                                      ui._pPriceWindow.get()));
    GoodsUI::assign(slot._pLabel,
                    make("label", {i * step, plan.slotSize, plan.slotSize, plan.labelHeight},
                         ui._pPriceWindow.get()));
    if (!slot._pCell || !slot._pLabel) return false;
    slot._pCell->setItemCount(1);
  }
  ui.saveEditLogGoldRect();
  ui.savePriceWindowRect();
  return true;
}

}  // namespace cvdata::test
