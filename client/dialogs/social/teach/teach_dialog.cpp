// The teachers' common part: the controls, showing and hiding, the filter
// boxes, the list rebuild, the selection, the row colours and the price.
#include "client/dialogs/social/teach_dialog.h"

#include <cmath>

#include "client/dialogs/social/teach_services.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_listbox.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

namespace {

// Holds what the teacher dialogs share: a list of offers with two filter boxes, details of the
// selected row and a learn button. A filter change or a reopening runs openTeachList, which clears
// the details, has compositor() run, fills the list box from rows_ and restores the selection.
// Each selection goes through selectEntry, which repaints the rows and then fills in the details.
// selected_ is an index into rows_, or -1 for none, and firstColored_ records whether row 0 has
// had its opening highlight.
constexpr int32_t kHandled = 2;

template <typename Control>
orvix::utils::AutoRef<orvix::engine::Widget> bound(orvix::engine::CDlgBase& dialog,
                                                   const char* name) {
  orvix::utils::AutoRef<orvix::engine::Widget> widget(dialog.findCtrl(name));
  // A control of another type counts as missing, which the static casts in list(), allBox() and
  // canBox() rely on.
  if (dynamic_cast<Control*>(widget.get()) == nullptr) return nullptr;
  return widget;
}

std::string captionOf(const orvix::utils::AutoRef<orvix::engine::Widget>& widget) {
  return widget ? widget->getCaption() : std::string();
}

}  // namespace

CDlgTeach::~CDlgTeach() = default;

void CDlgTeach::bindBase(const char* hello, const char* all, const char* can, const char* list,
                         const char* icon, const char* name, const char* note, const char* study) {
  using namespace orvix::engine;
  hello_ = bound<Widget>(*this, hello);
  all_ = bound<GUI_checkbox>(*this, all);
  can_ = bound<GUI_checkbox>(*this, can);
  list_ = bound<GUI_listbox>(*this, list);
  icon_ = bound<Widget>(*this, icon);
  name_ = bound<Widget>(*this, name);
  note_ = bound<Widget>(*this, note);
  study_ = bound<GUI_button>(*this, study);
  // The teacher colours its rows itself.
  if (GUI_listbox* rows = this->list()) rows->setAutoChangeSelColor(false);
}

orvix::engine::GUI_listbox* CDlgTeach::list() const {
  return static_cast<orvix::engine::GUI_listbox*>(list_.get());
}
orvix::engine::GUI_checkbox* CDlgTeach::allBox() const {
  return static_cast<orvix::engine::GUI_checkbox*>(all_.get());
}
orvix::engine::GUI_checkbox* CDlgTeach::canBox() const {
  return static_cast<orvix::engine::GUI_checkbox*>(can_.get());
}
std::string CDlgTeach::helloText() const { return captionOf(hello_); }
std::string CDlgTeach::nameText() const { return captionOf(name_); }
std::string CDlgTeach::noteText() const { return captionOf(note_); }

void CDlgTeach::setNoteText(const std::string& text) {
  if (note_) note_->setCaptionString(text);
}
void CDlgTeach::setHello(const std::string& text) {
  if (hello_) hello_->setCaptionString(text);
}

// Without a list box the result is all zeros.
TeachColour CDlgTeach::rowColour(int32_t row) const {
  TeachColour colour{};
  if (const orvix::engine::GUI_listbox* rows = list())
    rows->getItemColor(row, &colour[0], &colour[1], &colour[2], &colour[3]);
  return colour;
}

void CDlgTeach::Show(bool show, bool withSound) {
  const TeachServices& services = InstalledTeachServices();
  // Hiding ends the contact with the teacher, except during a dialog reset or without a user. It
  // happens before the window is hidden.
  if (!show && !services.dialogReset() && services.hasUser()) services.endContact();
  CDlgSingleton::Show(show, withSound);
}

bool CDlgTeach::isClose(orvix::engine::Widget* widget) {
  return getWindow() != nullptr && widget == getWindow()->getCloseButton().get();
}

int32_t CDlgTeach::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr || event->type != orvix::engine::kEventClick) return 0;
  orvix::engine::Widget* widget = event->widget.get();
  // Must come before the comparisons: an unbound control is null and would otherwise match a null
  // widget.
  if (widget == nullptr) return 0;
  if (isClose(widget)) {
    // Going through Show makes the close button end the contact too.
    Show(false, true);
  } else if (widget == all_.get()) {
    chooseFilter(true);
  } else if (widget == can_.get()) {
    chooseFilter(false);
  } else if (widget == list_.get()) {
    selectEntry(static_cast<int32_t>(event->data1));
  } else if (widget == study_.get()) {
    applyLearn();
  } else {
    return 0;
  }
  return kHandled;
}

void CDlgTeach::chooseFilter(bool all) {
  orvix::engine::GUI_checkbox* chosen = all ? allBox() : canBox();
  orvix::engine::GUI_checkbox* other = all ? canBox() : allBox();
  // A click on the box that is already active only sets its mark again, so the pair never ends up
  // with neither chosen, and the list isn't rebuilt.
  if ((showAll_ != 0) == all) {
    if (chosen != nullptr) chosen->setChecked(true);
    return;
  }
  if (chosen != nullptr) chosen->setChecked(true);
  if (other != nullptr) other->setChecked(false);
  showAll_ = all ? 1 : 0;
  // The new filter may give a shorter list, so the view goes back to the top before the rebuild.
  if (orvix::engine::GUI_listbox* rows = list()) rows->scrollTo(0, false);
  openTeachList();
}

void CDlgTeach::clearDetails() {
  if (orvix::engine::GUI_listbox* rows = list()) {
    rows->clearItems();
    rows->setSelect(-1, false);
  }
  shownIcon_ = 0;
  if (name_) name_->setCaption("");
  setNoteText("");
  if (study_) study_->setEnable(false);
  selected_ = -1;
}

void CDlgTeach::openTeachList() {
  // Has to be read before clearDetails, which sets selected_ to -1.
  const int32_t remembered = selected_;
  clearDetails();
  // Runs before the loop, so the list box is filled from rows_ as it stands after this call.
  compositor();
  if (orvix::engine::GUI_listbox* rows = list()) {
    for (const TeachRow& row : rows_) {
      std::string text = getListItemText(row.offer);
      if (text.size() >= kListTextBytes) text.resize(kListTextBytes - 1);
      rows->addItem(text.c_str());
    }
  }
  // On the first opening row 0 takes its highlight before the remembered row is restored; done
  // later, the highlight would move the list's selection back to row 0.
  if (firstColored_ == 0) selectEntry(0);
  // With nothing remembered this is -1, which keeps the current selection and only refreshes it.
  selectEntry(remembered);
  Show(true, true);
}

// A negative index or the current one changes no selection, but the rows are still repainted and
// the details filled again. That is how a changed state becomes visible.
void CDlgTeach::selectEntry(int32_t index) {
  if (index >= 0 && index != selected_) {
    selected_ = index;
    if (orvix::engine::GUI_listbox* rows = list()) rows->setSelect(index, false);
  }
  // All rows are painted, since the row that lost the selection has to return to the colour of its
  // state.
  for (int32_t i = 0; i < static_cast<int32_t>(rows_.size()); ++i) colorRow(i);
  if (selected_ < 0) return;
  if (selected_ >= static_cast<int32_t>(rows_.size())) {
    // A rebuild keeps the row index, not the entry: fall back to row 0.
    if (orvix::engine::GUI_listbox* rows = list()) rows->scrollTo(0, false);
    // Row 0 gets its opening highlight again. With 3 remembered and two rows left, the call below
    // selects row 0; it can't recurse further, as 0 is within a list that isn't empty.
    firstColored_ = 0;
    if (rows_.empty()) {
      selected_ = -1;
      return;
    }
    selectEntry(0);
    return;
  }
  const TeachRow& row = rows_[static_cast<size_t>(selected_)];
  shownIcon_ = getListItemIcon(row.offer);
  if (name_) name_->setCaptionString(getListItemName(row.offer));
  setNote();
  // Only a learnt row disables the button; a row that can't be learnt yet leaves it enabled.
  if (study_) study_->setEnable(row.state != kLearnt);
  afterSelect();
}

void CDlgTeach::colorRow(int32_t index) {
  orvix::engine::GUI_listbox* rows = list();
  if (rows == nullptr || index < 0 || index >= static_cast<int32_t>(rows_.size())) return;
  const auto paint = [&](const TeachColour& c) {
    rows->setItemColor(index, c[0], c[1], c[2], c[3]);
  };
  // Happens once until firstColored_ is reset. There is no return, so the state of row 0 can still
  // paint over this colour.
  if (index == 0 && firstColored_ == 0) {
    paint(kFirstColour);
    rows->setSelect(0, false);
    firstColored_ = 1;
  }
  const uint8_t state = rows_[static_cast<size_t>(index)].state;
  if (index == selected_) {
    if (state == kLearnt) {
      paint(kSelectedLearnt);
    } else if (state == kNotYet) {
      paint(kSelectedNotYet);
    } else {
      paint(kFirstColour);
      rows->setSelect(index, false);
    }
    return;
  }
  // A state other than these three leaves the row's colour unchanged.
  if (state == kLearnt) paint(kLearntColour);
  if (state == kLearnable) paint(kLearnableColour);
  if (state == kNotYet) paint(kNotYetColour);
}

// The discount is the fraction taken off, and half a unit rounds up: 0.25 off a price of 10 gives
// 7.5 + 0.5, so 8. Without a discount the price is returned as it is.
uint32_t CDlgTeach::discountedPrice(uint32_t price) {
  const std::optional<float> discount = InstalledTeachServices().discount();
  if (!discount) return price;
  const double value = (1.0 - static_cast<double>(*discount)) * price + 0.5;
  // Written as a negation so that a NaN also gives 0, as does a discount well above 1.
  if (!(value > 0.0)) return 0;
  // Converting a double beyond the range of uint32_t is undefined, so the price is capped first. A
  // negative discount can raise it that far.
  if (value >= 4294967295.0) return UINT32_MAX;
  return static_cast<uint32_t>(value);
}

// Valid offers run from 0 to size - 1, so an empty table refuses each index. The caller passes its
// own name in who for the log.
bool CDlgTeach::indexOk(int32_t offer, size_t size, const char* who) const {
  if (offer >= 0 && static_cast<size_t>(offer) < size) return true;
  orvix::kernel::LogError("[%s]: index(%d) out range! \r\n", who, offer);
  return false;
}

}  // namespace client::dialogs
