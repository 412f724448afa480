#pragma once
// The skill book's layout for the dialogs' tests: the twelve rows (icon
// cell, name box, up and down buttons), the page buttons and labels and
// the three tab boxes, or without some of them.
#include <array>
#include <cstdint>
#include <set>
#include <string>

#include "client/dialogs/character/skill_book.h"
#include "support/layout_writer.h"

namespace client::dialogs::test {

// The layout of the book; the controls named in `without` are left out.
inline std::string SkillBookLayout(const std::set<std::string>& without = {}) {
  orvix::test::LayoutControl window{"window", "skill", {0, 0, 300, 480}};
  auto add = [&](const char* type, const std::string& id, std::array<int32_t, 4> rect) {
    if (without.count(id) == 0) window.children.push_back({type, id, rect});
  };
  for (int32_t row = 0; row < kSkillRowsPerPage; ++row) {
    const std::string prefix = std::to_string(row);
    const int32_t y = 30 + row * 34;
    add("cell", "skill.cell." + prefix, {8, y, 32, 32});
    add("editlog", "skill.editlog." + prefix + ".name", {44, y, 160, 16});
    add("button", "skill.button." + prefix + ".up", {210, y, 16, 16});
    add("button", "skill.button." + prefix + ".down", {230, y, 16, 16});
  }
  add("button", "skill.button.prevpage", {8, 440, 30, 20});
  add("button", "skill.button.nextpage", {120, 440, 30, 20});
  add("label", "skill.label.page", {50, 440, 60, 20});
  add("label", "skill.label.prepage", {8, 460, 30, 16});
  add("label", "skill.label.nextpage", {120, 460, 30, 16});
  for (int32_t tab = 0; tab < 3; ++tab)
    add("checkbox", "skill.checkbox." + std::to_string(tab), {8 + tab * 40, 4, 36, 20});
  return orvix::test::WriteAttributeLayout({window});
}

}  // namespace client::dialogs::test
