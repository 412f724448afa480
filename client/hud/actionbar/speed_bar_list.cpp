// The server's list of the entries (message 240) and the bars' own
// changes of one entry, each told to the server at once.
#include "client/game/messages/action_bar_messages.h"
#include "client/hud/actionbar/speed_bar.h"
#include "orvix/kernel/logger.h"

namespace client::hud {

int32_t CDlgSpeedBar::onSpeedBarList(const uint8_t* message, uint32_t length) {
  // The reader refuses a list shorter than its count's records with its
  // own line; nothing of it is stored then.
  cvgame::msg::SpeedBarList list;
  if (cvgame::msg::decode(message, length, list) < 0) return -1;
  resetEntries();
  ActionBarTable& table = ActionBarTable::instance();
  for (const zephrin::SpeedBarInfo& record : list.entries) {
    if (record._cPos >= ActionBarTable::kEntries) continue;
    ActionBarInfo entry;
    static_cast<zephrin::SpeedBarInfo&>(entry) = record;
    table.at(record._cPos) = entry;
  }
  if (CDlgSpeedBar* main = existing()) main->refreshAll();
  return 0;
}

void CDlgSpeedBar::resetEntries() {
  ActionBarTable::instance().clear();
  resetPages();
}

// Each bar shows its own page (its flex caption the bar's number), drawn
// again; a bar made later draws the table when it opens.
void CDlgSpeedBar::resetPages() {
  for (int32_t number = 1; number <= kBars; ++number)
    if (CDlgSpeedBar* shown = bar(number)) shown->setPage(shown->barNumber_);
  if (CDlgSpeedBar* main = existing()) main->refreshAll();
}

void CDlgSpeedBar::setEntry(int32_t cell, const ActionBarInfo* source) {
  if (cell < 0 || cell >= kCells) {
    orvix::kernel::LogInfo("[CDlgSpeedBar::setEntry] cell %d refused\n", cell);
    return;
  }
  if (pageEntries_ == nullptr) setPage(barNumber_);
  ActionBarInfo& entry = pageEntries_[cell];
  entry = source != nullptr ? *source : ActionBarInfo{};
  const int32_t position = (page() - 1) * kCells + cell;
  if (entry._cType != kBarEmpty) {
    entry._cPos = static_cast<uint8_t>(position);
    sendEntry(entry);
  } else {
    sendClear(static_cast<uint8_t>(position));
  }
  entry.UpdateToCell(cellGrid_.get(), cell);
}

CDlgSpeedBar* CDlgSpeedBar::barOfWidget(const orvix::engine::Widget* widget) {
  if (widget == nullptr) return nullptr;
  for (int32_t number = 1; number <= kBars; ++number) {
    CDlgSpeedBar* shown = bar(number);
    if (shown != nullptr &&
        (widget == shown->cellGrid_.get() || widget == shown->windowWidget_.get()))
      return shown;
  }
  return nullptr;
}

}  // namespace client::hud
