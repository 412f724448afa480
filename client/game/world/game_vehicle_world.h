#pragma once
// The game object as its vehicles and seats see it (VehicleWorld): the
// characters by entity type, the mouse operation and the vehicle tool bar
// through the dialog port. Made by the game object, set while it lives.
#include <memory>

namespace cvgame::vehicle {
class VehicleWorld;
}

namespace cvgame::world {

class CGame;

std::unique_ptr<cvgame::vehicle::VehicleWorld> makeGameVehicleWorld(CGame& game);

}  // namespace cvgame::world
