// The guild storage's logs, the manor's records, the battlefield positions
// and the temporary faction on the headless game object, with script
// tables "GuildStorage", "Manor" and "Battlefield" that note each call in
// "calls" (a table argument as its sorted fields, each table in "TABLES")
// and raise an error for the next FAIL[name] calls of a function.
#include <gtest/gtest.h>

#include <lauxlib.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <luabind/luabind.hpp>

#include "client/game/messages/guild_log_messages.h"
#include "client/game/world/game_guild_logs.h"
#include "client/scripts/cached_functions.h"
#include "game_fixture.h"

namespace cvgame::world::test {
namespace {

namespace msgs = cvgame::msg;

// Sends guild storage, manor, battlefield and faction messages through the game object's message
// entry and checks the answer, the log lines and the script calls each one causes. A test encodes
// a message struct, handle() passes it on, and the Lua functions below write every call into
// "calls", which the fixture reads back as text. A call is noted before it fails, so failing calls
// appear in the list too. The GuildStorage functions are looked up when a message arrives, while
// the Manor and Battlefield ones come from cached function objects that SetUp fills, so a test
// removes those by emptying the cache.
constexpr const char* kScriptTables = R"(
  calls, TABLES, FAIL = {}, {}, {}
  local function text(value)
    if type(value) ~= "table" then return tostring(value) end
    TABLES[#TABLES + 1] = value
    local keys, parts = {}, {}
    for key in pairs(value) do keys[#keys + 1] = key end
    table.sort(keys)
    for _, key in ipairs(keys) do parts[#parts + 1] = key .. "=" .. tostring(value[key]) end
    return "{" .. table.concat(parts, " ") .. "}"
  end
  local function noting(name)
    return function(...)
      local t = {name}
      for i = 1, select("#", ...) do t[#t + 1] = text(select(i, ...)) end
      calls[#calls + 1] = table.concat(t, ",")
      if (FAIL[name] or 0) > 0 then
        FAIL[name] = FAIL[name] - 1
        error(name .. " failed")
      end
    end
  end
  GuildStorage = {addStorageItemLogInfo = noting("item"), addStorageGoldLogInfo = noting("gold")}
  Manor = {addManorRecord = noting("manor")}
  Battlefield = {updateMemberDotPos = noting("dot")}
)";

// Logged when the message ends before its count byte, whether or not the user is in battle.
constexpr const char* kMemberPosMissingLine =
    "[CGame::onA2CFactionMemberPos] Message size error\r\n";
// Logged when the count does not agree with the length; this is looked at only while the user is
// in battle.
constexpr const char* kMemberPosCheck2Line =
    "[CGame::onA2CFactionMemberPos] Message size error! check2\r\n";

template <typename Message>
msgs::Bytes encoded(const Message& message) {
  msgs::Bytes bytes;
  msgs::encode(message, bytes);
  return bytes;
}

// Count and time stamp are the same for every record, so the expected texts differ only in item
// id, the added flag and the name.
msgs::GuildItemLogRecord itemRecord(int32_t itemId, bool added, const char* name) {
  msgs::GuildItemLogRecord record{
      .itemId = itemId,
      .added = static_cast<uint8_t>(added ? 1 : 0),
      .count = 3,
      .stamp = {.year = 2026, .month = 12, .day = 31, .hour = 23, .minute = 59}};
  msgs::setFieldText(record.stamp.name, sizeof record.stamp.name, name);
  return record;
}

// The negative first value shows that the sign survives on the way to the script.
msgs::ManorRecord manorRecord(uint8_t type, const char* name) {
  msgs::ManorRecord record{.type = type, .value1 = -5, .value2 = 70, .time = 1234};
  msgs::setFieldText(record.playerName, sizeof record.playerName, name);
  return record;
}

// The fields stand in sorted order because the script sorts the keys; Lua's own table order is not
// fixed. _bAdd has to arrive as a boolean, since a number would read "_bAdd=1" here.
constexpr const char* kItemAnn =
    "item,{_bAdd=true _nDay=31 _nHour=23 _nItemCount=3 _nItemID=501 _nMin=59 _nMonth=12 "
    "_nYear=2026 _sName=ann}";
constexpr const char* kItemBob =
    "item,{_bAdd=false _nDay=31 _nHour=23 _nItemCount=3 _nItemID=502 _nMin=59 _nMonth=12 "
    "_nYear=2026 _sName=bob}";

// Adds the script tables, the cached hooks, a user and the game stage to the headless game. The
// hooks and the call sink live outside the fixture, so TearDown has to take them back.
class GuildLogsTest : public HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    // Must run before the hooks are cached below, as they are read out of the tables this chunk
    // creates.
    ASSERT_EQ(luaL_dostring(lua_, kScriptTables), 0) << lua_tostring(lua_, -1);
    // As the scripts' loading keeps them.
    client::scripts::cachedFunction("Manor.addManorRecord") =
        luabind::globals(lua_)["Manor"]["addManorRecord"];
    client::scripts::cachedFunction("Battlefield.updateMemberDotPos") =
        luabind::globals(lua_)["Battlefield"]["updateMemberDotPos"];
    // Handlers with a stage guard ignore their message outside the game stage, as the temporary
    // faction test shows at its end.
    client::view::SetGameStage(client::view::GAMESTAGE_GAME);
    user_ = new NotedUser(recorder_, "me", bxMPID{1, 1});
    game_->setUser(user_);
    characterCallSink() = [this](const std::string& call) { recorder_.note(call); };
    // Setting the user may note calls and write log lines of its own; the tests start from empty
    // lists.
    recorder_.calls.clear();
    log_.clear();
  }
  void TearDown() override {
    // The sink holds a pointer to this fixture and would dangle once the test object is gone.
    characterCallSink() = nullptr;
    // A luabind object keeps a reference into its Lua state. Both are emptied before the base
    // class tears down, so that none outlives the state it points to.
    client::scripts::cachedFunction("Manor.addManorRecord") = luabind::object();
    client::scripts::cachedFunction("Battlefield.updateMemberDotPos") = luabind::object();
    // Lua fills missing values with nil, so the single nil clears all six globals.
    ASSERT_EQ(luaL_dostring(lua_, "calls, TABLES, FAIL, GuildStorage, Manor, Battlefield = nil"),
              0);
    HeadlessGameTest::TearDown();
  }
  // The id is taken from the first two bytes, low byte first, so a message must have at least
  // those two. That is why the shortest cut used in the tests leaves exactly two bytes.
  int handle(const msgs::Bytes& bytes) {
    const auto id = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    return game_->handleMessage(id, nullptr, bytes.data(), static_cast<uint32_t>(bytes.size()));
  }
  // Reads the list through evaluate() as text, entry by entry, with Lua's indexes starting at 1.
  std::vector<std::string> calls() {
    std::vector<std::string> out;
    const int count = std::stoi(evaluate("return #calls"));
    for (int i = 1; i <= count; ++i)
      out.push_back(evaluate("return calls[" + std::to_string(i) + "]"));
    return out;
  }
  // Arms the next calls of one function to raise an error. The script counts down with each call,
  // so the function works again afterwards without a reset.
  void failNext(const char* name, int times) {
    ASSERT_EQ(
        luaL_dostring(lua_, ("FAIL." + std::string(name) + " = " + std::to_string(times)).c_str()),
        0);
  }
  // A position message with the user in battle or not: its answer, log
  // lines and dot calls.
  struct PositionCase {
    bool inBattle;
    msgs::Bytes bytes;
    int answer;
    std::vector<std::string> lines;
    std::vector<std::string> calls;
  };
  void checkPositions(const std::vector<PositionCase>& cases) {
    for (const PositionCase& c : cases) {
      SCOPED_TRACE(testing::Message() << c.inBattle << " " << c.bytes.size());
      // Only "calls" is emptied for each case, as the position hook gets plain numbers and leaves
      // no tables behind.
      ASSERT_EQ(luaL_dostring(lua_, "calls = {}"), 0);
      log_.clear();
      // Set before the message is handled, because the handlers read it to decide whether
      // positions are handed on.
      user_->_bBattlefieldInBattle = c.inBattle ? 1 : 0;
      EXPECT_EQ(handle(c.bytes), c.answer);
      // The full list is compared, so an unexpected extra line fails as well.
      EXPECT_EQ(log_.messages(), c.lines);
      EXPECT_EQ(calls(), c.calls);
    }
  }
  // Ends at "bug: " because Lua's own error text follows there and is not part of the check.
  static std::string scriptError(const char* label) {
    return std::string("[LUA]error occurred when call ") + label + ". bug: ";
  }

  NotedUser* user_ = nullptr;
};

// The call without arguments marks the end of the list, so an empty log still makes that one call.
TEST_F(GuildLogsTest, ItemLogGivesEachRecordInOneTableThenClosesWithoutArguments) {
  struct Case {
    std::vector<msgs::GuildItemLogRecord> records;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {{}, {"item"}},
      {{itemRecord(501, true, "ann")}, {kItemAnn, "item"}},
      {{itemRecord(501, true, "ann"), itemRecord(502, false, "bob")}, {kItemAnn, kItemBob, "item"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records.size());
    ASSERT_EQ(luaL_dostring(lua_, "calls, TABLES = {}, {}"), 0);
    const msgs::Bytes bytes = encoded(msgs::GuildItemLog{.records = c.records});
    // Two bytes of id and one of count, then 43 for each record: 3, 46 and 89 bytes for the three
    // cases.
    ASSERT_EQ(bytes.size(), 3 + 43 * c.records.size());
    // Done, but reported as not handled.
    EXPECT_EQ(handle(bytes), 1);
    EXPECT_EQ(calls(), c.calls);
  }
  // The table of the second record is the first one's, filled anew.
  EXPECT_EQ(evaluate("return tostring(rawequal(TABLES[1], TABLES[2]))"), "true");
  // The answer 1 is not an error here, so no case may have left a log line.
  EXPECT_EQ(log_.messages(), std::vector<std::string>{});
}

TEST_F(GuildLogsTest, GoldLogGivesEachRecordThenClosesWithoutArguments) {
  msgs::GuildGoldLogRecord record{
      .gold = -250, .stamp = {.year = 2027, .month = 1, .day = 2, .hour = 3, .minute = 4}};
  msgs::setFieldText(record.stamp.name, sizeof record.stamp.name, "cid");
  // The same record twice must give two calls; equal entries are not merged.
  EXPECT_EQ(handle(encoded(msgs::GuildGoldLog{.records = {record, record}})), 1);
  const std::string entry =
      "gold,{_nDay=2 _nGold=-250 _nHour=3 _nMin=4 _nMonth=1 _nYear=2027 _sName=cid}";
  EXPECT_EQ(calls(), (std::vector<std::string>{entry, entry, "gold"}));
}

TEST_F(GuildLogsTest, NamesEndAtTheirFirstZeroOrAtTheirThirtyFirstByte) {
  msgs::GuildItemLogRecord full = itemRecord(1, true, "");
  // Leaves no zero byte in the field, so the reader has to stop by length. 31 characters are
  // expected, without anything from the bytes behind the name.
  std::fill(std::begin(full.stamp.name), std::end(full.stamp.name), 'x');
  msgs::GuildItemLogRecord cut = itemRecord(2, true, "");
  // The bytes after the zero must not show up: "dee" is expected, not "deezzz".
  std::memcpy(cut.stamp.name, "dee\0zzz", 7);
  EXPECT_EQ(handle(encoded(msgs::GuildItemLog{.records = {full, cut}})), 1);
  msgs::ManorRecord manor = manorRecord(1, "");
  std::fill(std::begin(manor.playerName), std::end(manor.playerName), 'y');
  EXPECT_EQ(handle(encoded(msgs::ManorRecords{.records = {manor}})), 1);
  // All records share one table, so it now holds the second name. The first one can still be
  // checked only because "calls" kept its text at the time of the call.
  EXPECT_EQ(evaluate("return TABLES[1]._sName"), "dee") << "the table holds the last record";
  const std::vector<std::string> noted = calls();
  // Two item records and their closing call, then the manor's opening call and its record make
  // five, so the manor record is entry 4.
  ASSERT_EQ(noted.size(), 5u);
  EXPECT_NE(noted[0].find("_sName=" + std::string(31, 'x') + "}"), std::string::npos) << noted[0];
  EXPECT_NE(noted[1].find("_sName=dee}"), std::string::npos) << noted[1];
  EXPECT_NE(noted[4].find("_sPlayerName=" + std::string(31, 'y') + "}"), std::string::npos)
      << noted[4];
}

TEST_F(GuildLogsTest, AMissingTableOrFunctionIsLoggedAndNothingIsCalled) {
  struct Case {
    const char* script;
    const char* line;
  };
  // The numbers in the log lines are Lua's type codes: 0 for nil, 3 for a number.
  const Case cases[] = {
      {"GuildStorage = nil", "[GuildStorage]: nObjType(0) is not table! \r\n"},
      {"GuildStorage = {addStorageItemLogInfo = 5}",
       "[GuildStorage.addStorageItemLogInfo]: nObjType(3) is not function! \r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_EQ(luaL_dostring(lua_, c.script), 0);
    log_.clear();
    EXPECT_EQ(handle(encoded(msgs::GuildItemLog{.records = {itemRecord(1, true, "ann")}})), 1);
    // One line only, although a log with one record would make two calls: the failed lookup ends
    // the work for the whole message.
    EXPECT_EQ(log_.messages(), std::vector<std::string>{c.line});
  }
  EXPECT_EQ(calls(), std::vector<std::string>{});
  // Without the gold function the item log is still handed on.
  ASSERT_EQ(luaL_dostring(lua_, "GuildStorage = {addStorageItemLogInfo = Manor.addManorRecord}"),
            0);
  // The gold function is absent from the new table, so this message logs type 0 and calls nothing.
  EXPECT_EQ(handle(encoded(msgs::GuildGoldLog{})), 1);
  EXPECT_EQ(linesWith("[GuildStorage.addStorageGoldLogInfo]: nObjType(0)"), 1u);
  EXPECT_EQ(handle(encoded(msgs::GuildItemLog{})), 1);
  // The item entry was pointed at the manor's noting function, so the closing call of the item log
  // appears under the name "manor".
  EXPECT_EQ(calls(), std::vector<std::string>{"manor"});
}

// The call without arguments comes first here and starts the list, where the storage logs use it
// last to close theirs. Swapping the order would make the scripts drop or mix records.
TEST_F(GuildLogsTest, ManorStartsANewListThenGivesEachRecord) {
  EXPECT_EQ(handle(encoded(msgs::ManorRecords{})), 1);
  EXPECT_EQ(calls(), std::vector<std::string>{"manor"});
  ASSERT_EQ(luaL_dostring(lua_, "calls, TABLES = {}, {}"), 0);
  EXPECT_EQ(handle(encoded(
                msgs::ManorRecords{.records = {manorRecord(2, "eve"), manorRecord(3, "fay")}})),
            1);
  EXPECT_EQ(calls(),
            (std::vector<std::string>{
                "manor", "manor,{_nTime=1234 _nType=2 _nValue1=-5 _nValue2=70 _sPlayerName=eve}",
                "manor,{_nTime=1234 _nType=3 _nValue1=-5 _nValue2=70 _sPlayerName=fay}"}));
  EXPECT_EQ(evaluate("return tostring(rawequal(TABLES[1], TABLES[2]))"), "true");
  // A manor hook the scripts do not define is skipped.
  client::scripts::cachedFunction("Manor.addManorRecord") = luabind::object();
  EXPECT_EQ(handle(encoded(msgs::ManorRecords{.records = {manorRecord(2, "eve")}})), 1);
  // The count is still three from the message before, so neither the opening call nor the record
  // was made without the hook.
  EXPECT_EQ(calls().size(), 3u);
}

// Both directions count as errors: a byte too few and a byte too many are refused, and no record
// is handed on from a refused message.
TEST_F(GuildLogsTest, TheLogsAreRefusedUnlessTheirCountMatchesTheirLengthExactly) {
  struct Case {
    msgs::Bytes bytes;
    const char* line;
  };
  const msgs::Bytes item = encoded(msgs::GuildItemLog{.records = {itemRecord(1, true, "ann")}});
  const msgs::Bytes gold = encoded(msgs::GuildGoldLog{.records = {msgs::GuildGoldLogRecord{}}});
  const msgs::Bytes manor = encoded(msgs::ManorRecords{.records = {manorRecord(1, "eve")}});
  const char* itemLine = "[OnLog2CGuildItemLog]: pack length error!\r\n";
  const char* goldLine = "[OnLog2CGuildGoldLog]: pack length error!\r\n";
  const char* manorLine = "[CGame::onLog2CManorRecord]: pack length error!\r\n";
  std::vector<Case> cases;
  for (const auto& [bytes, line] :
       {std::pair{item, itemLine}, std::pair{gold, goldLine}, std::pair{manor, manorLine}}) {
    // Three damaged forms of each valid message make nine cases: the last byte missing, one byte
    // added, and only the id left so that even the count is gone.
    msgs::Bytes shorter(bytes.begin(), bytes.end() - 1);
    msgs::Bytes longer = bytes;
    longer.push_back(0);
    cases.push_back({shorter, line});
    cases.push_back({longer, line});
    cases.push_back({msgs::Bytes(bytes.begin(), bytes.begin() + 2), line});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.bytes[0] | c.bytes[1] << 8) << " " << c.bytes.size());
    log_.clear();
    EXPECT_EQ(handle(c.bytes), -1);
    EXPECT_EQ(log_.messages(), std::vector<std::string>{c.line});
  }
  EXPECT_EQ(calls(), std::vector<std::string>{});
  // The exact lengths are taken.
  for (const msgs::Bytes& bytes : {item, gold, manor}) EXPECT_EQ(handle(bytes), 1);
  // Each of the three messages holds one record and makes two calls, one for the record and one
  // without arguments.
  EXPECT_EQ(calls().size(), 6u);
}

TEST_F(GuildLogsTest, AFailingScriptIsLoggedAndTheOtherCallsStillRun) {
  // The failures are placed differently: the item record fails but its closing call works, both
  // gold calls fail, and the manor's opening call fails before its record.
  failNext("item", 1);
  failNext("gold", 2);
  failNext("manor", 1);
  EXPECT_EQ(handle(encoded(msgs::GuildItemLog{.records = {itemRecord(501, true, "ann")}})), 1);
  EXPECT_EQ(handle(encoded(msgs::GuildGoldLog{.records = {msgs::GuildGoldLogRecord{}}})), 1);
  EXPECT_EQ(handle(encoded(msgs::ManorRecords{.records = {manorRecord(2, "eve")}})), 1);
  const std::vector<std::string> noted = calls();
  // Six calls in spite of four errors: each message still makes its two calls, so one failing
  // script costs no later record.
  ASSERT_EQ(noted.size(), 6u);
  EXPECT_EQ(noted[0], kItemAnn);
  EXPECT_EQ(noted[1], "item");
  EXPECT_EQ(noted[3], "gold");
  EXPECT_EQ(noted[4], "manor");
  EXPECT_EQ(
      linesWith(scriptError("[CGame::OnLog2CGuildItemLog] GuildStorage.addStorageItemLogInfo")),
      1u);
  EXPECT_EQ(
      linesWith(scriptError("[CGame::OnLog2CGuildItemLog] GuildStorage.addStorageGoldLogInfo")),
      2u);
  EXPECT_EQ(linesWith(scriptError("[CGame::onLog2CManorRecord] Manor.addManorRecord")), 1u);
}

TEST_F(GuildLogsTest, MemberPositionsAreAppliedOnlyOnTheBattlefield) {
  const msgs::Bytes two = encoded(msgs::FactionMemberPos{
      .positions = {{.memberId = 7, .first = 1.5f, .second = -2.0f}, {.memberId = 8}}});
  // Two bytes of id, one of count and 12 for each position: 3 + 2 * 12 = 27.
  ASSERT_EQ(two.size(), 27u);
  // The count says 2 but after the three leading bytes there is room for only one position. In
  // battle this is refused; out of battle it is answered 0 without a log line, as the length is
  // not compared then.
  msgs::Bytes fifteen = {two[0], two[1], 2};
  fifteen.resize(15, 0);
  const std::vector<PositionCase> cases = {
      {false, fifteen, 0, {}, {}},
      {true, fifteen, -1, {kMemberPosCheck2Line}, {}},
      {false, two, 0, {}, {}},
      {true, two, 0, {}, {"dot,7,1.5,-2", "dot,8,0,0"}},
      {true, msgs::Bytes(two.begin(), two.end() - 1), -1, {kMemberPosCheck2Line}, {}},
      {false, msgs::Bytes(two.begin(), two.begin() + 2), -1, {kMemberPosMissingLine}, {}},
      {true, encoded(msgs::FactionMemberPos{}), 0, {}, {}},
  };
  // The message cut to 26 bytes still holds a complete first position, yet no dot call is
  // expected: the length is checked before anything is handed on.
  checkPositions(cases);
}

TEST_F(GuildLogsTest, ThePlayerPositionNeedsFourteenBytesAndTheBattlefield) {
  const msgs::Bytes one =
      encoded(msgs::FactionPlayerPos{.position = {.memberId = 9, .first = 4.0f, .second = 5.25f}});
  // Two bytes of id and 12 of position; there is no count in this message.
  ASSERT_EQ(one.size(), 14u);
  // One byte too many is refused even out of battle. Here the length is checked before the battle
  // flag, unlike the count check of the member positions.
  msgs::Bytes longer = one;
  longer.push_back(0);
  const std::string line = "[CGame::onA2CFactionPlayerPos] message size error\r\n";
  const std::vector<PositionCase> cases = {
      {true, one, 0, {}, {"dot,9,4,5.25"}},
      {false, one, 0, {}, {}},
      {true, msgs::Bytes(one.begin(), one.end() - 1), -1, {line}, {}},
      {false, longer, -1, {line}, {}},
  };
  checkPositions(cases);
}

TEST_F(GuildLogsTest, AFailingDotScriptIsLoggedAndTheNextPositionStillGoes) {
  user_->_bBattlefieldInBattle = 1;
  // Only the first of the two positions fails; the second call has to follow and the answer stays
  // 0.
  failNext("dot", 1);
  EXPECT_EQ(
      handle(encoded(msgs::FactionMemberPos{.positions = {{.memberId = 7}, {.memberId = 8}}})), 0);
  EXPECT_EQ(calls(), (std::vector<std::string>{"dot,7,0,0", "dot,8,0,0"}));
  EXPECT_EQ(linesWith(scriptError("[CGame::onA2CFactionMemberPos] Battlefield.updateMemberDotPos")),
            1u);
  failNext("dot", 1);
  EXPECT_EQ(handle(encoded(msgs::FactionPlayerPos{})), 0);
  EXPECT_EQ(linesWith(scriptError("[CGame::onA2CFactionPlayerPos] Battlefield.updateMemberDotPos")),
            1u);
  // Without the hook the positions are dropped.
  client::scripts::cachedFunction("Battlefield.updateMemberDotPos") = luabind::object();
  EXPECT_EQ(handle(encoded(msgs::FactionPlayerPos{})), 0);
  // Two calls from the first message and one from the second; the last message found no hook and
  // added none.
  EXPECT_EQ(calls().size(), 3u);
}

// The receiver is found by entity type and key together, and the change also redraws the head
// text, which the recorder sees as "headText guard".
TEST_F(GuildLogsTest, ATemporaryFactionGoesToTheCharacterInView) {
  NotedChar* npc = addChar("guard", 20, &CGame::addNPC);
  const msgs::Bytes toGuard =
      encoded(msgs::TempFaction{.entityType = 2, .who = {{20, 2}}, .faction = 3});
  ASSERT_EQ(toGuard.size(), 13u);
  // Carries faction 4 instead of 3, so that its effect can be told from that of the message
  // handled just before it.
  msgs::Bytes longer = encoded(msgs::TempFaction{.entityType = 2, .who = {{20, 2}}, .faction = 4});
  // An extra byte at the end is accepted here, unlike in the log messages, which need their exact
  // length.
  longer.push_back(9);
  struct Case {
    msgs::Bytes bytes;
    int answer;
    uint32_t faction;
    std::vector<std::string> noted;
  };
  // The order matters because the guard keeps its faction from case to case: the ones that must
  // change nothing come first, while it is still 0.
  const Case cases[] = {
      // Not in view (another key, or the NPC's key as a player): nothing.
      {encoded(msgs::TempFaction{.entityType = 2, .who = {{21, 2}}, .faction = 3}), 0, 0, {}},
      {encoded(msgs::TempFaction{.entityType = 1, .who = {{20, 2}}, .faction = 3}), 0, 0, {}},
      {msgs::Bytes(toGuard.begin(), toGuard.end() - 1), -1, 0, {}},
      {toGuard, 0, 3, {"headText guard"}},
      {longer, 0, 4, {"headText guard"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    log_.clear();
    recorder_.calls.clear();
    EXPECT_EQ(handle(c.bytes), c.answer);
    EXPECT_EQ(npc->_nFaction, c.faction);
    // Only the cut message, 12 bytes instead of 13, may log this line; a receiver that is not in
    // view is passed over with the answer 0.
    EXPECT_EQ(logged("[CGame::OnA2CTempFaction] bad length 12\r\n"), c.answer < 0 ? 1u : 0u);
    EXPECT_EQ(recorder_.calls, c.noted);
  }
  // Outside the game stage the guard holds it back.
  client::view::SetGameStage(client::view::GAMESTAGE_SELECT);
  log_.clear();
  EXPECT_EQ(handle(encoded(msgs::TempFaction{.entityType = 2, .who = {{20, 2}}, .faction = 5})), 0);
  // Still the 4 from the last case, so the 5 was not applied.
  EXPECT_EQ(npc->_nFaction, 4u);
  EXPECT_EQ(log_.messages(), std::vector<std::string>{kGameStageIgnored});
}

// The two storage handlers are free functions that reach the scripts without CGame, so they must
// keep working after the game object is destroyed.
TEST_F(GuildLogsTest, ThePlainFunctionsNeedNoGameObject) {
  game_.reset();
  const msgs::Bytes bytes = encoded(msgs::GuildItemLog{});
  EXPECT_EQ(OnLog2CGuildItemLog(bytes.data(), static_cast<uint32_t>(bytes.size())), 1);
  const msgs::Bytes gold = encoded(msgs::GuildGoldLog{});
  EXPECT_EQ(OnLog2CGuildGoldLog(gold.data(), static_cast<uint32_t>(gold.size())), 1);
  // Both empty logs still make their closing call, which proves that the scripts were reached.
  EXPECT_EQ(calls(), (std::vector<std::string>{"item", "gold"}));
}

}  // namespace
}  // namespace cvgame::world::test
