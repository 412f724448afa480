// The vehicle tool bar over the game object.
#include "client/shell/vehicle_toolbar_wiring.h"

#include "client/characters/client_char_user.h"
#include "client/game/world/game.h"
#include "client/hud/common/network_delay.h"
#include "client/hud/toolbars/vehicle_toolbar.h"
#include "orvix/kernel/points.h"

namespace client::shell {

namespace {

using client::hud::CDlgVehicleMainToolbar;

// Connects the vehicle tool bar to the running game and lets other client code drive the bar.
// WireVehicleToolbar hands the bar a world object that looks up the current game and its user
// again on each query, so no game pointer is kept between calls. Commands then arrive either as
// operation names in VehicleToolbarDialogCall or through the free functions. Those that use
// existing() treat a null tool bar as nothing to do or report.
client::characters::CClientCharBase* localUser() {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  return game != nullptr ? game->getUser() : nullptr;
}

// Without a current game or user the queries answer false, null or 0, so the tool bar needs no
// checks of its own for those states.
class GameVehicleToolbarWorld : public client::hud::VehicleToolbarWorld {
 public:
  bool hasUser() override { return localUser() != nullptr; }
  bool hasVehicle() override {
    client::characters::CClientCharBase* user = localUser();
    return user != nullptr && user->getVehicle() != nullptr;
  }
  const client::characters::VehicleSeat* seat() override {
    client::characters::CClientCharBase* user = localUser();
    return user != nullptr ? user->getVehicleSeat() : nullptr;
  }
  int32_t regionSelectKind() override {
    cvgame::world::CGame* game = cvgame::world::currentGame();
    return game != nullptr ? game->regionSelectKind() : 0;
  }
  void requestLeaveVehicle() override {
    if (cvgame::world::CGame* game = cvgame::world::currentGame()) game->requestLeaveVehicle();
  }
  int32_t averageDelay() override {
    return client::hud::NetworkDelay::Instance().getAverageDelay();
  }
};

// The other two tool bars follow through the game's dialog point, which
// their own rows answer.
void showOther(const char* name, bool show) {
  cvgame::world::gamePoints().dialogs.call(name, show ? "show" : "hide");
}

}  // namespace

void WireVehicleToolbar() {
  // Static because the tool bar side is given its address; a repeated call passes the same object.
  static GameVehicleToolbarWorld world;
  client::hud::SetVehicleToolbarWorld(&world);
  orvix::kernel::MarkPointFilled("GameDialogPort.CDlgVehicleMainToolbar", true);
}

// Returns false for an unknown operation, with answer already set to 0.
bool VehicleToolbarDialogCall(std::string_view operation, int64_t value, int64_t& answer) {
  answer = 0;
  if (operation == "update") {
    // The value is in milliseconds and tickAutoUse gets seconds: 250 becomes 0.25.
    CDlgVehicleMainToolbar::Instance()->tickAutoUse(static_cast<float>(value) / 1000.0f);
  } else if (operation == "show" || operation == "hide") {
    CDlgVehicleMainToolbar::Instance()->Show(operation == "show", false);
  } else if (operation == "resetActionBar") {
    ResetVehicleActionBar();
  } else {
    return false;
  }
  return true;
}

// The experience and main tool bars take the opposite state, so showing this bar hides both.
void ShowVehicleToolbar(bool shown) {
  showOther("CDlgExpProgress", !shown);
  showOther("CDlgMainToolbar", !shown);
  CDlgVehicleMainToolbar::Instance()->Show(shown, false);
}

void ResetVehicleActionBar() { CDlgVehicleMainToolbar::Instance()->resetActionBar(); }

bool HasVehicleActionEntry(uint32_t index) {
  CDlgVehicleMainToolbar* toolbar = CDlgVehicleMainToolbar::existing();
  client::hud::ActionBar* bar = toolbar != nullptr ? toolbar->actionBar() : nullptr;
  return bar != nullptr && index < bar->entryCount();
}

void SetVehicleActionLevel(uint32_t index, uint32_t level) {
  CDlgVehicleMainToolbar* toolbar = CDlgVehicleMainToolbar::existing();
  client::hud::ActionBar* bar = toolbar != nullptr ? toolbar->actionBar() : nullptr;
  // An index equal to the entry count is already out of range and is ignored.
  if (bar == nullptr || index >= bar->entryCount()) return;
  // Only the low 8 bits of the level are passed on, so callers must stay within 0 to 255.
  bar->setSkillLevel(static_cast<int32_t>(index), static_cast<uint8_t>(level));
  bar->update(static_cast<int32_t>(index));
}

void SetVehicleHPBar(int32_t bar, int32_t hp, int32_t maxHp) {
  CDlgVehicleMainToolbar* toolbar = CDlgVehicleMainToolbar::Instance();
  // The setters take the maximum first, the reverse of this function's parameters. A bar number
  // other than 0, 1 or 2 changes nothing.
  switch (bar) {
    case 0: toolbar->setRootHP(maxHp, hp); break;
    case 1: toolbar->setLeftHP(maxHp, hp); break;
    case 2: toolbar->setRightHP(maxHp, hp); break;
    default: break;
  }
}

void ClearVehicleHPBar(int32_t bar) { SetVehicleHPBar(bar, 0, 0); }

uint16_t VehicleAutoUseSkill() {
  const CDlgVehicleMainToolbar* toolbar = CDlgVehicleMainToolbar::existing();
  return toolbar != nullptr ? static_cast<uint16_t>(toolbar->autoUseSkillId() & 0xFFFF) : 0;
}

}  // namespace client::shell
