// The quest dialog's clicks (return, cancel, OK and the choice grid) and
// its tooltips over the reward grids.
#include "client/data/item_db.h"
#include "client/data/item_texts.h"
#include "client/data/su_prompt_lines.h"
#include "client/dialogs/character/quest_dialog.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

// Returns 2 for a click the dialog has handled and 0 for one it leaves alone. Apart from the
// covers, the base class gets the event first, and only clicks it did not take are matched by
// pointer against the dialog's own widgets.
int32_t CDlgQuest::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr) return 0;
  // A press on the choice grid brings it to the front of its window; the
  // shown covers go back over it, so that they still mark their rewards.
  if (m_pSelect && event->widget.get() == m_pSelect.get())
    for (const Ref& cover : m_covers)
      if (cover && cover->isShown()) cover->bringToFront();
  if (CDlgSingleton::ProcessMsg(event) == 2) return 2;
  if (event->type != orvix::engine::kEventClick) return 0;
  const orvix::engine::Widget* widget = event->widget.get();
  if (widget == nullptr) return 0;
  const QuestDialogServices& services = InstalledQuestDialogServices();
  if (widget == m_pReturn.get()) {
    // The qualified call runs the base class's Show and skips any override, unlike the plain Show
    // of the cancel branch.
    CDlgSingleton::Show(false, true);
    services.returnToNpc();
    return 2;
  }
  const orvix::engine::GUI_window* window = getWindow();
  if (widget == m_pCancel.get() ||
      (window != nullptr && window->getCloseButton().get() == widget)) {
    Show(false, true);
    return 2;
  }
  auto* select = static_cast<orvix::engine::GUI_cell*>(m_pSelect.get());
  if (widget == m_pOk.get()) {
    // The choice is demanded only while the grid is on screen. With three rewards an index of -1
    // or 3 stops here with the hint, while 0 to 2 go on.
    if (asksChoice(mode) && select != nullptr && select->isVisible() &&
        (selectedIndex < 0 || selectedIndex >= select->getItemCount())) {
      services.showHint("STRING_QUEST_NEED_SELECT");
      return 2;
    }
    if (!services.checkBeforeSend(taskId, executeWidgetId)) return 2;
    // The request is built from the members that show filled. OK is disabled once it is sent;
    // after a failure it stays enabled, so the player can try again.
    if (sendExecuteTaskMsg()) {
      if (m_pOk) m_pOk->setEnable(false);
    } else {
      orvix::kernel::LogError("[CDlgQuest::ProcessMsg]: sendExecuteTaskMsg() return false!\r\n");
    }
    return 2;
  }
  if (widget == m_pSelect.get()) {
    if (asksChoice(mode)) selectSlot(static_cast<int32_t>(event->data1));
    return 2;
  }
  return 0;
}

bool CDlgQuest::OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) {
  const int32_t index = promptData1();
  // A negative index means that no grid slot is under the tooltip, so not even the base class is
  // asked.
  if (index < 0) return false;
  if (CDlgSingleton::OnPrompt(control, content)) return true;
  if (control == nullptr || content == nullptr) return false;
  auto* grid = dynamic_cast<orvix::engine::GUI_cell*>(control);
  if (grid == nullptr) return false;
  auto anchor = [&] {
    if (orvix::engine::GUI_cell_data* item = grid->getItemAt(index))
      item->getScreenRect(content->rect);
  };
  if (control == m_pGet.get() || control == m_pSelect.get()) {
    const auto& ids = control == m_pGet.get() ? prizeItemIds : selectItemIds;
    // The index is tested against both the grid and the array size before it is used; an id of 0
    // marks a slot without a reward.
    if (index >= grid->getItemCount() || index >= kGrids || ids[static_cast<size_t>(index)] == 0)
      return false;
    const uint32_t id = ids[static_cast<size_t>(index)];
    anchor();
    cvdata::SuPromptLines lines(*content);
    cvdata::ItemDBClient& table = cvdata::ItemDBClient::instance();
    table.createReciptPrompt(table.getItemInfo(id), &lines, -1);
    cvdata::AddEquipComparePrompt(id, -1, lines);
    return true;
  }
  // QuestFillRewardPet puts the pet in slot 0, so no other slot of this grid has a tooltip.
  if (control == m_pPet.get() && index == 0 && prizePetId != 0) {
    anchor();
    // The name is shown as written, never read as a format.
    content->AddLine("%s", InstalledQuestDialogServices().monsterName(prizePetId).c_str());
    return true;
  }
  return false;
}

}  // namespace client::dialogs
