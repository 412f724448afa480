// The NPC and quest dialogs in the running client: the player's rows that
// show the quest dialog and send its request, open the NPC dialog a script
// asks for and show the contacted NPC's portrait, and the game's "isShow"
// and "hide" of the NPC dialog.
#include <cstdint>
#include <string>
#include <string_view>

#include "client/dialogs/character/quest_dialog.h"
#include "client/dialogs/social/npc_dialog.h"
#include "client/game/world/game.h"
#include "client/shell/npc_quest_dialogs_wiring.h"
#include "client/shell/user_record_wiring.h"

namespace client::shell {

using client::dialogs::CDlgNPC;
using client::dialogs::CDlgQuest;

void ClientUserDialogs::showQuest(int32_t mode, int32_t task, int32_t conditionWidget,
                                  int32_t executeWidget, bool okDisabled) {
  if (CDlgQuest* dialog = CDlgQuest::Instance())
    dialog->show(mode, static_cast<uint16_t>(task), static_cast<uint16_t>(conditionWidget),
                 static_cast<uint16_t>(executeWidget), okDisabled ? 1 : 0);
}

void ClientUserDialogs::sendExecuteTask(int32_t mode, int32_t task, int32_t conditionWidget,
                                        int32_t executeWidget, int32_t selected) {
  if (CDlgQuest* dialog = CDlgQuest::Instance())
    dialog->sendExecuteTaskMsg(static_cast<uint32_t>(mode), static_cast<uint16_t>(task),
                               static_cast<uint16_t>(conditionWidget),
                               static_cast<uint16_t>(executeWidget),
                               static_cast<uint32_t>(selected));
}

bool ClientUserDialogs::npcDialog(int32_t id, const char* text) {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  return game != nullptr && id >= 0 &&
         game->LuaNPCDialog(static_cast<uint32_t>(id), text ? text : "");
}

void ClientUserDialogs::setNpcPortrait(client::characters::CClientCharBase& npc) {
  if (CDlgNPC* dialog = CDlgNPC::Instance()) dialog->SetPortrait(&npc);
}

bool NpcDialogCall(std::string_view operation, int64_t& answer) {
  if (operation == "isShow") {
    answer = CDlgNPC::isShow() ? 1 : 0;
  } else if (operation == "hide") {
    CDlgNPC::hideDialog();
    answer = 0;
  } else {
    return false;
  }
  return true;
}

}  // namespace client::shell
