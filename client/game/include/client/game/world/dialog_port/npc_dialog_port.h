#pragma once
// The NPC dialog's operations on the dialog port: showing and closing it,
// its name, content and portrait, and the greetings and speech it shows.
#include <cstdint>
#include <string>

#include "client/game/world/dialog_port/dialog_port_group.h"

namespace client::characters {
class CClientCharBase;
}

namespace cvgame::world {

// The calls of the NPC dialog (CDlgNPC) and of the NPC's words. Its
// "isShow" and "hide", which the movement messages call, stay on the
// dialogs point.
class NpcDialogPort : public DialogPortGroup {
 public:
  // Shows the dialog for a conversation.
  virtual void showNpcDialog() { absent("CDlgNPC", "show"); }
  // Closes the dialog when the server ends the conversation.
  virtual void closeNpcDialog() { absent("CDlgNPC", "closeDialog"); }
  // The dialog's title, already formatted from "NPC_DIALOG_NAME".
  virtual void SetName(const std::string& /*name*/) { absent("CDlgNPC", "SetName"); }
  // The dialog's content with its layout codes; the beginners' guide is
  // told of it.
  virtual void SetDlgContent(const std::string& /*content*/) { absent("CDlgNPC", "SetDlgContent"); }
  // The portrait of a look id in place of the NPC's (an item's contact).
  virtual void SetPortraitByLookID(uint32_t /*lookId*/) {
    absent("CDlgNPC", "SetPortraitByLookID");
  }
  // The quest log's greeting of an NPC by database id (empty without one).
  virtual std::string getNPCHello(uint32_t /*databaseId*/) {
    absent("CQuestManage", "getNPCHello");
    return {};
  }
  // The quest log's second greeting of an NPC with the two values.
  virtual std::string getNPCHelloS(uint32_t /*databaseId*/, uint32_t /*first*/,
                                   uint32_t /*second*/) {
    absent("CQuestManage", "getNPCHelloS");
    return {};
  }
  // The NPC says the text: a speech bubble over it and a chat-log line
  // with its name as speaker.
  virtual void npcSays(client::characters::CClientCharBase& /*npc*/, const std::string& /*text*/) {
    absent("ChatBleb", "show");
  }
};

}  // namespace cvgame::world
