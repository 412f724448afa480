// The five action bars.
#include "client/hud/actionbar/speed_bar.h"

#include <string>

#include "client/hud/common/dialog_controls.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/kernel/logger.h"

namespace client::hud {

namespace {

using orvix::engine::GUI_button;
using orvix::engine::GUI_cell;
using orvix::engine::GUI_label;
using orvix::engine::GUI_window;
using orvix::engine::Widget;

// Index 0 to 3 holds bars 2 to 5, so a bar's number is its index plus 2. The main bar is never in
// here; existing() gives that one.
std::array<CDlgSpeedBar*, 4>& extras() {
  static std::array<CDlgSpeedBar*, 4> bars{};
  return bars;
}

void hideControl(Widget* widget) {
  if (widget != nullptr) widget->setVisible(false);
}

constexpr const char* kNotInBattleKey = "SKILL_ADD_MAGIC_CANNOT_IN_BATTLING";

// During these operations a left click on a cell goes to targetEntry instead of using the entry;
// useCell makes an exception for 18 on anything but a skill.
bool isTargetingOperation(int32_t operation) {
  return operation == 14 || operation == 15 || operation == 16 || operation == 18;
}

void viewSize(int32_t& width, int32_t& height) {
  orvix::engine::Manager& root = orvix::engine::DialogGuiRoot();
  width = root.getWidth();
  height = root.getHeight();
}

}  // namespace

// Empties the bar's place in extras(), so that bar() and the loops over the bars do not reach a
// deleted object and createExtraBar can make the bar anew.
CDlgSpeedBar::~CDlgSpeedBar() {
  for (CDlgSpeedBar*& extra : extras())
    if (extra == this) extra = nullptr;
}

void CDlgSpeedBar::beforeCreate(CDlgSpeedBar* bar) {
  // The number has to be set before OnCreate and onInitDlg, which choose the layout, the first
  // page and the visible buttons by it.
  bar->barNumber_ = 1;
  bar->setMultiInstance(true);
  // Gives the entries a way to renew the highlight on all bars.
  ActionBarInfo::setHighlightRefresher(&CDlgSpeedBar::refreshAutoSkillHighlight);
}

void CDlgSpeedBar::afterCreate(CDlgSpeedBar* /*bar*/) {
  for (int32_t index = 1; index <= 4; ++index) createExtraBar(index);
}

CDlgSpeedBar* CDlgSpeedBar::createExtraBar(int32_t index) {
  if (index < 1 || index > 4) return nullptr;
  CDlgSpeedBar*& slot = extras()[static_cast<size_t>(index - 1)];
  if (slot != nullptr) return slot;
  auto* bar = new CDlgSpeedBar();
  bar->barNumber_ = index + 1;
  bar->setMultiInstance(true);
  // Stored before OnCreate, so code that runs during creation, such as the loop in refreshAll,
  // already finds this bar, and a nested call for the same index returns it instead of making a
  // second one.
  slot = bar;
  bar->OnCreate(true, false);
  bar->isOpen_ = false;
  bar->Show(false, false);
  return slot;
}

// Number 4, for example, is extras()[2].
CDlgSpeedBar* CDlgSpeedBar::bar(int32_t number) {
  if (number == 1) return existing();
  if (number < 2 || number > kBars) return nullptr;
  return extras()[static_cast<size_t>(number - 2)];
}

bool CDlgSpeedBar::OnCreate(bool show, bool topMost) {
  const char* file = kLayouts[0];
  if (barNumber_ == 2) {
    file = kLayouts[4];
  } else if (barNumber_ >= 3) {
    // The toggles choose the next layout from this index: from 2, collapsing leads to 3 and
    // turning to 0.
    layoutIndex_ = 2;
    file = kLayouts[2];
  }
  return Create(FamilyLayoutPath(file).c_str(), show, topMost);
}

// Must run again after each load, because the references have to follow the controls of the new
// layout. A control may be missing, so users of these references test them first.
void CDlgSpeedBar::bindControls() {
  BindControl(*this, cellGrid_, "speedbar.cell");
  BindControl(*this, upButton_, "speedbar.button.up");
  BindControl(*this, downButton_, "speedbar.button.down");
  BindControl(*this, flexButton_, "speedbar.button.flex");
  BindControl(*this, changeVHButton_, "speedbar.button.changevh");
  BindControl(*this, flexSpeedbarButton_, "speedbar.button.flexspeedbar");
  BindControl(*this, closeButton_, "speedbar.button.close");
  BindControl(*this, headLabel_, "speedbar.label_head");
  BindControl(*this, tailLabel_, "speedbar.label.tail");
  BindControl(*this, windowWidget_, "speedbar.window");
}

void CDlgSpeedBar::onInitDlg() {
  bindControls();
  if (GUI_cell* grid = cellGrid_.get()) {
    grid->setAcceptDrag(true);
    grid->setCanDrag(true);
    grid->setManualSelect(true);
    grid->setSelect(-1);
    const int32_t yellow[4] = {255, 255, 0, 255};
    grid->setItemColor(GUI_cell::kCornerRT, yellow, -1);
    if (barNumber_ <= 2) {
      for (int32_t cell = 0; cell < kCells; ++cell) {
        // The labels match the hotkeys: "F1" to "F8" on the main bar, "1" to "8" on bar 2, whose
        // own page holds the table entries 8 to 15 that the digits use.
        const std::string key = (barNumber_ == 1 ? "F" : "") + std::to_string(cell + 1);
        grid->setItemTextLT(cell, key.c_str());
      }
    }
  }
  setAlwaysShow(true);
  // Each bar starts on the page of its own number; bar 3 gets entries 16 to 23. This has to come
  // before refreshAll, as refreshBar does nothing without a page.
  setPage(barNumber_);
  if (barNumber_ <= 2) {
    if (windowWidget_) windowWidget_->setMovable(false);
    hideControl(changeVHButton_.get());
    hideControl(closeButton_.get());
    hideControl(upButton_.get());
    hideControl(downButton_.get());
    hideControl(flexButton_.get());
    hideControl(headLabel_.get());
    hideControl(tailLabel_.get());
    // The main bar keeps this button, since it opens the vertical bars.
    if (barNumber_ == 2) hideControl(flexSpeedbarButton_.get());
  } else {
    hidePagingButtons();
    // Bars 3 to 5 load the same layout and would lie on top of each other. With a left edge of 900
    // in the layout, bar 3 stays at 900, bar 4 goes to 848 and bar 5 to 796.
    if ((barNumber_ == 4 || barNumber_ == 5) && windowWidget_) {
      const int32_t* rect = windowWidget_->getRect();
      const int32_t moved[4] = {rect[0] - (barNumber_ == 4 ? 52 : 104), rect[1], rect[2], rect[3]};
      windowWidget_->setRect(moved);
    }
  }
  refreshAll();
  // The starting size from which OnResize scales a vertical bar's place.
  viewSize(lastViewWidth_, lastViewHeight_);
}

bool CDlgSpeedBar::OnPrompt(Widget* control, orvix::engine::SuPrompt* content) {
  // The base class goes first; the cell tooltip is tried only when it has none to give.
  if (CDlgBase::OnPrompt(control, content)) return true;
  if (content == nullptr || control == nullptr || control != cellGrid_.get() ||
      pageEntries_ == nullptr)
    return false;
  const int32_t cell = promptData1();
  if (cell < 0 || cell >= kCells) return false;
  // A cell without an item leaves the content's rectangle as it was.
  if (orvix::engine::GUI_cell_data* item = cellGrid_->getItemAt(cell))
    item->getScreenRect(content->rect);
  return pageEntries_[cell].Prompt(0, content);
}

// Needed after each layout reload of a bar other than the main one, as the hiding done before
// applied to the old layout's controls.
void CDlgSpeedBar::hidePagingButtons() {
  hideControl(upButton_.get());
  hideControl(downButton_.get());
  hideControl(flexSpeedbarButton_.get());
}

// Derived from the distance to the table's first entry, so no separate page number can disagree
// with the pointer: entry 16 gives 16 / 8 + 1 = 3. 0 means no page is set yet.
int32_t CDlgSpeedBar::page() const {
  if (pageEntries_ == nullptr) return 0;
  return static_cast<int32_t>(pageEntries_ - &ActionBarTable::instance().at(0)) / kCells + 1;
}

// Points into the shared table and copies nothing, so two bars on one page show the same entries.
// A page out of range becomes 1; wrapping round is the caller's job, and so is redrawing.
void CDlgSpeedBar::setPage(int32_t page) {
  if (page < 1 || page > kBars) page = 1;
  pageEntries_ = &ActionBarTable::instance().at((page - 1) * kCells);
  if (flexButton_) {
    flexButton_->setCaption(std::to_string(page).c_str());
    flexButton_->setCaptionChanged(true);
  }
}

void CDlgSpeedBar::refreshBar() {
  if (pageEntries_ == nullptr) return;
  ActionBarWorld& world = actionBarWorld();
  for (int32_t cell = 0; cell < kCells; ++cell) {
    ActionBarInfo& entry = pageEntries_[cell];
    // For these three origins the level is fetched at each redraw and written into the table;
    // other entries keep the level they were stored with.
    if (entry._cType == kBarSkill && (entry._cFrom == 8 || entry._cFrom == 9 || entry._cFrom == 10))
      entry._cSkillLvl = world.talentLevel(entry._cFrom, entry._wSkillId);
    entry.UpdateToCell(cellGrid_.get(), cell);
  }
  // A pending skill the checks found usable fires once, after the cells.
  ActionBarTable::instance().fireDue();
  setPromptDirty(true);
}

// The link between the main bar and the others, off while the main window's caption is "1". The
// main bar redraws the bar whose number equals its page; another bar redraws the main bar when
// both show the same page.
void CDlgSpeedBar::mirror() {
  CDlgSpeedBar* main = existing();
  if (main == nullptr || !main->windowWidget_ || main->windowWidget_->getCaption() == "1") return;
  if (this == main) {
    if (CDlgSpeedBar* same = bar(main->page()); same != nullptr && same != main) same->refreshBar();
  } else if (page() == main->page()) {
    main->refreshBar();
  }
}

// The loop covers bars 2 to 5 only. Called on one of those, the main bar is redrawn only through
// mirror().
void CDlgSpeedBar::refreshAll() {
  refreshBar();
  for (CDlgSpeedBar* extra : extras())
    if (extra != nullptr && extra != this) extra->refreshBar();
  mirror();
  refreshAutoSkillHighlight();
}

void CDlgSpeedBar::refreshAutoSkillHighlight() {
  const uint16_t automatic = actionBarWorld().autoSkillId(1);
  for (int32_t number = 1; number <= kBars; ++number) {
    CDlgSpeedBar* shown = bar(number);
    if (shown == nullptr || !shown->cellGrid_ || shown->pageEntries_ == nullptr) continue;
    // The second argument is the table position of the bar's first cell, 16 for a bar on page 3,
    // so the highlight follows the page shown and not the bar's number.
    ApplyAutoSkillHighlight(*shown->cellGrid_, (shown->page() - 1) * kCells, automatic);
  }
}

void CDlgSpeedBar::updateAll() {
  CDlgSpeedBar* main = existing();
  if (main != nullptr) {
    // Has to precede the redraws, which then show the item entries as corrected. Once is enough,
    // because all bars share one table.
    main->reconcileItems();
    main->refreshBar();
  }
  for (CDlgSpeedBar* extra : extras())
    if (extra != nullptr) extra->refreshBar();
  refreshAutoSkillHighlight();
  actionBarWorld().postCustomEvent(kUpdateEvent, 0, 0);
}

void CDlgSpeedBar::selectCell(int32_t position) {
  if (position < 0 || position >= ActionBarTable::kEntries) return;
  // Position 19 is cell 3 of bar 3: 19 / 8 + 1 and 19 % 8.
  CDlgSpeedBar* shown = bar(position / kCells + 1);
  if (shown != nullptr && shown->cellGrid_) shown->cellGrid_->setSelect(position % kCells);
}

void CDlgSpeedBar::clearSelection() {
  for (int32_t number = 1; number <= kBars; ++number)
    if (CDlgSpeedBar* shown = bar(number); shown != nullptr && shown->cellGrid_)
      shown->cellGrid_->setSelect(-1);
}

// Works through Show alone and leaves isOpen_ untouched; that flag is how a later call with false
// knows which bars to bring back.
void CDlgSpeedBar::hideVerticalBars(bool hideThem) {
  for (int32_t number = 3; number <= kBars; ++number) {
    CDlgSpeedBar* vertical = bar(number);
    if (vertical == nullptr) continue;
    if (hideThem)
      vertical->Show(false, false);
    else if (vertical->isOpen_)
      vertical->Show(true, false);
  }
}

void CDlgSpeedBar::saveAndClose() {
  CDlgSpeedBar* main = existing();
  if (main == nullptr) return;
  // Must come before the loop below clears the open flags, or every vertical bar would be saved as
  // closed.
  main->saveLayout();
  main->Show(false, false);
  for (CDlgSpeedBar* extra : extras()) {
    if (extra == nullptr) continue;
    extra->Show(false, false);
    extra->isOpen_ = false;
  }
}

void CDlgSpeedBar::Show(bool show, bool withSound) {
  CDlgBase::Show(show, withSound);
  orvix::engine::CDlgMgr::instance();
}

// The horizontal bars follow the base class. A vertical bar keeps its relative place and its size,
// and applyPosition does not matter for it.
void CDlgSpeedBar::OnResize(bool applyPosition) {
  int32_t width = 0, height = 0;
  viewSize(width, height);
  if (barNumber_ <= 2) {
    CDlgBase::OnResize(applyPosition);
  } else if (windowWidget_) {
    const int32_t* rect = windowWidget_->getRect();
    int32_t moved[4] = {rect[0], rect[1], rect[2], rect[3]};
    // Without a previous size the place stays as it is.
    if (width > 0 && lastViewWidth_ > 0) moved[0] = width * moved[0] / lastViewWidth_;
    if (height > 0 && lastViewHeight_ > 0) moved[1] = height * moved[1] / lastViewHeight_;
    windowWidget_->setRect(moved);
  }
  lastViewWidth_ = width;
  lastViewHeight_ = height;
}

// Swaps the layout file but keeps the window where it was. newIndex must be a valid index into
// kLayouts.
void CDlgSpeedBar::reloadLayout(int32_t newIndex) {
  int32_t remembered[4] = {0, 0, 0, 0};
  if (windowWidget_) {
    const int32_t* rect = windowWidget_->getRect();
    // The values are copied, as the rectangle belongs to the old layout's window and windowWidget_
    // is bound anew after the load.
    for (int i = 0; i < 4; ++i) remembered[i] = rect[i];
  }
  layoutIndex_ = newIndex;
  load(FamilyLayoutPath(kLayouts[newIndex]).c_str(), true);
  bindControls();
  if (windowWidget_) {
    const int32_t* rect = windowWidget_->getRect();
    // Old place, new size: the layouts differ in extent. If there was no window before, the new
    // one goes to 0, 0.
    const int32_t placed[4] = {remembered[0], remembered[1], rect[2], rect[3]};
    windowWidget_->setRect(placed);
  }
}

void CDlgSpeedBar::toggleCollapse() {
  // 0 -> 1, 2 -> 3, 3 -> 2, anything else (1 and the mirror) -> 0.
  const int32_t next = layoutIndex_ == 0 ? 1 : layoutIndex_ == 2 ? 3 : layoutIndex_ == 3 ? 2 : 0;
  reloadLayout(next);
  // The new layout brings its own controls, so settings that onInitDlg made on the old ones are
  // made again here.
  if (barNumber_ == 1) {
    if (windowWidget_) windowWidget_->setMovable(false);
    hideControl(changeVHButton_.get());
  } else {
    hidePagingButtons();
  }
  saveLayout();
}

void CDlgSpeedBar::toggleOrientation() {
  // Swaps 0 with 2 and 1 with 3, so a collapsed bar stays collapsed when it is turned. Any other
  // index falls back to 0.
  static constexpr int32_t kNext[4] = {2, 3, 0, 1};
  const int32_t next = layoutIndex_ >= 0 && layoutIndex_ < 4 ? kNext[layoutIndex_] : 0;
  reloadLayout(next);
  if (barNumber_ != 1) hidePagingButtons();
  // The reload bound a new cell grid, which still has to be filled with the page's entries.
  refreshAll();
  saveLayout();
}

// The caller guarantees a page and a cell from 0 to 7; ProcessMsg checks both. The answer is 2
// whether or not the use succeeded, since the click was meant for the bar.
int32_t CDlgSpeedBar::useCell(int32_t cell) {
  ActionBarInfo& entry = pageEntries_[cell];
  const int32_t operation = actionBarWorld().mouseOperation();
  if (isTargetingOperation(operation) && !(operation == 18 && entry._cType != kBarSkill)) {
    targetEntry(entry, operation);
    return 2;
  }
  if (entry.Use()) refreshAll();
  return 2;
}

// The pending item (or skill property) goes to the clicked entry instead
// of the entry being used.
void CDlgSpeedBar::targetEntry(const ActionBarInfo& entry, int32_t operation) {
  ActionBarWorld& world = actionBarWorld();
  // Handled ahead of the battle check, so being in battle does not stop it. An entry that is no
  // skill is ignored.
  if (operation == 16) {
    if (entry._cType == kBarSkill)
      world.startAddSkillPro(entry._wSkillId, entry._cSkillLvl, world.pendingItemSlot());
    return;
  }
  if (world.ownerInBattle(1)) {
    world.showHint(kNotInBattleKey);
    return;
  }
  // Stays -1 for an entry that is neither item nor equipment, which ends in the return below, as
  // does a lookup that answers with a negative index.
  int32_t targetKind = 0, target = -1;
  // useCell lets 18 through for skill entries only, so the type needs no test here.
  if (operation == 18) {
    targetKind = 8;
    target = world.findSkillIndex(entry._wSkillId, entry._cSkillLvl);
  } else if (entry._cType == kBarItem) {
    targetKind = 3;
    target = world.slotOfUid(entry._nItemUID);
  } else if (entry._cType == kBarEquipped) {
    targetKind = 4;
    target = world.equipSlotOfUid(entry._nItemUID);
  }
  if (target < 0) return;
  // What is left besides 15 is 14 and 18, and both use the pending item on the target.
  if (operation == 15)
    world.applyEnchantToTarget(targetKind, target);
  else
    world.useItemOnTarget(targetKind, target);
}

int32_t CDlgSpeedBar::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr) return 0;
  // The cases below index pageEntries_ without a test of their own.
  if (pageEntries_ == nullptr) setPage(1);
  Widget* control = event->widget.get();
  // Without the null test, an event without a widget would match an empty grid reference.
  const bool onGrid = control != nullptr && control == cellGrid_.get();
  const int32_t cell = static_cast<int32_t>(event->data1);
  const bool onCell = onGrid && cell >= 0 && cell < kCells;
  switch (event->type) {
    case orvix::engine::kEventClick:
      // The button references may be empty too, so a null control has to leave before it is
      // compared with them.
      if (control == nullptr) return 0;
      if (control == upButton_.get() || control == downButton_.get()) {
        int32_t next = page() + (control == upButton_.get() ? -1 : 1);
        // Wraps round here, because setPage would turn 0 into page 1: up from page 1 gives 5, down
        // from page 5 gives 1.
        if (next < 1) next = kBars;
        if (next > kBars) next = 1;
        setPage(next);
        refreshAll();
        saveLayout();
        return 2;
      }
      // Each click opens one more bar, the lowest-numbered closed one; with all three open only
      // the layout is saved.
      if (control == flexSpeedbarButton_.get()) {
        for (int32_t number = 3; number <= kBars; ++number) {
          CDlgSpeedBar* vertical = bar(number);
          if (vertical == nullptr || vertical->isOpen_) continue;
          vertical->isOpen_ = true;
          vertical->Show(true, false);
          break;
        }
        saveLayout();
        return 2;
      }
      if (control == closeButton_.get()) {
        // On the main bar this closes the vertical bars and the main bar stays. On any other bar
        // it closes that bar alone. Clearing isOpen_ keeps hideVerticalBars(false) from showing it
        // again.
        if (barNumber_ == 1) {
          for (int32_t number = 3; number <= kBars; ++number) {
            CDlgSpeedBar* vertical = bar(number);
            if (vertical == nullptr || !vertical->isOpen_) continue;
            vertical->isOpen_ = false;
            vertical->Show(false, false);
          }
        } else {
          isOpen_ = false;
          Show(false, false);
        }
        saveLayout();
        return 2;
      }
      if (control == flexButton_.get()) {
        toggleCollapse();
        return 2;
      }
      // A click on the grid outside the eight cells is consumed without using anything.
      if (onGrid) return onCell ? useCell(cell) : 2;
      if (control == changeVHButton_.get()) {
        toggleOrientation();
        return 2;
      }
      // Other controls get 0, but the layout is still saved, which includes each bar's place.
      saveLayout();
      return 0;
    case orvix::engine::kEventRightClick:
      if (onGrid) {
        // Does not go through useCell, so a right click uses the entry even while a targeting
        // operation is on.
        if (onCell && pageEntries_[cell].Use()) refreshAll();
        return 2;
      }
      if (control != nullptr) saveLayout();
      return 0;
    case orvix::engine::kEventLeftDown:
      if (!onCell) return 0;
      // During targeting the click that follows picks a target, so the entry is not marked as
      // pressed.
      if (isTargetingOperation(actionBarWorld().mouseOperation())) return 0;
      pageEntries_[cell].pressByMouse();
      return 2;
    case orvix::engine::kEventRightDown:
      if (!onCell) return 0;
      pageEntries_[cell].pressByMouse();
      return 2;
    case orvix::engine::kEventDrop: return onGrid ? onDrop(*event) : 0;
    case orvix::engine::kEventDragNowhere: return onGrid ? onDragNowhere(*event) : 0;
    default: return 0;
  }
}

bool SpeedBarDialogCall(std::string_view operation, int64_t& answer) {
  // Set first, so an unknown operation hands back 0 as well.
  answer = 0;
  CDlgSpeedBar* main = CDlgSpeedBar::existing();
  if (operation == "reset") {
    // The shown pages are saved before the reset turns each bar back to
    // its own page; the bars stay shown (entering the world resets them
    // after they were shown).
    if (main != nullptr) main->saveLayout();
    CDlgSpeedBar::resetEntries();
  } else if (operation == "updateAll") {
    CDlgSpeedBar::updateAll();
  } else if (operation == "show" || operation == "hide") {
    const bool show = operation == "show";
    // Fetched through Instance(), unlike the other operations, which work with the result of
    // existing() and cope with there being no main bar.
    CDlgSpeedBar::Instance()->Show(show, false);
    CDlgSpeedBar::hideVerticalBars(!show);
  } else if (operation == "created") {
    answer = main != nullptr ? 1 : 0;
  } else if (operation == "shown") {
    // Stays 0 without a main bar or while its window is missing.
    answer = main != nullptr && main->getWindow() != nullptr && main->getWindow()->isShown();
  } else {
    return false;
  }
  return true;
}

}  // namespace client::hud
