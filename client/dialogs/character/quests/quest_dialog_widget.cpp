// The task widget of the quest dialog's conversation, and its money cost.
#include "client/dialogs/character/quest_dialog.h"
#include "client/dialogs/character/task_scripts.h"

namespace client::dialogs {

bool CDlgQuest::conversationWidget(int32_t& task, int32_t& widget) {
  const CDlgQuest* dialog = existing();
  if (dialog == nullptr) return false;
  task = dialog->taskId;
  widget = dialog->executeWidgetId;
  return true;
}

uint32_t calcQuestDlgCostGold() {
  int32_t task = 0, widget = 0;
  if (!CDlgQuest::conversationWidget(task, widget)) return 0;
  return calcCostGold(task, widget);
}

}  // namespace client::dialogs
