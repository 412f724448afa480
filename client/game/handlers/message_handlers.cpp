// The handler table and its three shapes.
#include "client/game/handlers/message_handlers.h"

#include <array>
#include <set>
#include <utility>

#include "orvix/kernel/logger.h"
#include "script/event_dispatcher.h"

namespace cvgame::handlers {
namespace {

// The messages that only the game stage handles: the character, battle
// and chat messages of the world.
constexpr uint16_t kGameStageGuarded[] = {
    232,  243,  244,  282,  287,  1121, 1126, 1128, 1129, 1147, 1148, 1149, 1150, 1151,
    1152, 1153, 1155, 1157, 1159, 1160, 1176, 1177, 1179, 1183, 1190, 1197, 1198, 1327};

// Evaluated at compile time while kRows is built, so the linear scan costs nothing when messages
// arrive.
constexpr bool guardedId(uint16_t id) {
  for (uint16_t guarded : kGameStageGuarded)
    if (guarded == id) return true;
  return false;
}

// Each table entry expands to one row here. Its guarded flag comes from the id list above, not
// from the entry itself, so guarding another message means adding its id to that list.
constexpr MessageRow kRows[] = {
#define CVGAME_MESSAGE_ROW(id, name, shape, target) \
  {id, #name, Shape::shape, Target::target, guardedId(id)},
#include "message_table.inc"
#undef CVGAME_MESSAGE_ROW
};
constexpr size_t kRowCount = sizeof kRows / sizeof kRows[0];

struct State {
  std::array<TargetHandler, static_cast<size_t>(Target::Count)> targets;
  ScriptListeners listeners;
  ClientEventHandler startLogin, backToLogin;
  std::set<uint16_t> reported;  // ids whose missing target was logged
};

// Built on the first call, so a handler can be set during static initialisation without depending
// on the order of source files.
State& state() {
  static State s;
  return s;
}

bool offerToScripts(const uint8_t* message, uint32_t length) {
  // A listener that is set replaces the script registry for the message; the two are never both
  // asked.
  const ScriptListeners& listeners = state().listeners;
  if (listeners) return listeners(message, length);
  return orvix::kernel::getScriptListenerRegistry().onNetMsg(message, length);
}

// Passes on the target's own result, or -1 when the target has no handler. processRow takes only 0
// as handled.
int callTarget(const MessageRow& row, orvix::netio::NetInfo* info, const uint8_t* message,
               uint32_t length) {
  const TargetHandler& handler = state().targets[static_cast<size_t>(row.target)];
  if (handler) return handler(row.id, info, message, length);
  // insert reports true only for an id not seen before, so a message that keeps arriving is logged
  // once.
  if (state().reported.insert(row.id).second)
    orvix::kernel::LogInfo(
        "[bxNMsgProcedurer_%s] %s has no handler yet, message %d not handled.\r\n", row.name,
        targetName(row.target), row.id);
  return -1;
}

// One handler object per row; built with no data, registered only by
// RegisterMessageHandlers.
template <size_t Index>
bxNMsgProcedurer_Row<Index> rowProcedurer;

template <size_t... Index>
void registerRows(std::index_sequence<Index...>) {
  // Expands in index order, so procedurers[i] belongs to kRows[i]; the loop below relies on that
  // pairing.
  orvix::netio::bxNMsgProcedurer* const procedurers[] = {&rowProcedurer<Index>...};
  auto& dispatcher = orvix::netio::bxNMsgDispatcher::instance();
  for (size_t i = 0; i < kRowCount; ++i) dispatcher.Register(kRows[i].id, procedurers[i]);
}

}  // namespace

const char* targetName(Target target) {
#define CVGAME_TARGET_NAME(name) #name,
  static constexpr const char* kNames[] = {CVGAME_MESSAGE_TARGETS(CVGAME_TARGET_NAME)};
#undef CVGAME_TARGET_NAME
  const auto index = static_cast<size_t>(target);
  // Count itself and anything above it give "?" instead of reading past the names.
  return index < static_cast<size_t>(Target::Count) ? kNames[index] : "?";
}

std::span<const MessageRow> messageRows() { return {kRows, kRowCount}; }

// Scans in table order, so the first row wins if an id occurs twice. The pointer leads into the
// static table and stays valid.
const MessageRow* findRow(uint16_t id) {
  for (const MessageRow& row : kRows)
    if (row.id == id) return &row;
  return nullptr;
}

void setTargetHandler(Target target, TargetHandler handler) {
  // An empty handler clears the slot, after which callTarget is back to logging and -1.
  state().targets[static_cast<size_t>(target)] = std::move(handler);
}

void setScriptListeners(ScriptListeners listeners) { state().listeners = std::move(listeners); }

void setClientEventHandler(int32_t type, ClientEventHandler handler) {
  if (type == zephrin::CLIENTEVENT_STARTLOGIN) state().startLogin = std::move(handler);
  if (type == zephrin::CLIENTEVENT_SELECT_BACKTO_LOGIN) state().backToLogin = std::move(handler);
}

bool processRow(const MessageRow& row, orvix::netio::NetInfo* info, const uint8_t* message,
                uint32_t length) {
  switch (row.shape) {
    case Shape::ListenerFirst:
      // A script that claims the message ends it here, and the target never sees it.
      if (offerToScripts(message, length)) return true;
      return callTarget(row, info, message, length) == 0;
    case Shape::Direct: return callTarget(row, info, message, length) == 0;
    // The scripts' answer is dropped: the message counts as handled even if none took it.
    case Shape::ScriptsOnly: offerToScripts(message, length); return true;
  }
  // Reached only by a shape value outside the three cases.
  return false;
}

// Looks the handler up when the event fires, so it may be set or replaced after registration. With
// none set, the event counts as not handled.
bool ServerEvent_CLIENTEVENT_STARTLOGIN::onEvent(zephrin::ServerEvent& event) {
  return state().startLogin ? state().startLogin(event) : false;
}

bool ServerEvent_CLIENTEVENT_SELECT_BACKTO_LOGIN::onEvent(zephrin::ServerEvent& event) {
  return state().backToLogin ? state().backToLogin(event) : false;
}

void RegisterMessageHandlers() { registerRows(std::make_index_sequence<kRowCount>()); }

void RegisterClientEvents() {
  static bool eventsRegistered = false;
  if (eventsRegistered) return;
  eventsRegistered = true;
  // Static because the event manager is given their addresses, which have to outlive this call.
  static ServerEvent_CLIENTEVENT_STARTLOGIN startLogin;
  static ServerEvent_CLIENTEVENT_SELECT_BACKTO_LOGIN backToLogin;
  auto& events = zephrin::ServerEventMgr::getInstance();
  events.RegiestEvent(zephrin::CLIENTEVENT_STARTLOGIN, &startLogin);
  events.RegiestEvent(zephrin::CLIENTEVENT_SELECT_BACKTO_LOGIN, &backToLogin);
}

}  // namespace cvgame::handlers
