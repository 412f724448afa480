// The guild copy in the client, inside the guild window: the game's guild
// messages reach it through the message table, the window draws it, its
// hints go through the string table, its boxes are
// real message boxes whose answer 443 leaves through the game's
// connection, its scripts are the client's (the blacklist and
// "NPC.PlayerJoinGuild", stubbed as text), the world reset forgets the
// guild, and "ClientUser"'s guild methods and "GetGuildPlayerList" read it.
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>
#include <string>
#include <vector>

#include "client/bindings/client_function_groups.h"
#include "client/characters/client_char_user.h"
#include "client/characters/user_dialogs.h"
#include "client/data/string_res.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/guild/guild_window_fixture.h"
#include "client/dialogs/items/inventory_fixture.h"
#include "client/dialogs/social/guild_dialog.h"
#include "client/dialogs/social/guild_manage_dialog.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/guild_messages.h"
#include "client/scripts/cached_functions.h"
#include "client/shell/guild_wiring.h"
#include "client/shell/loading_wiring.h"
#include "client/shell/point_census.h"
#include "client/shell/user_record_wiring.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_listbox.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/kernel/points.h"
#include "point_filled.h"
#include "script/event_dispatcher.h"
#include "support/character_script_bindings.h"
#include "zephrin/game_records.h"

namespace client::shell {
namespace {

namespace msg = cvgame::msg;
using client::dialogs::CDlgGuild;
using client::dialogs::GuildCopy;
using Strings = std::vector<std::string>;

constexpr int32_t kOwnId = 1000;
constexpr uint32_t kGuildId = 50;

// The event handler is a plain function with no pointer to the fixture, so what it sees is kept in
// this process-wide list. SetUp and TearDown both clear it, so that no test reads another's
// events.
std::vector<std::string>& guildEventsSeen() {
  static std::vector<std::string> seen;
  return seen;
}
// Writes an event as "type data1 data2", the form the tests compare with.
void NoteGuildEvent(const orvix::kernel::CustomEvent* event, uint32_t) {
  guildEventsSeen().push_back(std::to_string(event->type) + " " + std::to_string(event->data1) +
                              " " + std::to_string(event->data2));
}

// Every member made here is online; fields not named stay zero because the record is
// value-initialised.
zephrin::GuildMemberData member(int32_t id, const char* name, uint8_t rank, uint16_t level) {
  zephrin::GuildMemberData record{};
  record.nDBID = id;
  msg::setFieldText(record.name, sizeof record.name, name);
  record.cRank = rank;
  record.cOnline = 1;
  record.wLvl = level;
  return record;
}

// The encoded bytes begin with the message id, which is what arrive() reads to find the row.
template <typename Message>
msg::Bytes bytesOf(const Message& message) {
  msg::Bytes bytes;
  msg::encode(message, bytes);
  return bytes;
}

// The chairman is the test's own user, so a script asking isChairman(1000) gets true. Only the
// reason differs between callers; it decides which hint and script call follow.
msg::Bytes guildData(uint8_t reason) {
  msg::GuildDataMessage data;
  data.guild.nDBID = kGuildId;
  data.guild.nChairmanDBID = kOwnId;
  msg::setFieldText(data.guild.name, sizeof data.guild.name, "Sample Guild");
  data.reason = reason;
  return bytesOf(data);
}

// The guild name fills a fixed field and the inviter's name is a text with its own terminator
// flag, so the two are set in different ways. The key and guild id vary per call to let a test
// tell two invitations apart.
msg::Bytes invitation(uint32_t inviterKey, uint32_t guildId, const char* inviter) {
  msg::GuildInvite invite;
  invite.inviter.words[0] = inviterKey;
  invite.inviter.words[1] = 1;
  invite.guildId = guildId;
  msg::setFieldText(invite.guildName, sizeof invite.guildName, "Elm");
  invite.inviterName.text = inviter;
  invite.inviterName.terminated = true;
  return bytesOf(invite);
}

// Runs the guild wiring on a real Lua state, string table and layouts, with messages entering by
// arrive() and results read back through hints, boxes, events and sent requests. Much of what it
// touches is shared by the process, so SetUp and TearDown both put the shared values back.
class GuildWiringTest : public client::dialogs::test::InventoryTest {
 protected:
  // Handlers are registered by event type and name; TearDown must use this same name to reach the
  // one SetUp put in.
  static constexpr const char* kEventHandler = "guild wiring test";

  void SetUp() override {
    InventoryTest::SetUp();
    orvix::test::RegisterCharacterScriptBindings();
    // The record class is registered only when the Lua state has no such global yet, so a state
    // that already holds it is not given a second registration.
    if (luabind::type(luabind::globals(lua_)["GuildMemberData"]) == LUA_TNIL)
      zephrin::registerGuildRecords(lua_);
    cvbind::registerClientFunctionsOnce(lua_, &guildFunctions);
    std::string strings = "<root>";
    const std::pair<const char*, const char*> texts[] = {
        {"GUILD_CREATEGUILDSUCCESS", "founded %s"},
        {"GUILD_JOINEDGUILD", "joined %s"},
        {"GUILD_INVITEJOIN", "%s asks you into %s"},
        {"GUILD_DISMISS_WAITING", "dismissal in %s"},
    };
    for (const auto& [key, text] : texts)
      strings += std::string("<string id=\"") + key + "\" str=\"" + text + "\"/>";
    writeData("stringres.xml", strings + "</root>");
    cvdata::StringRes::instance().load();
    writeLayout("guild.xml", client::dialogs::guild_window_test::GuildWindowLayout());
    writeLayout("guildmanage.xml", client::dialogs::guild_window_test::GuildManageLayout());
    // The user's id equals the chairman's id in guildData() and the first member's in
    // joinWithMembers(), which is how the copy can find the user's own rank.
    user_ = new cvgame::world::test::NotedUser(recorder_, "Me", {1, 1});
    user_->DBID = kOwnId;
    game_->setUser(user_);
    resetShared();
    WireGuild();
    WireUserRecord();
    // The scripts reach the user as "u" through its client base class. The global is a bare
    // pointer, so TearDown sets it to nil before the base fixture is torn down.
    luabind::globals(lua_)["u"] = static_cast<client::characters::CClientCharUser*>(user_);
    orvix::kernel::EventDispatcher& events = orvix::kernel::getScriptListenerRegistry();
    // Events left in the queue are dispatched before the handler is registered; otherwise they
    // would be counted as this test's.
    events.dispatchCustomEvents();
    events.regCustomEventHandler(GuildCopy::kEventGuildData, kEventHandler, &NoteGuildEvent, 0);
    guildEventsSeen().clear();
    hints.clear();
    log_.clear();
  }

  void TearDown() override {
    orvix::kernel::EventDispatcher& events = orvix::kernel::getScriptListenerRegistry();
    // An empty function under the same type and name takes the place of NoteGuildEvent. Events
    // still queued are dispatched after that, so they no longer reach the test's list, and the
    // list is cleared last.
    events.regCustomEventHandler(GuildCopy::kEventGuildData, kEventHandler,
                                 orvix::kernel::NativeCustomEventFn{}, 0);
    events.dispatchCustomEvents();
    events.flushRemovals();
    guildEventsSeen().clear();
    // Cancelling a box takes it off the open list, so the loop asks for the front again each time
    // instead of walking the list while it changes.
    while (!orvix::engine::CMsgBox::openBoxes().empty())
      orvix::engine::CMsgBox::openBoxes().front()->onCancel();
    CDlgGuild::destroy();
    client::dialogs::CDlgGuildManage::destroy();
    resetShared();
    LinkGuildMessages(false);
    client::dialogs::InstallGuildWindowPort(nullptr);
    client::dialogs::Neighbours().clear();
    client::characters::setUserDialogs(nullptr);
    // The cache entry holds a luabind object, so it is emptied with the script globals while the
    // Lua state is still in use.
    client::scripts::cachedFunction("BlackList.IsInBlackList") = luabind::object();
    runScript("BlackList = nil NPC = nil joins = nil u = nil");
    writeData("stringres.xml", "<root/>");
    cvdata::StringRes::instance().load();
    InventoryTest::TearDown();
    orvix::engine::CDlgMgr::instance().destroyAll();
  }

  // The values the whole process shares, as at the start.
  static void resetShared() {
    // These are static members of the copy, not part of one window, so destroying the window does
    // not put them back.
    GuildCopy::sortType = GuildCopy::kByName;
    GuildCopy::lastRow = 0;
    GuildCopy::inviteMpid = {};
    GuildCopy::inviteGuildId = 0;
    GuildCopy::kickDBID = 0;
  }

  // A message as the connection delivers it, through the game's table.
  static bool arrive(const msg::Bytes& bytes) {
    // The id is in the first two bytes, low byte first: 434 arrives as 178 and 1, and 178 + 256
    // gives 434. The message must therefore hold at least two bytes.
    const uint16_t id = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    const cvgame::handlers::MessageRow* row = cvgame::handlers::findRow(id);
    // An unknown id is a test failure of its own, so a test that expects false from a refused
    // message cannot pass merely because the row is absent.
    if (row == nullptr) {
      ADD_FAILURE() << "no row for " << id;
      return false;
    }
    return cvgame::handlers::processRow(*row, nullptr, bytes.data(),
                                        static_cast<uint32_t>(bytes.size()));
  }
  // Names and levels are chosen so that the orders differ: by name it is Ash, Birch, Me, while the
  // levels 40, 20, 30 give another order in either direction. A fatal failure here ends only this
  // helper, not the calling test.
  void joinWithMembers() {
    ASSERT_TRUE(arrive(guildData(0)));
    for (const zephrin::GuildMemberData& record :
         {member(kOwnId, "Me", 5, 30), member(7, "Ash", 4, 40), member(8, "Birch", 1, 20)})
      ASSERT_TRUE(arrive(bytesOf(msg::GuildAddMember{record, 2})));
  }
  // Guild events are queued, not delivered at once, so the queue is dispatched before the list is
  // read. Clearing it makes each call return only the events since the last one.
  Strings takeEvents() {
    orvix::kernel::getScriptListenerRegistry().dispatchCustomEvents();
    Strings seen = guildEventsSeen();
    guildEventsSeen().clear();
    return seen;
  }
  Strings takeHints() {
    Strings shown = hints;
    hints.clear();
    return shown;
  }
  // Gives each box as its text and its button value, such as "Rook asks you into Elm [4]".
  // Narrowing each unit to a char keeps plain ASCII only, which is all the test strings use.
  static Strings openBoxes() {
    Strings shown;
    for (const orvix::engine::CMsgBox* box : orvix::engine::CMsgBox::openBoxes()) {
      std::string text;
      for (const char16_t unit : box->text()) text += static_cast<char>(unit);
      shown.push_back(text + " [" + std::to_string(box->buttons()) + "]");
    }
    return shown;
  }
  // Returns the chunk's result as text. Numbers are converted, so a count of 3 gives "3", but a
  // boolean gives "?", which is why the chunks wrap those in tostring. The stack top is restored,
  // so repeated calls leave nothing behind.
  std::string evaluate(const std::string& chunk) {
    const int top = lua_gettop(lua_);
    std::string result = "<error>";
    if (luaL_dostring(lua_, chunk.c_str()) == 0) {
      const char* text = lua_tostring(lua_, -1);
      result = text != nullptr ? text : (lua_isnil(lua_, -1) ? "nil" : "?");
    } else {
      result = std::string("<error> ") + lua_tostring(lua_, -1);
    }
    lua_settop(lua_, top);
    return result;
  }

  // Counts lines, not occurrences: a line holding the text twice still adds one.
  size_t linesWith(const std::string& text) const {
    size_t n = 0;
    for (const std::string& line : log_.messages()) n += line.find(text) != std::string::npos;
    return n;
  }

  cvgame::world::test::NotedUser* user_ = nullptr;
};

// Message 434 through the game's table: the copy joins, the hint's text is
// the string table's, the user shows the guild name and event 28 is
// queued with the guild's id.
TEST_F(GuildWiringTest, TheGuildDataMessageReachesTheClientsCopy) {
  ASSERT_TRUE(arrive(guildData(msg::GuildDataMessage::kCreated)));
  EXPECT_TRUE(ClientGuild().joined());
  EXPECT_EQ(ClientGuild().guildName(), "Sample Guild");
  EXPECT_EQ(takeHints(), (Strings{"founded Sample Guild"}));
  EXPECT_EQ(user_->GuildName, "Sample Guild");
  // Type 28, the guild's id 50 as the first value and 0 as the second.
  EXPECT_EQ(takeEvents(), (Strings{"28 50 0"}));
  // A message shorter than its fields changes nothing.
  msg::Bytes cut = guildData(0);
  // The cut keeps the id in the first two bytes, so the row is still found and the refusal comes
  // from processing the message.
  cut.resize(100);
  EXPECT_FALSE(arrive(cut));
  EXPECT_EQ(ClientGuild().guildName(), "Sample Guild");
}

// The window made by the first message holds the client's copy and draws
// it: its label, its shown state and its rows; the hints are still the
// client's port's.
TEST_F(GuildWiringTest, TheWindowDrawsTheCopyTheMessagesChange) {
  // Checked before any message, so that the window found below is known to have been made by the
  // message.
  EXPECT_EQ(ExistingClientGuild(), nullptr);
  ASSERT_TRUE(arrive(guildData(msg::GuildDataMessage::kCreated)));
  CDlgGuild* window = CDlgGuild::existing();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(ExistingClientGuild(), &window->copy());
  EXPECT_TRUE(CDlgGuild::isShow());
  EXPECT_EQ(window->control("guild.static.guildname")->getCaption(), "Sample Guild");
  EXPECT_EQ(takeHints(), (Strings{"founded Sample Guild"}));
  for (const zephrin::GuildMemberData& record :
       {member(kOwnId, "Me", 5, 30), member(7, "Ash", 4, 40)})
    ASSERT_TRUE(arrive(bytesOf(msg::GuildAddMember{record, 2})));
  orvix::engine::GUI_listbox* names = window->column(CDlgGuild::kName);
  ASSERT_NE(names, nullptr);
  ASSERT_EQ(names->getItemCount(), 2);
  // Me arrived first but Ash is drawn first: the rows follow the name order that resetShared()
  // selects, not the order of arrival.
  EXPECT_EQ(std::string(names->getItemText(0)), "Ash");
  EXPECT_EQ(std::string(names->getItemText(1)), "Me");
}

// The invitation asks the client's blacklist (stubbed as text): only a true
// answer hides the box; a failing call is logged under the handler's label.
TEST_F(GuildWiringTest, OnlyABlacklistedInviterShowsNoBox) {
  struct Case {
    const char* stub;
    bool boxShown;
    size_t errorLines;
  };
  // The inviter is Rook in each case. A missing table counts as not blacklisted and logs nothing,
  // while a function that raises an error also lets the box appear but leaves one line in the log.
  const Case cases[] = {
      {"BlackList = {IsInBlackList = function(name) return name == 'Rook' end}", false, 0},
      {"BlackList = {IsInBlackList = function(name) return false end}", true, 0},
      {"BlackList = nil", true, 0},
      {"BlackList = {IsInBlackList = function(name) error('no list') end}", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stub);
    runScript(c.stub);
    log_.clear();
    // Set back to 0 for each case, so that a 60 found afterwards comes from this invitation and
    // not from the case before.
    GuildCopy::inviteGuildId = 0;
    ASSERT_TRUE(arrive(invitation(33, 60, "Rook")));
    EXPECT_EQ(openBoxes(), c.boxShown ? Strings{"Rook asks you into Elm [4]"} : Strings{});
    EXPECT_EQ(GuildCopy::inviteGuildId, c.boxShown ? 60u : 0u);
    EXPECT_EQ(errorLines("[LUA]error occurred when call CDlgGuild::onA2CInvite"), c.errorLines);
    // A box left open would appear in the next case's list. Cancelling also answers the
    // invitation, so the recorded requests are cleared after it.
    while (!orvix::engine::CMsgBox::openBoxes().empty())
      orvix::engine::CMsgBox::openBoxes().front()->onCancel();
    connection_.requests.clear();
  }
}

// Each box answers its own invitation with request 443 through the game's
// connection: 15 bytes, the inviter, the guild and the answer.
TEST_F(GuildWiringTest, AnInvitationBoxAnswersThroughTheGamesConnection) {
  // Both invitations are open before either is answered, so the first box would answer for guild
  // 61 if it read the latest invitation instead of its own.
  ASSERT_TRUE(arrive(invitation(33, 60, "Rook")));
  ASSERT_TRUE(arrive(invitation(34, 61, "Wren")));
  ASSERT_EQ(ClientGuildServices().pendingBoxes(), 2u);
  // The open boxes are copied first because answering closes a box and changes the list.
  std::vector<orvix::engine::CMsgBox*> boxes = orvix::engine::CMsgBox::openBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  boxes[0]->onOk();
  boxes[1]->onCancel();
  msg::GuildInviteAnswer first;
  first.inviter.words[0] = 33;
  first.inviter.words[1] = 1;
  first.guildId = 60;
  first.accept = 1;
  msg::GuildInviteAnswer second = first;
  second.inviter.words[0] = 34;
  second.guildId = 61;
  second.accept = 0;
  const std::vector<std::vector<uint8_t>> sent = requests();
  ASSERT_EQ(sent.size(), 2u);
  // The 15 bytes are 2 for the id, 8 for the inviter's two words, 4 for the guild id and 1 for the
  // answer.
  EXPECT_EQ(sent[0].size(), 15u);
  EXPECT_EQ(sent[0], bytesOf(first));
  EXPECT_EQ(sent[1], bytesOf(second));
  EXPECT_EQ(ClientGuildServices().pendingBoxes(), 0u);
}

// Joining (reason 2) calls "NPC.PlayerJoinGuild" only when both the table
// and the function are there; a missing or mistyped one is named by the
// type check under the handler's label.
TEST_F(GuildWiringTest, JoiningCallsTheNpcScriptOnlyWhenItIsAFunction) {
  struct Case {
    const char* stub;
    const char* joins;
    size_t typeLines;
  };
  // The type check logs one line whichever part is wrong: with NPC missing altogether the function
  // inside it is not reported as well.
  const Case cases[] = {
      {"NPC = {PlayerJoinGuild = function() joins = (joins or 0) + 1 end}", "1", 0},
      {"NPC = {}", "nil", 1},
      {"NPC = nil", "nil", 1},
      {"NPC = {PlayerJoinGuild = 'not a function'}", "nil", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stub);
    // The counter returns to nil before each stub, so "nil" afterwards means that the function was
    // not called in this case.
    runScript(std::string("joins = nil ") + c.stub);
    log_.clear();
    hints.clear();
    ASSERT_TRUE(arrive(guildData(msg::GuildDataMessage::kJoined)));
    EXPECT_EQ(takeHints(), (Strings{"joined Sample Guild"}));
    EXPECT_EQ(evaluate("return joins"), c.joins);
    EXPECT_EQ(linesWith("CDlgGuild::onA2CGuildData"), c.typeLines);
  }
}

// "ClientUser"'s guild methods and "GetGuildPlayerList" read the client's
// copy; the list is a table of copies in the copy's order, which the
// script keeps after the guild is gone.
TEST_F(GuildWiringTest, TheScriptsReadTheClientsCopy) {
  EXPECT_EQ(evaluate("return tostring(u:isJoinedGuild())"), "false");
  // Without a guild the script gets an empty table, not nil, so taking its length is no error.
  EXPECT_EQ(evaluate("return #GetGuildPlayerList()"), "0");
  joinWithMembers();
  struct Case {
    const char* chunk;
    const char* shown;
  };
  const Case cases[] = {
      {"return tostring(u:isJoinedGuild())", "true"},
      {"return u:getGuildName()", "Sample Guild"},
      {"return tostring(u:isChairman(1000))", "true"},
      {"return u:getMemberDataByName('Ash').wLvl", "40"},
      {"return #GetGuildPlayerList()", "3"},
  };
  for (const Case& c : cases) EXPECT_EQ(evaluate(c.chunk), c.shown) << c.chunk;
  const std::string namesChunk =
      "local t = GetGuildPlayerList() local s = '' "
      "for i = 1, #t do s = s .. t[i].sName .. ' ' end return s";
  const std::string byName = evaluate(namesChunk);
  // The new sort type is followed by a refresh before the list is read again, because the scripts
  // see the members in the order the copy holds them.
  GuildCopy::sortType = GuildCopy::kByLevel;
  ClientGuild().refreshMemberList(-1);
  const std::string byLevel = evaluate(namesChunk);
  EXPECT_NE(byName, byLevel);
  // Built with the same trailing space as the Lua chunk, so the two strings can be compared whole.
  std::string expected;
  for (const zephrin::GuildMemberData& record : ClientGuild().members())
    expected += GuildCopy::nameOf(record) + " ";
  EXPECT_EQ(byLevel, expected);
  // The members' ranks are 5, 4 and 1, so a 3 in the copy could only come from this write.
  runScript("kept = GetGuildPlayerList() kept[1].cRank = 3");
  EXPECT_NE(int32_t{ClientGuild().members()[0].cRank}, 3) << "the script's copy";
  // The name is saved before the reset, which empties the members it is read from.
  const std::string second = GuildCopy::nameOf(ClientGuild().members()[1]);
  ClientGuild().resetGuild();
  EXPECT_EQ(evaluate("return kept[2].sName"), second);
  EXPECT_EQ(evaluate("return #kept"), "3");
  // TearDown does not clear this global, so the test drops it itself.
  runScript("kept = nil");
}

// The world reset's row forgets the guild; the other rows are not its own.
TEST_F(GuildWiringTest, TheWorldResetForgetsTheGuild) {
  joinWithMembers();
  ASSERT_EQ(ClientGuild().members().size(), 3u);
  int64_t answer = -1;
  // A row other than the reset returns false and must leave the three members alone.
  EXPECT_FALSE(GuildDialogCall("update", 0, answer));
  EXPECT_EQ(ClientGuild().members().size(), 3u);
  EXPECT_EQ(AnswerGameDialog("CDlgGuild", "reset", 0), 0);
  EXPECT_FALSE(ClientGuild().joined());
  EXPECT_TRUE(ClientGuild().members().empty());
  EXPECT_TRUE(ClientGuild().rows().empty());
  ClientUserDialogs dialogs;
  EXPECT_FALSE(dialogs.guildJoined());
  EXPECT_EQ(dialogs.guildMember(7), nullptr);
  // Without the window there is nothing to forget, and none is made.
  CDlgGuild::destroy();
  EXPECT_EQ(AnswerGameDialog("CDlgGuild", "reset", 0), 0);
  EXPECT_FALSE(CDlgGuild::isCreated());
  // The same object as before the window was destroyed now answers as for no guild: it looks the
  // copy up on each call and so does not depend on the window staying alive.
  EXPECT_FALSE(dialogs.guildJoined());
  EXPECT_EQ(dialogs.guildData(), nullptr);
}

// The dialogs' guild neighbour answers from the copy.
TEST_F(GuildWiringTest, TheGuildNeighbourReadsTheCopy) {
  client::dialogs::DialogNeighbours& neighbours = client::dialogs::Neighbours();
  EXPECT_EQ(neighbours.guildId(), 0u);
  joinWithMembers();
  EXPECT_EQ(neighbours.guildId(), kGuildId);
  // This is the rank in the member record whose id is the user's own, 1000; the other members have
  // 4 and 1.
  EXPECT_EQ(neighbours.guildSelfRank(), 5);
  EXPECT_FALSE(neighbours.guildDismissPending());
  msg::GuildDismiss requested;
  // The flag alone, with the value left at its default, is enough to make the dismissal pending.
  requested.flag = 1;
  ASSERT_TRUE(arrive(bytesOf(requested)));
  EXPECT_TRUE(neighbours.guildDismissPending());
  // A waiting dismissal's hint takes the string table's duration text.
  msg::GuildDismiss waiting;
  waiting.flag = 1;
  waiting.value = 3600;
  // Joining and the first dismissal message may have left hints, and only the one from the waiting
  // dismissal is compared.
  hints.clear();
  ASSERT_TRUE(arrive(bytesOf(waiting)));
  // The expected duration is taken from the string table itself, so the test checks that the hint
  // uses that text without fixing its wording.
  const std::string duration = cvdata::StringRes::instance().getTimeString(3600);
  EXPECT_EQ(takeHints(), (Strings{"dismissal in " + duration}));
}

TEST_F(GuildWiringTest, TheWiringFillsTheGuildPoints) {
  // SetUp has already run WireGuild, so the points are reset and declared again and the neighbours
  // cleared. The two checks for unfilled points then prove that the later call is what fills them.
  orvix::kernel::ResetPointsForTest();
  DeclareClientPoints();
  client::dialogs::Neighbours().clear();
  EXPECT_FALSE(test::PointFilled("GameDialogs.CDlgGuild"));
  EXPECT_FALSE(test::PointFilled("DialogNeighbours.guildData"));
  WireGuild();
  for (const char* point : {"GameDialogs.CDlgGuild", "DialogNeighbours.guildData"})
    EXPECT_TRUE(test::PointFilled(point)) << point;
  // Resets the points once more, so that the ones declared and filled here do not carry over into
  // a later test.
  orvix::kernel::ResetPointsForTest();
}

}  // namespace
}  // namespace client::shell
