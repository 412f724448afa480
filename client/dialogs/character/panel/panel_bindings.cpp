// The character panel's controls: the five tab boxes of the group, the
// labels, the attribute texts, the equipment cells' look, the character
// view's window and the turn and title buttons. Missing controls stay
// null and are skipped wherever they are used.
#include <cstdio>

#include "client/dialogs/character/equip_dialog.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"

namespace client::dialogs {

namespace {

// Indexed by the value of PanelLabel, so the order here must match the enumeration. bindPanel
// reads one name for each entry of m_labels.
constexpr const char* kLabelNames[] = {"equip.label.name", "equip.label.lvl", "equip.label.class",
                                       "equip.label.race", "equip.label.ID",  "equip.label.title"};

struct StatControl {
  uint16_t slot;
  const char* name;
};
// Slots 1, 4, 7 and 8 have no row, so bindPanel binds nothing to them and setStatText skips a slot
// that has no widget.
constexpr StatControl kStatControls[] = {
    {0, "equip.statictext.str"},  {2, "equip.statictext.agi"},   {3, "equip.statictext.int"},
    {5, "equip.statictext.atk"},  {6, "equip.statictext.def"},   {9, "equip.statictext.vel"},
    {10, "equip.statictext.hit"}, {11, "equip.statictext.dodge"}};
// The slots enabled once bound (slot 1 has no control).
constexpr uint16_t kEnabledSlots = 4;

// Red, green, blue and alpha, in the order setColor takes them elsewhere in the panel.
constexpr int32_t kYellow[4] = {255, 255, 0, 255};
constexpr int32_t kRed[4] = {255, 0, 0, 255};

}  // namespace

// Looks up the controls by name and keeps them in members for the accessors below. It has to run
// before texts are set, since setStatText and the label functions silently skip whatever is not
// bound.
void CDlgEquip::bindPanel() {
  for (int32_t tab = 0; tab < kTabBoxes; ++tab) {
    char name[32];
    std::snprintf(name, sizeof name, "equip.checkbox.%d", tab);
    // The cast gives null both when the control is missing and when it is not a checkbox; either
    // way groupTabs keeps its entry and the loop goes on.
    auto* box = dynamic_cast<orvix::engine::GUI_checkbox*>(findCtrl(name));
    if (box == nullptr) continue;
    groupTabs[tab] = box;
    // Only tab 0 starts checked, so the group opens with exactly one choice made.
    box->setChecked(tab == 0);
  }
  for (size_t label = 0; label < m_labels.size(); ++label)
    m_labels[label] = findCtrl(kLabelNames[label]);
  for (const StatControl& control : kStatControls)
    m_statTexts[control.slot] = findCtrl(control.name);
  // Runs after the binding loop because it works on the bound texts. It covers slots 0 to 3, and
  // the null test passes over slot 1.
  for (uint16_t slot = 0; slot < kEnabledSlots; ++slot)
    if (orvix::engine::Widget* text = m_statTexts[slot].get()) text->setEnable(true);
  // Counts the positions of one set, not the records: the same cells serve whichever set is shown.
  for (uint32_t position = 0; position < kEquipPositions; ++position) {
    orvix::engine::GUI_cell* cell = equipCell(position);
    if (cell == nullptr) continue;
    cell->setCanDrag(true);
    cell->bringToFront();
    // Each cell starts unselected with its selection mark hidden, whatever state the layout gave
    // it.
    cell->setSelect(0);
    cell->setShowSelect(false);
    cell->setItemColor(orvix::engine::GUI_cell::kCornerRT, kYellow, -1);
    cell->setItemColor(orvix::engine::GUI_cell::kCornerRB, kRed, -1);
  }
  m_charViewWindow = findCtrl("equip.window.char_view");
  m_turnLeftButton = findCtrl("equip.button.turn_left");
  m_turnRightButton = findCtrl("equip.button.turn_right");
  m_titleButton = findCtrl("equip.button.title");
  orvix::engine::CDlgMgr::instance().registerName(this);
}

// A label value past the array gives null, the same answer as for a missing control, so callers
// need a single test.
orvix::engine::Widget* CDlgEquip::panelLabel(PanelLabel label) const {
  const size_t at = static_cast<size_t>(label);
  return at < m_labels.size() ? m_labels[at].get() : nullptr;
}

// Null for a slot out of range as well as for one without a control, such as slot 1.
orvix::engine::Widget* CDlgEquip::statText(uint16_t slot) const {
  return slot < kStatSlots ? m_statTexts[slot].get() : nullptr;
}

// May be null when the layout lacks the button.
orvix::engine::Widget* CDlgEquip::turnButton(bool left) const {
  return left ? m_turnLeftButton.get() : m_turnRightButton.get();
}

}  // namespace client::dialogs
