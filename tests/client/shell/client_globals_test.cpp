// The client's globals: built once in their order, the message dispatcher
// holding a handler for every handled message and for no other id, the
// dialog slots in their order whatever has been built, the script value
// handles, and the owned globals ending in reverse order at exit.
#include "client/shell/client_globals.h"

#include <gtest/gtest.h>
#include <lua.h>

#include <cstdio>
#include <set>

#include "client/game/handlers/message_handlers.h"
#include "client/shell/script_value_handles.h"
#include "client/shell/select_dialogs.h"
#include "handled_messages.h"
#include "orvix/engine/gui/dialog.h"
#include "orvix/netio/msg_dispatcher.h"
#include "script/lua_manager.h"
#include "support/capture_appender.h"

namespace client::shell {
namespace {

size_t slotsBeforeGlobals = 0;

// The globals of this process, with a stand-in main view.
ClientGlobals& builtGlobals() {
  static bool first = true;
  if (first) slotsBeforeGlobals = orvix::engine::CDlgSingleton::registrySize();
  first = false;
  ClientGlobalsHooks hooks;
  hooks.makeMainView = [] { return std::make_shared<int>(7); };
  return BuildClientGlobals(hooks);
}

TEST(ClientGlobalsBuild, InOrderOnceWithTheHandlersAndTheSlots) {
  ClientGlobals& globals = builtGlobals();
  const size_t slotsBefore = slotsBeforeGlobals;
  const std::vector<std::string> order = {"launcher link",      "message dispatcher",
                                          "connection",         "team manager",
                                          "main view",          "item table",
                                          "client events",      "dialog slots",
                                          "script manager",     "script value handles",
                                          "heartbeat settings", "formula manager",
                                          "soul orb",           "game hint"};
  EXPECT_EQ(globals.built, order);
  ASSERT_NE(globals.connection, nullptr);
  ASSERT_NE(globals.mainView, nullptr);
  ASSERT_NE(globals.soulOrb, nullptr);
  EXPECT_EQ(*static_cast<int*>(globals.mainView.get()), 7);
  // The list of handled messages ends with id 1413 (GMA2C_ACCOUNT_POINTS):
  // the table holds 1414 entries.
  EXPECT_EQ(orvix::netio::bxNMsgDispatcher::instance().count(), 1414u);

  ASSERT_EQ(orvix::engine::CDlgSingleton::registrySize(), slotsBefore + kDialogSlotCount);
  for (size_t i = 0; i < kDialogSlotCount; ++i)
    EXPECT_EQ(globals.dialogSlots.slots[i], slotsBefore + i) << kDialogSlotClasses[i];
  uint32_t slot = 0;
  ASSERT_TRUE(globals.dialogSlots.slotOf("CDlgBeginnerGuideHint", slot));
  EXPECT_EQ(slot, slotsBefore);
  ASSERT_TRUE(globals.dialogSlots.slotOf("CDlgHomePet", slot));
  EXPECT_EQ(slot, slotsBefore + kDialogSlotCount - 1);
  EXPECT_FALSE(globals.dialogSlots.slotOf("CDlgNoSuchDialog", slot));
  // The selection's button bar lives in its entry.
  ASSERT_TRUE(globals.dialogSlots.slotOf("CDlgSelect_RoleShow", slot));
  EXPECT_EQ(client::shell::CDlgSelect_RoleShow::slot, slot);

  // A second call builds nothing more.
  EXPECT_EQ(&BuildClientGlobals(), &globals);
  EXPECT_EQ(orvix::engine::CDlgSingleton::registrySize(), slotsBefore + kDialogSlotCount);
}

TEST(ClientGlobalsBuild, TheSlotTableNamesEachClassOnce) {
  for (size_t i = 0; i < kDialogSlotCount; ++i)
    for (size_t j = i + 1; j < kDialogSlotCount; ++j)
      EXPECT_NE(kDialogSlotClasses[i], kDialogSlotClasses[j]) << i << " " << j;
  EXPECT_EQ(kDialogSlotClasses.front(), "CDlgBeginnerGuideHint");
  EXPECT_EQ(kDialogSlotClasses[12], "Msgbox_Cancel");
  EXPECT_EQ(kDialogSlotClasses.back(), "CDlgHomePet");
}

TEST(ClientGlobalsBuild, EveryHandledMessageAndNoOtherIdHasItsHandler) {
  builtGlobals();
  namespace handlers = cvgame::handlers;
  std::set<uint16_t> reached;
  handlers::setScriptListeners([&reached](const uint8_t* message, uint32_t) {
    reached.insert(static_cast<uint16_t>(message[0] | message[1] << 8));
    return false;
  });
  for (size_t t = 0; t < static_cast<size_t>(handlers::Target::Count); ++t)
    handlers::setTargetHandler(
        static_cast<handlers::Target>(t),
        [&reached](uint16_t id, orvix::netio::NetInfo*, const uint8_t*, uint32_t) {
          reached.insert(id);
          return 0;
        });
  orvix::test::CaptureAppender log(orvix::kernel::LOG_ERROR);
  for (uint32_t id = 0; id < 1600; ++id) {
    uint8_t message[4] = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8), 0, 0};
    uint32_t size = sizeof message;
    orvix::netio::bxNMsgDispatcher::instance().process(nullptr, message, &size);
  }
  handlers::setScriptListeners(nullptr);
  for (size_t t = 0; t < static_cast<size_t>(handlers::Target::Count); ++t)
    handlers::setTargetHandler(static_cast<handlers::Target>(t), nullptr);

  std::set<uint16_t> listed;
  for (const test::HandledMessage& m : test::kHandledMessages) {
    EXPECT_TRUE(listed.insert(m.id).second) << m.name;
    const handlers::MessageRow* row = handlers::findRow(m.id);
    ASSERT_NE(row, nullptr) << m.name;
    EXPECT_STREQ(row->name, m.name);
  }
  EXPECT_EQ(listed.size(), 412u);
  EXPECT_EQ(*listed.rbegin(), 1413);
  EXPECT_EQ(reached, listed);
  // Every other id is reported as unregistered.
  EXPECT_EQ(log.messages().size(), 1600u - 412u);
}

TEST(ClientGlobalsBuild, ScriptValueHandlesCopyTheManagersEmptyValue) {
  ClientGlobals& globals = builtGlobals();
  ASSERT_NE(globals.scriptValues, nullptr);
  LuaManager* manager = LuaManager::getInstance();
  for (const luabind::object& copy : globals.scriptValues->copies) {
    EXPECT_EQ(copy.interpreter(), manager->getMainState());
    EXPECT_EQ(luabind::type(copy), LUA_TNIL);
  }
  for (const luabind::object* address : globals.scriptValues->addresses)
    EXPECT_EQ(address, &manager->emptyValue());
  // Each copy holds a reference of its own: filling one leaves the others.
  globals.scriptValues->copies[0] = luabind::object(manager->getMainState(), 5);
  EXPECT_EQ(luabind::type(globals.scriptValues->copies[1]), LUA_TNIL);
  EXPECT_EQ(luabind::type(manager->emptyValue()), LUA_TNIL);
  globals.scriptValues->copies[0] = manager->emptyValue();
}

TEST(ClientGlobalsBuild, ClientEventsTeamPoolAndHeartbeatSettings) {
  ClientGlobals& globals = builtGlobals();
  std::vector<int32_t> seen;
  for (int32_t type : {zephrin::CLIENTEVENT_STARTLOGIN, zephrin::CLIENTEVENT_SELECT_BACKTO_LOGIN})
    cvgame::handlers::setClientEventHandler(type, [&seen](zephrin::ServerEvent& event) {
      seen.push_back(event.eventType);
      return true;
    });
  auto& events = zephrin::ServerEventMgr::getInstance();
  events.postEvent(zephrin::CLIENTEVENT_STARTLOGIN, 0, 0);
  events.postEvent(zephrin::CLIENTEVENT_SELECT_BACKTO_LOGIN, 0, 0);
  events.DispachEvent();
  EXPECT_EQ(seen, (std::vector<int32_t>{0, 1}));
  for (int32_t type : {zephrin::CLIENTEVENT_STARTLOGIN, zephrin::CLIENTEVENT_SELECT_BACKTO_LOGIN})
    cvgame::handlers::setClientEventHandler(type, nullptr);

  // Without "MAX-TEAM-COUNT" the pool holds 32 teams: one block of 64.
  ASSERT_NE(globals.teamManager, nullptr);
  EXPECT_EQ(globals.teamManager->poolSlots(), 64u);

  ASSERT_NE(globals.heartbeat, nullptr);
  EXPECT_FALSE(globals.heartbeat->running());
  const heartbeat::HeartbeatSettings& settings = globals.heartbeat->settings();
  EXPECT_EQ(settings.port, "80");
  EXPECT_EQ(settings.uri, "/pellam/heartbeat_port");
  EXPECT_EQ(settings.areaSign, "s0");
  EXPECT_EQ(settings.fromLy, "ws_ts");
  EXPECT_TRUE(settings.pubKey.empty());
  EXPECT_TRUE(settings.signKey.empty());
}

void printDestroyed(const char* name) { std::fprintf(stderr, "destroyed %s\n", name); }

TEST(ClientGlobalsTeardown, OwnedGlobalsEndInReverseOrderAtExit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ClientGlobalsHooks hooks;
        hooks.makeMainView = [] {
          return std::shared_ptr<void>(new int(1), [](void* view) {
            std::fprintf(stderr, "main view object\n");
            delete static_cast<int*>(view);
          });
        };
        hooks.destroyed = &printDestroyed;
        BuildClientGlobals(hooks);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0),
      "destroyed game hint\n.*destroyed soul orb\n.*destroyed heartbeat settings\n.*destroyed "
      "script value "
      "handles\n.*main view object\n"
      ".*destroyed main view\n.*destroyed team manager\n.*destroyed connection\n"
      ".*destroyed launcher link\n");
}

}  // namespace
}  // namespace client::shell
