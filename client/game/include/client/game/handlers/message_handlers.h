#pragma once
// The handlers of the server messages: one row per handled message (id,
// name, shape, target) in client/game/message_table.inc, one handler class
// template instantiated per row, registered in the message dispatcher by
// `RegisterMessageHandlers`, which the client boot's registration function
// calls (never a static initialiser). A handler decides who sees the
// message: the script listeners first or not at all, and which native
// object then handles it. Each native object is reached through the handler
// that its own code installs with `setTargetHandler`; a target that has
// none yet answers "not handled" with one Info line per message id.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "orvix/netio/msg_dispatcher.h"
#include "zephrin/server_events.h"

namespace orvix::netio {
struct NetInfo;
}

namespace cvgame::handlers {

enum class Shape : uint8_t { ListenerFirst, Direct, ScriptsOnly };

// clang-format off
#define CVGAME_MESSAGE_TARGETS(X) \
  X(None) X(CGame) X(CLogin) X(CSelect) X(MyView) X(CClientCharUser) X(ClientHome) \
  X(CDlgBank) X(CDlgBattleBonuds) X(CDlgChatLog) X(CDlgEmote) X(CDlgEquip) X(CDlgFace) \
  X(CDlgGuild) X(CDlgInfoCard) X(CDlgItem) X(CDlgMailInbox) X(CDlgMailReceive) \
  X(CDlgMailSend) X(CDlgMobBook) X(CDlgPet) X(CDlgProfession) X(CDlgSale) \
  X(CDlgSalePacket) X(CDlgSkill) X(CDlgSoce_Friend) X(CDlgSpeedBar) X(CDlgStallBuy) \
  X(CDlgSystem) X(CDlgTradePlayer) X(CDlgWeddingGuest) X(CDlgWeddingTimeTable) \
  X(CItemMall) X(CQuestManage) X(DlgBuffer) X(DlgTeamHeadIcon) X(NetworkDelay) \
  X(PlayerMoveRegisterMgr) X(TeamManager_Client)
// clang-format on

#define CVGAME_TARGET_ENUM(name) name,
enum class Target : uint8_t { CVGAME_MESSAGE_TARGETS(CVGAME_TARGET_ENUM) Count };
#undef CVGAME_TARGET_ENUM

const char* targetName(Target target);

struct MessageRow {
  uint16_t id;
  const char* name;
  Shape shape;
  Target target;
  // The game-stage guard: the native handler ignores the message outside
  // the game stage (before it reads the length).
  bool gameStageGuarded = false;
};

// Every row of the table, in id order.
std::span<const MessageRow> messageRows();
// The row of an id, or null.
const MessageRow* findRow(uint16_t id);

// A native object's handler: (message id, connection record, message, its
// length with the id); 0 when it handled the message.
using TargetHandler =
    std::function<int(uint16_t id, orvix::netio::NetInfo*, const uint8_t*, uint32_t)>;
// Installs (or, with an empty function, removes) a target's handler.
void setTargetHandler(Target target, TargetHandler handler);

// The script listeners: true when one consumed the message. The script
// event dispatcher's onNetMsg unless replaced.
using ScriptListeners = std::function<bool(const uint8_t*, uint32_t)>;
void setScriptListeners(ScriptListeners listeners);

// The main view's handlers of the two client events (start-login and
// back-to-login); false without one.
using ClientEventHandler = std::function<bool(zephrin::ServerEvent&)>;
void setClientEventHandler(int32_t type, ClientEventHandler handler);

// Registers one handler per row with bxNMsgDispatcher::Register.
void RegisterMessageHandlers();
// Registers the two client-event callbacks with the client-event manager
// (once; later calls do nothing).
void RegisterClientEvents();

// The handling of one row, as the row's handler class runs it.
bool processRow(const MessageRow& row, orvix::netio::NetInfo* info, const uint8_t* message,
                uint32_t length);

// The handler class of the row at Index of the table.
template <size_t Index>
class bxNMsgProcedurer_Row : public orvix::netio::bxNMsgProcedurer {
 public:
  bool process(orvix::netio::NetInfo* info, const uint8_t* message, uint32_t* size) override {
    return processRow(messageRows()[Index], info, message, *size);
  }
};

// The two client-event callbacks.
class ServerEvent_CLIENTEVENT_STARTLOGIN : public zephrin::ServerEventCallback {
 public:
  bool onEvent(zephrin::ServerEvent& event) override;
};
class ServerEvent_CLIENTEVENT_SELECT_BACKTO_LOGIN : public zephrin::ServerEventCallback {
 public:
  bool onEvent(zephrin::ServerEvent& event) override;
};

}  // namespace cvgame::handlers
