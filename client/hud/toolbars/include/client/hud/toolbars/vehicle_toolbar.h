#pragma once
// The vehicle tool bar: shown instead of the main tool bar while the local
// player sits in a vehicle seat. It is a main tool bar: the nine buttons,
// the ranking control, the presses on its grid, the slots' tooltips and
// the bar's clearing on hide come from MainToolbar. Its cell grid shows
// the eight skills of the seat as vehicle entries of its own action bar
// (behind MainToolbar's bar); a seat skill that the scripts declare
// repeatable ("SKILLEFFECT.isAutoUse") is used again each time its
// cool-down has passed (plus the network's average delay) until the player
// uses the slot again, the scripts stop it on the use of another slot
// ("SKILLEFFECT.isStopAutoUse") or the bar is hidden. The
// repeating slot's cell item wears the "gui_teambutton" shader. It also
// carries the vehicle window and leave buttons, three health bars for the
// vehicle's parts, a copy of the experience bar and the seat's unspent
// skill points. Every control is optional. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <luabind/object.hpp>
#include <luabind/scope.hpp>

#include "client/hud/actionbar/script_action_bar.h"
#include "client/hud/common/dialog_family.h"
#include "client/hud/toolbars/main_toolbar.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"

namespace client::characters {
class VehicleSeat;
}

namespace client::hud {

// What the tool bar reads of the game. The base world has no local
// player, no area selection and no network delay; leaving writes an Info
// line.
class VehicleToolbarWorld {
 public:
  virtual ~VehicleToolbarWorld() = default;
  virtual bool hasUser() { return false; }
  // The local player's vehicle, and the seat it sits in (null: none).
  virtual bool hasVehicle() { return false; }
  virtual const client::characters::VehicleSeat* seat() { return nullptr; }
  // The kind of the area selection running (0 none; 3 a vehicle's).
  virtual int32_t regionSelectKind() { return 0; }
  virtual void requestLeaveVehicle();
  // The network's average delay in ms.
  virtual int32_t averageDelay() { return 0; }
};

VehicleToolbarWorld& vehicleToolbarWorld();
void SetVehicleToolbarWorld(VehicleToolbarWorld* world);

class CDlgVehicleMainToolbar : public FamilyDialog<CDlgVehicleMainToolbar, MainToolbar> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgVehicleMainToolbar";
  static constexpr const char* kRepeatShader = "gui_teambutton";
  static constexpr uint8_t kSeatSkillOrigin = 14;
  static constexpr int32_t kSeatSkills = 8;

  CDlgVehicleMainToolbar() = default;
  ~CDlgVehicleMainToolbar() override;

  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  void Show(bool show, bool notify) override;
  void onInitDlg() override;

  // Refills the bar from the player's seat: the leave button by the seat's
  // permission, its eight skills (origin 14 + the seat's position), the
  // seat's default skill selected, every cell drawn.
  void resetActionBar();
  // A use of the slot from a click or a digit key: a second use of the
  // repeating slot stops the repeat; a repeatable skill starts it.
  void use(int32_t slot);
  void startAutoUse(int32_t slot, int32_t interval);
  void stopAutoUse();
  // The frame's step of the repeat (frame interval in seconds).
  void tickAutoUse(float seconds);
  // "updateCD": the cells drawn again; when the cool-down object's "check"
  // answers 0 or less outside a vehicle's area selection, the pending use
  // is retried. Always true.
  bool luaUpdateCD(const luabind::object& cooldown);
  // The cool-down object's "getDelayTime" in ms; 0 when there is none.
  static int32_t getDelayTime(const luabind::object& cooldown);
  void updateSkillPoints(int32_t points);
  void setRootHP(int32_t maximum, int32_t current);
  void setLeftHP(int32_t maximum, int32_t current);
  void setRightHP(int32_t maximum, int32_t current);
  void setExpBar(int32_t maximum, int32_t position, const std::string& caption);

  // The bar over the grid (null without the grid); MainToolbar owns it.
  ActionBar* actionBar() const { return actionBar_; }
  int32_t autoUseSlot() const { return autoUseSlot_; }
  int32_t autoUseInterval() const { return autoUseInterval_; }
  uint32_t autoUseSkillId() const { return autoUseSkillId_; }
  int32_t autoUseCountdown() const { return autoUseCountdown_; }

 protected:
  // The seat's bar: an ActionBar behind the tool bar's bar interface.
  std::unique_ptr<ToolbarSkillBar> makeSkillBar() override;

 private:
  void setPartHP(orvix::engine::GUI_progressbar* bar, int32_t maximum, int32_t current);
  // A left or right part: disabled with no caption without a maximum.
  void setSidePartHP(orvix::engine::GUI_progressbar* bar, int32_t maximum, int32_t current);
  // The script side (vehicle_toolbar_scripts.cpp): the kept function of
  // the name asked with the seven integers (false when missing or not
  // true), the vehicle window, and the show hooks of the vehicle scripts.
  static bool askAutoUse(const char* name, uint16_t id, uint8_t level);
  static void showVehicleDialog();
  static void showScripts(bool show);
  void setSlotShader(int32_t slot, const char* shader);

  ActionBar* actionBar_ = nullptr;
  orvix::utils::AutoRef<orvix::engine::GUI_button> infoButton_;
  orvix::utils::AutoRef<orvix::engine::GUI_button> leaveButton_;
  orvix::utils::AutoRef<orvix::engine::GUI_progressbar> leftHpBar_;
  orvix::utils::AutoRef<orvix::engine::GUI_progressbar> rightHpBar_;
  orvix::utils::AutoRef<orvix::engine::GUI_progressbar> rootHpBar_;
  orvix::utils::AutoRef<orvix::engine::GUI_progressbar> expBar_;
  orvix::utils::AutoRef<orvix::engine::GUI_label> skillPointLabel_;
  int32_t autoUseSlot_ = -1;
  int32_t autoUseInterval_ = 0;
  uint32_t autoUseSkillId_ = 0;
  int32_t autoUseCountdown_ = 0;
  // The part of a millisecond that the frames' intervals left over, so
  // frames shorter than a millisecond still count down.
  double autoUseFraction_ = 0.0;
};

// Registers the class "CDlgVehicleMainToolbar" (on "MainToolbar"; "updateCD",
// "updateSkillPoints") for the dialog step's list.
luabind::scope vehicleToolbarClass();

}  // namespace client::hud
