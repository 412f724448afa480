#pragma once
// The teachers' operations on the dialog port: the teaching lists.
#include "client/game/world/dialog_port/dialog_port_group.h"

namespace cvgame::world {

// The calls of the recipe and skill teachers (CDlgTeach, CDlgTeachRecipes, CDlgTeachSkills) that
// carry texts or records.
class TeachingPort : public DialogPortGroup {
 public:
};

}  // namespace cvgame::world
