// The world the vehicles ask: the empty one answers nothing until the game
// sets its own, and again once it is cleared.
#include "client/game/vehicle/vehicle_world.h"

#include <gtest/gtest.h>

namespace {

using cvgame::vehicle::setVehicleWorld;
using cvgame::vehicle::vehicleWorld;
using cvgame::vehicle::VehicleWorld;

class AxisModeWorld : public VehicleWorld {
 public:
  int32_t axisMode() override { return 3; }
};

TEST(VehicleWorldInForce, TheEmptyWorldAnswersUntilOneIsSetAndAfterItIsCleared) {
  EXPECT_EQ(vehicleWorld().axisMode(), 0);
  EXPECT_EQ(vehicleWorld().lookupChar(1, orvix::kernel::bxMPID(7, 8)), nullptr);
  EXPECT_EQ(vehicleWorld().skillInfo(100, 1), nullptr);
  AxisModeWorld world;
  setVehicleWorld(&world);
  EXPECT_EQ(&vehicleWorld(), &world);
  EXPECT_EQ(vehicleWorld().axisMode(), 3);
  setVehicleWorld(nullptr);
  EXPECT_NE(&vehicleWorld(), &world);
  EXPECT_EQ(vehicleWorld().axisMode(), 0);
}

}  // namespace
