#pragma once
// The teachers' operations on the dialog port: the teaching lists and the
// teacher's showing.
#include <array>
#include <cstdint>
#include <span>

#include "client/game/world/dialog_port/dialog_port_group.h"

namespace cvgame::world {

// The calls of the recipe and skill teachers (CDlgTeach, CDlgTeachRecipes, CDlgTeachSkills).
class TeachingPort : public DialogPortGroup {
 public:
  // The skill teacher's list: 11-byte entries (u16 skill id, u8 level,
  // eight bytes of its own), which replace its list; its greeting names
  // the local player and its selection resets.
  virtual void setTeachSkills(std::span<const std::array<uint8_t, 11>> /*entries*/) {
    absent("CDlgTeachSkills", "setTeachList");
  }
  // The recipe teacher's list of 8-byte entries, as the skills'.
  virtual void setTeachRecipes(std::span<const std::array<uint8_t, 8>> /*entries*/) {
    absent("CDlgTeachRecipes", "setTeachList");
  }
  // Whether the recipe and skill teacher's dialog is shown (false while
  // no teacher answers).
  virtual bool teachShown() {
    absent("CDlgTeach", "isShow");
    return false;
  }
  // Opens the teacher's list again in the dialog's own opening mode (the
  // game gives 1 once a recipe is learnt).
  virtual void openTeachList(uint8_t mode) {
    (void)mode;
    absent("CDlgTeach", "openTeachList");
  }
};

}  // namespace cvgame::world
