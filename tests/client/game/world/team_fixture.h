/*
 * Runs the client's team manager inside a headless game and turns its effects into lines of text
 * that a test can compare. A message goes in through receive, which encodes it and calls the
 * manager directly; scripts' calls come back from calls(), sent frames from frames(), and hints,
 * labels and head icons from noted(). The hints, the icon port and the label sink share recorder_,
 * so their lines keep the order in which they happened. The game holds plain pointers to the
 * manager and the recording objects, so it is built after them and must be destroyed first.
 */
#pragma once
// The client's team manager on the headless game: the game is its world,
// with a connection that records each route apart, notices and title
// refreshes that are recorded, and a script table "TeamManager" (with
// "Task") whose functions record their names and arguments in CALLS.
#include <gtest/gtest.h>

#include <lauxlib.h>
#include <lua.h>

#include <string>
#include <vector>

#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/team_messages.h"
#include "client/game/net/client_net_io.h"
#include "client/game/team/team_manager_client.h"
#include "client/game/world/game_dialog_port.h"
#include "client/game/world/game_notices.h"
#include "game_fixture.h"
#include "orvix/kernel/core_config.h"
#include "script/kernel_script.h"
#include "zephrin/team_script.h"

namespace cvgame::msg::test {

template <typename Message>
Bytes encodedTeam(const Message& message) {
  Bytes bytes;
  encode(message, bytes);
  return bytes;
}

}  // namespace cvgame::msg::test

namespace cvgame::world::test {

// What each route took.
class TeamRoutesConnection : public cvgame::net::CClientNetIO {
 public:
  // One sent message: the route names the send method that was used, and the bytes are the
  // caller's data before any wrapping for that route.
  struct Frame {
    std::string route;
    std::vector<uint8_t> bytes;
  };
  bool Init() override { return true; }
  void Release() override {}
  void ProcessMessages() override {}
  bool ConnectToServer(int32_t, uint32_t) override { return true; }
  void Disconnect() override {}
  // The last flag is not recorded on this or the other routes, so a test cannot tell from a frame
  // how it was set.
  bool Send(const void* data, uint32_t length, bool) override { return note("send", data, length); }
  bool SendWrapped(const void* data, uint32_t length, bool) override {
    return note("wrapped", data, length);
  }
  bool SendVia1019(const void* data, uint32_t length, bool) override {
    return note("1019", data, length);
  }
  bool SendVia1316(const void* data, uint32_t length, bool) override {
    return note("1316", data, length);
  }
  bool SendVia1053(const void* data, uint32_t length, bool) override {
    return note("1053", data, length);
  }
  bool SendVia1212(const void* data, uint32_t length, bool) override {
    return note("1212", data, length);
  }
  bool SendVia1219(const void* data, uint32_t length, bool) override {
    return note("1219", data, length);
  }
  bool IsHandle(const orvix::netio::NetInfo*) const override { return true; }
  void OnClose(orvix::netio::NetInfo*) override {}
  void OnConnected(orvix::netio::NetInfo*) override {}
  // There is no link behind this connection, so callers get null; receiveBytes likewise passes a
  // null connection to the manager.
  orvix::netio::NetInfo* getConnectionInfo() override { return nullptr; }
  void SetMode(int32_t) override {}
  std::vector<Frame> frames;

 private:
  bool note(const char* route, const void* data, uint32_t length) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    // Copies the bytes, because the caller's buffer may be gone by the time the test looks at the
    // frame. The data must hold at least length bytes. The true below makes each send count as a
    // success.
    frames.push_back({route, std::vector<uint8_t>(bytes, bytes + length)});
    return true;
  }
};

// Each hint as "hint KEY" with its values after it.
class TeamHints : public GameNotices {
 public:
  explicit TeamHints(Recorder& recorder) : recorder_(recorder) {}
  void hint(const char* key) override { recorder_.note(std::string("hint ") + key); }
  void formattedHint(const char* key, std::span<const cvdata::FormatArg> values) override {
    std::string line = std::string("hint ") + key;
    // Text is added as it stands; a value of any other kind is written from its signedValue. A key
    // K with the values Ann and 3 gives "hint K Ann 3".
    for (const cvdata::FormatArg& value : values)
      line +=
          " " + (value.kind == cvdata::FormatArg::Kind::Text ? std::string(value.text)
                                                             : std::to_string(value.signedValue));
    recorder_.note(line);
  }
  // Names holding "bad" are filtered.
  bool filteredName(const std::string& name) override {
    // Matches anywhere in the name and minds the case: "badger" is filtered, "Bad" is not.
    return name.find("bad") != std::string::npos;
  }

 private:
  Recorder& recorder_;
};

// The head-icon dialog's marks as "headIcons KIND:DBID ...".
class TeamIconsPort : public GameDialogPort {
 public:
  explicit TeamIconsPort(Recorder& recorder) : recorder_(recorder) {}
  void setTeamHeadIcons(std::span<const zephrin::HeadIconTarget, 8> marks) override {
    std::string line = "headIcons";
    // The span has a fixed size of eight, so the line has eight pairs in mark order, unset marks
    // included; an expected line must spell out all of them.
    for (const zephrin::HeadIconTarget& mark : marks)
      line += " " + std::to_string(mark.kind()) + ":" + std::to_string(mark.dbid());
    recorder_.note(line);
  }

 private:
  Recorder& recorder_;
};

class TeamGameTest : public HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    // Set before the manager is built, as its constructor is given this configuration.
    config_.setIntegerVar("MAX-TEAM-COUNT", 32);
    teams_ = std::make_unique<cvgame::team::TeamManager_Client>(config_);
    orvix::script::regKernelScript(lua_);
    lua_getglobal(lua_, "TeamMember");
    // The binding is registered only if the Lua state does not hold it yet. lua_getglobal pushes a
    // value even for a missing name, so the pop below is needed in both cases.
    const bool registered = !lua_isnil(lua_, -1);
    lua_pop(lua_, 1);
    if (!registered) zephrin::registerTeamScript(lua_);
    // On failure the error text lies on top of the stack, where the message after the assertion
    // reads it.
    ASSERT_EQ(luaL_dostring(lua_, kRecordingScripts), 0) << lua_tostring(lua_, -1);
    // Ends the base's game first; the assignment below would otherwise build the second game while
    // the first still lives.
    game_.reset();
    GameServices made = services();
    made.teams = teams_.get();
    made.connection = &connection_;
    made.notices = &hints_;
    made.dialogPort = &icons_;
    game_ = std::make_unique<CGame>(made);
    // Writes the operation before the name, so that noted() can pick out the lines starting with
    // "teamLabel ". The number passed along is left out.
    characterLabelSink() = [this](const std::string& name, const std::string& operation, int32_t) {
      recorder_.note(operation + " " + name);
    };
    // Building the game may leave lines and log entries; each test starts without them.
    recorder_.calls.clear();
    log_.clear();
  }
  void TearDown() override {
    // The game goes before the manager it points to, and the script globals are cleared while the
    // base still keeps the Lua state.
    game_.reset();
    teams_.reset();
    EXPECT_EQ(luaL_dostring(lua_, "TeamManager = nil Task = nil CALLS = nil"), 0);
    HeadlessGameTest::TearDown();
  }

  // A player in sight with a database id; the user when user is set.
  CClientCharPlayer* player(const std::string& name, uint32_t key, uint32_t dbid) {
    auto* one = new NotedPlayer(recorder_, name, bxMPID{key, 1});
    one->Name = name;
    // The database id and the MPID are separate identities: a member record names its player by
    // the first and points to the character in sight by the second.
    one->DBID = dbid;
    game_->addPlayer(one);
    return one;
  }
  CClientCharUser* user(const std::string& name, uint32_t key, uint32_t dbid) {
    auto* one = new NotedUser(recorder_, name, bxMPID{key, 1});
    one->Name = name;
    one->DBID = dbid;
    game_->setUser(one);
    return one;
  }

  // The message through the handler table, as the connection hands it on;
  // the manager's result.
  template <class Message>
  int receive(const Message& message) {
    return receiveBytes(msg::test::encodedTeam(message));
  }
  int receiveBytes(const std::vector<uint8_t>& bytes) {
    // The message id is the first two bytes, low byte first, so 1f 05 gives 1311. The vector must
    // therefore hold at least two bytes.
    return teams_->handleMessage(static_cast<uint16_t>(bytes[0] | bytes[1] << 8), nullptr,
                                 bytes.data(), static_cast<uint32_t>(bytes.size()));
  }

  // The scripts' calls since the last take, "name arg arg".
  std::vector<std::string> calls() {
    std::vector<std::string> lines;
    lua_getglobal(lua_, "CALLS");
    const int n = static_cast<int>(lua_objlen(lua_, -1));
    for (int i = 1; i <= n; ++i) {
      lua_rawgeti(lua_, -1, i);
      // The string is copied into the vector before the pop, after which Lua may free its own.
      lines.emplace_back(lua_tostring(lua_, -1));
      lua_pop(lua_, 1);
    }
    lua_pop(lua_, 1);
    // Puts a new table in place of the old one. The recording functions look CALLS up by name at
    // each call, so they write to the new table from then on.
    luaL_dostring(lua_, "CALLS = {}");
    return lines;
  }
  // What the connection sent since the last take, as "route id length".
  std::vector<std::string> frames() {
    std::vector<std::string> lines;
    // The id is read as in receiveBytes: the three bytes 1f 05 01 sent plainly give "send 1311 3".
    for (const auto& frame : connection_.frames)
      lines.push_back(frame.route + " " + std::to_string(frame.bytes[0] | frame.bytes[1] << 8) +
                      " " + std::to_string(frame.bytes.size()));
    return lines;
  }
  // The recorded hints, title refreshes and head icons, and forgets them.
  std::vector<std::string> noted() {
    std::vector<std::string> lines;
    // Keeps lines by their prefix. Other recorded calls are not returned, and the clear below
    // drops them as well, so a test that needs them must read recorder_.calls first.
    for (const std::string& call : recorder_.calls)
      if (call.rfind("hint ", 0) == 0 || call.rfind("teamLabel ", 0) == 0 ||
          call.rfind("headIcons", 0) == 0)
        lines.push_back(call);
    recorder_.calls.clear();
    return lines;
  }

  // A member record of a team for its slot.
  static zephrin::TeamMember member(const bxMPID& tid, uint8_t slot, uint32_t dbid,
                                    const std::string& name, const bxMPID& inSight = {}) {
    zephrin::TeamMember one;
    one._mpidTeam = tid;
    one._cIndex = slot;
    one._nDBID = dbid;
    // Left at its default, this is an empty MPID: a member who has no character in sight.
    one._mpidSA = inSight;
    one.setName(name.c_str());
    // Fixed at half of the maximum, so a script line describing this member ends in "hp50" unless
    // the test changes it.
    one._nHP = 50;
    one._nHPMax = 100;
    return one;
  }
  static msg::Mpid wire(const bxMPID& id) { return msg::Mpid{{id.key, id.index}}; }
  // GMT2A_TEAM_CREATE for the team with the creator.
  static msg::TeamCreate created(const bxMPID& tid, const bxMPID& creator,
                                 const std::string& name = "Band") {
    msg::TeamCreate m;
    msg::setFieldText(m.name, sizeof m.name, name);
    msg::setFieldText(m.password, sizeof m.password, "secret");
    m.assignRare = 1;
    m.tid = wire(tid);
    m.creator = wire(creator);
    return m;
  }
  // GMT2A_TEAM_MEMBER with the records.
  static msg::TeamMembers membersOf(const bxMPID& tid,
                                    const std::vector<zephrin::TeamMember>& records) {
    msg::TeamMembers m;
    m.tid = wire(tid);
    // The count must match the records that follow it. It is one byte wide, so a list of 256 would
    // wrap to 0.
    m.count = static_cast<uint8_t>(records.size());
    // Relies on encode adding to the buffer, which leaves the records one after another in the
    // order given.
    for (const zephrin::TeamMember& record : records) record.encode(m.records);
    return m;
  }

  // Each recorder writes its name and its arguments, nil ones included because select('#') counts
  // them. A member Ann with database id 7 in slot 0 reads "member:Ann/7/0/hp50". The pcall is
  // there because other userdata may raise an error on _sName; those read "userdata". A function
  // the manager calls must be in the list of names, or its field in TeamManager is nil.
  static constexpr const char* kRecordingScripts = R"(
    CALLS = {}
    local function describe(v)
      if type(v) == 'userdata' then
        local ok, name = pcall(function() return v._sName end)
        if ok and name then
          return 'member:' .. name .. '/' .. v._nDBID .. '/' .. v._cIndex .. '/hp' .. v._nHP
        end
        return 'userdata'
      end
      return tostring(v)
    end
    local function recorder(name)
      return function(...)
        local line = name
        for i = 1, select('#', ...) do line = line .. ' ' .. describe((select(i, ...))) end
        CALLS[#CALLS + 1] = line
      end
    end
    TeamManager = {}
    for _, name in ipairs({'showHideTeamDlg', 'refreshDlg', 'onJoinTeam', 'onLeaveTeam',
        'requestCreateTeam', 'requestJoinPlayerTeam', 'setTeamName', 'onInviteRequest',
        'onAcceptInviteRequest', 'onRefuseInviteRequest', 'onRefuseInvite', 'onInvitePlayerOk',
        'onMemberInBattle', 'onMemberInCallState', 'onMemberRefuseCall', 'setAssignMode',
        'setLootMode', 'setAssignRare', 'onAddMember', 'addMemberInfo', 'delMemberInfo',
        'updateMemberInfo', 'popMemberFront', 'onInvite', 'onMemberCallRequest',
        'updateTeamInfoBegin', 'addTeamInfo', 'updateTeamInfoEnd'}) do
      TeamManager[name] = recorder(name)
    end
    Task = {onResiveShareQuest = recorder('onResiveShareQuest'),
            onResiveShareQuestInfo = recorder('onResiveShareQuestInfo')}
  )";

  orvix::kernel::CoreConfig config_{"no-such-coreconfig.xml"};
  // Reset by hand in TearDown, after game_. Left to the destructors, the members here would go
  // before game_, which belongs to the base and still points to them.
  std::unique_ptr<cvgame::team::TeamManager_Client> teams_;
  TeamRoutesConnection connection_;
  // The recorder belongs to the base, so it exists before these members take their reference to it
  // and outlives them.
  TeamHints hints_{recorder_};
  TeamIconsPort icons_{recorder_};
};

}  // namespace cvgame::world::test
