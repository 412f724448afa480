/*
 * Runs the friend list through its real client port and lets a test read back what came out. A
 * test feeds encoded messages to deliver() or calls the list directly, then drains requests, hints
 * and script events with the take functions; each empties its record, so the next comparison
 * starts afresh. Events are only queued by the list and reach their record when takeEvents()
 * dispatches them. SetUp changes state shared beyond the fixture (string table, window hooks,
 * event handlers, script globals), and TearDown has to undo it before the base goes.
 */
#pragma once
// A friend list on the client's port beside a headless game: the user
// "Me" (database id 1000), the players Bob (55, refusing friend requests)
// and Cy (56) in view, a string table whose friend texts show their
// arguments, real message boxes, the script event queue watched for the
// friends' events and the window's list hook counted. Script stubs are
// given by each test and go at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/data/string_res.h"
#include "client/dialogs/items/inventory_fixture.h"
#include "client/dialogs/social/friend_client.h"
#include "client/scripts/cached_functions.h"
#include "friend_list_fixture.h"
#include "orvix/engine/gui/msgbox.h"
#include "script/event_dispatcher.h"

namespace client::dialogs::test {

using friends_test::FriendValues;

// Lives outside the fixture because the event handler is a plain function with no way to reach a
// test object; SetUp and TearDown both clear it.
inline std::vector<std::string>& friendEventsSeen() {
  static std::vector<std::string> seen;
  return seen;
}
// Writes type and both data values, so deleting friend 9 reads "25 9 0".
inline void NoteFriendEvent(const orvix::kernel::CustomEvent* event, uint32_t) {
  friendEventsSeen().push_back(std::to_string(event->type) + " " + std::to_string(event->data1) +
                               " " + std::to_string(event->data2));
}

// Tests supply their own script stubs, which note their calls in the global table "calls" that
// SetUp creates.
class FriendClientTest : public InventoryTest {
 protected:
  // The handlers are registered under this name, and TearDown must use the same one to find them
  // again.
  static constexpr const char* kEventHandler = "friend client test";

  void SetUp() override {
    InventoryTest::SetUp();
    std::string strings = "<root>";
    const std::pair<const char*, const char*> texts[] = {
        {"FRIEND_ADD", "added %s (%s)"},         {"FRIEND_REQUEST", "%s asks"},
        {"FRIEND_AUTO_REQUEST", "add %s back?"}, {"FRIEND_DEL", "%s gone (%s)"},
        {"STRING_VALID", "%s: at most %d"},      {"NAME", "Name"},
    };
    for (const auto& [key, text] : texts)
      strings += std::string("<string id=\"") + key + "\" str=\"" + text + "\"/>";
    // These texts take no arguments, so the key serves as its own text and a hint can be compared
    // by key.
    for (const char* key : {"IS_IN_BLACKLIST", "FRIEND_ADDSELF", "FRIEND_ALREADYEXIST",
                            "FRIEND_TARGET_SWITCHOFF", "FRIEND_ALL_DEL"})
      strings += std::string("<string id=\"") + key + "\" str=\"" + key + "\"/>";
    writeData("stringres.xml", strings + "</root>");
    // The table is read from the file just written, so the load has to follow the write.
    cvdata::StringRes::instance().load();
    user_ = new cvgame::world::test::NotedUser(recorder_, "Me", {1, 1});
    user_->DBID = 1000;
    game_->setUser(user_);
    bob_ = new cvgame::world::test::NotedPlayer(recorder_, "Bob", {55, 1});
    bob_->DBID = 55;
    *bob_->getPlayerInfo() = uint64_t{1} << 7;
    // Bob's bit 7, set just above, is what makes the list refuse to send him a request; Cy's stays
    // clear.
    game_->addPlayer(bob_);
    cy_ = new cvgame::world::test::NotedPlayer(recorder_, "Cy", {56, 1});
    cy_->DBID = 56;
    game_->addPlayer(cy_);
    runScript("calls = {}");
    FriendWindowHooks hooks;
    // The hook captures the fixture, so it must be taken back in TearDown before the fixture dies.
    hooks.listRefreshed = [this] { ++refreshes; };
    SetFriendWindowHooks(std::move(hooks));
    orvix::kernel::EventDispatcher& events = orvix::kernel::getScriptListenerRegistry();
    // Delivers what earlier code left queued before the handler exists, so that it is not noted as
    // this test's.
    events.dispatchCustomEvents();
    for (int32_t type : {FriendList::kEventFriendList, FriendList::kEventFriendDelete})
      events.regCustomEventHandler(static_cast<uint32_t>(type), kEventHandler, &NoteFriendEvent, 0);
    friendEventsSeen().clear();
    hints.clear();
    log_.clear();
  }

  void TearDown() override {
    orvix::kernel::EventDispatcher& events = orvix::kernel::getScriptListenerRegistry();
    // Registering an empty function under the same type and name takes the handler out; the
    // dispatch and flush below finish this before the next test.
    for (int32_t type : {FriendList::kEventFriendList, FriendList::kEventFriendDelete})
      events.regCustomEventHandler(static_cast<uint32_t>(type), kEventHandler,
                                   orvix::kernel::NativeCustomEventFn{}, 0);
    events.dispatchCustomEvents();
    events.flushRemovals();
    friendEventsSeen().clear();
    SetFriendWindowHooks({});
    // The cached function keeps its own reference, so clearing the script table alone would leave
    // the last stub callable.
    client::scripts::cachedFunction("BlackList.IsInBlackList") = luabind::object();
    runScript("BlackList = nil FriendTemporary = nil");
    // An empty table is loaded over the test's texts, so later tests do not see them.
    writeData("stringres.xml", "<root/>");
    cvdata::StringRes::instance().load();
    InventoryTest::TearDown();
  }

  // Reads the id from the first two bytes, low byte first, so the message needs at least two
  // bytes.
  int32_t deliver(const cvgame::msg::Bytes& message) {
    const uint16_t id = static_cast<uint16_t>(message[0] | message[1] << 8);
    return list.handle(id, message.data(), static_cast<uint32_t>(message.size()));
  }
  // Copies before clearing, since the record belongs to the connection.
  std::vector<std::vector<uint8_t>> takeRequests() {
    std::vector<std::vector<uint8_t>> sent = requests();
    connection_.requests.clear();
    return sent;
  }
  std::vector<std::string> takeHints() {
    std::vector<std::string> shown = hints;
    hints.clear();
    return shown;
  }
  std::vector<std::string> takeEvents() {
    // Without this dispatch the posted events would still wait in the queue and the result would
    // be empty.
    orvix::kernel::getScriptListenerRegistry().dispatchCustomEvents();
    std::vector<std::string> seen = friendEventsSeen();
    friendEventsSeen().clear();
    return seen;
  }
  // An open box's text (ASCII in these tests) and buttons, oldest first.
  static std::vector<std::string> openBoxes() {
    std::vector<std::string> shown;
    for (const orvix::engine::CMsgBox* box : orvix::engine::CMsgBox::openBoxes()) {
      std::string text;
      for (const char16_t unit : box->text()) text += static_cast<char>(unit);
      shown.push_back(text + " [" + std::to_string(box->buttons()) + "]");
    }
    return shown;
  }

  // Declared before the list, which holds on to it and so must be destroyed first.
  ClientFriendListPort port;
  FriendList list{port};
  int refreshes = 0;
  cvgame::world::test::NotedUser* user_ = nullptr;
  cvgame::world::test::NotedPlayer* bob_ = nullptr;
  cvgame::world::test::NotedPlayer* cy_ = nullptr;
};

}  // namespace client::dialogs::test
