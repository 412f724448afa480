#pragma once
// The steps that the vehicle action, bone rotation and vehicle ability
// handlers share: the vehicle of a message, whether the local player rides
// it, and the test of a message's values against the world's bound.
#include <initializer_list>

#include "client/characters/client_char_user.h"
#include "client/game/vehicle/client_char_vehicle.h"
#include "client/game/world/game.h"
#include "orvix/kernel/logger.h"
#include "wire_mpid.h"

namespace cvgame::world {

// The vehicle of the map under the message's MPID; null when there is
// none (or the entry is no vehicle character).
inline cvgame::vehicle::CClientCharVehicle* messageVehicle(const CGame& game,
                                                           const cvgame::msg::Mpid& wire) {
  return dynamic_cast<cvgame::vehicle::CClientCharVehicle*>(game.lookupVehicle(toMpid(wire)));
}

// Whether the local player sits on a seat of the vehicle itself.
inline bool userRides(const client::characters::CClientCharUser* user,
                      const client::characters::CClientCharBase& vehicle) {
  return user != nullptr && user->_mpidVehicle == vehicle.MPID &&
         user->_cSeatPos != client::characters::kNoSeat;
}

// Every value a world coordinate (finite and within the world's bound).
inline bool allWorldValues(std::initializer_list<float> values) {
  for (float value : values)
    if (!isWorldCoordinate(value)) return false;
  return true;
}
inline bool allWorldValues(const float (&values)[3]) {
  return allWorldValues({values[0], values[1], values[2]});
}

// The Info line of a message refused for its values; -1.
inline int refuseOutOfWorld(const char* handler) {
  orvix::kernel::LogInfo("[CGame::%s] a value that is not finite or beyond the world refused\r\n",
                         handler);
  return -1;
}

}  // namespace cvgame::world
