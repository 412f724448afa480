// The tab control's selection and its clicks.
#include "client/hud/common/tab_control.h"

#include <utility>

#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/kernel/logger.h"

namespace client::hud {

// Keeps a group of check boxes exclusive and reports the chosen one by its id. Boxes are added
// with addTab(); processMsg() finds the clicked one and passes its id to select(), which unchecks
// the others and calls the callback if the choice changed. The dialog's name serves the log lines
// only.
DlgTabControl::DlgTabControl(std::string dialogName) : dialogName_(std::move(dialogName)) {}

DlgTabControl::~DlgTabControl() { tabs_.clear(); }

void DlgTabControl::addTab(int32_t id, orvix::engine::GUI_checkbox* box) {
  if (box == nullptr) {
    orvix::kernel::LogError("[DlgTabControl::addTab]:Dlg(%s) pCheckbox(%d) is NULL! \r\n",
                            dialogName_.c_str(), id);
    return;
  }
  if (tabs_.count(id) != 0)
    orvix::kernel::LogWarn("[DlgTabControl::addTab]:Dlg(%s) select ID(%d) already exists! \r\n",
                           dialogName_.c_str(), id);
  // A repeated id replaces the earlier box, which then no longer takes part in clicks or
  // unchecking.
  tabs_[id] = box;
}

void DlgTabControl::select(int32_t id) {
  // A clicked box has changed its own state: the selected one is checked
  // again whatever happens next.
  if (const auto tab = tabs_.find(id); tab != tabs_.end()) tab->second->setChecked(true);
  if (id == selectedId_) return;
  for (const auto& [tabId, box] : tabs_)
    if (tabId != id) box->setChecked(false);
  // An id of -1 asks for the default tab. The loop above compared with -1, so it may have
  // unchecked that tab's box; it is checked again below.
  selectedId_ = id == -1 ? defaultId : id;
  const auto selected = tabs_.find(selectedId_);
  // An id without a box stays stored as the selection, but the callback is not called.
  if (selected == tabs_.end()) return;
  selected->second->setChecked(true);
  if (callback_ != nullptr) callback_(selectedId_);
}

int32_t DlgTabControl::processMsg(const orvix::engine::GUIEvent* event) {
  if (event == nullptr || event->type != orvix::engine::kEventClick) return 0;
  for (const auto& [id, box] : tabs_) {
    if (event->widget.get() != box) continue;
    select(id);
    return 2;
  }
  return 0;
}

}  // namespace client::hud
