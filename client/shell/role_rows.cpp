// The selection stage's role list: its rows filled from the role records,
// the chosen row's box, and its keys handed to the selection object.
#include "client/shell/role_rows.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "client/shell/select_screen.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_basic_controls.h"

namespace client::shell {

using orvix::engine::GUI_checkbox;
using orvix::engine::Widget;

namespace {

struct RowsGlobals {
  RoleRowsDialog* instance = nullptr;
  std::function<CSelect*()> select;
};

RowsGlobals& rowsGlobals() {
  static RowsGlobals g;
  return g;
}

}  // namespace

RoleRowsDialog* RoleRowsDialog::Instance(const char* layoutFolder) {
  RowsGlobals& g = rowsGlobals();
  if (g.instance == nullptr) {
    g.instance = new RoleRowsDialog();
    g.instance->Create((std::string(layoutFolder) + "select_operate.xml").c_str(), false, false);
  }
  return g.instance;
}

bool RoleRowsDialog::isCreated() { return rowsGlobals().instance != nullptr; }

void RoleRowsDialog::destroy() {
  RowsGlobals& g = rowsGlobals();
  if (g.instance == nullptr) return;
  RoleRowsDialog* dialog = g.instance;
  g.instance = nullptr;
  orvix::engine::CDlgMgr::instance().destroyDialog(dialog);
}

void RoleRowsDialog::SetSelect(std::function<CSelect*()> select) {
  rowsGlobals().select = std::move(select);
}

RoleRowsDialog::~RoleRowsDialog() {
  if (rowsGlobals().instance == this) rowsGlobals().instance = nullptr;
}

Widget* RoleRowsDialog::rowControl(const char* kind, int32_t row) {
  char name[64];
  std::snprintf(name, sizeof name, "select_operate.%s%d", kind, row);
  return findCtrl(name);
}

void RoleRowsDialog::onInitDlg() { hideRows(); }

void RoleRowsDialog::hideRows() {
  for (int32_t row = 0; row < kRows; ++row)
    if (Widget* window = rowControl("window", row)) window->setVisible(false);
}

void RoleRowsDialog::setRow(int32_t row, const cvgame::msg::RoleRecord& role,
                            const char* levelFormat) {
  if (row < 0 || row >= kRows) return;
  // The record's name is NUL-terminated within its 31 bytes, or cut there.
  const std::string name(role.name, strnlen(role.name, sizeof role.name));
  if (Widget* label = rowControl("labelname", row)) label->setCaptionString(name);
  if (Widget* label = rowControl("labellvl", row)) {
    // The format is a string-table text: only its first %d is filled.
    const std::string format = levelFormat != nullptr ? levelFormat : "Lv %d";
    const size_t at = format.find("%d");
    label->setCaptionString(at == std::string::npos
                                ? format
                                : format.substr(0, at) + std::to_string(role.level) +
                                      format.substr(at + 2));
  }
  if (Widget* window = rowControl("window", row)) window->setVisible(true);
}

void RoleRowsDialog::selectRow(int32_t row) {
  for (int32_t i = 0; i < kRows; ++i) {
    auto* box = dynamic_cast<GUI_checkbox*>(rowControl("select", i));
    if (box == nullptr) continue;
    box->setChecked(i == row);
    box->setEnable(i != row);
  }
  selectedRow_ = row;
}

std::string RoleRowsDialog::rowName(int32_t row) {
  Widget* label = rowControl("labelname", row);
  return label != nullptr ? label->getCaption() : std::string();
}

int32_t RoleRowsDialog::ProcessKeyDown(uint32_t key) {
  CSelect* select = rowsGlobals().select ? rowsGlobals().select() : nullptr;
  return select != nullptr ? select->onRoleListKey(key) : 0;
}

}  // namespace client::shell
