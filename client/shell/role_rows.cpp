// The selection stage's role list: its rows filled from the role records,
// the chosen row's box, its clicks and its keys handed to the selection
// object.
#include "client/shell/role_rows.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "client/shell/select_dialogs.h"
#include "client/shell/select_screen.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_event.h"

namespace client::shell {

using orvix::engine::GUI_checkbox;
using orvix::engine::Widget;

namespace {

// Runs the role list as a single dialog whose pointer, selection source and text functions sit in
// one shared record. Callers set the source and the texts, fill rows with setRow, and mark the
// chosen one with selectRow. Clicks and keys go the other way, to the selection object found
// through SelectDialogsTarget, which may be null at any time and is asked again for each event.
// Rows are found by control name, and a control missing from the layout is skipped.
struct RowsGlobals {
  CDlgSelect_Operate* instance = nullptr;
  std::function<CSelect*()> select;
  RoleRowTexts texts;
};

RowsGlobals& rowsGlobals() {
  static RowsGlobals g;
  return g;
}

// The labels of a row, by their kind in the control names.
constexpr const char* kRowLabels[] = {"labelname", "labellvl", "labeljob", "labelmap",
                                      "label.race"};

}  // namespace

// Null both when no source was set and when the source has no selection object now, so callers
// test the result before use.
CSelect* SelectDialogsTarget() {
  const RowsGlobals& g = rowsGlobals();
  return g.select ? g.select() : nullptr;
}

CDlgSelect_Operate* CDlgSelect_Operate::Instance(const char* layoutFolder) {
  RowsGlobals& g = rowsGlobals();
  if (g.instance == nullptr) {
    // The pointer is stored before Create, so code run during creation already finds this dialog
    // instead of making a second one. The folder matters on this first call only; later calls
    // ignore it.
    g.instance = new CDlgSelect_Operate();
    g.instance->Create((std::string(layoutFolder) + "select_operate.xml").c_str(), false, false);
  }
  return g.instance;
}

bool CDlgSelect_Operate::isCreated() { return rowsGlobals().instance != nullptr; }

void CDlgSelect_Operate::destroy() {
  RowsGlobals& g = rowsGlobals();
  if (g.instance == nullptr) return;
  CDlgSelect_Operate* dialog = g.instance;
  // Cleared before the dialog is destroyed, so a call to Instance during the teardown cannot
  // return the dying dialog.
  g.instance = nullptr;
  orvix::engine::CDlgMgr::instance().destroyDialog(dialog);
}

void CDlgSelect_Operate::SetSelect(std::function<CSelect*()> select) {
  rowsGlobals().select = std::move(select);
}

void CDlgSelect_Operate::SetRowTexts(RoleRowTexts texts) { rowsGlobals().texts = std::move(texts); }

CDlgSelect_Operate::~CDlgSelect_Operate() {
  // Covers a dialog freed by another path than destroy(). The comparison keeps an old dialog's end
  // from clearing the pointer to a newer one.
  if (rowsGlobals().instance == this) rowsGlobals().instance = nullptr;
}

Widget* CDlgSelect_Operate::rowControl(const char* kind, int32_t row) {
  char name[64];
  // Kind "labellvl" and row 3 give "select_operate.labellvl3"; rows count from 0.
  std::snprintf(name, sizeof name, "select_operate.%s%d", kind, row);
  return findCtrl(name);
}

void CDlgSelect_Operate::onInitDlg() {
  hideRows();
  // The labels show text only; the pointer goes through them to the row.
  for (int32_t row = 0; row < kRows; ++row)
    for (const char* kind : kRowLabels)
      if (Widget* label = rowControl(kind, row)) label->setEnable(false);
}

void CDlgSelect_Operate::Show(bool show, bool withSound) {
  if (show) {
    const CSelect* select = SelectDialogsTarget();
    const int32_t count = select != nullptr ? select->roleCount() : 0;
    // The list may have shrunk since the last showing: with row 3 selected and 2 roles left, the
    // selection drops to -1, meaning none.
    if (selectedRow_ >= count) selectedRow_ = -1;
  }
  CDlgBase::Show(show, withSound);
}

void CDlgSelect_Operate::hideRows() {
  for (int32_t row = 0; row < kRows; ++row)
    if (Widget* window = rowControl("window", row)) window->setVisible(false);
}

void CDlgSelect_Operate::setRow(int32_t row, const cvgame::msg::RoleRecord& role,
                                const char* levelFormat) {
  // Records beyond the rows of the layout are ignored, not wrapped or clamped.
  if (row < 0 || row >= kRows) return;
  const RoleRowTexts& texts = rowsGlobals().texts;
  // The record's name is NUL-terminated within its 31 bytes, or cut there.
  const std::string name(role.name, strnlen(role.name, sizeof role.name));
  if (Widget* label = rowControl("labelname", row)) label->setCaptionString(name);
  if (Widget* label = rowControl("labellvl", row)) {
    // The format is a string-table text: only its first %d is filled.
    const std::string format = levelFormat != nullptr ? levelFormat : "Lv %d";
    const size_t at = format.find("%d");
    // "Lv %d" with level 12 has the mark at 3, so "Lv " + "12" + "" gives "Lv 12". The text never
    // goes through printf, so other percent signs show as written, and a text without %d is shown
    // whole.
    label->setCaptionString(at == std::string::npos
                                ? format
                                : format.substr(0, at) + std::to_string(role.level) +
                                      format.substr(at + 2));
  }
  if (Widget* label = rowControl("labeljob", row))
    label->setCaptionString(texts.jobs ? texts.jobs(role.job) : std::string());
  if (Widget* label = rowControl("labelmap", row))
    label->setCaptionString(texts.place ? texts.place(role.mapId, role.position) : std::string());
  if (Widget* label = rowControl("label.race", row))
    label->setCaptionString(texts.races ? texts.races(role.race) : std::string());
  // The window is shown last, once its labels hold the new role's texts.
  if (Widget* window = rowControl("window", row)) window->setVisible(true);
}

// Makes the checkboxes act as one radio group. The chosen box is checked and disabled, so it
// cannot be unchecked by a click; -1 matches no box and leaves all of them unchecked and enabled.
void CDlgSelect_Operate::selectRow(int32_t row) {
  for (int32_t i = 0; i < kRows; ++i) {
    auto* box = dynamic_cast<GUI_checkbox*>(rowControl("select", i));
    if (box == nullptr) continue;
    box->setChecked(i == row);
    box->setEnable(i != row);
  }
  selectedRow_ = row;
}

std::string CDlgSelect_Operate::rowName(int32_t row) {
  Widget* label = rowControl("labelname", row);
  return label != nullptr ? label->getCaption() : std::string();
}

int32_t CDlgSelect_Operate::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr || event->type != orvix::engine::kEventClick ||
      event->widget.get() == nullptr)
    return 0;
  for (int32_t row = 0; row < kRows; ++row) {
    if (event->widget.get() != rowControl("select", row)) continue;
    CSelect* select = SelectDialogsTarget();
    // A box can be clicked in a row that has no role, so the row is checked against the current
    // count before selectRole gets it.
    if (select != nullptr && row < select->roleCount()) {
      select->selectRole(row);
      selectRow(row);
    } else {
      selectRow(selectedRow_);  // a box of no role keeps the boxes as they were
    }
    return 2;
  }
  return 0;
}

int32_t CDlgSelect_Operate::ProcessKeyDown(uint32_t key) {
  // While a delete confirmation is open the list leaves the keys alone, so typing there does not
  // also move the selection.
  if (DlgDelCharConfirm::openCount() > 0) return 0;
  CSelect* select = SelectDialogsTarget();
  return select != nullptr ? select->onRoleListKey(key) : 0;
}

// The delete key acts on release, and only with no confirmation open, so releasing it again does
// not stack a second dialog.
int32_t CDlgSelect_Operate::ProcessKeyUp(uint32_t key) {
  if (key != kSelectKeyDelete || DlgDelCharConfirm::openCount() > 0) return 0;
  DlgDelCharConfirm::open();
  return 1;
}

}  // namespace client::shell
