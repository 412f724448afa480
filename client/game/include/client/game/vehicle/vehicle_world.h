#pragma once
// What the vehicles and their seats ask of the game object around them
// without depending on it: characters by entity type, the level lists,
// the axis mode, the clock, the mouse operation and area selection, the
// seat camera and the vehicle tool bar. The game object sets it at
// start-up; until then, and whenever it is cleared, an empty world answers
// nothing and writes one Info line per operation and run. Main thread only.
#include <cstdint>

#include "orvix/kernel/bx_mpid.h"

namespace cvdata {
struct SkillInfoClient;
}

namespace client::characters {
class CClientCharBase;
}

namespace cvgame::vehicle {

class VehicleWorld {
 public:
  virtual ~VehicleWorld() = default;

  // The character of the entity type (1 player, 2 NPC, 8 vehicle, ...) and
  // id; null when the game has none.
  virtual client::characters::CClientCharBase* lookupChar(uint32_t type,
                                                          const orvix::kernel::bxMPID& id);
  // Whether the game keeps the character out of the scene in its level
  // lists (hidden until its level shows).
  virtual bool isHiddenInLevelLists(const client::characters::CClientCharBase& character);
  // The game's axis mode (1 to 4; another value: the default forward).
  virtual int32_t axisMode();
  // The game clock in seconds and the frame's time step.
  virtual float gameTime();
  virtual float frameStep();

  // The mouse operation (28 while an area selection runs) with its
  // selection mode and key; setting it (0 ends a selection) and performing
  // the running selection.
  virtual int32_t mouseOperation();
  virtual int32_t regionSelectMode();
  virtual uint32_t regionSelectKey();
  virtual void setMouseOperation(int32_t operation, bool force);
  virtual void performRegionSelect();

  // The seat camera flag (a seat with a camera bone), and the tool bars:
  // the vehicle's instead of the normal ones, or the normal ones back.
  virtual void setSeatCamera(bool on);
  virtual void showVehicleToolbars(bool vehicle);
  // The vehicle tool bar: an HP bar (0 to 2) set or cleared, and its
  // action bar refilled from the seat.
  virtual void setVehicleBarHP(int32_t bar, int32_t hp, int32_t maxHp);
  virtual void clearVehicleBarHP(int32_t bar);
  virtual void resetVehicleActionBar();

  // The skill book's record of the skill and level; null without one.
  virtual const cvdata::SkillInfoClient* skillInfo(int32_t skill, int32_t level);
  // The skill book's use check of a vehicle's skill from the bar.
  virtual bool skillUseCheck(client::characters::CClientCharBase& vehicle, int32_t barKind,
                             int32_t barSlot, int32_t skill, int32_t level, int32_t item);
};

// Writes the Info line of an operation that nobody answers, once per name
// and run.
void noteUnansweredVehicleWorld(const char* operation);

// The world in force; never null (the empty world when none is set).
VehicleWorld& vehicleWorld();
// Sets the world; null sets the empty world again.
void setVehicleWorld(VehicleWorld* world);

}  // namespace cvgame::vehicle
