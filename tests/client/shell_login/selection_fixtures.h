#pragma once
// What the selection's tests share: role lists of given slots, the role
// list's layout, and a connection to the game-server stand-in that has
// taken its role list.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/login_messages.h"
#include "client/game/net/client_net_io.h"
#include "client/game/net_pump.h"
#include "client/shell/select_screen.h"
#include "login_road.h"
#include "support/layout_writer.h"

namespace selection_fixtures {

template <typename Message>
cvgame::msg::Bytes Encoded(const Message& message) {
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(message, bytes);
  return bytes;
}

// A role list of roles in the slots: slot s is "role<s>", role 100 + s,
// level 10 + s, job bit s, race s + 1, map 20 + s, with a 2-byte
// equipment block.
inline cvgame::msg::RoleList MakeList(const std::vector<int>& slots, uint8_t fatigueState = 2,
                                      uint16_t onlineSeconds = 0) {
  cvgame::msg::RoleList list;
  list.loginWords[0] = 0x11111111;
  list.loginWords[1] = 0x22222222;
  list.fatigueState = fatigueState;
  list.seed = 0x5EED;
  list.token = 0x70C0;
  list.serverIndex = 7;
  list.onlineSeconds = onlineSeconds;
  list.countdownSeconds = 30;
  for (int slot : slots) {
    cvgame::msg::RoleEntry entry;
    entry.record.slot = static_cast<uint8_t>(slot);
    cvgame::msg::setFieldText(entry.record.name, sizeof entry.record.name,
                              "role" + std::to_string(slot));
    entry.record.roleId = 100 + static_cast<uint32_t>(slot);
    entry.record.level = static_cast<int16_t>(10 + slot);
    entry.record.job = static_cast<uint16_t>(1 << slot);
    entry.record.race = static_cast<uint8_t>(slot + 1);
    entry.record.mapId = static_cast<int16_t>(20 + slot);
    entry.record.equipLength = 2;
    entry.equip = {1, 2};
    list.roles.push_back(entry);
  }
  return list;
}

// "select_operate.xml": five rows of a window with the box and the name,
// level, job, place and race labels.
inline std::vector<orvix::test::LayoutControl> RoleListLayout() {
  using orvix::test::LayoutControl;
  LayoutControl root{"window", "select_operate", {0, 0, 200, 260}, {}, "", "default"};
  for (int row = 0; row < 5; ++row) {
    const std::string n = std::to_string(row);
    LayoutControl window{"window", "select_operate.window" + n, {8, 8 + 50 * row, 184, 44}, {}, "",
                         "default"};
    window.children.push_back(
        LayoutControl{"checkbox", "select_operate.select" + n, {6, 14, 16, 16}, {}, "", "default"});
    for (const char* kind : {"labelname", "labellvl", "labeljob", "labelmap", "label.race"})
      window.children.push_back(
          LayoutControl{"label", std::string("select_operate.") + kind + n, {30, 4, 150, 18}});
    root.children.push_back(window);
  }
  return {root};
}

// Connects the client to the stand-in through the handler table with the
// selection's handlers, and waits until the connection is up (the stand-in
// has the login message to read).
inline void ConnectWithSelectionHandlers(cvgame::net::CClientNetIO_M& net,
                                         orvix::testpeer::LoginRoadPeer& peer,
                                         const std::function<client::shell::CSelect*()>& select) {
  net.nServerPort = peer.port();
  // Shared with the handler, which outlives this call.
  auto connected = std::make_shared<bool>(false);
  cvgame::handlers::RegisterMessageHandlers();
  cvgame::handlers::setScriptListeners([](const uint8_t*, uint32_t) { return false; });
  client::shell::RegisterSelectHandlers(select);
  cvgame::handlers::setTargetHandler(
      cvgame::handlers::Target::MyView,
      [&net, connected](uint16_t id, orvix::netio::NetInfo* info, const uint8_t* m, uint32_t size) {
        if (id == cvgame::msg::kNetEvent && size >= 3 && m[2] == 1) {
          *connected = true;
          net.OnConnected(info);
        }
        return 0;
      });
  ASSERT_TRUE(net.ConnectToServer(1, 0));
  ASSERT_TRUE(peer.accept());
  ASSERT_TRUE(cvgame::test::pumpUntil(net, [&] { return *connected; }));
}

// Connects the client to the stand-in with the sample account, through the
// handler table with the selection's handlers, and waits until the
// stand-in's role list has reached the selection.
inline void ConnectToStandIn(cvgame::net::CClientNetIO_M& net, orvix::testpeer::LoginRoadPeer& peer,
                             const std::string& password,
                             const std::function<client::shell::CSelect*()>& select) {
  net.sAccount = "sample";
  const cvgame::msg::Bytes digest = orvix::testpeer::passwordDigest(password);
  net.sPassword.assign(digest.begin(), digest.end());
  ConnectWithSelectionHandlers(net, peer, select);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(peer.step());  // the login; the role list comes back
  ASSERT_TRUE(cvgame::test::pumpUntil(net, [&] { return select()->roleCount() > 0; }));
}

}  // namespace selection_fixtures
