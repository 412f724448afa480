/*
 * Surrounds the local player with fake peers and keeps one ordered record of what was asked of
 * them. UserContactFixture installs the recorder, world and dialogs as the process-wide peers and
 * points the `seen` of the last two at the recorder's list, so a test can check the order of calls
 * across all three. A test makes characters with npc and player, sets the answers in public
 * fields, acts on user_, then compares take() and events(). Script events go to a separate list
 * because they arrive only when dispatched. TearDown uninstalls the peers before the members are
 * destroyed.
 */
#pragma once
// The local player's contacts over recording peers: hints, string texts
// and requests of the kind points, the game's contact operations and the
// contact dialogs' rows, each call one line of `seen`; NPCs and players in
// view by id; a state rule that allows every action the tests name.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/characters/char_teams.h"
#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/characters/user_dialogs.h"
#include "kind_points_fixture.h"
#include "script/event_dispatcher.h"
#include "state_rule_rows.h"
#include "zephrin/item.h"
#include "zephrin/team_manager.h"

namespace cvchars::test {

using Lines = std::vector<std::string>;

class UserContactPoints : public RecordingKindPoints {
 public:
  // An empty text adds no trailing space, so the line is just "hint KEY". The text is dereferenced
  // here and must not be null.
  void showStringHint(const char* key, const char* text) override {
    seen.push_back(std::string("hint ") + key + (*text != 0 ? std::string(" ") + text : ""));
  }
  // Text arguments are added as they are, arguments of other kinds through signedValue: key K with
  // "Bob" and 3 gives "hint K Bob 3".
  void showFormattedHint(const char* key, std::span<const cvdata::FormatArg> args) override {
    std::string line = std::string("hint ") + key;
    for (const cvdata::FormatArg& arg : args)
      line += " " + (arg.kind == cvdata::FormatArg::Kind::Text ? std::string(arg.text)
                                                               : std::to_string(arg.signedValue));
    seen.push_back(line);
  }
  // Bytes are written in decimal: 0x10 0xFF gives "send 16 255", and a request of length 0 gives
  // "send" alone.
  void sendRequest(const uint8_t* bytes, uint32_t length) override {
    std::string line = "send";
    for (uint32_t i = 0; i < length; ++i) line += " " + std::to_string(bytes[i]);
    seen.push_back(line);
  }
};

class UserContactWorld : public KindWorld {
 public:
  std::vector<std::string>* seen = nullptr;
  // What getLevel answers. It is separate from the level set on user_, so a test that needs both
  // to agree sets both.
  int32_t level = 1;
  bool board = true;
  float vehicleDisSq = 16.0f;
  bool mapShown = true;
  bool walks = true;
  // The function handed over with the latest message box; a test calls it to play the player's
  // consent. A box without a function leaves it empty, and calling an empty one throws.
  std::function<void()> confirm;

  int32_t getLevel() override { return level; }
  // The line is noted before the answer, so a walk refused with walks = false is recorded too. The
  // unnamed arguments leave no trace.
  bool moveToEntity(CClientCharBase* target, int32_t action, bool, int32_t, bool) override {
    note("moveToEntity " + name(target) + " " + std::to_string(action));
    return walks;
  }
  void contactNPC(CClientCharBase* npc, bool flag) override {
    note("contactNPC " + name(npc) + " " + std::to_string(flag));
  }
  bool clickNPCSelectDialog(const orvix::kernel::bxMPID& npc, bool renew) override {
    note("clickNPCSelectDialog " + std::to_string(npc.key) + " " + std::to_string(renew));
    return true;
  }
  bool luaNpcDialog(uint32_t dbid, const std::string& text) override {
    note("luaNpcDialog " + std::to_string(dbid) + " '" + text + "'");
    return true;
  }
  bool teamRequest(CClientCharBase* player) override { return noteTrue("team " + name(player)); }
  bool tradeRequest(CClientCharBase* player) override { return noteTrue("trade " + name(player)); }
  bool pkRequest(CClientCharBase* player, int32_t mode) override {
    return noteTrue("pk " + name(player) + " " + std::to_string(mode));
  }
  bool battleAudienceRequest(CClientCharBase* player) override {
    return noteTrue("audience " + name(player));
  }
  void enterVehicleAboard(const orvix::kernel::bxMPID& id) override {
    note("enterAboard " + std::to_string(id.key));
  }
  void leaveVehicleAboard() override { note("leaveAboard"); }
  bool canBoardVehicle(CClientCharBase&) override { return board; }
  float vehicleContactDisSq(CClientCharBase&) override { return vehicleDisSq; }
  // Filled by the test itself: the fixture's npc() enters a character by its MPID only.
  std::map<uint32_t, CClientCharBase*> npcsByDBID;
  CClientCharBase* npcByDBID(uint32_t dbid) override {
    auto found = npcsByDBID.find(dbid);
    return found != npcsByDBID.end() ? found->second : nullptr;
  }
  void messageBox(const std::string& text, std::function<void()> confirmed) override {
    // The function is tested before it is moved from below, since a moved-from std::function may
    // be empty or not.
    note("messageBox '" + text + "'" + (confirmed ? " asking" : ""));
    confirm = std::move(confirmed);
  }
  bool worldMapShown() override { return mapShown; }

 private:
  static std::string name(CClientCharBase* c) { return c != nullptr ? c->Name : "null"; }
  void note(const std::string& line) {
    if (seen != nullptr) seen->push_back(line);
  }
  // For requests that the world accepts every time.
  bool noteTrue(const std::string& line) {
    note(line);
    return true;
  }
};

class UserContactDialogs : public client::characters::UserDialogs {
 public:
  std::vector<std::string>* seen = nullptr;
  std::map<int32_t, client::characters::ProfessionRecord> professions;
  std::map<int32_t, int32_t> tools;
  // 255 is the answer for "no such item", as in gatherTool. Set another index to make
  // findItemByFunc(418) find homeItem there.
  int32_t homeItemIndex = 255;
  zephrin::Item homeItem;
  int32_t pets = 0;

  const client::characters::ProfessionRecord* profession(int32_t type) override {
    auto found = professions.find(type);
    return found != professions.end() ? &found->second : nullptr;
  }
  int32_t gatherTool(int32_t type) override {
    auto found = tools.find(type);
    return found != tools.end() ? found->second : 255;
  }
  int32_t findItemByFunc(int32_t function) override {
    return function == 418 ? homeItemIndex : 255;
  }
  const zephrin::Item* inventoryItem(int32_t index) override {
    return index == homeItemIndex ? &homeItem : nullptr;
  }
  std::string professionName(int32_t type) override { return "craft" + std::to_string(type); }
  int32_t petCount() override { return pets; }
  void stopMaking() override { note("stopMaking"); }
  void closeWait() override { note("closeWait"); }
  void setNpcPortrait(client::characters::CClientCharBase& npc) override {
    note("portrait " + npc.Name);
  }
  void closeNpcServiceDialogs() override { note("closeNpcServiceDialogs"); }
  void showGambleDialog() override { note("gamble"); }

 private:
  void note(const std::string& line) {
    if (seen != nullptr) seen->push_back(line);
  }
};

// A user at the origin, idle, level 20, with NPCs and players made by the
// tests; every action of the state rule leaves the state as it is, but in
// the states a test forbids (row value 1).
class UserContactFixture : public KindTest {
 protected:
  // The base class installs its own points and world first; the ones set here replace them and
  // must therefore come after it.
  void SetUp() override {
    KindTest::SetUp();
    client::characters::setCharKindPoints(&recorder_);
    client::characters::setCharacterWorld(&game_);
    client::characters::setUserDialogs(&dialogs_);
    game_.seen = &recorder_.seen;
    dialogs_.seen = &recorder_.seen;
    game_.user = &user_;
    user_.Name = "me";
    user_.MPID = orvix::kernel::bxMPID(1, 0);
    user_._eState = 2;
    user_.setLevel(20);
    allowActions("");
    // The sink is set before the handlers are registered, so an event that reaches them has a list
    // to go to.
    eventSink() = &events_;
    for (uint32_t event : kEvents)
      orvix::kernel::getScriptListenerRegistry().regCustomEventHandler(
          event, "contactTest",
          [](const orvix::kernel::CustomEvent* e, uint32_t) {
            if (eventSink() != nullptr)
              eventSink()->push_back("event " + std::to_string(e->type) + " " +
                                     std::to_string(e->data1) + " " + std::to_string(e->data2));
          },
          0);
    // Drops the lines that set-up itself caused, so a test starts from an empty record.
    recorder_.take();
  }
  void TearDown() override {
    client::characters::setCharTeamManager(nullptr);
    // The handlers are replaced by null under the same name, then the queue is dispatched, so
    // events a test left pending are used up here and do not reach the next test.
    for (uint32_t event : kEvents)
      orvix::kernel::getScriptListenerRegistry().regCustomEventHandler(event, "contactTest",
                                                                       nullptr, 0);
    orvix::kernel::getScriptListenerRegistry().dispatchCustomEvents();
    eventSink() = nullptr;
    client::characters::setUserDialogs(nullptr);
    game_.user = nullptr;
    // The maps hold bare pointers to characters that the fixture owns and is about to destroy.
    game_.chars.clear();
    game_.players.clear();
    EXPECT_TRUE(
        run("HORSE = nil; FLY_POINT = nil; Sociality = nil; GuildBuilding = nil; "
            "Emote = nil; ClientPet_ExtDataInLua = nil; LOOT = nil; calls = nil"));
    KindTest::TearDown();
  }
  // Every action is allowed in every state but those of the extra rows.
  void allowActions(const std::string& extra) {
    // Reading RULE[a][s] for a state without a row falls through to __index and yields s, which
    // means no change. The extra rows run after the tables are made: with "RULE[15][2] = 1" state
    // 2 answers 1 for action 15, while state 3 still answers 3. Each call builds the four tables
    // anew, so rows from an earlier call are gone.
    ASSERT_TRUE(setStateRuleRows(
        L,
        "local same = setmetatable({}, {__index = function(_, s) return s end})\n"
        "for _, a in ipairs({2, 15, 20, 23}) do RULE[a] = setmetatable({}, getmetatable(same)) "
        "end\n" +
            extra));
  }
  // Places the NPC on the x axis, so its distance from a user at the origin is |x|. Key 5 gives
  // the database id 905. The fixture keeps ownership, and the returned pointer stays valid as
  // npcs_ grows because the vector moves only the unique_ptrs. A repeated key replaces the map
  // entry, though both objects live on.
  client::characters::CClientCharNPC* npc(const char* name, uint32_t key, uint32_t type, float x) {
    auto made = std::make_unique<client::characters::CClientCharNPC>();
    made->Name = name;
    made->MPID = orvix::kernel::bxMPID(key, 2);
    made->DBID = 900 + key;
    made->_nNPCType = type;
    made->_vPosition = orvix::math::Vector3f(x, 0, 0);
    game_.chars[made->MPID.value()] = made.get();
    npcs_.push_back(std::move(made));
    return npcs_.back().get();
  }
  // Entered in both maps, so it is found as a player and as a character. Key 1 is already the id
  // of user_, so other players need another key. The database id is left as constructed.
  client::characters::CClientCharPlayer* player(const char* name, uint32_t key, float x) {
    auto made = std::make_unique<client::characters::CClientCharPlayer>(0);
    made->Name = name;
    made->MPID = orvix::kernel::bxMPID(key, 0);
    made->_vPosition = orvix::math::Vector3f(x, 0, 0);
    game_.players[made->MPID.value()] = made.get();
    game_.chars[made->MPID.value()] = made.get();
    players_.push_back(std::move(made));
    return players_.back().get();
  }
  // The user joins the team (0x10, 0x20) whose members are the (slot,
  // database id) pairs, at its own slot.
  void joinTeam(std::initializer_list<std::pair<uint8_t, uint32_t>> members, uint8_t own) {
    // One record is reused, with only slot and database id changed per member. The local team id
    // can be read only once a member has been added, as at() makes no entry, so the list must not
    // be empty. The own slot is taken unchecked.
    zephrin::TeamMember member;
    member._mpidTeam = orvix::kernel::bxMPID{0x10, 0x20};
    for (const auto& [slot, dbid] : members) {
      member._cIndex = slot;
      member._nDBID = dbid;
      ASSERT_TRUE(teams_.addTeamMember(&member));
    }
    client::characters::setCharTeamManager(&teams_);
    user_._mpidTeamLocal = teams_._mapTeamLocal.at(member._mpidTeam);
    user_._cTeamMemberIndex = own;
  }
  // The lines so far.
  Lines take() { return recorder_.take(); }
  // The events posted so far.
  Lines events() {
    // Posted events wait in the registry's queue; without this dispatch events_ would lack them.
    orvix::kernel::getScriptListenerRegistry().dispatchCustomEvents();
    return std::exchange(events_, {});
  }
  // The events of the user's move (16) and of a contact's end and start.
  static constexpr uint32_t kEvents[] = {16, 52, 53};
  // The handlers capture nothing, so they reach the current test's list through this static
  // pointer, which is null between tests.
  static std::vector<std::string>*& eventSink() {
    static std::vector<std::string>* sink = nullptr;
    return sink;
  }

  // Members are destroyed in reverse order: the players, NPCs and user go first, while the
  // dialogs, world, recorder and team manager still exist. Keep the characters declared last.
  zephrin::TeamManager_Local teams_;
  UserContactPoints recorder_;
  Lines events_;
  UserContactWorld game_;
  UserContactDialogs dialogs_;
  client::characters::CClientCharUser user_{0};
  std::vector<std::unique_ptr<client::characters::CClientCharNPC>> npcs_;
  std::vector<std::unique_ptr<client::characters::CClientCharPlayer>> players_;
};

}  // namespace cvchars::test
