#pragma once
// The give dialog's layout ("give.xml") for the tests: the title, the
// item's name, the count box with its caption, the gold box, OK and
// cancel in one window. No test framework.
#include <string>

#include "support/layout_writer.h"

namespace client::dialogs::test {

inline std::string GiveLayout() {
  using orvix::test::LayoutControl;
  LayoutControl window{"window", "give", {16, 100, 200, 152}, {}, "", "default"};
  window.children.push_back({"label", "give.label.title", {12, 10, 176, 16}, {}, "", ""});
  window.children.push_back({"label", "give.label.item", {12, 34, 176, 16}, {}, "", ""});
  window.children.push_back({"label", "give.label.itemcount", {12, 58, 56, 18}, {}, "Count", ""});
  window.children.push_back({"edit", "give.edit.item", {72, 58, 116, 18}, {}, "", ""});
  window.children.push_back({"edit", "give.edit.gold", {72, 84, 116, 18}, {}, "", ""});
  window.children.push_back({"button", "give.button.ok", {24, 116, 64, 24}, {}, "OK", ""});
  window.children.push_back({"button", "give.button.cancel", {112, 116, 64, 24}, {}, "", ""});
  return orvix::test::WriteAttributeLayout({window});
}

}  // namespace client::dialogs::test
