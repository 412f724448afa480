// The vehicle tool bar: its names for the main tool bar, the seat's bar,
// the vehicle's clicks, the seat's skills, the repeat, the part bars.
#include "client/hud/toolbars/vehicle_toolbar.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "client/characters/client_char_base.h"
#include "client/hud/actionbar/action_bar_info.h"
#include "client/hud/common/dialog_controls.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/kernel/logger.h"

namespace client::hud {

namespace {

constexpr const char* kLabel = "[CDlgVehicleMainToolbar::resetActionBar]: ";
// Same order as the main bar's table, since the base reads it by position. The last entry names a
// cell grid, which makes the base ask makeSkillBar for a bar.
constexpr std::array<const char*, MainToolbar::kNames> kVehicleNames = {
    "maintoolbar_vehicle.button.item",     "maintoolbar_vehicle.button.quest",
    "maintoolbar_vehicle.button.team",     "maintoolbar_vehicle.button.friend",
    "maintoolbar_vehicle.button.guild",    "maintoolbar_vehicle.button.system",
    "maintoolbar_vehicle.button.skill",    "maintoolbar_vehicle.button.bellbird",
    "maintoolbar_vehicle.button.charater", "maintoolbar_vehicle.button.rank",
    "maintoolbar_vehicle.cell.skill"};
// The same value that MainToolbar::ProcessMsg returns for a handled event.
constexpr int32_t kHandled = 2;
constexpr int32_t kButtonSound = 15;

VehicleToolbarWorld*& setWorld() {
  static VehicleToolbarWorld* world = nullptr;
  return world;
}

// The seat's ActionBar as the tool bar's bar.
struct SeatSkillBar : ToolbarSkillBar {
  void addCell(orvix::engine::GUI_cell* grid) override { bar.addCell(grid); }
  void clearActionBarInfo() override { bar.clearActionBarInfo(); }
  void clearCell() override { bar.clearCell(); }
  void updateAll() override { bar.updateAll(); }
  bool createPrompt(int32_t slot, orvix::engine::SuPrompt* content) override {
    return bar.createPrompt(slot, content);
  }
  void use(int32_t slot) override { bar.use(slot); }
  void setActionBarMouseDown(int32_t slot) override { bar.setActionBarMouseDown(slot); }

  // Held by value, so the bar lives exactly as long as this adapter.
  ActionBar bar;
};

}  // namespace

void VehicleToolbarWorld::requestLeaveVehicle() {
  static bool noted = false;
  if (!noted)
    orvix::kernel::LogInfo("[VehicleToolbarWorld]requestLeaveVehicle: nothing to act on\n");
  noted = true;
}

VehicleToolbarWorld& vehicleToolbarWorld() {
  static VehicleToolbarWorld base;
  return setWorld() != nullptr ? *setWorld() : base;
}

void SetVehicleToolbarWorld(VehicleToolbarWorld* world) { setWorld() = world; }

CDlgVehicleMainToolbar::~CDlgVehicleMainToolbar() = default;

void CDlgVehicleMainToolbar::onInitDlg() {
  // The base binds from this table and calls makeSkillBar, so the names must be in place first.
  // Once it returns, actionBar_ is set if the grid was found.
  controlNames_ = kVehicleNames;
  MainToolbar::onInitDlg();
  BindControl(*this, infoButton_, "maintoolbar_vehicle.button.info");
  BindControl(*this, leaveButton_, "maintoolbar_vehicle.button.leave");
  BindControl(*this, leftHpBar_, "maintoolbar_vehicle.progressbar.lefthp");
  BindControl(*this, rightHpBar_, "maintoolbar_vehicle.progressbar.righthp");
  BindControl(*this, rootHpBar_, "maintoolbar_vehicle.progressbar.roothp");
  BindControl(*this, expBar_, "maintoolbar_vehicle.progressbar.exp");
  BindControl(*this, skillPointLabel_, "maintoolbar_vehicle.label.skillpoint");
  if (infoButton_) infoButton_->setClickSound(kButtonSound);
  if (leaveButton_) leaveButton_->setClickSound(kButtonSound);
  // Stays hidden until updateSkillPoints receives a positive number.
  if (skillPointLabel_) skillPointLabel_->setVisible(false);
}

std::unique_ptr<ToolbarSkillBar> CDlgVehicleMainToolbar::makeSkillBar() {
  auto bar = std::make_unique<SeatSkillBar>();
  // This pointer owns nothing. The adapter is on the heap, so handing its unique_ptr to the base
  // does not move the bar, and the address holds as long as the base keeps the adapter.
  actionBar_ = &bar->bar;
  return bar;
}

void CDlgVehicleMainToolbar::Show(bool show, bool notify) {
  // Has to come before the base's hide, which clears the cells: the repeating slot's shader is
  // taken off while its item can still be found.
  if (!show) stopAutoUse();
  MainToolbar::Show(show, notify);
  // Hiding emptied the entries, so they are read from the seat again on each show, before the
  // scripts hear of it.
  if (show) resetActionBar();
  showScripts(show);
}

void CDlgVehicleMainToolbar::resetActionBar() {
  VehicleToolbarWorld& world = vehicleToolbarWorld();
  const client::characters::VehicleSeat* seat = nullptr;
  const client::characters::VehicleSeatRecord* record = nullptr;
  // The checks below run in order, and seat and record are assigned inside them. If missing is
  // still null afterwards, both pointers are valid.
  const char* missing = nullptr;
  if (!world.hasUser())
    missing = "NULL == p_user!";
  else if (!world.hasVehicle())
    missing = "NULL == vehicle!";
  else if ((seat = world.seat()) == nullptr)
    missing = "NULL == seat!";
  else if ((record = seat->record()) == nullptr)
    missing = "NULL == seatinfo!";
  if (missing != nullptr) {
    orvix::kernel::LogError("%s%s \r\n", kLabel, missing);
    // The bar keeps the entries it had.
    return;
  }
  // Set before the bar is tested, so the leave button also follows the seat's permission in a
  // dialog without a grid.
  if (leaveButton_) leaveButton_->setEnable(record->leavevehicle);
  if (!actionBar_) {
    orvix::kernel::LogError("%sNULL == p_actionbar! \r\n", kLabel);
    return;
  }
  actionBar_->clearActionBarInfo();
  for (int32_t i = 0; i < kSeatSkills; ++i) {
    ActionBarVehicleInfo entry;
    entry._wSkillId = static_cast<uint16_t>(record->skill[i]);
    entry._cType = kBarSkill;
    entry._cPos = static_cast<uint8_t>(i);
    entry._nRefPos = i;
    entry._cSkillLvl = static_cast<uint8_t>(seat->skillLevel(static_cast<uint32_t>(i)));
    // The origin tells the seats apart: position 0 gives 14 and position 2 gives 16.
    entry._cFrom = static_cast<uint8_t>(kSeatSkillOrigin + seat->position());
    actionBar_->addActionBarInfo(entry);
  }
  actionBar_->setActiveIndex(ActionBar::kNone, false);
  actionBar_->setActiveIndex(record->effectskillindex, true);
  // Drawn once, after all entries and the selection are in place.
  actionBar_->updateAll();
}

int32_t CDlgVehicleMainToolbar::ProcessMsg(orvix::engine::GUIEvent* event) {
  // A null event leaves widget null and goes on to the base, which copes with it.
  orvix::engine::Widget* widget = event != nullptr ? event->widget.get() : nullptr;
  if (widget != nullptr && event->type == orvix::engine::kEventClick) {
    // widget is not null here, so an unbound button cannot match. Clicks handled in this block do
    // not reach the base classes.
    if (widget == infoButton_.get()) {
      showVehicleDialog();
      return kHandled;
    }
    if (widget == leaveButton_.get()) {
      vehicleToolbarWorld().requestLeaveVehicle();
      return kHandled;
    }
    // The seat's own use, with the repeat; without a bar the main tool
    // bar consumes the click.
    if (widget == cellGrid() && actionBar_) {
      use(static_cast<int32_t>(event->data1));
      return kHandled;
    }
  }
  return MainToolbar::ProcessMsg(event);
}

void CDlgVehicleMainToolbar::use(int32_t slot) {
  if (!actionBar_) return;
  // Checked before anything else: this click just ends the repeat and does not use the skill once
  // more.
  if (slot == autoUseSlot_) {
    stopAutoUse();
    return;
  }
  ActionBarInfo* entry = actionBar_->getActionBarInfo(slot);
  // An empty slot does nothing, and a running repeat goes on.
  if (entry == nullptr) return;
  const uint16_t id = entry->_wSkillId;
  const uint8_t level = entry->_cSkillLvl;
  if (askAutoUse("SKILLEFFECT.isAutoUse", id, level)) {
    int32_t mainId = 0, sharedId = 0;
    // Called for the two cool-down ids it fills in; its result is not looked at.
    entry->Validate(&mainId, &sharedId);
    ActionBarWorld& bars = actionBarWorld();
    const int32_t owner = entry->getOwnerType();
    if (bars.hasOwner(owner)) {
      int32_t delay = 0;
      // The longer cool-down sets the interval: 1500 and 4000 ms give 4000. An id of 0 or less is
      // skipped. The loop's id hides the skill's id, which is the one stored further down.
      for (int32_t id : {mainId, sharedId}) {
        if (id <= 0) continue;
        const int32_t time = getDelayTime(bars.cooldownObject(owner, id));
        if (time > delay) delay = time;
      }
      if (delay > 0) {
        startAutoUse(slot, delay);
        autoUseSkillId_ = id;
      } else {
        // Without a cool-down there is nothing to time a repeat by; the skill is still used once
        // below.
        orvix::kernel::LogError("[CDlgVehicleMainToolbar::use] cd time <= 0 !\r\n");
      }
    }
  } else if (autoUseSlot_ >= 0 && askAutoUse("SKILLEFFECT.isStopAutoUse", id, level)) {
    // If the scripts do not ask for a stop, the other slot is used once and the repeat keeps
    // running beside it.
    stopAutoUse();
  }
  actionBar_->setActiveIndex(slot, true);
  // The first use happens at once, and the countdown times just the later ones.
  actionBar_->use(slot);
}

void CDlgVehicleMainToolbar::setSlotShader(int32_t slot, const char* shader) {
  // A negative slot is accepted, so stopAutoUse may be called with no repeat running.
  if (!actionBar_ || slot < 0) return;
  int32_t local = 0;
  // Turns the bar's slot into a grid and an index within that grid; the item is found by the
  // latter.
  orvix::engine::GUI_cell* grid = actionBar_->findCell(slot, local);
  if (grid == nullptr) return;
  if (orvix::engine::GUI_cell_data* item = grid->getItemAt(local)) item->setShader(shader);
}

void CDlgVehicleMainToolbar::startAutoUse(int32_t slot, int32_t interval) {
  // A useless interval is ignored and leaves a running repeat as it was.
  if (interval <= 0) return;
  // A repeat moving to another slot takes its highlight along.
  if (autoUseSlot_ >= 0 && autoUseSlot_ != slot) setSlotShader(autoUseSlot_, nullptr);
  autoUseInterval_ = interval;
  autoUseSlot_ = slot;
  // Without a bar the slot and interval are recorded, but the countdown is not started.
  if (!actionBar_) return;
  setSlotShader(slot, kRepeatShader);
  autoUseCountdown_ = interval;
  autoUseFraction_ = 0.0;
}

void CDlgVehicleMainToolbar::stopAutoUse() {
  // Needs the old slot number, so it comes before the reset. A null shader takes the highlight
  // off.
  setSlotShader(autoUseSlot_, nullptr);
  // A slot of -1 alone keeps tickAutoUse idle, so the countdown may keep its old value.
  autoUseSlot_ = -1;
  autoUseInterval_ = 0;
  autoUseSkillId_ = 0;
}

void CDlgVehicleMainToolbar::tickAutoUse(float seconds) {
  if (autoUseSlot_ < 0 || autoUseCountdown_ <= 0) return;
  // Frames of 0.4 ms add up as 0.4, 0.8 and 1.2: the third one takes 1 ms off the countdown and
  // carries about 0.2 over.
  const double passed = static_cast<double>(seconds) * 1000.0 + autoUseFraction_;
  const double whole = std::isfinite(passed) && passed > 0 ? std::trunc(passed) : 0.0;
  autoUseFraction_ = whole > 0 ? passed - whole : std::max(passed, 0.0);
  // Limited to what is left, so the countdown ends at exactly 0 and the cast fits. A 10 second
  // frame with 1500 ms left causes one use, not several.
  const double lowered = std::min(whole, static_cast<double>(autoUseCountdown_));
  autoUseCountdown_ -= static_cast<int32_t>(lowered);
  if (autoUseCountdown_ > 0) return;
  if (actionBar_) {
    actionBar_->setActiveIndex(autoUseSlot_, true);
    // Goes to the bar directly. This dialog's own use would find the repeating slot and stop the
    // repeat.
    actionBar_->use(autoUseSlot_);
  }
  // The delay is added from the second wait on: with 80 ms of delay and an interval of 4000 the
  // next use comes after 4080 ms, while the first wait was 4000. Time beyond the end of the
  // countdown is not deducted.
  autoUseCountdown_ = vehicleToolbarWorld().averageDelay() + autoUseInterval_;
}

void CDlgVehicleMainToolbar::updateSkillPoints(int32_t points) {
  if (!skillPointLabel_) return;
  if (points > 0) {
    skillPointLabel_->setVisible(true);
    skillPointLabel_->setCaptionF("%d", points);
  } else {
    skillPointLabel_->setVisible(false);
  }
}

void CDlgVehicleMainToolbar::setPartHP(orvix::engine::GUI_progressbar* bar, int32_t maximum,
                                       int32_t current) {
  if (bar == nullptr) return;
  bar->setRange(0, maximum, current);
  // The caption has the current value first, the reverse of the parameters: a maximum of 500 and a
  // current value of 320 read "320/500".
  bar->setCaptionF("%d/%d", current, maximum);
}

void CDlgVehicleMainToolbar::setRootHP(int32_t maximum, int32_t current) {
  // Unlike the side parts, the root bar is not disabled for a maximum of 0.
  setPartHP(rootHpBar_.get(), maximum, current);
}

void CDlgVehicleMainToolbar::setSidePartHP(orvix::engine::GUI_progressbar* bar, int32_t maximum,
                                           int32_t current) {
  if (bar == nullptr) return;
  // The bar of a part the vehicle has again is enabled again.
  bar->setEnable(maximum > 0);
  // Without a maximum the range is left as it was, and just the caption is emptied.
  if (maximum > 0)
    setPartHP(bar, maximum, current);
  else
    bar->setCaption("");
}

void CDlgVehicleMainToolbar::setLeftHP(int32_t maximum, int32_t current) {
  setSidePartHP(leftHpBar_.get(), maximum, current);
}

void CDlgVehicleMainToolbar::setRightHP(int32_t maximum, int32_t current) {
  setSidePartHP(rightHpBar_.get(), maximum, current);
}

void CDlgVehicleMainToolbar::setExpBar(int32_t maximum, int32_t position,
                                       const std::string& caption) {
  if (!expBar_) return;
  // Takes the maximum before the position, like the health bars, but shows the caller's caption as
  // given.
  expBar_->setRange(0, maximum, position);
  expBar_->setCaptionString(caption);
}

}  // namespace client::hud
