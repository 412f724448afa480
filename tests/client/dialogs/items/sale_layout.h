#pragma once
// The sale dialog's layout ("Sale.xml") and the sale packet's
// ("SalePacket.xml") for the tests: seven rows of buy button, cell, name,
// price, date, contact button and bought sign; the eight category boxes,
// the three sort boxes, search, pages, refresh and clear; the packet's one
// grid of places. No test framework.
#include <string>

#include "support/layout_writer.h"

namespace client::dialogs::test {

inline std::string SaleLayout() {
  using orvix::test::LayoutControl;
  LayoutControl window{"window", "sale", {10, 10, 620, 440}, {}, "", "default"};
  auto add = [&window](const char* type, const std::string& id, std::array<int32_t, 4> rect) {
    window.children.push_back({type, id, rect, {}, "", ""});
  };
  for (int row = 0; row < 7; ++row) {
    const std::string n = std::to_string(row);
    const int32_t y = 60 + row * 44;
    add("cell", "sale.cell.item" + n, {10, y, 40, 40});
    window.children.back().attributes = {{"cellwidth", "36"}, {"cellheight", "36"}, {"count", "1"}};
    add("label", "sale.label.itemname" + n, {56, y, 180, 18});
    add("label", "sale.label.price" + n, {56, y + 20, 120, 18});
    add("label", "sale.label.date" + n, {240, y, 160, 18});
    add("label", "sale.statictext.green" + n, {410, y, 40, 18});
    add("button", "sale.button.buy" + n, {460, y, 60, 22});
    add("button", "sale.button.contact" + n, {530, y, 60, 22});
    add("edit", "sale.edit.sellername" + n, {240, y + 20, 160, 18});
  }
  for (int c = 0; c < 8; ++c)
    add("checkbox", "sale.checkbox.type" + std::to_string(c), {10 + c * 60, 10, 56, 18});
  add("checkbox", "sale.checkbox.namesort", {10, 34, 60, 18});
  add("checkbox", "sale.checkbox.pricesort", {80, 34, 60, 18});
  add("checkbox", "sale.checkbox.timesort", {150, 34, 60, 18});
  add("edit", "sale.edit.search", {230, 34, 120, 18});
  add("button", "sale.button.search", {360, 34, 50, 18});
  add("button", "sale.button.prevpage", {10, 380, 40, 22});
  add("edit", "sale.edit.page", {60, 380, 40, 22});
  add("label", "sale.label.page", {104, 380, 40, 22});
  add("button", "sale.button.nextpage", {150, 380, 40, 22});
  add("button", "sale.button.refresh", {420, 380, 60, 22});
  add("button", "sale.button.clear", {490, 380, 60, 22});
  return orvix::test::WriteAttributeLayout({window});
}

inline std::string SalePacketLayout() {
  using orvix::test::LayoutControl;
  LayoutControl window{"window", "salepacket", {300, 100, 180, 120}, {}, "", "default"};
  window.children.push_back({"cell", "salepacket.cell.item", {10, 30, 160, 80}, {}, "", ""});
  window.children.back().attributes = {{"cellwidth", "36"}, {"cellheight", "36"}, {"count", "8"}};
  return orvix::test::WriteAttributeLayout({window});
}

}  // namespace client::dialogs::test
