#pragma once
// An action-bar entry: the wire record plus the results of its last check,
// the check (Validate) and the use (Use), and the process-wide table of 40
// entries (five pages of eight) with its pending position.
//
// Validate never casts. When it finds the pending skill usable it only
// marks it due; whoever ran the checks (a bar refresh, the script's
// Validate) fires it once afterwards through ActionBarTable::fireDue, so a
// cast's own refreshes never re-enter the loop that is drawing the cells.
// Main thread only.
#include <array>
#include <cstdint>

#include "client/hud/actionbar/action_bar_world.h"

namespace orvix::engine {
class GUI_cell;
struct SuPrompt;
}  // namespace orvix::engine
#include "zephrin/game_records.h"

namespace client::hud {

enum ActionBarKind : uint8_t {
  kBarEmpty = 0,
  kBarSkill = 1,
  kBarPetSkill = 2,
  kBarItem = 3,
  kBarEquipped = 4,
  kBarAction = 5,
  kBarRecipe = 6,
  kBarEmote = 25,
  kBarProfession = 26,
};

inline constexpr uint32_t kLastRefusalCode = 24;
inline constexpr uint32_t kUsableItemTypes = 0x6D81FFFFu;
inline constexpr uint32_t kEquipmentTypes = 0x20000FFFu;
inline constexpr uint16_t kLockedItemRequest = 1348;
inline constexpr uint32_t kHintScrollFlag = 0x02;

// The string-table key the use shows for a refusal code; null for none.
const char* RefusalKey(uint32_t code, int32_t ownerType);

class ActionBarInfo : public zephrin::SpeedBarInfo {
 public:
  virtual ~ActionBarInfo() = default;
  ActionBarInfo() = default;
  ActionBarInfo(const ActionBarInfo&) = default;
  ActionBarInfo& operator=(const ActionBarInfo&) = default;

  // 1 the local player; the vehicle variant answers 8.
  virtual int32_t getOwnerType() const { return 1; }

  // Runs the check: _nInvalid, _nNeed and _nRefPos, and the entry's two
  // cool-down ids into the outputs that are given.
  void Validate(int32_t* cooldownId, int32_t* sharedCooldownId);
  // Acts on the last check's result; false when refused.
  bool Use();

  // ---- display ----
  // The icon id of the entry; 0 when there is none.
  uint32_t GetIcon() const;
  // Draws the entry into the grid's cell and runs the check: icon, count
  // or star text, the lock of a refused entry, the cool-down sweep. Does
  // nothing without a grid or with an index outside it.
  void UpdateToCell(orvix::engine::GUI_cell* grid, int32_t index);
  // Starts the sweep of the cool-down with more time left (the shared one
  // on a tie). Script numbers that are not finite count as 0; the time
  // passed lies within 0 and the total.
  void updateCellCD(int32_t mainId, int32_t sharedId, orvix::engine::GUI_cell* grid, int32_t index);
  // Fills the tooltip content by kind; true when something was added. The
  // flag is not used.
  bool Prompt(int32_t flag, orvix::engine::SuPrompt* content);
  // A short tooltip of a skill, item or recipe entry shown at once at the
  // point; other kinds show nothing.
  void showPrompt(int32_t x, int32_t y);
  bool testIsCD() const;
  bool pressByKey();
  bool pressByMouse();
  // What renews the automatic skill's highlight (the bars set it).
  static void setHighlightRefresher(void (*refresh)());

  int32_t _nRefPos = 0;
  uint8_t _cSkillMaxLvl = 0;
  uint32_t _nInvalid = 0;
  uint32_t _nNeed = 0;
  uint8_t _cPress = 0;

 private:
  void validateSkill(ActionBarWorld& world, int32_t* cooldownId, int32_t* sharedCooldownId);
  void validateItem(ActionBarWorld& world, int32_t* cooldownId, int32_t* sharedCooldownId);
  bool useSkill(ActionBarWorld& world);
  bool usePetSkill(ActionBarWorld& world);
  bool useItem(ActionBarWorld& world);
};

// The automatic skill's highlight on one bar's grid: every cell 0-7 with
// an item gets "gui_teambutton" when the table entry it shows (from the
// first position on) is that skill, the default shader otherwise.
void ApplyAutoSkillHighlight(orvix::engine::GUI_cell& grid, int32_t firstPosition,
                             uint16_t autoSkill);
inline constexpr const char* kAutoSkillShader = "gui_teambutton";

class ActionBarVehicleInfo : public ActionBarInfo {
 public:
  int32_t getOwnerType() const override { return 8; }
};

class ActionBarTable {
 public:
  static constexpr int32_t kEntries = 40;
  static constexpr int32_t kNone = -1;

  static ActionBarTable& instance();

  ActionBarInfo& at(int32_t position) { return entries_[static_cast<size_t>(position)]; }
  // Every entry back to empty; no pending or due entry.
  void clear();

  // The skill entry that fires once a later check finds it usable.
  int32_t pending() const { return pending_; }
  // Positions outside the table are not taken.
  void setPending(int32_t position);
  // Set by the check that found the pending entry usable.
  int32_t due() const { return due_; }
  void markDue(int32_t position);
  // Uses the due entry once; nothing while a fire runs. True when it fired.
  bool fireDue();

 private:
  std::array<ActionBarInfo, kEntries> entries_{};
  int32_t pending_ = kNone;
  int32_t due_ = kNone;
  bool firing_ = false;
};

}  // namespace client::hud
