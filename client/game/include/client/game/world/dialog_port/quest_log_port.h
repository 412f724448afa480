#pragma once
// The quest log's operations on the dialog port: whether it is shown, its
// showing or hiding and the refresh of its content after quest states
// changed.
#include "client/game/world/dialog_port/dialog_port_group.h"

namespace cvgame::world {

// The calls of the quest log (CQuestManage).
class QuestLogPort : public DialogPortGroup {
 public:
  // Whether the quest log is shown (false while no quest log answers).
  virtual bool questLogShown() {
    absent("CQuestManage", "isShow");
    return false;
  }
  virtual void showQuestLog(bool /*shown*/) { absent("CQuestManage", "Show"); }
  virtual void refreshQuestLog() { absent("CQuestManage", "refreshContent"); }
  // The player entered a map: the region box from the scripts' setting.
  virtual void questLogEntersMap() { absent("CQuestManage", "setShowCurRegion"); }
};

}  // namespace cvgame::world
