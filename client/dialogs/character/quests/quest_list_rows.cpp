// The quest log's list rows: what the task scripts add, and the task each
// row names.
#include <cstdint>
#include <string>
#include <utility>

#include "client/dialogs/character/quest_log.h"
#include "orvix/engine/gui/gui_basic_controls.h"

namespace client::dialogs {

// Keeps the list's rows and reads them back: listAdd appends a row with its numbers narrowed to
// the row's small fields and its colour opaque, and getRowTaskID later finds the task from that
// row's kind, state and id.
void CQuestManage::listAdd(int32_t kind, int32_t id, int32_t state, const std::string& text,
                           int32_t red, int32_t green, int32_t blue) {
  QuestListRow row;
  row.kind = static_cast<uint8_t>(kind);
  row.id = static_cast<uint16_t>(id);
  row.state = static_cast<uint8_t>(state);
  row.text = text;
  row.colour = {static_cast<uint32_t>(red), static_cast<uint32_t>(green),
                static_cast<uint32_t>(blue), 255};
  m_rows.push_back(std::move(row));
}

uint16_t CQuestManage::getRowTaskID(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_rows.size()) return 0;
  const QuestListRow& row = m_rows[static_cast<size_t>(index)];
  // The id is a task in itself unless kind is 0 and state below 3, when it is an index into the
  // current tasks.
  if (row.kind != 0) return row.id;
  if (row.state < 3) return getTaskIDByIndex(row.id);
  return row.state == 3 ? row.id : 0;
}

bool CQuestManage::isShowCurRegion() const {
  const auto* box = dynamic_cast<const orvix::engine::GUI_checkbox*>(m_pShowCurRegion.get());
  return box != nullptr && box->isChecked();
}

}  // namespace client::dialogs
