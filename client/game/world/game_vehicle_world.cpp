// What the vehicles and their seats ask of the game object, answered from
// its own state: the characters, the world's positive axis, the clock
// since the game began and the frame step, the mouse operation and the
// running area selection, the seat camera, the tool bars through the dialog
// port, and the skill book through the characters' kind points.
#include "game_vehicle_world.h"

#include <chrono>

#include "client/characters/char_kind_points.h"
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
  // The game shows every character it keeps: none is held back for a
  // level that is not shown yet.
  bool isHiddenInLevelLists(const CClientCharBase&) override { return false; }
  int32_t axisMode() override { return static_cast<int32_t>(game_.positiveAxis()); }
  float gameTime() override {
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - began_).count();
  }
  float frameStep() override { return game_.m_fLastFrameSeconds; }
  int32_t mouseOperation() override { return game_.getMouseOperation(); }
  int32_t regionSelectMode() override { return game_.regionSelectKind(); }
  uint32_t regionSelectKey() override { return game_.m_regionSelection.skillKey; }
  void setMouseOperation(int32_t operation, bool force) override {
    game_.SetMouseOperation(operation, force);
  }
  void performRegionSelect() override { game_.confirmRegionSelect(); }
  void setSeatCamera(bool on) override { game_.m_bSeatCamera = on ? 1 : 0; }
  void showVehicleToolbars(bool vehicle) override {
    game_.dialogPort().showVehicleToolbar(vehicle);
  }
  void setVehicleBarHP(int32_t bar, int32_t hp, int32_t maxHp) override {
    game_.dialogPort().setVehicleHPBar(bar, hp, maxHp);
  }
  void clearVehicleBarHP(int32_t bar) override { game_.dialogPort().clearVehicleHPBar(bar); }
  void resetVehicleActionBar() override { game_.dialogPort().resetVehicleActionBar(); }
  const cvdata::SkillInfoClient* skillInfo(int32_t skill, int32_t level) override {
    return client::characters::charKindPoints().skillRecord(skill, level);
  }
  bool skillUseCheck(CClientCharBase& vehicle, int32_t, int32_t, int32_t skill, int32_t level,
                     int32_t) override {
    return client::characters::charKindPoints().skillConditionPasses(vehicle, skill, level);
  }

 private:
  CGame& game_;
  const std::chrono::steady_clock::time_point began_ = std::chrono::steady_clock::now();
};

}  // namespace

std::unique_ptr<cvgame::vehicle::VehicleWorld> makeGameVehicleWorld(CGame& game) {
  return std::make_unique<GameVehicleWorld>(game);
}

}  // namespace cvgame::world
