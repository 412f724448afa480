// The game screen's main tool bar: the soul-swap button, the soul orb, the
// action bars that follow it and the buttons a battle disables.
#include <array>

#include "client/hud/actionbar/speed_bar.h"
#include "client/hud/toolbars/main_toolbar.h"
#include "client/hud/toolbars/main_toolbar_game.h"
#include "client/hud/toolbars/soul_orb_node.h"
#include "orvix/engine/gui/gui_event.h"

namespace client::hud {

namespace {

// Read by position through the base's indices, so the order must not change. The null at the end
// stands where the vehicle's table names its cell grid: this bar binds no grid, and the base
// therefore makes no skill bar for it.
constexpr std::array<const char*, MainToolbar::kNames> kMainNames = {"maintoolbar.button.item",
                                                                     "maintoolbar.button.quest",
                                                                     "maintoolbar.button.team",
                                                                     "maintoolbar.button.friend",
                                                                     "maintoolbar.button.guild",
                                                                     "maintoolbar.button.system",
                                                                     "maintoolbar.button.skill",
                                                                     "maintoolbar.button.bellbird",
                                                                     "maintoolbar.button.charater",
                                                                     "maintoolbar.button.rank",
                                                                     nullptr};

constexpr int32_t kOrbMaximum = 100;
// The orb starts at 88 of 100, a fill of 0.88, until setSoulOrb is called with other values.
constexpr int32_t kOrbPosition = 88;

}  // namespace

CDlgMainToolbar::~CDlgMainToolbar() = default;

orvix::engine::GUI_progressbar* CDlgMainToolbar::soulOrbBar() {
  // Looked up by name on each call instead of being kept; null when the control is missing or is
  // no progress bar.
  return dynamic_cast<orvix::engine::GUI_progressbar*>(findCtrl(kSoulOrbName));
}

void CDlgMainToolbar::onInitDlg() {
  // Must come before the base call, which binds the buttons from this table.
  controlNames_ = kMainNames;
  MainToolbar::onInitDlg();
  soulExpButton_ = dynamic_cast<orvix::engine::GUI_button*>(findCtrl(kSoulExpName));
  if (soulExpButton_) soulExpButton_->setClickSound(15);
  orvix::engine::GUI_progressbar* orb = soulOrbBar();
  if (orb == nullptr) return;
  // The node is null until SetSoulOrbKeeper has been given a keeper, so that has to happen before
  // this dialog is set up. Without it the bar still gets its colour and range.
  if (GUIVSoulOrb* node = SoulOrbNode()) orb->setRenderNode(node);
  orb->setWidgetColor(kSoulOrbColour, orvix::engine::kAllColourSlots);
  setSoulOrb(kOrbPosition, kOrbMaximum);
}

int32_t CDlgMainToolbar::ProcessMsg(orvix::engine::GUIEvent* event) {
  // This button is not among those the base compares, so it is caught here. The early return also
  // means that the base classes do not see the click.
  if (event != nullptr && event->type == orvix::engine::kEventClick && soulExpButton_ &&
      event->widget.get() == soulExpButton_.get()) {
    mainToolbarGame().soulExpButton();
    return 2;
  }
  return MainToolbar::ProcessMsg(event);
}

void CDlgMainToolbar::Show(bool show, bool withSound) {
  MainToolbar::Show(show, withSound);
  // Either speed bar may not exist yet. They follow without a sound, whatever withSound says.
  for (int32_t number : {1, 2})
    if (CDlgSpeedBar* bar = CDlgSpeedBar::bar(number)) bar->Show(show, false);
  CDlgSpeedBar::hideVerticalBars(!show);
}

void CDlgMainToolbar::setSoulOrb(int32_t position, int32_t maximum) {
  orvix::engine::GUI_progressbar* orb = soulOrbBar();
  if (orb == nullptr) return;
  // The position comes first here, unlike in the vehicle bar's setters, which take the maximum
  // first. The bar's minimum is carried over. From 88 of 100, a call with (30, 200) sets 88 of 200
  // and then 30 of 200.
  orb->setRange(orb->getMin(), maximum, orb->getValue());
  orb->setRange(orb->getMin(), maximum, position);
}

void CDlgMainToolbar::disableButtons() {
  // Unbound buttons are skipped, and the bar's other buttons keep their state.
  for (Button which : {kItem, kTeam, kGuild, kSkill})
    if (orvix::engine::GUI_button* shown = button(which)) shown->setEnable(false);
}

}  // namespace client::hud
