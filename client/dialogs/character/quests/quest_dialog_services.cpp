// The quest dialog's services: the installed functions, else the running
// game, the string table, the quest log, the NPC dialog, the pet dialog's
// neighbour part and the task scripts.
#include <utility>

#include "client/bindings/task_callouts.h"
#include "client/characters/client_char_user.h"
#include "client/data/mob_db.h"
#include "client/data/string_res.h"
#include "client/dialogs/character/quest_dialog.h"
#include "client/dialogs/character/quest_log.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/social/npc_dialog.h"
#include "client/game/world/game.h"

namespace client::dialogs {

namespace {

cvgame::world::CClientCharUser* user() { return cvgame::world::currentUser(); }

// Fills only the functions the caller left empty, so a single one can be replaced while the rest
// keep working on the running game.
QuestDialogServices withDefaults(QuestDialogServices s) {
  if (!s.send) s.send = cvgame::world::sendToCurrentGame;
  if (!s.showHint)
    s.showHint = [](const char* key) { cvdata::StringRes::instance().ShowHint(key); };
  // The local player's item use conditions are not answered yet: every
  // item counts as usable, so no cover shows.
  if (!s.canUseItem) s.canUseItem = [](uint32_t) { return true; };
  if (!s.dialogReset) s.dialogReset = cvgame::world::currentDialogReset;
  if (!s.endContact)
    s.endContact = [] {
      if (cvgame::world::CClientCharUser* local = user()) local->npcContactOver();
    };
  if (!s.returnToNpc)
    s.returnToNpc = [] {
      cvgame::world::CClientCharUser* local = user();
      if (local != nullptr)
        cvgame::world::currentGame()->clickNPCSelectDialog(local->getCurrContactNPCMPID(), true);
    };
  if (!s.npcDialogShown) s.npcDialogShown = [] { return CDlgNPC::isShow(); };
  if (!s.hideNpcDialog) s.hideNpcDialog = [] { CDlgNPC::hideDialog(); };
  if (!s.questLogShown) s.questLogShown = [] { return CQuestManage::isShow(); };
  if (!s.hideQuestLog)
    s.hideQuestLog = [] {
      // The log is reached through existing() and tested for null, so hiding it is harmless when
      // there is none.
      if (CQuestManage* log = CQuestManage::existing()) log->Show(false, true);
    };
  if (!s.petSlot) s.petSlot = [](uint32_t petId) { return Neighbours().questPetSlot(petId); };
  if (!s.checkBeforeSend)
    s.checkBeforeSend = [](int32_t task, int32_t widget) {
      return cvbind::luaTaskCheckBeforeSend(task, widget);
    };
  if (!s.timeSpare)
    s.timeSpare = [](uint16_t task, uint8_t& kind) {
      const CQuestManage* log = CQuestManage::existing();
      if (log != nullptr) return log->getTaskTimeSpare(task, kind);
      // 255 is neither of the two time kinds, so without a quest log appendTimeLine writes no
      // line. The literal 0 matches the int of the other return, as the lambda's return type is
      // deduced from both.
      kind = 255;
      return 0;
    };
  if (!s.needCount) s.needCount = QuestNeedCount;
  if (!s.monsterName)
    s.monsterName = [](uint32_t id) {
      // The name is returned as a string of its own, so the caller does not depend on the
      // database's storage.
      return std::string(cvdata::CMobDB::instance().getMobInfo(id).name);
    };
  return s;
}

QuestDialogServices& installed() {
  // Built on first use, so the dialog works with the defaults even when SetQuestDialogServices was
  // never called.
  static QuestDialogServices services = withDefaults({});
  return services;
}

}  // namespace

// Replaces the whole set: functions installed earlier are not carried over, and an empty argument
// brings back the defaults. References handed out before stay valid and see the new functions,
// because the same object is assigned to.
void SetQuestDialogServices(QuestDialogServices services) {
  installed() = withDefaults(std::move(services));
}
const QuestDialogServices& InstalledQuestDialogServices() { return installed(); }

// The dialog and the quest log both take their progress numbers from here, so a replaced needCount
// changes both alike.
int32_t CDlgQuest::getNeedCount(uint8_t kind, uint32_t id, uint16_t task) {
  return InstalledQuestDialogServices().needCount(kind, id, task);
}

}  // namespace client::dialogs
