#pragma once
// A list of action-bar entries shown in one or more cell grids: the tool
// bars make one for their skill grid, scripts make their own (class
// "ActionBar"). The slots of all grids form one run in the order the grids
// were added; entry i belongs to slot i. The bar keeps the slot whose use
// waits for a target and the slot made active last. It reaches an entry
// only when the entry names a skill that the skill book knows at its
// level; any other slot counts as empty. The grids are not owned (their
// dialog holds them). Main thread only.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "client/hud/actionbar/action_bar_info.h"

namespace orvix::engine {
class GUI_cell;
class GUIWidget;
class Widget;
struct SuPrompt;
}  // namespace orvix::engine

namespace client::hud {

class ActionBar {
 public:
  static constexpr int32_t kNone = -1;

  ActionBar() = default;
  ActionBar(const ActionBar&) = delete;
  ActionBar& operator=(const ActionBar&) = delete;

  // Uses the entry on the result of its last check; a used skill that
  // needs a target (answers 1, 2, 5) becomes the pending use.
  bool use(int32_t slot);
  // The entry's tooltip into the content; false for an empty slot.
  bool createPrompt(int32_t slot, orvix::engine::SuPrompt* content);
  // Draws the slot's entry into its cell, or empties the cell.
  void update(int32_t slot);
  // update for every entry's slot.
  void updateAll();
  // The entry of the slot when it names a skill the skill book knows.
  ActionBarInfo* getActionBarInfo(int32_t slot);
  // Appends a copy (the copy's owner is the vehicle).
  void addActionBarInfo(const ActionBarVehicleInfo& entry);
  void addSkillActionBar(uint16_t skillId, uint8_t level, int32_t refPos, uint8_t from);
  // The level of the slot's entry (a seat skill that gained points); a
  // slot without an entry changes nothing.
  void setSkillLevel(int32_t slot, uint8_t level);
  // Removes every entry and the pending use; the cells keep showing them.
  void clearActionBarInfo();
  void setActionBarKeyDown(int32_t slot);
  void setActionBarMouseDown(int32_t slot);
  // Appends a cell grid (the same grid twice counts twice). A widget that
  // is not a cell grid, or none, is refused with an Info line.
  void addCell(orvix::engine::Widget* widget);
  void addCellHandle(const orvix::engine::GUIWidget& handle);
  // Empties every grid; the entries stay.
  void clearCell();

  // Uses the pending slot again once its skill no longer cools down; the
  // pending use is cleared after that use.
  bool retryPendingUse();
  // Makes the slot the active one; when it changes and select is set, the
  // entry's skill is offered to its owner for selection.
  void setActiveIndex(int32_t slot, bool select);
  // The grid of the slot and the slot inside it; null (local untouched)
  // when no grid holds the slot.
  orvix::engine::GUI_cell* findCell(int32_t slot, int32_t& local) const;

  int32_t pendingUse() const { return pendingUse_; }
  int32_t activeIndex() const { return activeIndex_; }
  size_t entryCount() const { return entries_.size(); }
  size_t cellCount() const { return cells_.size(); }

 private:
  std::vector<ActionBarVehicleInfo> entries_;
  std::vector<orvix::engine::GUI_cell*> cells_;
  int32_t pendingUse_ = kNone;
  int32_t activeIndex_ = kNone;
};

// Registers the class "ActionBar" with its default constructor in the
// manager's current state; installScriptActionBarBinding puts it into its
// binding step (once).
inline constexpr int kScriptActionBarBindingStep = 32;
void regScriptActionBarLua();
void installScriptActionBarBinding();

}  // namespace client::hud
