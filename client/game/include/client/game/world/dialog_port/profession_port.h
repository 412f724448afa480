#pragma once
// The profession dialog's operations on the dialog port.
#include <cstdint>

#include "client/game/world/dialog_port/dialog_port_group.h"

namespace cvgame::world {

// The calls of the profession dialog (CDlgProfession) that carry texts or records.
class ProfessionPort : public DialogPortGroup {
 public:
  // One of the user's professions: its experience, experience limit,
  // sub-type, and a recipe learnt.
  virtual bool setExp(uint16_t profession, uint32_t experience) {
    (void)profession, (void)experience;
    absent("CDlgProfession", "setExp");
    return false;
  }
  virtual bool setExpLimit(uint16_t profession, uint32_t limit) {
    (void)profession, (void)limit;
    absent("CDlgProfession", "setExpLimit");
    return false;
  }
  virtual bool setSubType(uint16_t profession, uint32_t subType) {
    (void)profession, (void)subType;
    absent("CDlgProfession", "setSubType");
    return false;
  }
  virtual bool addRecipe(uint16_t profession, uint16_t recipe) {
    (void)profession, (void)recipe;
    absent("CDlgProfession", "addRecipe");
    return false;
  }
  // Shows the dialog when hidden, hides it when shown.
  virtual void toggleProfession() { absent("CDlgProfession", "toggle"); }
};

}  // namespace cvgame::world
