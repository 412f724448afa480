#pragma once
// The inventory's layout ("item.xml") for the tests and the benchmarks:
// the five page boxes, the item grid, the money and token labels and the
// stall, give and split buttons in one window. No test framework.
#include <string>
#include <utility>

#include "client/dialogs/items/dlg_item.h"
#include "support/layout_writer.h"

namespace client::dialogs::test {

// The seven controls of the inventory, or all but the one named.
inline std::string InventoryLayout(const std::string& without = "") {
  using orvix::test::LayoutControl;
  LayoutControl window{"window", "item", {300, 40, 240, 400}, {}, "", "default"};
  auto add = [&](LayoutControl control) {
    if (control.id != without) window.children.push_back(std::move(control));
  };
  for (int page = 0; page < CDlgItem::kPageCount; ++page)
    add({"checkbox",
         "item.checkbox." + std::to_string(page),
         {10 + page * 40, 10, 30, 20},
         {},
         "",
         ""});
  add({"cell", "item.cell.item", {10, 40, 220, 280}, {}, "", ""});
  add({"label", "item.statictext.money", {10, 330, 150, 20}, {}, "", ""});
  add({"label", "item.statictext.token", {10, 350, 150, 20}, {}, "", ""});
  add({"button", "item.button.stall", {10, 372, 60, 20}, {}, "", ""});
  add({"button", "item.button.give", {80, 372, 60, 20}, {}, "", ""});
  add({"button", "item.button.split", {150, 372, 60, 20}, {}, "", ""});
  return orvix::test::WriteAttributeLayout({window});
}

}  // namespace client::dialogs::test
