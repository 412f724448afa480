#pragma once
// What the main screen's maps reach of the game: the local player's
// position. One object is set at start-up (the shell's, which asks the
// game); the base answers as a world without a game: no player. Main
// thread only.

namespace client::hud {

class MapWorld {
 public:
  virtual ~MapWorld() = default;

  // The local player's ground position (world x and z); false without a
  // local player.
  virtual bool localPlayerPosition(float& /*x*/, float& /*z*/) { return false; }
};

// The world the maps use: the one set, or the base.
MapWorld& mapWorld();
// Null sets the base back; the caller keeps the object alive while set.
void SetMapWorld(MapWorld* world);

}  // namespace client::hud
