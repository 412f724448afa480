#pragma once
// The bank's layout ("bank.xml") for the tests: the five page boxes and
// the item grid in one window. No test framework.
#include <string>

#include "client/dialogs/items/dlg_bank.h"
#include "support/layout_writer.h"

namespace client::dialogs::test {

inline std::string BankLayout() {
  using orvix::test::LayoutControl;
  LayoutControl window{"window", "bank", {20, 40, 240, 330}, {}, "", "default"};
  for (int page = 0; page < CDlgBank::kPageCount; ++page)
    window.children.push_back({"checkbox",
                               "bank.checkbox." + std::to_string(page),
                               {10 + page * 40, 10, 30, 20},
                               {},
                               "",
                               ""});
  window.children.push_back({"cell", "bank.cell.item", {10, 40, 220, 280}, {}, "", ""});
  return orvix::test::WriteAttributeLayout({window});
}

}  // namespace client::dialogs::test
