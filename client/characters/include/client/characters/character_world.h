#pragma once
// What the characters need of the game around them, without depending on
// the game object: the local player, lookups by entity id, the game stage,
// the level record, the position hook and the list of scene effects that
// hang on characters. The game object implements it and sets it at
// start-up; until then, and whenever it is cleared, an empty world answers
// nothing and writes one Info line per operation and run.
#include <cstdint>

#include "orvix/kernel/bx_mpid.h"

namespace client::characters {

class CClientCharBase;

// The game stage in which the world is shown and played.
inline constexpr int32_t kGameStageInGame = 4;

class CharacterWorld {
 public:
  virtual ~CharacterWorld() = default;
  // The local player; null while there is none.
  virtual CClientCharBase* GetUser() = 0;
  // The world character with the id; null when the world has none.
  virtual CClientCharBase* LookupChar(const orvix::kernel::bxMPID& id) = 0;
  // The level being played; 0 while none is loaded.
  virtual int32_t getLevel() = 0;
  // The game stage (4 in game).
  virtual int32_t getStage() = 0;
  // A world character moved to a new position.
  virtual void onCharPositionChanged(CClientCharBase* character) = 0;
  // Removes every record of the scene effects attached to characters whose
  // owner is the character, taking its node out of the scene.
  virtual void removeAttachedEffects(const CClientCharBase* owner) = 0;
};

// The world in force; never null (the empty world when none is set).
CharacterWorld& characterWorld();
// Sets the world; null sets the empty world again. Main thread only.
void setCharacterWorld(CharacterWorld* world);

}  // namespace client::characters
