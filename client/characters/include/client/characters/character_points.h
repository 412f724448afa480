#pragma once
// The characters' entries of the census of registration points: the
// interfaces the characters reach the world through (the game, the
// local player's dialogs, the effects, the kind points, the sound world,
// the local player's state report) and the script members not built yet.
namespace client::characters {

// Declares every point below (again: no change).
void declareCharacterPoints();

}  // namespace client::characters
