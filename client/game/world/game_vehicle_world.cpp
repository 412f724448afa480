// What the vehicles and their seats ask of the game object, answered from
// its own state; what the game keeps nowhere yet (the axis mode, the game
// clock, the level lists, the seat camera, the running area selection and
// the skill book) stays with the empty world's answers.
#include "game_vehicle_world.h"

#include "client/game/vehicle/vehicle_world.h"
#include "client/game/world/game.h"

namespace cvgame::world {

namespace {

using client::characters::CClientCharBase;

class GameVehicleWorld : public cvgame::vehicle::VehicleWorld {
 public:
  explicit GameVehicleWorld(CGame& game) : game_(game) {}

  CClientCharBase* lookupChar(uint32_t type, const orvix::kernel::bxMPID& id) override {
    return type <= 0xFF ? game_.LookupChar(static_cast<uint8_t>(type), id) : nullptr;
  }
  float frameStep() override { return game_.m_fLastFrameSeconds; }
  int32_t mouseOperation() override { return game_.getMouseOperation(); }
  int32_t regionSelectMode() override { return game_.regionSelectKind(); }
  void setMouseOperation(int32_t operation, bool force) override {
    game_.SetMouseOperation(operation, force);
  }
  void showVehicleToolbars(bool vehicle) override {
    game_.dialogPort().showVehicleToolbar(vehicle);
  }
  void setVehicleBarHP(int32_t bar, int32_t hp, int32_t maxHp) override {
    game_.dialogPort().setVehicleHPBar(bar, hp, maxHp);
  }
  void clearVehicleBarHP(int32_t bar) override { game_.dialogPort().clearVehicleHPBar(bar); }
  void resetVehicleActionBar() override { game_.dialogPort().resetVehicleActionBar(); }

 private:
  CGame& game_;
};

}  // namespace

std::unique_ptr<cvgame::vehicle::VehicleWorld> makeGameVehicleWorld(CGame& game) {
  return std::make_unique<GameVehicleWorld>(game);
}

}  // namespace cvgame::world
