// The pet page's controls from "pet.xml" and its list: the show hook, the
// page in its no-pet state, the list refresh with its mask, the rows and
// their highlight. A control missing from the layout, or of another kind,
// is left out of everything drawn.
#include <cstdio>
#include <string>

#include "client/data/icon_res.h"
#include "client/data/mob_db.h"
#include "client/data/string_res.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/character/pet_view_services.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_money.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {
namespace {

using orvix::engine::GUI_button;
using orvix::engine::GUI_cell;
using orvix::engine::GUI_checkbox;
using orvix::engine::GUI_edit;
using orvix::engine::GUI_statictext;
using orvix::engine::GUI_window;
using orvix::engine::Widget;
using Ref = orvix::utils::AutoRef<Widget>;

// Binds the page's controls once in onInitDlg and from then on draws them from table_, which holds
// the records, the list order, the scroll offset and the selection. Show blanks the page, resets
// the selection, rebuilds the list and then selects the battle pet or the first one in the list.
// refreshPetList settles order and scroll before refreshRow turns a list position into one of the
// visible rows. A control that failed to bind stays a null Ref, which the drawing helpers skip, so
// onInitDlg has to run before anything can appear.
constexpr const char* kShortNames[5] = {"str", "vit", "agi", "int", "sta"};
constexpr int32_t kTabs = 5;
// Counted from 0, so the second of the five tab boxes is the one ticked at set-up.
constexpr int32_t kPageTab = 1;

// The format must take exactly one int. "petlist.win%02d" with 1 gives "petlist.win01"; a result
// over 95 characters is cut by snprintf rather than overflowing the buffer.
std::string numbered(const char* format, int32_t number) {
  char name[96];
  std::snprintf(name, sizeof name, format, number);
  return name;
}

// The control of the name when it is of the kind; one line otherwise.
template <class Kind>
Ref bound(orvix::engine::CDlgBase& dialog, const std::string& name) {
  // dynamic_cast of a null pointer is null, so an absent control and one of another kind both end
  // in the log line. This check is what makes the later static_casts on the stored Refs valid.
  Widget* widget = dialog.findCtrl(name.c_str());
  if (dynamic_cast<Kind*>(widget) != nullptr) return widget;
  orvix::kernel::LogError("[CDlgPet::OnInitDlg]: no %s\r\n", name.c_str());
  return nullptr;
}

void setText(const Ref& widget, const std::string& text) {
  if (widget) widget->setCaptionString(text);
}
void enable(const Ref& widget, bool on) {
  if (widget) widget->setEnable(on);
}
// No kind check here: it may only be given Refs filled through bound<GUI_cell>. A null Ref gives a
// null cell, which callers test for.
GUI_cell* asCell(const Ref& widget) { return static_cast<GUI_cell*>(widget.get()); }

// A look recorded from a row window: its file, or its style by name.
void applyLook(Widget* widget, const std::string& look, bool file) {
  if (widget == nullptr) return;
  if (file)
    widget->setImageFile(look.c_str());
  else
    widget->setStyle(look.c_str());
}

}  // namespace

// Fills every Ref the other methods draw through, so it comes before any of them. A failed binding
// does not stop the set-up; the remaining controls are still looked up.
void CDlgPet::onInitDlg() {
  for (int32_t tab = 0; tab < kTabs; ++tab) {
    tabs_[static_cast<size_t>(tab)] = bound<GUI_checkbox>(*this, numbered("pet.checkbox.%d", tab));
    // Only a box that was found is ticked and entered in groupTabs; for a missing one the
    // groupTabs entry is left untouched.
    if (const Ref& box = tabs_[static_cast<size_t>(tab)]) {
      static_cast<GUI_checkbox*>(box.get())->setChecked(tab == kPageTab);
      groupTabs[tab] = box;
    }
  }
  for (int32_t row = 0; row < kPetListRows; ++row) {
    Row& r = rows_[static_cast<size_t>(row)];
    // Layout names count from 01 while rows_ counts from 0, so rows_[0] holds "petlist.win01".
    r.window = bound<GUI_window>(*this, numbered("petlist.win%02d", row + 1));
    r.icon = bound<GUI_cell>(*this, numbered("pet.cell.petlist.icon%02d", row + 1));
    r.name = bound<GUI_statictext>(*this, numbered("pet.statictext.petlist.name%02d", row + 1));
    r.level = bound<GUI_statictext>(*this, numbered("pet.statictext.petlist.lvl%02d", row + 1));
    r.faith = bound<GUI_statictext>(*this, numbered("pet.statictext.petlist.faith%02d", row + 1));
    // The three captions are never written to, so their Refs are dropped. The lookup is made only
    // for the log line when one is missing.
    for (const char* caption :
         {"pet.petlist.lblname%02d", "pet.petlist.lbllvl%02d", "pet.petlist.lblfaith%02d"})
      (void)bound<GUI_statictext>(*this, numbered(caption, row + 1));
    // Each icon cell holds a single item, at place 0, which is why the lock calls further down all
    // use 0.
    if (GUI_cell* icon = asCell(r.icon)) {
      icon->setItemCount(1);
      icon->setCanDrag(true);
      icon->setShowSelect(false);
    }
  }
  number_ = bound<GUI_statictext>(*this, "pet.statictext.petnumber");
  stage_ = bound<GUI_window>(*this, "pet.detailwindow.stage");
  if (stage_) stage_->setVisible(true);
  nameEdit_ = bound<GUI_edit>(*this, "pet.edit.petname");
  rename_ = bound<GUI_button>(*this, "pet.button.namechange");
  exp_ = bound<GUI_statictext>(*this, "pet.static.exp");
  battle_ = bound<GUI_checkbox>(*this, "pet.checkbox.battle");
  show_ = bound<GUI_button>(*this, "pet.button.show");
  discard_ = bound<GUI_button>(*this, "pet.button.discard");
  for (int32_t a = 0; a < 5; ++a) {
    // "str" gives "pet.statictext.str" for the value and "pet.statictext.strZ" for the rate. The
    // add and sub buttons are numbered by the same index, so the order of kShortNames decides
    // which attribute a button belongs to.
    const std::string shortName = kShortNames[a];
    attributes_[static_cast<size_t>(a)] =
        bound<GUI_statictext>(*this, "pet.statictext." + shortName);
    rates_[static_cast<size_t>(a)] =
        bound<GUI_statictext>(*this, "pet.statictext." + shortName + "Z");
    adds_[static_cast<size_t>(a)] = bound<GUI_button>(*this, numbered("pet.button.add%d", a));
    subs_[static_cast<size_t>(a)] = bound<GUI_button>(*this, numbered("pet.button.sub%d", a));
  }
  points_ = bound<GUI_statictext>(*this, "pet.statictext.addPoint");
  addPointOk_ = bound<GUI_button>(*this, "pet.button.addpointok");
  skills_ = bound<GUI_cell>(*this, "pet.cell.skill");
  quality_ = bound<GUI_statictext>(*this, "pet.statictext.quality");
  starLevel_ = bound<GUI_statictext>(*this, "pet.statictext.starlevel");
  fuse_ = bound<GUI_statictext>(*this, "pet.statictext.fuse");
  totalRate_ = bound<GUI_statictext>(*this, "pet.statictext.totalrate");
  feed_ = bound<GUI_button>(*this, "pet.button.feedpet");
  enable(feed_, false);
  mask_ = bound<GUI_window>(*this, "petlist.window.mask");
  // Row 01 shows the normal look, row 02 the highlighted one.
  if (Widget* normal = rows_[0].window.get()) {
    // The looks have to be read before clearGUI first runs, because it overwrites every row window
    // with the "null" style. highlightRow puts these recorded looks back.
    normalLook_ = normal->getImageName();
    normalFile_ = normal->getImageMode() == orvix::engine::kImageFile;
  }
  if (Widget* highlight = rows_[1].window.get()) {
    highlightLook_ = highlight->getImageName();
    highlightFile_ = highlight->getImageMode() == orvix::engine::kImageFile;
  }
}

// ---- the controls ----

orvix::engine::Widget* CDlgPet::rowWindow(int32_t row) const {
  // The range is tested before the cast to size_t, since a negative row would turn into a huge
  // index. The other row and attribute getters follow the same rule and give null outside their
  // range.
  return row >= 0 && row < kPetListRows ? rows_[static_cast<size_t>(row)].window.get() : nullptr;
}
orvix::engine::GUI_cell* CDlgPet::rowIcon(int32_t row) const {
  return row >= 0 && row < kPetListRows ? asCell(rows_[static_cast<size_t>(row)].icon) : nullptr;
}
orvix::engine::Widget* CDlgPet::rowName(int32_t row) const {
  return row >= 0 && row < kPetListRows ? rows_[static_cast<size_t>(row)].name.get() : nullptr;
}
orvix::engine::Widget* CDlgPet::rowLevel(int32_t row) const {
  return row >= 0 && row < kPetListRows ? rows_[static_cast<size_t>(row)].level.get() : nullptr;
}
orvix::engine::Widget* CDlgPet::rowFaith(int32_t row) const {
  return row >= 0 && row < kPetListRows ? rows_[static_cast<size_t>(row)].faith.get() : nullptr;
}
orvix::engine::GUI_cell* CDlgPet::skillCell() const { return asCell(skills_); }
orvix::engine::GUI_checkbox* CDlgPet::battleBox() const {
  return static_cast<GUI_checkbox*>(battle_.get());
}
orvix::engine::Widget* CDlgPet::addButton(int32_t attribute) const {
  return attribute >= 0 && attribute < 5 ? adds_[static_cast<size_t>(attribute)].get() : nullptr;
}
orvix::engine::Widget* CDlgPet::subButton(int32_t attribute) const {
  return attribute >= 0 && attribute < 5 ? subs_[static_cast<size_t>(attribute)].get() : nullptr;
}
// Finds a control by name but hands it out only if the page keeps a Ref to it. The row caption
// "pet.petlist.lblname01", for example, may well be in the layout and still gives null here.
orvix::engine::Widget* CDlgPet::pageControl(const char* name) const {
  // The const_cast only lets a const method call findCtrl; nothing on the page is changed.
  Widget* found = const_cast<CDlgPet*>(this)->findCtrl(name);
  if (found == nullptr) return nullptr;
  for (const Ref* widget :
       {&number_, &stage_, &nameEdit_, &rename_, &exp_, &battle_, &show_, &discard_, &points_,
        &addPointOk_, &skills_, &quality_, &starLevel_, &fuse_, &totalRate_, &feed_, &mask_})
    if (widget->get() == found) return found;
  for (size_t a = 0; a < 5; ++a)
    for (const Ref* widget : {&attributes_[a], &rates_[a], &adds_[a], &subs_[a], &tabs_[a]})
      if (widget->get() == found) return found;
  for (const Row& row : rows_)
    for (const Ref* widget : {&row.window, &row.icon, &row.name, &row.level, &row.faith})
      if (widget->get() == found) return found;
  return nullptr;
}

// Only a row's window and its icon count as the row; its name, level and faith texts give -1.
int32_t CDlgPet::rowOf(const orvix::engine::Widget* widget) const {
  // A row whose window did not bind holds null, so without this test a null widget would match
  // that row.
  if (widget == nullptr) return -1;
  for (int32_t row = 0; row < kPetListRows; ++row) {
    const Row& r = rows_[static_cast<size_t>(row)];
    if (widget == r.window.get() || widget == r.icon.get()) return row;
  }
  return -1;
}

// ---- showing ----

void CDlgPet::Show(bool show, bool withSound) {
  // Runs on hiding as well as on showing, so the page is left blank when it closes.
  clearGUI();
  client::hud::CGroupDialog::Show(show, withSound);
  if (show) {
    // The old selection is dropped first, then the list is rebuilt, because selectByPosition(0)
    // depends on the order that refreshPetList has just made.
    table_.setSelected(kPetNone);
    refreshPetList(0);
    refreshButtons();
    if (table_.battle() != kPetNone)
      select(table_.battle(), true, true);
    else
      selectByPosition(0, true);
    refreshSkill();
    guideEvent("DLG_PET_SHOW");
  }
  calPetExtDataGUI();
}

// Turns integer flags into booleans, any non-zero value counting as true: (0, 1) hides the page
// with its sound.
void CDlgPet::showHook(int32_t show, int32_t kind) { Show(show != 0, kind != 0); }

// Empties the controls only. table_ keeps its selection and records, so a caller that wants those
// gone resets them itself, as clearDetail does.
void CDlgPet::clearGUI() {
  setText(number_, "0/0");
  setText(nameEdit_, "");
  enable(nameEdit_, false);
  enable(rename_, true);
  setText(exp_, "");
  enable(show_, false);
  setText(show_, cvdata::StringRes::instance().getString("PET_BUTTON_SHOW_FALSE"));
  enable(discard_, false);
  enable(feed_, false);
  for (size_t a = 0; a < 5; ++a) {
    setText(attributes_[a], "");
    setText(rates_[a], "");
    enable(adds_[a], false);
    enable(subs_[a], false);
  }
  setText(points_, "");
  enable(addPointOk_, false);
  if (GUI_cell* cell = skillCell()) cell->clearItems();
  for (const Ref* text : {&quality_, &starLevel_, &fuse_, &totalRate_}) setText(*text, "");
  for (const Row& row : rows_) {
    // The false picks setStyle, so "null" is taken as a style name and not as an image file.
    applyLook(row.window.get(), "null", false);
    if (GUI_cell* icon = asCell(row.icon)) icon->setShowSelect(false);
  }
}

// Selection and working copy are emptied first, so that the skill entries are rebuilt for no pet.
// refreshButtons comes last because clearGUI sets several buttons itself and would override its
// result.
void CDlgPet::clearDetail() {
  table_.setSelected(kPetNone);
  table_.workingCopy().init();
  buildSkillEntries();
  clearGUI();
  refreshButtons();
}

// ---- the list ----

void CDlgPet::refreshList() { refreshPetList(table_.scroll()); }

// Redraws the whole list from the given scroll offset. The order is rebuilt and its empty entries
// dropped before the scroll is set and the positions are read, so no row is drawn from an outdated
// order.
void CDlgPet::refreshPetList(int32_t offset) {
  table_.rebuildPetOrder();
  table_.dropEmptyFromOrder();
  const int32_t pets = table_.petCount();
  pet_view::PortraitPetButton(pets > 0);
  // The value handed back is used from here on, not the requested offset, so the rows agree with
  // what the table settled on.
  const int32_t scroll = table_.setScrollOffset(offset);
  // A selection whose record has gone is cleared, so later steps do not work on an empty slot.
  if (table_.pet(table_.selected()) == nullptr) table_.setSelected(kPetNone);
  // Rows past the capacity are hidden, not just emptied. With a capacity of 12 and a scroll of 5,
  // seven places remain and rows 0 to 6 at most are shown.
  const int32_t visible = capacity() - scroll;
  for (int32_t row = 0; row < kPetListRows; ++row) {
    Row& r = rows_[static_cast<size_t>(row)];
    if (r.window) r.window->setVisible(row < visible);
    if (GUI_cell* icon = asCell(r.icon)) {
      // Every row is wiped before any is filled, so a row that no longer has a pet keeps no old
      // icon or text.
      icon->clearItems();
      icon->setSelect(-1);
      icon->setShowSelect(false);
      icon->setCanDrag(true);
    }
    for (const Ref* text : {&r.name, &r.level, &r.faith}) setText(*text, "");
  }
  // With 7 pets and a scroll of 5, positions 5 and 6 are drawn, in rows 0 and 1.
  for (int32_t position = scroll; position < pets && position < scroll + kPetListRows; ++position)
    refreshRow(position);
  // The mask covers the page only while it is locked and there is neither a pet nor a lansquenet.
  // Owning one of either unlocks the page here. All of this hangs on the mask control: without it
  // the unlock is not attempted at this point.
  if (mask_) {
    bool masked = false;
    if (!pet_view::PageUnlocked()) {
      if (pets + table_.lansquenetCount() > 0)
        pet_view::UnlockPage();
      else
        masked = true;
    }
    mask_->setVisible(masked);
  }
}

// Takes a place in the list, not a table index; atPosition gives the index and subtracting the
// scroll gives the row. A position scrolled out of view or without a record is ignored.
void CDlgPet::refreshRow(int32_t position) {
  if (!IsPetIndex(position)) return;
  const int32_t index = table_.atPosition(position);
  const ClientPetData* pet = table_.pet(index);
  const int32_t row = position - table_.scroll();
  if (pet == nullptr || row < 0 || row >= kPetListRows) return;
  Row& r = rows_[static_cast<size_t>(row)];
  GUI_cell* icon = asCell(r.icon);
  if (icon != nullptr) {
    const cvdata::MobInfoClient& mob =
        cvdata::CMobDB::instance().getMobInfo(static_cast<uint32_t>(pet->petData._nMobID));
    const cvdata::IconEntry& entry = cvdata::CIconRes::instance().GetIcon(mob.icon);
    const int32_t iconRect[4] = {entry.left, entry.top, entry.width, entry.height};
    const int32_t noImage[4] = {-1, -1, -1, -1};
    icon->setItem(entry.file.c_str(), iconRect, 0, false, 0, noImage, 0);
  }
  // Indices from kPetGroupSize up get an icon but no texts, which stay as refreshPetList left
  // them, empty.
  if (index < kPetGroupSize) {
    setText(r.name, table_.petName(index));
    setText(r.level, std::to_string(pet->petData._cLevel));
    setText(r.faith, PetFaithText(pet->petData._wFaith));
  }
  if (icon == nullptr) return;
  // The mark is set or removed on every redraw, so a row taken over by another pet does not keep
  // the previous one's lock.
  if (table_.stallLocked(index) || table_.mailLocked(index))
    icon->lockItem(0, false);
  else
    icon->unlockItem(0);
}

// Goes over all rows so that the earlier highlight is taken away in the same pass. A row outside
// the list, such as -1, leaves every row in the normal look.
void CDlgPet::highlightRow(int32_t row) {
  for (int32_t r = 0; r < kPetListRows; ++r) {
    const Row& entry = rows_[static_cast<size_t>(r)];
    if (r == row)
      applyLook(entry.window.get(), highlightLook_, highlightFile_);
    else
      applyLook(entry.window.get(), normalLook_, normalFile_);
    if (GUI_cell* icon = asCell(entry.icon)) {
      if (r == row) icon->setSelect(-1);
      icon->setShowSelect(false);
    }
  }
}

// Clears the marks whatever their cause. Stall and mail locks are worked out again when refreshRow
// next draws the row.
void CDlgPet::removeRowLockMarks() {
  for (const Row& row : rows_)
    if (GUI_cell* icon = asCell(row.icon)) icon->unlockAll();
}

void CDlgPet::onPlayerBattleStart() {
  // Busy is set before the buttons are refreshed so that they are worked out for the new state.
  table_.setBusy(true);
  refreshButtons();
  for (const Row& row : rows_)
    if (GUI_cell* icon = asCell(row.icon)) icon->lockItem(0, false);
}

}  // namespace client::dialogs
