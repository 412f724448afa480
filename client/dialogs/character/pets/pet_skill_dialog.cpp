// The pet skill panel: binding, the entries of a pet, their drawing, the
// level buttons, the use of a skill, the tooltip, the action-bar copy and
// the neighbour table's pet skill part.
#include "client/dialogs/character/pet_skill_dialog.h"

#include <cstdio>
#include <string>
#include <utility>

#include "character/skills/skill_property.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/character/skill_book.h"
#include "client/dialogs/dialog_neighbours.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_window.h"

namespace client::dialogs {

using orvix::engine::GUI_cell;
using orvix::engine::Widget;

namespace {

// Shows a pet's learned skills in two columns, where a skill can be used, inspected, set to a
// lower level or copied to the action bar. setPet turns the pet's record into entries_, and
// refreshAll draws them through the controls that onInitDlg bound. The level buttons change the
// level kept in an entry; drawing, use, tooltip and copy read that same entry and so follow the
// chosen level. Pet and skill records come through replaceable services, which default to the pet
// dialog and the skill book.
std::optional<PetSkillRecord> skillBookRecord(uint16_t id, uint8_t level) {
  CDlgSkill* book = CDlgSkill::Instance();
  if (book == nullptr) return std::nullopt;
  const SkillInfoClient* record = book->GetSkillInfoClient(id, level);
  // The book's default record counts as unknown too, so drawEntry leaves such an entry hidden
  // instead of showing the default's name.
  if (record == nullptr || book->tables().isDefault(record)) return std::nullopt;
  // The length is bounded by the field, since a name that fills it has no terminator.
  return PetSkillRecord{std::string(record->name, strnlen(record->name, sizeof record->name)),
                        (record->_wProperty & skill_property::kFixedLevel) != 0};
}

// Returns a pointer into the pet dialog's own table, not a copy, so it follows later changes of
// that record. Null when there is no dialog or the index holds no pet.
const zephrin::PetData* petDialogRecord(int32_t index) {
  const CDlgPet* pets = CDlgPet::existing();
  const ClientPetData* pet = pets != nullptr ? pets->table().pet(index) : nullptr;
  return pet != nullptr ? &pet->petData : nullptr;
}

PetSkillServices withDefaults(PetSkillServices s) {
  if (!s.skill) s.skill = skillBookRecord;
  if (!s.pet) s.pet = petDialogRecord;
  return s;
}

PetSkillServices& services() {
  static PetSkillServices installed = withDefaults({});
  return installed;
}

void show(Widget* widget, bool visible) {
  if (widget != nullptr) widget->setVisible(visible);
}

bool validEntry(int32_t entry) { return entry >= 0 && entry < CDlgPetSkill::kEntries; }

}  // namespace

// Replaces both functions at once. An empty PetSkillServices brings the defaults back.
void SetPetSkillServices(PetSkillServices installed) {
  services() = withDefaults(std::move(installed));
}

CDlgPetSkill::~CDlgPetSkill() = default;

bool CDlgPetSkill::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

void CDlgPetSkill::onInitDlg() {
  // A missing control, or one that is not a GUI_cell, leaves the pointer null; later code tests
  // for that.
  left_ = dynamic_cast<GUI_cell*>(findCtrl("petskill.cell.left"));
  right_ = dynamic_cast<GUI_cell*>(findCtrl("petskill.cell.right"));
  for (GUI_cell* grid : {left_.get(), right_.get()})
    if (grid != nullptr) grid->setCanDrag(true);
  char name[64];
  for (int32_t e = 0; e < kEntries; ++e) {
    EntryControls& controls = controls_[static_cast<size_t>(e)];
    // Entry 0 binds "petskill.label.0.name", entry 1 "petskill.label.1.name", and so on for the
    // level label and the two buttons.
    std::snprintf(name, sizeof name, "petskill.label.%d.name", e);
    controls.name = findCtrl(name);
    std::snprintf(name, sizeof name, "petskill.label.%d.level", e);
    controls.level = findCtrl(name);
    std::snprintf(name, sizeof name, "petskill.button.%d.left", e);
    controls.lower = findCtrl(name);
    std::snprintf(name, sizeof name, "petskill.button.%d.right", e);
    controls.raise = findCtrl(name);
  }
}

// ---- the entries ----

void CDlgPetSkill::setPet(int32_t petIndex) {
  // Cleared before the lookup, so a pet with fewer skills, or no pet at all, keeps nothing of the
  // previous one.
  for (client::hud::ActionBarInfo& entry : entries_) entry = client::hud::ActionBarInfo{};
  const zephrin::PetData* pet = services().pet(petIndex);
  if (pet == nullptr) {
    petIndex_ = kNoPet;
  } else {
    petIndex_ = petIndex;
    // The learned skills are read as a list without gaps: the first zero id ends it, and ids
    // behind it would not appear.
    for (int32_t slot = 0; slot < kEntries && pet->learnedSkillId[slot] != 0; ++slot) {
      client::hud::ActionBarInfo& entry = entries_[static_cast<size_t>(slot)];
      entry._cType = client::hud::kBarPetSkill;
      entry._wSkillId = pet->learnedSkillId[slot];
      entry._cSkillLvl = pet->learnedSkillLevel[slot];
      // The learned level is both the starting choice and the ceiling. A skill learned at 5 starts
      // as 5/5 and can be lowered to 1 and raised back to 5.
      entry._cSkillMaxLvl = pet->learnedSkillLevel[slot];
      entry._cPos = static_cast<uint8_t>(slot);
    }
  }
  refreshAll();
}

// Empties both grids and hides the labels and buttons, since drawEntry returns early for an empty
// or unknown entry and hides nothing itself in that case.
void CDlgPetSkill::clearDisplay() {
  for (GUI_cell* grid : {left_.get(), right_.get()}) {
    if (grid == nullptr) continue;
    grid->unlockAll();
    grid->clearItems();
  }
  for (const EntryControls& controls : controls_)
    for (Widget* widget :
         {controls.name.get(), controls.level.get(), controls.lower.get(), controls.raise.get()})
      show(widget, false);
}

// Draws from entries_ without reading the pet again, so chosen levels survive a refresh. Newly
// learned skills need a call of setPet.
void CDlgPetSkill::refreshAll() {
  clearDisplay();
  for (int32_t e = 0; e < kEntries; ++e) drawEntry(e);
}

// Even entries go left and odd ones right, at row entry / 2: entry 5 sits in the right grid at row
// 2. entryAt is the inverse, so the two must change together.
GUI_cell* CDlgPetSkill::gridOf(int32_t entry) const {
  return entry % 2 == 0 ? left_.get() : right_.get();
}

void CDlgPetSkill::drawEntry(int32_t e) {
  if (!validEntry(e)) return;
  client::hud::ActionBarInfo& entry = entries_[static_cast<size_t>(e)];
  if (entry._cType == client::hud::kBarEmpty) return;
  const std::optional<PetSkillRecord> record = services().skill(entry._wSkillId, entry._cSkillLvl);
  if (!record) return;
  entry.UpdateToCell(gridOf(e), e / 2);
  const EntryControls& controls = controls_[static_cast<size_t>(e)];
  // A fixed-level skill shows just its learned level and has no buttons.
  if (record->fixedLevel) {
    if (controls.level) controls.level->setCaptionF("%d", entry._cSkillMaxLvl);
    show(controls.lower.get(), false);
    show(controls.raise.get(), false);
  } else {
    if (controls.level) controls.level->setCaptionF("%d/%d", entry._cSkillLvl, entry._cSkillMaxLvl);
    // Each button shows only while it can change something: 1/5 shows raise, 3/5 both, 5/5 lower,
    // and 1/1 neither.
    show(controls.raise.get(), entry._cSkillLvl < entry._cSkillMaxLvl);
    show(controls.lower.get(), entry._cSkillLvl > 1);
  }
  show(controls.level.get(), true);
  if (controls.name) controls.name->setCaptionString(record->name);
  show(controls.name.get(), true);
}

const client::hud::ActionBarInfo& CDlgPetSkill::entry(int32_t e) const {
  // Static because the method returns a reference, which must outlive the call for an invalid
  // index.
  static const client::hud::ActionBarInfo kEmpty;
  return validEntry(e) ? entries_[static_cast<size_t>(e)] : kEmpty;
}

// Copies the entry with its currently chosen level. On false the target is left untouched.
bool CDlgPetSkill::copyEntry(int32_t e, client::hud::ActionBarInfo& target) const {
  if (!validEntry(e) || entries_[static_cast<size_t>(e)]._cType == client::hud::kBarEmpty)
    return false;
  target = entries_[static_cast<size_t>(e)];
  return true;
}

bool CDlgPetSkill::acceptDragToSpeedBar(Widget* source, int32_t slot,
                                        client::hud::ActionBarInfo& target) const {
  // A foreign grid or a bad slot makes entryAt return -1, which copyEntry refuses.
  return copyEntry(entryAt(source, slot), target);
}

int32_t CDlgPetSkill::entryAt(const Widget* grid, int32_t slot) const {
  // The null test matters: an unbound left_ or right_ is null as well and would otherwise match a
  // null grid.
  if (grid == nullptr || slot < 0 || slot >= kRows) return -1;
  if (grid == left_.get()) return slot * 2;
  if (grid == right_.get()) return slot * 2 + 1;
  return -1;
}

Widget* CDlgPetSkill::nameLabel(int32_t e) const {
  return validEntry(e) ? controls_[static_cast<size_t>(e)].name.get() : nullptr;
}
Widget* CDlgPetSkill::levelLabel(int32_t e) const {
  return validEntry(e) ? controls_[static_cast<size_t>(e)].level.get() : nullptr;
}
Widget* CDlgPetSkill::lowerButton(int32_t e) const {
  return validEntry(e) ? controls_[static_cast<size_t>(e)].lower.get() : nullptr;
}
Widget* CDlgPetSkill::raiseButton(int32_t e) const {
  return validEntry(e) ? controls_[static_cast<size_t>(e)].raise.get() : nullptr;
}

// ---- input ----

int32_t CDlgPetSkill::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr) return 0;
  Widget* widget = event->widget.get();
  const auto type = event->type;
  if (type != orvix::engine::kEventClick && type != orvix::engine::kEventRightClick &&
      type != orvix::engine::kEventDoubleClick)
    return 0;
  if (type == orvix::engine::kEventClick) {
    const orvix::engine::GUI_window* window = getWindow();
    if (window != nullptr && widget == window->getCloseButton().get()) {
      Show(false, true);
      return 2;
    }
    // The null test keeps an event without a widget from matching buttons that were not bound.
    for (int32_t e = 0; e < kEntries && widget != nullptr; ++e) {
      client::hud::ActionBarInfo& entry = entries_[static_cast<size_t>(e)];
      const EntryControls& controls = controls_[static_cast<size_t>(e)];
      const bool button = widget == controls.lower.get() || widget == controls.raise.get();
      // A hidden button (a fixed level's) changes nothing.
      if (button && !widget->isShown()) return 2;
      if (widget == controls.lower.get()) {
        // Level 1 is the floor: 2 becomes 1, and a further click is still consumed but changes
        // nothing.
        if (entry._cSkillLvl >= 2) {
          --entry._cSkillLvl;
          drawEntry(e);
        }
        return 2;
      }
      if (widget == controls.raise.get()) {
        if (entry._cSkillLvl < entry._cSkillMaxLvl) {
          ++entry._cSkillLvl;
          drawEntry(e);
        }
        return 2;
      }
    }
  }
  // Reached by right and double clicks, and by left clicks that hit no button. data1 is taken as
  // the row within the clicked grid.
  const int32_t e = entryAt(widget, static_cast<int32_t>(event->data1));
  if (e < 0) return 0;
  entries_[static_cast<size_t>(e)].Use();
  return 2;
}

bool CDlgPetSkill::OnPrompt(Widget* control, orvix::engine::SuPrompt* content) {
  if (CDlgBase::OnPrompt(control, content)) return true;
  if (content == nullptr) return false;
  const int32_t slot = promptData1();
  const int32_t e = entryAt(control, slot);
  if (e < 0) return false;
  // entryAt has matched control with left_ or right_, so gridOf returns that same non-null grid.
  GUI_cell* grid = gridOf(e);
  if (orvix::engine::GUI_cell_data* item = grid->getItemAt(slot))
    item->getScreenRect(content->rect);
  return entries_[static_cast<size_t>(e)].Prompt(0, content);
}

// ---- the neighbour table ----

void FillPetSkillNeighbours(bool fill) {
  DialogNeighbours::PetSkills& part = Neighbours().petSkills;
  // Drops the functions set earlier, so a call with false leaves this part empty.
  part = {};
  if (!fill) return;
  part.refreshLists = [] {
    // The functions capture nothing and look the panel up at each call, so they hold no pointer to
    // a panel that may be gone. Without a panel a refresh does nothing.
    if (CDlgPetSkill* panel = CDlgPetSkill::existing()) panel->refreshAll();
  };
  part.setPet = [](int32_t petIndex) {
    if (CDlgPetSkill* panel = CDlgPetSkill::Instance()) panel->setPet(petIndex);
  };
  part.shownFor = [](int32_t petIndex) {
    const CDlgPetSkill* panel = CDlgPetSkill::existing();
    return panel != nullptr && CDlgPetSkill::isShow() && panel->petIndex() == petIndex;
  };
}

}  // namespace client::dialogs
