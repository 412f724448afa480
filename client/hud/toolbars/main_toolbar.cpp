// The tool bars' shared base: binding the buttons and the grid, the
// clicks sent to the game, the grid's presses and tooltips.
#include "client/hud/toolbars/main_toolbar.h"

#include <lua.h>

#include <cstring>
#include <luabind/luabind.hpp>
#include <string>

#include "client/hud/actionbar/action_bar_world.h"
#include "client/hud/toolbars/main_toolbar_game.h"
#include "client/scripts/cached_functions.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_tooltip.h"
#include "script/script_call.h"

namespace client::hud {

namespace {

using orvix::engine::GUI_button;
using orvix::engine::Widget;

// The mouse operations under which a left press on a slot is left to the
// operation: use an item (18), identify (14), bind-free (15), add a skill
// property (16).
bool leavesPressToOperation(int32_t operation) {
  return operation == 18 || operation == 14 || operation == 15 || operation == 16;
}

}  // namespace

MainToolbar::~MainToolbar() = default;

// Reads controlNames_, so a derived dialog has to fill that table before calling this. A null
// name, a missing control or a control of another type leaves a null reference, which the later
// methods test for.
void MainToolbar::onInitDlg() {
  for (int32_t which = 0; which < kButtons; ++which) {
    const char* name = controlNames_[which];
    buttons_[which] = name != nullptr ? dynamic_cast<GUI_button*>(findCtrl(name)) : nullptr;
    // A sound of 0 in kSounds leaves the button's click sound untouched.
    if (buttons_[which] && kSounds[which] != 0) buttons_[which]->setClickSound(kSounds[which]);
  }
  if (buttons_[kGuild]) buttons_[kGuild]->setEnable(true);
  if (const char* grid = controlNames_[kGridName]) {
    cellGrid_ = dynamic_cast<orvix::engine::GUI_cell*>(findCtrl(grid));
    if (cellGrid_) {
      // The labels count from one while slots count from zero: slot 0 reads "1" and slot 7 reads
      // "8".
      for (int32_t slot = 0; slot < cellGrid_->getItemCount(); ++slot)
        cellGrid_->setItemTextLT(slot, std::to_string(slot + 1).c_str());
      // The derived dialog chooses the bar through this virtual call. It is reached when the grid
      // was bound, so without a grid skillBar_ stays null.
      skillBar_ = makeSkillBar();
      if (skillBar_) skillBar_->addCell(cellGrid_.get());
    }
  }
  if (buttons_[kSystem]) buttons_[kSystem]->bringToFront();
}

void MainToolbar::Show(bool show, bool withSound) {
  CDlgBase::Show(show, withSound);
  // Hiding empties the bar, but showing does not refill it; a derived dialog has to do that after
  // this call, as CDlgVehicleMainToolbar::Show does.
  if (!show) clearBar();
}

void MainToolbar::clearBar() {
  if (!skillBar_) return;
  skillBar_->clearActionBarInfo();
  skillBar_->clearCell();
}

void MainToolbar::refreshBar() {
  if (skillBar_) skillBar_->updateAll();
}

bool MainToolbar::OnPrompt(Widget* control, orvix::engine::SuPrompt* content) {
  if (CDlgBase::OnPrompt(control, content)) return true;
  // Reached when the base has no prompt of its own; the prompt's first data value is then taken as
  // the slot.
  return skillBar_ && skillBar_->createPrompt(promptData1(), content);
}

void MainToolbar::showRankingCharts() {
  // The index is looked up on the first call and kept; the function behind it is fetched anew on
  // each call.
  static const int kept = client::scripts::cachedFunctionIndex("RankingCharts.showHideDlg");
  const luabind::object& function = client::scripts::cachedFunction(kept);
  if (!function.is_valid()) return;
  orvix::script::ScriptCall("g_funcShowRankingCharts", [&function](lua_State* L) {
    function.push(L);
    if (lua_type(L, -1) != LUA_TFUNCTION) return;
    // The pushed copy served the type test alone. call_function pushes the function itself, so
    // this copy must be off the stack first.
    lua_pop(L, 1);
    luabind::call_function<void>(function);
  });
}

int32_t MainToolbar::clickOnGrid(int32_t slot) {
  if (skillBar_) skillBar_->use(slot);
  return 2;
}

int32_t MainToolbar::ProcessMsg(orvix::engine::GUIEvent* event) {
  // The base sees the event first and its result is dropped. From here on 2 means handled and 0
  // means not handled.
  CDlgBase::ProcessMsg(event);
  if (event == nullptr) return 0;
  Widget* control = event->widget.get();
  // An unbound grid is null too, so without the null test an event with no widget would count as a
  // press on the grid.
  const bool onGrid = control != nullptr && control == cellGrid_.get();
  // This is a slot number just when onGrid holds; for other controls it must not be used as one.
  const int32_t slot = static_cast<int32_t>(event->data1);
  MainToolbarGame& game = mainToolbarGame();
  switch (event->type) {
    case orvix::engine::kEventMouseEnter:
    case orvix::engine::kEventMouseLeave:
      return control != nullptr && control == buttons_[kSystem].get() ? 2 : 0;
    case orvix::engine::kEventClick: {
      if (control == nullptr) return 2;
      // The search ends at kButtons when no button matches and the switch then falls to its
      // default. As control is not null here, unbound buttons cannot match.
      int32_t which = 0;
      while (which < kButtons && control != buttons_[which].get()) ++which;
      switch (which) {
        case kItem:
          orvix::engine::CDlgPrompt::hidePrompt();
          game.itemButton();
          return 2;
        case kQuest: game.questButton(); return 2;
        case kTeam: game.teamButton(); return 2;
        case kFriend:
          // The community window is asked for when there was no new private message to show.
          if (!game.showNewPrivateMessage()) game.communityButton();
          return 2;
        case kGuild: game.guildButton(); return 2;
        case kSystem: game.systemButton(); return 2;
        case kSkill: game.skillButton(); return 2;
        case kBellbird: game.bellbirdButton(); return 2;
        case kCharater: game.charaterButton(); return 2;
        default: break;
      }
      // The ranking control has no place in buttons_, so it is recognised by its object name.
      const char* rank = controlNames_[kRankName];
      if (rank != nullptr && control->GetObjectName() != nullptr &&
          std::strcmp(control->GetObjectName(), rank) == 0) {
        showRankingCharts();
        return 2;
      }
      if (onGrid) return clickOnGrid(slot);
      // A click on some other control of the bar still counts as handled.
      return 2;
    }
    case orvix::engine::kEventRightDown:
      if (!onGrid || !skillBar_) return 0;
      skillBar_->setActionBarMouseDown(slot);
      return 2;
    case orvix::engine::kEventLeftDown:
      // The right press has no such test. With operation 14 running, a left press on slot 3
      // returns 0 and never reaches the bar, while a right press on it does.
      if (!onGrid || !skillBar_ || leavesPressToOperation(actionBarWorld().mouseOperation()))
        return 0;
      skillBar_->setActionBarMouseDown(slot);
      return 2;
    default: return 0;
  }
}

}  // namespace client::hud
