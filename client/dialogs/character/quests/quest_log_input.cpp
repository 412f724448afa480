// The quest log's input: the clicks on the list, the tabs and the buttons,
// the track and auto-track buttons, the region box, and the delete of a
// row with its confirmation.
#include <cstdint>

#include "client/data/string_res.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/character/quest_log.h"
#include "client/dialogs/character/quest_services.h"
#include "client/dialogs/social/link_manager.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_listbox.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

namespace {

// Routes the quest log's events to the list, the tabs and the buttons. ProcessMsg answers kHandled
// for an event it used and 0 for one it did not, and hands the work to selectList, trackSelected,
// autoTrackClicked or the tabs. Deleting takes two steps: a message box carries the row's index to
// onDelConfirm, which passes it to SentDelMsg. That method either removes the row here or sends a
// request for its task.
constexpr int32_t kHandled = 2;
// Yes and no.
constexpr uint32_t kDeleteButtons = 3;

// A widget that is not a list box gives -1, which selectList takes as no selection.
int32_t listSelection(orvix::engine::Widget* widget) {
  const auto* list = dynamic_cast<const orvix::engine::GUI_listbox*>(widget);
  return list != nullptr ? list->getSelect() : -1;
}

}  // namespace

int32_t CQuestManage::ProcessMsg(orvix::engine::GUIEvent* event) {
  using namespace orvix::engine;
  if (event == nullptr || event->type < kEventClick || event->type > kEventLeftDown) return 0;
  Widget* widget = event->widget.get();
  if (widget == nullptr) return 0;
  const uint32_t type = event->type;
  if (type == kEventRightClick || type == kEventDoubleClick || type == kEventLeftDown) {
    if (widget != m_pList.get()) return 0;
    // A press, right click or double click is forced, while the plain click below is not. A click
    // on the row its press has just selected therefore ends early in selectList, and with shift
    // held it does not toggle tracking back.
    selectList(listSelection(widget), true);
    return kHandled;
  }
  if (type == kEventHyperLink) {
    if (widget != m_pDoc.get()) return 0;
    LinkManager::processLinkText(widget->getHyperText().c_str(), *event, false);
    return kHandled;
  }
  if (type != kEventClick) return 0;
  // The order matters for the tabs: they do their work inside the condition, so their branch is
  // empty, and the second group is asked only if the first did not take the event.
  if (getWindow() != nullptr && widget == getWindow()->getCloseButton().get()) {
    Show(false, true);
  } else if (widget == m_pDelete.get()) {
    const char* question = cvdata::StringRes::instance().getString("STRING_QUEST_DEL");
    // The row's index itself travels in the pointer argument, which points at nothing and must not
    // be dereferenced.
    CMsgBox::Show(question, nullptr, kDeleteButtons, &CQuestManage::onDelConfirm,
                  reinterpret_cast<void*>(static_cast<intptr_t>(m_nSelectedRow)), nullptr, nullptr,
                  false, 0);
  } else if (widget == m_pList.get()) {
    selectList(listSelection(widget), false);
  } else if (m_showTabs.processMsg(event) == kHandled ||
             m_acceptTabs.processMsg(event) == kHandled) {
  } else if (widget == m_pTrack.get()) {
    trackSelected();
  } else if (widget == m_pAutoTrack.get()) {
    autoTrackClicked();
  } else if (widget == m_pShowCurRegion.get()) {
    if (m_nAcceptTab == 1) refreshTabSelect();
  } else {
    return 0;
  }
  return kHandled;
}

void CQuestManage::trackSelected() {
  if (m_nAcceptTab != 0) return;
  const uint16_t task = getRowTaskID(m_nSelectedRow);
  // A row naming no task has nothing to track: a request for task 0 would
  // only fill a slot with a free slot's mark.
  if (task != 0) {
    if (isTracked(task))
      unTrackTask(task, true);
    else
      addTrack(task, true);
  }
  // Caption and line are rebuilt after the change, as both read the tracking state.
  refreshTrackCaption();
  if (auto* list = dynamic_cast<orvix::engine::GUI_listbox*>(m_pList.get()))
    list->changeItem(m_nSelectedRow, lineText(m_nSelectedRow).c_str());
}

void CQuestManage::autoTrackClicked() {
  CDlgEquip* equip = CDlgEquip::existing();
  if (equip == nullptr) {
    orvix::kernel::LogInfo("[CQuestManage::ProcessMsg]: no user record for the auto-track bit\r\n");
    return;
  }
  const bool set = !equip->optionBit(kAutoTrackBit);
  // The one is widened to 64 bits before shifting, so that high bits fit as well. For a bit number
  // of 3 the mask is 8: flags 5 become 13 when set, and 13 goes back to 5 when cleared.
  const uint64_t mask = uint64_t{1} << kAutoTrackBit;
  equip->setOptionFlags(set ? equip->optionFlags() | mask : equip->optionFlags() & ~mask);
  if (auto* box = dynamic_cast<orvix::engine::GUI_checkbox*>(m_pAutoTrack.get()))
    box->setChecked(set);
  // Sent last, once the new flags are stored.
  equip->sendPlayerFlags(0);
}

void CQuestManage::onDelConfirm(void* data) {
  const auto row = static_cast<int32_t>(reinterpret_cast<intptr_t>(data));
  // The log is looked up again, as it may be gone by the time the box is answered.
  CQuestManage* log = existing();
  if (log == nullptr || !log->SentDelMsg(row))
    InstalledQuestServices().showHint("TASK_DEL_ERROR", std::string());
}

bool CQuestManage::SentDelMsg(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= m_rows.size()) {
    orvix::kernel::LogInfo("[CQuestManage::SentDelMsg]: nIndex(%d) out List! \r\n", index);
    return false;
  }
  const QuestListRow& row = m_rows[static_cast<size_t>(index)];
  if (row.state == 3) {
    orvix::kernel::LogInfo(
        "[CQuestManage::SentDelMsg]: this quest already complete!cannot delete! \r\n");
    return false;
  }
  if (row.state > 3) {
    // The row leaves m_rows and the list together to keep their indices equal. The reference row
    // must not be used after the erase.
    m_rows.erase(m_rows.begin() + index);
    if (auto* list = dynamic_cast<orvix::engine::GUI_listbox*>(m_pList.get()))
      list->deleteItem(index);
    // The next row has moved into this index and becomes selected. Of five rows, removing index 2
    // selects the former row 3, while removing index 4 leaves the index out of range and clears
    // the selection.
    selectList(index, true);
    return true;
  }
  // Only a task of the player's own rows is an index into the current
  // tasks; a task not taken has nothing to abandon.
  if (row.kind != 0 || row.id >= getTaskCount()) {
    orvix::kernel::LogInfo("[CQuestManage::SentDelMsg]:QuestIndex(%d) out Tasks list! \r\n",
                           row.id);
    return false;
  }
  // The row's id is only a position, so it is turned into the task's own id for the request. The
  // row itself is not removed here.
  sendDeleteRequest(getTaskIDByIndex(row.id));
  return true;
}

}  // namespace client::dialogs
