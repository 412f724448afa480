// The scripts' reach into the bars' entries.
#include "client/hud/actionbar/speed_bar_list_script.h"

#include "client/hud/actionbar/action_bar_info.h"
#include "client/hud/actionbar/speed_bar.h"

namespace client::hud {

namespace {

ActionBarInfo* storedEntry(int32_t index) {
  if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(ActionBarTable::kEntries))
    return nullptr;
  return &ActionBarTable::instance().at(index);
}

}  // namespace

void scriptUpdateToSpeedBar(const ActionBarInfo& entry, orvix::engine::GUIWidget widget,
                            int32_t cell) {
  const orvix::utils::AutoRef<orvix::engine::Widget> target = widget.widget();
  CDlgSpeedBar* bar = CDlgSpeedBar::barOfWidget(target.get());
  if (bar == nullptr) return;
  // A copy: the script's entry may be the cell's own.
  const ActionBarInfo source = entry;
  bar->setEntry(cell, &source);
}

ActionBarInfo* scriptActionBarInfo(CDlgSpeedBar& /*bar*/, int32_t index) {
  return storedEntry(index);
}

void scriptUpdateActionBarInfoToServer(CDlgSpeedBar& /*bar*/, int32_t index) {
  if (const ActionBarInfo* entry = storedEntry(index)) CDlgSpeedBar::sendEntry(*entry);
}

}  // namespace client::hud
