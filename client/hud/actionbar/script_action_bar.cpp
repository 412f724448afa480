// The script action bar: entries, grids, the pending use and the active
// slot.
#include "client/hud/actionbar/script_action_bar.h"

#include <lua.h>

#include <luabind/luabind.hpp>

#include "client/bindings/binding_steps.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_script.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/registration_once.h"

namespace client::hud {

namespace {
// The target answers of a skill that waits for its target.
bool waitsForTarget(int32_t need) { return need == 1 || need == 2 || need == 5; }
}  // namespace

// The unsigned cast turns a negative slot, kNone included, into a huge number, so the one
// comparison refuses both ends of the range. The record is fetched only to learn whether the skill
// book knows the pair of id and level. The pointer returned points into entries_, so it must not
// be kept across a call that adds or clears entries.
ActionBarInfo* ActionBar::getActionBarInfo(int32_t slot) {
  if (static_cast<uint32_t>(slot) >= entries_.size()) return nullptr;
  ActionBarVehicleInfo& entry = entries_[static_cast<size_t>(slot)];
  if (entry._wSkillId == 0) return nullptr;
  ActionBarSkill record;
  if (!actionBarWorld().skillRecord(entry._wSkillId, entry._cSkillLvl, record)) return nullptr;
  return &entry;
}

// A refused use, or a skill with another target answer, leaves an earlier pending slot as it was.
bool ActionBar::use(int32_t slot) {
  ActionBarInfo* entry = getActionBarInfo(slot);
  if (entry == nullptr) return false;
  const bool ok = entry->Use();
  if (ok && waitsForTarget(actionBarWorld().skillNeedTarget(entry->_wSkillId, entry->_cSkillLvl)))
    pendingUse_ = slot;
  return ok;
}

// While the skill cools down, or its entry cannot be reached, the pending slot stays set and a
// later call tries again.
bool ActionBar::retryPendingUse() {
  if (pendingUse_ == kNone) return false;
  ActionBarInfo* entry = getActionBarInfo(pendingUse_);
  if (entry == nullptr || entry->testIsCD()) return false;
  const bool ok = use(pendingUse_);
  // use() may just have made the same slot pending again. Clearing after it, not before, is what
  // limits a pending use to one retry.
  pendingUse_ = kNone;
  return ok;
}

bool ActionBar::createPrompt(int32_t slot, orvix::engine::SuPrompt* content) {
  ActionBarInfo* entry = getActionBarInfo(slot);
  return entry != nullptr && entry->Prompt(0, content);
}

// Walks the grids with a running total. With grids of 8 and 4 cells, slot 9 is not below 8, but is
// below 12, so it is cell 1 of the second grid. Counts are read anew on each call, so a grid that
// changes its size shifts the slots of the grids behind it.
orvix::engine::GUI_cell* ActionBar::findCell(int32_t slot, int32_t& local) const {
  if (slot < 0) return nullptr;
  int32_t before = 0;
  for (orvix::engine::GUI_cell* grid : cells_) {
    const int32_t count = grid->getItemCount();
    if (slot < before + count) {
      local = slot - before;
      return grid;
    }
    before += count;
  }
  return nullptr;
}

void ActionBar::update(int32_t slot) {
  int32_t local = 0;
  orvix::engine::GUI_cell* grid = findCell(slot, local);
  if (grid == nullptr) return;
  if (ActionBarInfo* entry = getActionBarInfo(slot))
    entry->UpdateToCell(grid, local);
  else
    grid->removeItem(local);
}

// Goes by the number of entries, not cells: cells past the last entry are left alone, and after
// clearActionBarInfo this draws nothing.
void ActionBar::updateAll() {
  const auto count = static_cast<int32_t>(entries_.size());
  for (int32_t slot = 0; slot < count; ++slot) update(slot);
}

void ActionBar::addActionBarInfo(const ActionBarVehicleInfo& entry) { entries_.push_back(entry); }

// The new entry takes the next free slot, the old value of entryCount().
void ActionBar::addSkillActionBar(uint16_t skillId, uint8_t level, int32_t refPos, uint8_t from) {
  ActionBarVehicleInfo entry;
  entry._cType = kBarSkill;
  entry._wSkillId = skillId;
  entry._cSkillLvl = level;
  entry._nRefPos = refPos;
  entry._cFrom = from;
  entries_.push_back(entry);
}

// Checks the range only, not getActionBarInfo, so an entry whose present level the skill book does
// not know can still be given one it does.
void ActionBar::setSkillLevel(int32_t slot, uint8_t level) {
  if (static_cast<uint32_t>(slot) < entries_.size())
    entries_[static_cast<size_t>(slot)]._cSkillLvl = level;
}

void ActionBar::clearActionBarInfo() {
  entries_.clear();
  pendingUse_ = kNone;
}

void ActionBar::setActionBarKeyDown(int32_t slot) {
  if (ActionBarInfo* entry = getActionBarInfo(slot)) entry->pressByKey();
}

void ActionBar::setActionBarMouseDown(int32_t slot) {
  if (ActionBarInfo* entry = getActionBarInfo(slot)) entry->pressByMouse();
}

void ActionBar::addCell(orvix::engine::Widget* widget) {
  auto* grid = dynamic_cast<orvix::engine::GUI_cell*>(widget);
  if (grid == nullptr) {
    // A null widget and one of another class both end up here; only the latter has a name to log.
    if (widget == nullptr)
      orvix::kernel::LogInfo("[ActionBar::addCell] no widget; not added\r\n");
    else
      orvix::kernel::LogInfo("[ActionBar::addCell] %s is not a cell grid; not added\r\n",
                             widget->GetObjectName());
    return;
  }
  cells_.push_back(grid);
}

void ActionBar::addCellHandle(const orvix::engine::GUIWidget& handle) {
  addCell(handle.widget().get());
}

// The grids stay in cells_, so slot numbers hold and update can fill the cells again.
void ActionBar::clearCell() {
  for (orvix::engine::GUI_cell* grid : cells_) grid->clearItems();
}

void ActionBar::setActiveIndex(int32_t slot, bool select) {
  if (slot == activeIndex_) return;
  // Stored before select is looked at, so a change without selection counts too. The slot is not
  // range-checked: kNone leaves no slot active, and getActionBarInfo then finds nothing to offer.
  activeIndex_ = slot;
  if (!select) return;
  ActionBarInfo* entry = getActionBarInfo(slot);
  if (entry == nullptr || entry->_cType != kBarSkill) return;
  ActionBarWorld& world = actionBarWorld();
  ActionBarSkill record;
  // getActionBarInfo hands back only the entry, so the record is read again for the id, level and
  // target word passed on.
  if (!world.skillRecord(entry->_wSkillId, entry->_cSkillLvl, record)) return;
  world.selectSkill(entry->getOwnerType(), record.id, record.level, record.targetWord,
                    entry->_cFrom, entry->_nRefPos);
}

void regScriptActionBarLua() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr || !orvix::script::beginScriptRegistration(L, "regScriptActionBarLua")) return;
  // Scripts pass widget handles, so their "addCell" is bound to addCellHandle. setSkillLevel,
  // retryPendingUse and setActiveIndex are not bound here.
  luabind::module(L)[luabind::class_<ActionBar>("ActionBar")
                         .def(luabind::constructor<>())
                         .def("use", &ActionBar::use)
                         .def("createPrompt", &ActionBar::createPrompt)
                         .def("update", &ActionBar::update)
                         .def("updateAll", &ActionBar::updateAll)
                         .def("getActionBarInfo", &ActionBar::getActionBarInfo)
                         .def("addActionBarInfo", &ActionBar::addActionBarInfo)
                         .def("addSkillActionBar", &ActionBar::addSkillActionBar)
                         .def("clearActionBarInfo", &ActionBar::clearActionBarInfo)
                         .def("setActionBarKeyDown", &ActionBar::setActionBarKeyDown)
                         .def("setActionBarMouseDown", &ActionBar::setActionBarMouseDown)
                         .def("addCell", &ActionBar::addCellHandle)
                         .def("clearCell", &ActionBar::clearCell)];
}

void installScriptActionBarBinding() {
  // The static's initializer runs on the first call only, so further calls do not set the step
  // again.
  static const bool installed =
      cvbind::setBindingStep(kScriptActionBarBindingStep, &regScriptActionBarLua);
  (void)installed;
}

}  // namespace client::hud
