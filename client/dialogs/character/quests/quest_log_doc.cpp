// The quest log's description panel as it stands until the description
// and rewards of a task are built: both texts emptied and the four reward
// windows hidden, said once in the log.
#include "client/dialogs/character/quest_log.h"
#include "orvix/engine/gui/widget.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

void CQuestManage::resetDoc() {
  static bool told = false;
  if (!told) {
    told = true;
    orvix::kernel::LogInfo("[CQuestManage::resetDoc]: the task description is not built yet\r\n");
  }
  if (m_pDoc) m_pDoc->setCaption("");
  if (m_pEncourageInfo) m_pEncourageInfo->setCaption("");
  for (const auto& window : m_pRewardWindows)
    if (window) window->setVisible(false);
}

void CQuestManage::checkLayout() { resetDoc(); }

void CQuestManage::layoutDoc() { resetDoc(); }

}  // namespace client::dialogs
