// Drops onto the bars' cell grids: a cell of the same bar or of another
// bar moves or swaps, a cell of a source dialog fills the target cell, a
// cell dragged onto nothing is emptied. Every change is told to the
// server at once (241, 242). Indices come from the toolkit's event and
// are tested against the grids before anything is read or written.
#include <cmath>
#include <luabind/luabind.hpp>

#include "client/hud/actionbar/action_bar_world.h"
#include "client/hud/actionbar/speed_bar.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_script.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"
#include "speed_bar_script_lookup.h"

namespace client::hud {

namespace {

using orvix::engine::GUIWidget;
using orvix::engine::Widget;
using DragSource = ActionBarWorld::DragSource;

// The origin a skill keeps when no source names one (SKILLFROM_ERROR),
// and the skill page's (SKILLFROM_SKILLPAGE).
constexpr uint8_t kNoOrigin = 27;
constexpr uint8_t kSkillPageOrigin = 7;
// The skill book holds at most this many skills of the local player.
constexpr int32_t kLastSkillIndex = 77;

// Finds the bar that owns a grid by comparing pointers over all bar numbers. The null test comes
// first because a bar without a grid would otherwise match a null argument. A null result means
// the drag came from some other dialog.
CDlgSpeedBar* barOfGrid(const Widget* grid) {
  if (grid == nullptr) return nullptr;
  for (int32_t number = 1; number <= CDlgSpeedBar::kBars; ++number) {
    CDlgSpeedBar* found = CDlgSpeedBar::bar(number);
    if (found != nullptr && found->cellGrid() == grid) return found;
  }
  return nullptr;
}

bool isBarCell(int32_t index) { return index >= 0 && index < CDlgSpeedBar::kCells; }

// Only a real Lua boolean true counts; a number such as 1 or a string is false here, although Lua
// itself would treat it as true.
bool isTrue(const luabind::object& value) {
  return luabind::type(value) == LUA_TBOOLEAN && luabind::object_cast<bool>(value);
}

// A number answer as an integer; false for anything else.
bool wholeNumber(const luabind::object& value, int64_t& out) {
  if (luabind::type(value) != LUA_TNUMBER) return false;
  const double number = luabind::object_cast<double>(value);
  // The range is tested before the cast because converting NaN or a double outside the target type
  // is undefined. A fraction is cut toward zero, so 3.9 gives 3. On false, out keeps the caller's
  // value.
  if (!std::isfinite(number) || number < -2147483648.0 || number > 2147483647.0) return false;
  out = static_cast<int64_t>(number);
  return true;
}

// "Pray"."BelieverDlg"."isSkillCellWidget"(source).
bool isDragFromBeliever(Widget* source) {
  const luabind::object function = speedBarScriptFunction(
      {"Pray", "BelieverDlg"}, "isSkillCellWidget",
      "CDlgSpeedBar::isDragFromBeliever - Pray.BelieverDlg.isSkillCellWidget", true);
  if (!function.is_valid()) return false;
  return orvix::script::ScriptCallResult(
      "CDlgSpeedBar::isDragFromBeliever", false, [&](lua_State*) {
        return isTrue(luabind::call_function<luabind::object>(function, GUIWidget(source)));
      });
}

// "Pray"."BelieverDlg"."getSkillRefByCellIndex"(index); -1 on any failure.
int32_t getSkillRefPosByBelieverCellIndex(int32_t index) {
  const luabind::object function = speedBarScriptFunction(
      {"Pray", "BelieverDlg"}, "getSkillRefByCellIndex",
      "CDlgSpeedBar::getSkillRefPosByBelieverCellIndex - Pray.BelieverDlg.getSkillRefByCellIndex",
      true);
  if (!function.is_valid()) return -1;
  return orvix::script::ScriptCallResult(
      "CDlgSpeedBar::getSkillRefPosByBelieverCellIndex", -1, [&](lua_State*) {
        int64_t ref = -1;
        if (!wholeNumber(luabind::call_function<luabind::object>(function, index), ref)) return -1;
        return static_cast<int32_t>(ref);
      });
}

// "soulskill"."isDragFromSoulSkill"(source, target): the script may fill
// the target entry.
bool isDragFromSoulSkill(Widget* source, ActionBarInfo& target) {
  const luabind::object function = speedBarScriptFunction(
      {"soulskill"}, "isDragFromSoulSkill", "CDlgSpeedBar::isDragFromSoulSkill - soulskill", true);
  if (!function.is_valid()) return false;
  return orvix::script::ScriptCallResult(
      "CDlgSpeedBar::isDragFromSoulSkill", false, [&](lua_State*) {
        // The entry goes over as a pointer, so what the script writes lands in the caller's entry
        // itself, which for a drop is the bar's live cell.
        return isTrue(
            luabind::call_function<luabind::object>(function, GUIWidget(source), &target));
      });
}

// "soulskill"."getCurSelect"(); the skill page's origin when the table,
// the function or a byte answer is missing.
uint8_t getCurSelectedSoulEquip() {
  const luabind::object function = speedBarScriptFunction(
      {"soulskill"}, "getCurSelect",
      "CDlgSpeedBar::getCurSelectedSoulEquip - soulskill.getCurSelect", true);
  if (!function.is_valid()) return kSkillPageOrigin;
  return orvix::script::ScriptCallResult(
      "CDlgSpeedBar::getCurSelectedSoulEquip", kSkillPageOrigin, [&](lua_State*) {
        int64_t origin = -1;
        // Only 0 to 255 fits the entry's origin byte. An answer such as 300 takes the skill page's
        // origin instead of being cut to 44 by the cast.
        if (!wholeNumber(luabind::call_function<luabind::object>(function), origin) || origin < 0 ||
            origin > 255)
          return kSkillPageOrigin;
        return static_cast<uint8_t>(origin);
      });
}

}  // namespace

int32_t CDlgSpeedBar::onDrop(const orvix::engine::GUIEvent& event) {
  // The event packs both cells into one value: the low 16 bits are the source cell, the high 16
  // the target. 0x00030005 is a drag from cell 5 onto cell 3.
  const int32_t source = static_cast<int32_t>(event.data2 & 0xFFFFu);
  const int32_t cell = static_cast<int32_t>(event.data2 >> 16);
  Widget* sourceGrid = event.data1Widget.get();
  CDlgSpeedBar* sourceBar = barOfGrid(sourceGrid);
  // The source index is tested here only when the source is a bar. The grids of other dialogs have
  // their own numbering, so their index is passed on as it came.
  if (!isBarCell(cell) || (sourceBar != nullptr && !isBarCell(source))) {
    orvix::kernel::LogInfo("[CDlgSpeedBar::ProcessMsg] drop from cell %d onto cell %d refused\n",
                           source, cell);
    return 2;
  }
  // Position counts through all pages, while cell counts within one: cell 3 of page 1 is position
  // 3, and on page 2 it is kCells + 3. The guide event is sent before it is known whether a source
  // accepts the drop.
  const int32_t position = (page() - 1) * kCells + cell;
  actionBarWorld().guideEvent("SPEED_BAR_ACCEPT_DRAG", position);
  if (sourceBar == this) return dropFromOwnGrid(source, cell);
  // A reference into the shown page, so the sources below write straight into the bar's entry.
  // When none accepts, the function returns without redrawing or sending.
  ActionBarInfo& target = pageEntries_[cell];
  uint8_t origin = kNoOrigin;
  if (!fillFromOtherSource(sourceGrid, source, target, origin)) return 2;
  // Set after the fill because an entry moved from another bar still carries the position it had
  // there, and the server files the record under this field.
  target._cPos = static_cast<uint8_t>(position);
  // An origin is written only for skills and only when the source named one. A skill moved from
  // another bar therefore keeps the origin it already had.
  if (target._cType == kBarSkill && origin != kNoOrigin) target._cFrom = origin;
  refreshAll();
  sendEntry(target);
  return 2;
}

// Swaps two cells of the shown page, or moves one into an empty cell. The server gets two
// messages: first the source position, set or cleared, then the target position. Dropping a cell
// onto itself changes and sends nothing.
int32_t CDlgSpeedBar::dropFromOwnGrid(int32_t source, int32_t target) {
  if (source == target) return 2;
  const int32_t first = (page() - 1) * kCells;
  // A copy, not a reference, because the next line overwrites the target and the old content is
  // still needed for the swap.
  const ActionBarInfo kept = pageEntries_[target];
  pageEntries_[target] = pageEntries_[source];
  ActionBarInfo& from = pageEntries_[source];
  if (kept._cType != kBarEmpty) {
    from = kept;
    // Each entry must name the cell it now lies in. With page 1, source 2 and target 5, the entry
    // that was in 5 gets position 2 here and the dragged one gets 5 below.
    from._cPos = static_cast<uint8_t>(first + source);
    sendEntry(from);
  } else {
    from._cType = kBarEmpty;
    sendClear(static_cast<uint8_t>(first + source));
  }
  ActionBarInfo& to = pageEntries_[target];
  to._cPos = static_cast<uint8_t>(first + target);
  refreshAll();
  sendEntry(to);
  return 2;
}

// Asks the possible sources in a fixed order, and the first that accepts wins. The bars come
// first. True means the target is filled; origin changes only for believer skills, soul skills and
// the skill book, and for the others it stays kNoOrigin.
bool CDlgSpeedBar::fillFromOtherSource(Widget* source, int32_t index, ActionBarInfo& target,
                                       uint8_t& origin) {
  if (moveFromCell(source, index, target)) return true;
  ActionBarWorld& world = actionBarWorld();
  for (DragSource kind : {DragSource::inventory, DragSource::equipment, DragSource::actions,
                          DragSource::emotes, DragSource::petSkills, DragSource::pet})
    if (world.acceptDragToSpeedBar(kind, source, index, target)) return true;
  if (isDragFromBeliever(source)) {
    const int32_t ref = getSkillRefPosByBelieverCellIndex(index);
    // The script's answer is held to 0 to kLastSkillIndex before it indexes the skill book; -1
    // marks a failed lookup. A refused index does not end the search: the sources below are still
    // asked.
    if (ref >= 0 && ref <= kLastSkillIndex && world.skillBookEntry(ref, target)) {
      origin = kSkillPageOrigin;
      return true;
    }
  }
  if (isDragFromSoulSkill(source, target)) {
    origin = getCurSelectedSoulEquip();
    return true;
  }
  if (world.acceptDragToSpeedBar(DragSource::profession, source, index, target)) return true;
  if (world.acceptDragToSpeedBar(DragSource::skillBook, source, index, target)) {
    origin = kSkillPageOrigin;
    return true;
  }
  return false;
}

// Moves or swaps between two bars. Only the source side is finished here: its position is set, its
// bar redrawn and its change sent. The target's position, redraw and message are left to onDrop,
// which does them after this returns true.
bool CDlgSpeedBar::moveFromCell(Widget* sourceGrid, int32_t sourceIndex, ActionBarInfo& target) {
  CDlgSpeedBar* sourceBar = barOfGrid(sourceGrid);
  if (sourceBar == nullptr || sourceBar->pageEntries_ == nullptr || !isBarCell(sourceIndex))
    return false;
  const ActionBarInfo kept = target;
  ActionBarInfo& from = sourceBar->pageEntries_[sourceIndex];
  target = from;
  // Reckoned from the source bar's own page, since the two bars may show different pages.
  const int32_t position = (sourceBar->page() - 1) * kCells + sourceIndex;
  if (kept._cType != kBarEmpty) {
    from = kept;
    from._cPos = static_cast<uint8_t>(position);
    sourceBar->refreshAll();
    sendEntry(from);
  } else {
    from._cType = kBarEmpty;
    sourceBar->refreshAll();
    sendClear(static_cast<uint8_t>(position));
  }
  return true;
}

int32_t CDlgSpeedBar::onDragNowhere(const orvix::engine::GUIEvent& event) {
  // Here the whole value is the cell index, not a packed pair as in onDrop. A value above the
  // signed range turns negative and is refused by the test below.
  const int32_t index = static_cast<int32_t>(event.data2);
  if (!isBarCell(index)) {
    orvix::kernel::LogInfo("[CDlgSpeedBar::ProcessMsg] cell %d dragged off refused\n", index);
    return 2;
  }
  ActionBarInfo& entry = pageEntries_[index];
  sendClear(static_cast<uint8_t>((page() - 1) * kCells + index));
  // The whole entry is reset, not just its type as in a move, so no item or skill data stays
  // behind.
  entry = ActionBarInfo();
  refreshAll();
  return 2;
}

}  // namespace client::hud
