#pragma once
// The main tool bar's layout: a frame with the nine buttons, the ranking
// control (a label), the soul-swap button and the soul orb's progress bar,
// with any one control left out.
#include <string>
#include <vector>

#include "support/layout_writer.h"

namespace client::hud::test {

inline const std::vector<std::string>& MainToolbarButtonNames() {
  static const std::vector<std::string> names = {
      "maintoolbar.button.item",   "maintoolbar.button.quest",    "maintoolbar.button.team",
      "maintoolbar.button.friend", "maintoolbar.button.guild",    "maintoolbar.button.system",
      "maintoolbar.button.skill",  "maintoolbar.button.bellbird", "maintoolbar.button.charater"};
  return names;
}

inline std::string MainToolbarLayout(const std::string& without = "") {
  using orvix::test::LayoutControl;
  LayoutControl window{"window", "maintoolbar.window", {120, 400, 400, 80}, {}, "", "default"};
  int32_t x = 4;
  for (const std::string& name : MainToolbarButtonNames()) {
    if (name != without) window.children.push_back({"button", name, {x, 50, 24, 24}});
    x += 28;
  }
  if (without != "maintoolbar.button.rank")
    window.children.push_back({"label", "maintoolbar.button.rank", {x, 50, 24, 24}});
  if (without != "maintoolbar.ball_button.soulexp")
    window.children.push_back({"button", "maintoolbar.ball_button.soulexp", {330, 4, 20, 20}});
  if (without != "maintoolbar.soulorb")
    window.children.push_back({"progressbar", "maintoolbar.soulorb", {300, 4, 40, 40}});
  return orvix::test::WriteAttributeLayout({window});
}

}  // namespace client::hud::test
