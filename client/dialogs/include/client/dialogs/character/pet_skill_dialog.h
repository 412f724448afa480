#pragma once
// CDlgPetSkill ("petskill.xml"): the learned skills of one pet, normally
// the battle pet, in two columns of five. Entry e stands in the left grid
// when e is even and in the right grid when e is odd, at slot e / 2; each
// has its name, its chosen level and two buttons that lower or raise the
// chosen level within 1 .. the learned level. A click on a skill uses it;
// its entries can be copied onto the action bar. The pet messages point
// the panel at a pet and refresh it through the neighbour table's pet
// skill part. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "client/dialogs/single_dialog.h"
#include "client/hud/actionbar/action_bar_info.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/kernel/autoref.h"
#include "zephrin/game_records.h"

namespace client::dialogs {

// A skill's client record as the panel shows it: its name and whether its
// level is fixed (its property flag 2).
struct PetSkillRecord {
  std::string name;
  bool fixedLevel = false;
};

// What the panel reaches outside itself: the skill book's client record of
// a skill at a level (none for a skill without one) and the pet dialog's
// record of a pet index (null for an empty one). Each empty function falls
// back to the running client.
struct PetSkillServices {
  std::function<std::optional<PetSkillRecord>(uint16_t id, uint8_t level)> skill;
  std::function<const zephrin::PetData*(int32_t index)> pet;
};
void SetPetSkillServices(PetSkillServices services);

class CDlgPetSkill : public SingleDialog<CDlgPetSkill> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgPetSkill";
  static constexpr std::string_view kLayout = "petskill.xml";
  static constexpr int32_t kEntries = 10;
  static constexpr int32_t kRows = kEntries / 2;
  static constexpr int32_t kNoPet = 255;

  ~CDlgPetSkill() override;

  bool OnCreate(bool show, bool topMost) override;
  // Both grids bound with dragging on, the 40 labels and buttons bound.
  void onInitDlg() override;
  // A click on the close button hides; on a lower or raise button it
  // changes that entry's chosen level within 1 .. learned; a click, right
  // click or double click on a grid slot uses its entry. 2 when handled.
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  // The base tooltip first; over a grid slot, its entry's own tooltip.
  bool OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) override;

  // The entries emptied, then filled from the pet's skill slots in order
  // up to the first empty one (kind 2, the slot's skill, chosen and
  // learned level the slot's level); an empty pet leaves the index at 255.
  // Then every entry drawn anew.
  void setPet(int32_t petIndex);
  // Both grids emptied, the labels and buttons hidden, every entry drawn.
  void refreshAll();
  // Draws entry 0..9: nothing for an empty entry or a skill without a
  // client record; else its icon (locked while it cannot be used), its
  // level ("%d" for a fixed level, "%d/%d" with the buttons otherwise)
  // and its name.
  void drawEntry(int32_t entry);
  int32_t petIndex() const { return petIndex_; }
  const client::hud::ActionBarInfo& entry(int32_t entry) const;
  // A copy of an entry holding a skill for the action bar; false for an
  // empty or unknown entry.
  bool copyEntry(int32_t entry, client::hud::ActionBarInfo& target) const;
  // A grid slot dropped on the action bar: its entry copied; false for
  // another widget or slot.
  bool acceptDragToSpeedBar(orvix::engine::Widget* source, int32_t slot,
                            client::hud::ActionBarInfo& target) const;

  orvix::engine::GUI_cell* leftGrid() const { return left_.get(); }
  orvix::engine::GUI_cell* rightGrid() const { return right_.get(); }
  orvix::engine::Widget* nameLabel(int32_t entry) const;
  orvix::engine::Widget* levelLabel(int32_t entry) const;
  orvix::engine::Widget* lowerButton(int32_t entry) const;
  orvix::engine::Widget* raiseButton(int32_t entry) const;

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgPetSkill() = default;

  // The entry a grid slot shows; -1 for another widget or a slot outside
  // its five.
  int32_t entryAt(const orvix::engine::Widget* grid, int32_t slot) const;
  orvix::engine::GUI_cell* gridOf(int32_t entry) const;
  void clearDisplay();

  struct EntryControls {
    orvix::utils::AutoRef<orvix::engine::Widget> name, level, lower, raise;
  };
  std::array<client::hud::ActionBarInfo, kEntries> entries_{};
  std::array<EntryControls, kEntries> controls_{};
  orvix::utils::AutoRef<orvix::engine::GUI_cell> left_, right_;
  int32_t petIndex_ = kNoPet;
};

// Fills the pet skill part of the neighbour table (the pet messages point
// the panel at a pet, ask whether it shows one and refresh it), or
// empties it.
void FillPetSkillNeighbours(bool fill);

}  // namespace client::dialogs
