// The profession dialog's window: its layout, the controls bound by name,
// the tab boxes handed to the tab group, the bar colours, and the rows.
#include <cstdio>
#include <string>

#include "client/data/icon_res.h"
#include "client/data/string_res.h"
#include "client/dialogs/character/profession_db.h"
#include "client/dialogs/character/profession_dialog.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_editlog.h"
#include "orvix/engine/gui/gui_money.h"
#include "orvix/kernel/logger.h"
#include "zephrin/profession.h"

namespace client::dialogs {

namespace {

// Binds the dialog's named controls to a fixed set of rows and draws the learned records into them
// in list order, so row i shows record i of m_list. A redraw goes through refresh, which clears
// the rows, calls addBar for each record and then runs the selected row's click again to restore
// its description and buttons. m_nBarCount is both the number of rows drawn and the next free row,
// and m_nSelected is a row index, not a profession type. The shared bar colours stay all zero
// until onInitDlg has read them.
constexpr int32_t kTabBoxes = 3;
constexpr int32_t kCheckedTab = 1;

std::array<int32_t, 4>& normalColour() {
  static std::array<int32_t, 4> colour{};
  return colour;
}
std::array<int32_t, 4>& selectedColour() {
  static std::array<int32_t, 4> colour{};
  return colour;
}

// The name is cut at 63 characters to fit the buffer. Format "profession.cell%d" with index 2
// gives "profession.cell2".
std::string controlName(const char* format, int32_t index) {
  char name[64] = {};
  std::snprintf(name, sizeof name, format, index);
  return name;
}

void setBarColour(orvix::engine::GUI_progressbar* bar, const std::array<int32_t, 4>& colour) {
  if (bar != nullptr) bar->setColor(colour[0], colour[1], colour[2], colour[3]);
}

// The dialog's control of the name when it has the type; else null.
template <class Control>
orvix::utils::AutoRef<orvix::engine::Widget> bindAs(orvix::engine::CDlgBase& dialog,
                                                    const std::string& name) {
  // A missing control and one of another type both end as null. This check is what allows the
  // plain static_cast on these references in cellOf, barOf and the description code.
  return orvix::utils::AutoRef<orvix::engine::Widget>(
      dynamic_cast<Control*>(dialog.findCtrl(name.c_str())));
}

void setShown(orvix::engine::Widget* widget, bool shown) {
  if (widget != nullptr) widget->setVisible(shown);
}

}  // namespace

std::array<int32_t, 4> ParseBarColour(const char* text) {
  std::array<int32_t, 4> colour{};
  // Parts that cannot be read keep their zero, so "255, 128" gives {255, 128, 0, 0} and null text
  // gives four zeros.
  if (text != nullptr)
    std::sscanf(text, "%d, %d, %d, %d", &colour[0], &colour[1], &colour[2], &colour[3]);
  return colour;
}

CDlgProfession::CDlgProfession() = default;

CDlgProfession::~CDlgProfession() = default;

bool CDlgProfession::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

void CDlgProfession::onInitDlg() {
  cvdata::StringRes& strings = cvdata::StringRes::instance();
  normalColour() = ParseBarColour(strings.getString("STRING_PROFESSION_BAR_NORMAL"));
  selectedColour() = ParseBarColour(strings.getString("STRING_PROFESSION_BAR_SELECTED"));
  using namespace orvix::engine;
  for (int32_t i = 0; i < kRows; ++i) {
    Row& row = m_rows[static_cast<size_t>(i)];
    row.cell = bindAs<GUI_cell>(*this, controlName("profession.cell%d", i));
    row.name = bindAs<GUI_label>(*this, controlName("profession.label.name%d", i));
    row.level = bindAs<GUI_statictext>(*this, controlName("profession.lv%d", i));
    row.bar = bindAs<GUI_progressbar>(*this, controlName("profession.bar%d", i));
    row.caption = bindAs<GUI_label>(*this, controlName("profession.static.lv%d", i));
    // The bar must be bound first, because barOf reads it back from the row.
    setBarColour(barOf(i), normalColour());
  }
  m_pDesc = bindAs<GUI_editlog>(*this, "profession.edit.desc");
  m_pMake = bindAs<GUI_button>(*this, "profession.button.make");
  m_pForget = bindAs<GUI_button>(*this, "profession.button.forget");
  if (auto* desc = static_cast<GUI_editlog*>(m_pDesc.get())) desc->setAutoScroll(false);
  // No row is chosen yet. Make and forget are enabled by onBarClick once one is.
  if (m_pMake) m_pMake->setEnable(false);
  if (m_pForget) m_pForget->setEnable(false);
  for (int32_t i = 0; i < kTabBoxes; ++i) {
    auto* box =
        dynamic_cast<GUI_checkbox*>(findCtrl(controlName("profession.checkbox.%d", i).c_str()));
    // A layout may lack a tab box: its place in groupTabs is then left as it was and the other
    // boxes are still set up.
    if (box == nullptr) continue;
    groupTabs[i] = box;
    box->setChecked(i == kCheckedTab);
    box->setAutoCheck(false);
  }
  // Runs after the binding, so that the bound row controls start hidden and empty.
  clearBars();
}

orvix::engine::GUI_cell* CDlgProfession::cellOf(int32_t row) const {
  if (row < 0 || row >= kRows) return nullptr;
  return static_cast<orvix::engine::GUI_cell*>(m_rows[static_cast<size_t>(row)].cell.get());
}

orvix::engine::GUI_progressbar* CDlgProfession::barOf(int32_t row) const {
  if (row < 0 || row >= kRows) return nullptr;
  return static_cast<orvix::engine::GUI_progressbar*>(m_rows[static_cast<size_t>(row)].bar.get());
}

// Finds the row whose bar or cell is the widget, or -1. Rows without a shown bar are passed over,
// so a cell left over from a cleared row does not answer.
int32_t CDlgProfession::rowOfWidget(const orvix::engine::Widget* widget) const {
  if (widget == nullptr) return -1;
  for (int32_t row = 0; row < kRows; ++row) {
    const Row& r = m_rows[static_cast<size_t>(row)];
    if (!r.bar || !r.bar->isShown()) continue;
    if (r.bar.get() == widget || r.cell.get() == widget) return row;
  }
  return -1;
}

int32_t CDlgProfession::rowOfType(uint16_t type) const {
  // Both limits matter: the list can hold more records than there are rows, and a drawn row is
  // only meaningful while its record is in the list.
  for (int32_t row = 0; row < m_nBarCount && row < m_list.count(); ++row)
    if (m_list.at(row).wProfessionType == type) return row;
  return -1;
}

// Empties the view only: m_list and m_nSelected are kept, which lets refresh draw the same records
// and selection again.
void CDlgProfession::clearBars() {
  for (int32_t i = 0; i < kRows; ++i) {
    Row& row = m_rows[static_cast<size_t>(i)];
    setBarColour(barOf(i), normalColour());
    setShown(row.bar.get(), false);
    setShown(row.level.get(), false);
    setShown(row.name.get(), false);
    if (orvix::engine::GUI_cell* cell = cellOf(i)) {
      cell->clearItems();
      cell->setSelect(-1);
      cell->setCanDrag(false);
    }
    setShown(row.caption.get(), false);
  }
  if (auto* desc = static_cast<orvix::engine::GUI_editlog*>(m_pDesc.get())) desc->clear();
  if (m_pMake) m_pMake->setEnable(false);
  // The next addBar starts again at row 0.
  m_nBarCount = 0;
}

// Row -1, which rowOfType answers for a profession that is not drawn, gives a null bar and changes
// nothing. With exp 120 and limit 300 the range is 0 to 300, the position 120 and the caption
// "120/300".
void CDlgProfession::showBarValues(int32_t row, const zephrin::ProfessionRecord& record) {
  orvix::engine::GUI_progressbar* bar = barOf(row);
  if (bar == nullptr) return;
  const uint32_t exp = record.exp;
  const uint32_t limit = record.expLimit;
  bar->setRange(0, static_cast<int32_t>(limit), static_cast<int32_t>(exp));
  bar->setCaptionF("%d/%d", static_cast<int32_t>(exp), static_cast<int32_t>(limit));
}

void CDlgProfession::addBar(const zephrin::ProfessionRecord& record) {
  const int32_t r = m_nBarCount;
  // Once all rows are used, further records stay in the list but are not drawn.
  if (r < 0 || r >= kRows) return;
  Row& row = m_rows[static_cast<size_t>(r)];
  const uint16_t type = record.wProfessionType;
  const ProfessionDB& table = ProfessionDB::getInstance();
  const ProfessionInfo* info = table.GetProfessionInfo(type, static_cast<int32_t>(record.subType));
  orvix::engine::GUI_cell* cell = cellOf(r);
  if (cell != nullptr) {
    const cvdata::IconEntry& icon = cvdata::CIconRes::instance().GetIcon(
        static_cast<int32_t>(info != nullptr ? info->icon : 0));
    const int32_t iconRect[4] = {icon.left, icon.top, icon.width, icon.height};
    const int32_t noImage[4] = {-1, -1, -1, -1};
    cell->setItem(icon.file.c_str(), iconRect, 1, false, 0, noImage, 0);
  }
  setShown(row.bar.get(), true);
  showBarValues(r, record);
  // m_nSelected outlives clearBars, so the marked row gets its colour and cell selection back as
  // it is drawn.
  if (r == m_nSelected) {
    setBarColour(barOf(r), selectedColour());
    if (cell != nullptr) cell->setSelect(0);
  }
  if (row.name) {
    row.name->setCaption(table.getProfessionName(type, 0));
    row.name->setVisible(true);
  }
  setShown(row.caption.get(), true);
  if (row.level) {
    row.level->setCaptionF("%d", zephrin::Profession::exp2Level(type, record.exp));
    row.level->setVisible(true);
  }
  // The same test guards getActionBarInfo, so the rows that can be dragged are those that yield an
  // action-bar entry.
  if (cell != nullptr) cell->setCanDrag(isManufactureType(type));
  ++m_nBarCount;
}

void CDlgProfession::refresh() {
  clearBars();
  for (int32_t i = 0; i < m_list.count(); ++i) addBar(m_list.at(i));
  // The range test keeps onBarClick from logging an error when nothing is selected or the list has
  // become shorter than the selected index.
  if (m_nSelected >= 0 && m_nSelected < m_list.count()) onBarClick(m_nSelected);
  profession_services::RefreshActionBars();
}

void CDlgProfession::onBarClick(int32_t row) {
  // Stored before the range test, so m_nSelected may lie outside the list. Code that uses it must
  // test it first, as refresh, onClick and openManufacture do.
  m_nSelected = row;
  if (row < 0 || row >= m_list.count()) {
    orvix::kernel::LogError("[CDlgProfession::onBarClick]: 没有第%d个技能\r\n", row);
    return;
  }
  // The row marked before is not remembered, so the drawn rows are all unmarked before the new one
  // is marked.
  for (int32_t i = 0; i < m_nBarCount; ++i) {
    setBarColour(barOf(i), normalColour());
    if (orvix::engine::GUI_cell* cell = cellOf(i)) cell->setSelect(-1);
  }
  setBarColour(barOf(row), selectedColour());
  if (orvix::engine::GUI_cell* cell = cellOf(row)) cell->setSelect(0);
  const uint16_t type = m_list.at(row).wProfessionType;
  if (auto* desc = static_cast<orvix::engine::GUI_editlog*>(m_pDesc.get())) {
    desc->clear();
    const char* text = cvdata::StringRes::instance().getProfessionDesc(type);
    desc->addLine(text != nullptr ? text : "", false);
    // Brings the view back to the start of the text, since the previous description may have been
    // scrolled down.
    desc->scrollTo(0, false);
  }
  if (m_pMake) m_pMake->setEnable(isManufactureType(type));
  if (m_pForget) m_pForget->setEnable(true);
}

// Drops the rows and the records but not m_nSelected. While the list is empty, the range tests
// turn that index away.
void CDlgProfession::reset() {
  clearBars();
  m_list.clear();
}

}  // namespace client::dialogs
