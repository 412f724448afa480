#pragma once
// The gem removal's layout ("gemRemove.xml") for the tests: the gold
// text (a label, or a rich text box), the equipment, activator and gem
// cells, OK and cancel in one window, or all but the control named. No
// test framework.
#include <array>
#include <string>
#include <utility>

#include "support/layout_writer.h"

namespace client::dialogs::test {

inline constexpr std::array<const char*, 6> kGemRemoveControls = {"gemRemove.statictext.GoldWanted",
                                                                  "gemRemove.cell.equip",
                                                                  "gemRemove.cell.activator",
                                                                  "gemRemove.cell.gem",
                                                                  "gemRemove.button.ok",
                                                                  "gemRemove.button.cancel"};

inline std::string GemRemoveLayout(const std::string& without = "",
                                   const std::string& goldType = "label") {
  using orvix::test::LayoutControl;
  LayoutControl window{"window", "gemRemove", {20, 60, 220, 200}, {}, "", "default"};
  auto add = [&](LayoutControl control) {
    if (control.id != without) window.children.push_back(std::move(control));
  };
  add({goldType, "gemRemove.statictext.GoldWanted", {10, 10, 200, 20}, {}, "", ""});
  add({"cell", "gemRemove.cell.equip", {10, 40, 40, 40}, {}, "", ""});
  add({"cell", "gemRemove.cell.activator", {60, 40, 40, 40}, {}, "", ""});
  add({"cell", "gemRemove.cell.gem", {10, 90, 160, 40}, {}, "", ""});
  add({"button", "gemRemove.button.ok", {10, 150, 80, 24}, {}, "OK", ""});
  add({"button", "gemRemove.button.cancel", {110, 150, 80, 24}, {}, "", ""});
  return orvix::test::WriteAttributeLayout({window});
}

}  // namespace client::dialogs::test
