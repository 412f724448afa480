#pragma once
// The own stall's and the stall-buy dialog's layouts with every control
// their dialogs look up (the grids, the edits, the buttons, the title and
// the advertisement), for the headless tests of the dialogs and of the
// client's wiring.
#include <string>

#include "support/layout_writer.h"

namespace orvix::test {

inline std::string StallLayout() {
  LayoutControl window{"window", "stall", {16, 40, 360, 360}, {}, "", "default"};
  window.children.push_back({"cell", "stall.cell.item", {10, 30, 340, 136}, {}, "", ""});
  window.children.push_back({"cell", "stall.cell.pet", {10, 176, 340, 34}, {}, "", ""});
  window.children.push_back({"edit", "stall.edit.stallnametext", {10, 220, 340, 20}, {}, "", ""});
  window.children.push_back({"edit", "stall.edit.stalladtext", {10, 250, 340, 40}, {}, "", ""});
  window.children.push_back({"button", "stall.button.start", {10, 310, 100, 24}, {}, "", ""});
  window.children.push_back({"button", "stall.button.cancel", {120, 310, 100, 24}, {}, "", ""});
  window.children.push_back({"button", "stall.button.adrenew", {230, 310, 100, 24}, {}, "", ""});
  return WriteAttributeLayout({window});
}

inline std::string StallBuyLayout() {
  LayoutControl window{"window", "stallbuy", {16, 40, 300, 360}, {}, "", "default"};
  window.children.push_back(
      {"statictext", "stallbuy.statictext.title", {0, 6, 200, 16}, {}, "", ""});
  window.children.push_back({"cell", "stallbuy.cell.item", {10, 30, 280, 136}, {}, "", ""});
  window.children.push_back({"cell", "stallbuy.cell.pet", {10, 176, 280, 34}, {}, "", ""});
  window.children.push_back({"edit", "stallbuy.edit.moneynum", {10, 220, 200, 20}, {}, "", ""});
  window.children.push_back({"button", "stallbuy.button.buy", {220, 220, 70, 24}, {}, "", ""});
  window.children.push_back({"editlog", "stallbuy.editlog.ad", {10, 250, 280, 60}, {}, "", ""});
  return WriteAttributeLayout({window});
}

}  // namespace orvix::test
