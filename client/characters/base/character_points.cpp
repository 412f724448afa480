// The characters' entries of the census of registration points.
#include "client/characters/character_points.h"

#include "base/client_char_scope.h"
#include "orvix/kernel/points.h"

namespace client::characters {

// Declares by name the points through which the characters are supplied with outside services,
// each with a short description, and ends with those of the absent members.
void declareCharacterPoints() {
  using orvix::kernel::DeclarePoint;
  // The names are keys: setCharacterWorld marks "CharacterWorld" as filled, so both spellings must
  // stay the same.
  DeclarePoint("CharacterWorld", "the game object's answers to the characters");
  DeclarePoint("UserDialogs", "the local player's dialogs");
  DeclarePoint("CharEffects",
               "the characters' effects: state effects, footsteps, footprints and ripples");
  DeclarePoint("CharKindPoints", "the characters' kind points: head icons and model variants");
  DeclarePoint("SoundWorldHooks", "the sound table's listener and followed characters");
  DeclarePoint("UserStateHook", "the local player's state report");
  DeclarePoint("SkillBookHooks", "the skill book: its skill database and learned records");
  declareAbsentMemberPoints();
}

}  // namespace client::characters
