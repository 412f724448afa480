// The game records through their script classes: every shown field at its
// offset, ro and rw access, the indexed methods with their fallbacks, the
// name getters at full fields and the character's text form.
#include "zephrin/game_records.h"

#include <gtest/gtest.h>
#include <lua.h>

#include <luabind/luabind.hpp>
#include <string>
#include <vector>

#include "script/lua_manager.h"
#include "script/math_script.h"
#include "support/capture_appender.h"
#include "zephrin/internal_text.h"
#include "zephrin/records/record_bytes.h"

namespace zephrin {
namespace {

using test::RecordBytes;

// All tests share the one Lua state of LuaManager. A test builds a record from raw bytes, exposes
// it as the global rec and reads it back through script expressions, so the class layout and its
// script binding are checked together.
class GameRecordsTest : public ::testing::Test {
 protected:
  // The state belongs to a singleton and outlives the single test, so registering the classes once
  // serves the whole suite.
  static void SetUpTestSuite() {
    lua_State* L = LuaManager::getInstance()->getCurrentState();
    orvix::script::regMathTypes(L);
    registerGuildRecords(L);
    registerTitleRecords(L);
    registerBuffRecords(L);
    registerPlayerRecords(L);
    registerPetRecords(L);
    registerMobRecords(L);
  }
  void SetUp() override {
    L = LuaManager::getInstance()->getCurrentState();
    log_.clear();
  }
  // rec points to a record on the stack of the test body, which is gone by now. Clearing both
  // globals keeps later chunks from reaching it.
  void TearDown() override { run("rec = nil __result = nil"); }

  static bool run(const std::string& chunk) {
    return LuaManager::getInstance()->DoString(chunk.c_str());
  }
  template <class Record>
  void expose(Record& record) {
    // Assigning the address gives the script a reference without ownership: script writes land in
    // the C++ record itself, which must therefore outlive every use of rec.
    luabind::globals(L)["rec"] = &record;
  }
  luabind::object eval(const std::string& expression) {
    // A chunk returns nothing to the caller, so the value travels through a global, which the next
    // eval overwrites.
    EXPECT_TRUE(run("__result = " + expression)) << expression;
    return luabind::globals(L)["__result"];
  }
  double number(const std::string& expression) {
    const luabind::object value = eval(expression);
    // Booleans count as 1 and 0, so flag fields can stand in the same tables as numbers. Any other
    // type fails the test and gives -1 without trying a cast that would throw.
    if (luabind::type(value) == LUA_TBOOLEAN) return luabind::object_cast<bool>(value) ? 1 : 0;
    EXPECT_EQ(luabind::type(value), LUA_TNUMBER) << expression;
    return luabind::type(value) == LUA_TNUMBER ? luabind::object_cast<double>(value) : -1;
  }
  std::string text(const std::string& expression) {
    const luabind::object value = eval(expression);
    EXPECT_EQ(luabind::type(value), LUA_TSTRING) << expression;
    return luabind::type(value) == LUA_TSTRING ? luabind::object_cast<std::string>(value) : "";
  }
  bool fails(const std::string& chunk) { return !run(chunk); }

  template <class Record>
  void expectFields(const std::vector<test::FieldAt>& fields) {
    // Every byte that no field sets is 0xEE, so a field bound at a wrong offset or width picks up
    // filler and doesn't match.
    RecordBytes bytes(sizeof(Record), 0xEE);
    for (const auto& field : fields) bytes.put(field);
    Record record = bytes.template as<Record>();
    // The record ends with this function, so a test must expose another one before it uses rec
    // again.
    expose(record);
    for (const auto& field : fields)
      EXPECT_EQ(number(std::string("rec.") + field.script), static_cast<double>(field.value))
          << field.script;
  }

  lua_State* L = nullptr;
  orvix::test::CaptureAppender log_;
};

TEST_F(GameRecordsTest, ShownFieldsSitAtTheirOffsets) {
  expectFields<PlayerData>(test::kPlayerFields);
  expectFields<MobBaseInfo>(test::kMobBaseFields);
  expectFields<PetData>(test::kPetFields);
  RecordBytes point(sizeof(PlayerData));
  // put takes whole numbers, so each float goes in as its bit pattern, at offsets 215, 219 and
  // 223. All three values are exact in binary, which allows the comparison with doubles without a
  // margin.
  const float xyz[3] = {1.5f, -2.0f, 8.25f};
  for (int i = 0; i < 3; ++i) {
    uint32_t bits;
    std::memcpy(&bits, &xyz[i], 4);
    point.put(215 + 4 * i, 4, bits);
  }
  PlayerData player = point.as<PlayerData>();
  expose(player);
  EXPECT_EQ(number("rec.Point.x"), 1.5);
  EXPECT_EQ(number("rec.Point.z"), 8.25);
}

TEST_F(GameRecordsTest, ReadOnlyAndWritableProperties) {
  GuildData guild{};
  guild.nDBID = 5;
  expose(guild);
  EXPECT_TRUE(run("rec.nRP = 1234"));
  // The braces make a copy. The records are packed, and EXPECT_EQ takes its arguments by
  // reference, which can't bind to a packed field wider than one byte.
  EXPECT_EQ(int32_t{guild.nRP}, 1234);
  // A write to a read-only property must fail the chunk, not just be ignored, and must leave the
  // field as it was.
  EXPECT_TRUE(fails("rec.nDBID = 9"));
  EXPECT_EQ(int32_t{guild.nDBID}, 5);
  GuildMemberData member{};
  expose(member);
  // The same name can differ between classes: nDBID is writable here but read-only in GuildData.
  // The rank is one byte wide, so 258 (0x102) is stored as 2.
  EXPECT_TRUE(run("rec.nDBID = 9 rec.cRank = 258"));
  EXPECT_EQ(int32_t{member.nDBID}, 9);
  EXPECT_EQ(member.cRank, 2) << "the low eight bits";
  EXPECT_TRUE(fails("rec.cJob = 1"));
  PlayerData player{};
  expose(player);
  // The values show the signs: 40000 survives only in an unsigned 16-bit field, -7 only in a
  // signed one.
  EXPECT_TRUE(run("rec.cJob = 40000 rec.wStr = -7"));
  EXPECT_EQ(uint16_t{player.cJob}, 40000);
  EXPECT_EQ(int16_t{player.wStr}, -7);
  EXPECT_TRUE(fails("rec.nGuildDBID = 1"));
  PetData pet{};
  expose(pet);
  EXPECT_TRUE(run("rec._bFromLv1 = true rec._cLevel = 61"));
  EXPECT_TRUE(pet._bFromLv1);
  EXPECT_TRUE(fails("rec._wFaith = 1"));
}

TEST_F(GameRecordsTest, IndexedMethods) {
  MobExtInfo mob{};
  RecordBytes mobBytes(sizeof mob);
  // Five arrays of eight without gaps: 20 + 8 * 2 = 36, 36 + 8 = 44, then steps of 32 to 76 and
  // 108. Each array has its own range of values, so a getter that reads the wrong one is noticed.
  for (int i = 0; i < 8; ++i)
    mobBytes.put(20 + 2 * i, 2, 100 + i)
        .put(36 + i, 1, i + 1)
        .put(44 + 4 * i, 4, -i)
        .put(76 + 4 * i, 4, 1000 + i)
        .put(108 + 4 * i, 4, 2000 + i);
  mob = mobBytes.as<MobExtInfo>();
  expose(mob);
  EXPECT_EQ(number("rec:getSkill(7)"), 107);
  // The index 8 is one past the end; it and -1 give 0.
  EXPECT_EQ(number("rec:getSkill(8)"), 0);
  EXPECT_EQ(number("rec:getSkill(-1)"), 0);
  EXPECT_EQ(number("rec:getSkillLevel(0)"), 1);
  EXPECT_EQ(number("rec:getSkillCondition(3)"), -3);
  EXPECT_EQ(number("rec:getSkillConditionParaX(7)"), 1007);
  EXPECT_EQ(number("rec:getSkillConditionParaY(0)"), 2000);

  RecordBytes petBytes(sizeof(PetData));
  // Ten skill ids of two bytes from 78 to 97, then ten levels of one byte from 98.
  for (int i = 0; i < 10; ++i) petBytes.put(78 + 2 * i, 2, 300 + i).put(98 + i, 1, 10 + i);
  PetData pet = petBytes.as<PetData>();
  expose(pet);
  EXPECT_EQ(number("rec:getLearnedSkillID(9)"), 309);
  EXPECT_EQ(number("rec:getLearnedSkillID(10)"), 0);
  EXPECT_EQ(number("rec:getLearnedSkillLevel(9)"), 19);

  RecordBytes titleBytes(sizeof(TitleInfo));
  // Three entries per array: functions from 1, X values from 7 and Y values from 19. Index 2 is
  // thus at 1 + 4 = 5, 7 + 8 = 15 and 19 + 8 = 27.
  titleBytes.put(1, 2, 5).put(5, 2, 6).put(15, 4, 77).put(27, 4, 88).put(41, 4, -4);
  TitleInfo title = titleBytes.as<TitleInfo>();
  expose(title);
  EXPECT_EQ(number("rec:GetTitleInfoFunc(2)"), 6);
  EXPECT_EQ(number("rec:GetTitleInfoFunc(3)"), 0);
  EXPECT_EQ(number("rec:GetTitleInfoValueX(2)"), 77);
  EXPECT_EQ(number("rec:GetTitleInfoValueY(2)"), 88);
  EXPECT_EQ(number("rec:GetTitleInfoValueY(-1)"), 0);
  EXPECT_EQ(number("rec._nTime"), -4);
  // The bad indexes above are answered in silence, unlike those of BuffInfo.
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(GameRecordsTest, BuffIndexLines) {
  RecordBytes bytes(sizeof(BuffInfo));
  // Index 2 of the three arrays sits at 11, 21 and 33. 4000000000 is above INT32_MAX and comes
  // back positive only if the value is read as unsigned.
  bytes.put(0, 4, 90).put(7, 2, 1).put(9, 2, 2).put(11, 2, 3).put(21, 4, 4000000000).put(33, 4, 6);
  BuffInfo buff = bytes.as<BuffInfo>();
  expose(buff);
  EXPECT_EQ(number("rec:getFunc(2)"), 3);
  EXPECT_EQ(number("rec:getValueX(2)"), 4000000000.0);
  EXPECT_EQ(number("rec:getValueY(2)"), 6);
  EXPECT_TRUE(log_.lines().empty());
  // A bad index gives all bits set in the width of the result, 65535 or 4294967295, and logs one
  // line per call. Zero can't be the mark here, as it is for the other records.
  EXPECT_EQ(number("rec:getFunc(3)"), 65535);
  EXPECT_EQ(number("rec:getFunc(-1)"), 65535);
  EXPECT_EQ(number("rec:getValueX(3)"), 4294967295.0);
  EXPECT_EQ(number("rec:getValueY(-1)"), 4294967295.0);
  // The log holds text in the internal code page, so the expected lines pass through the same
  // conversion before they are compared.
  const std::vector<std::string> expected = {
      internalText("[BuffInfo::getFunc]nIndex超出范围了. \r\n"),
      internalText("[BuffInfo::getFunc]nIndex超出范围了. \r\n"),
      internalText("[BuffInfo::getValueX]nIndex超出范围了. \r\n"),
      internalText("[BuffInfo::getValueY]nIndex超出范围了. \r\n")};
  EXPECT_EQ(log_.messages(), expected);
  // The internal code page is GBK unless start-up set another: the four
  // characters take two bytes each.
  EXPECT_EQ(expected[0].size(), std::string("[BuffInfo::getFunc]nIndex. \r\n").size() + 10);
}

TEST_F(GameRecordsTest, NamesAtFullFields) {
  RecordBytes playerBytes(sizeof(PlayerData));
  // The 31 letters fill offsets 6 to 36, right up to the sex at 37, with no terminator. The getter
  // returns 30 of them, as it leaves out the last byte of the field.
  playerBytes.text(6, std::string(31, 'p')).put(37, 1, 'F');
  PlayerData player = playerBytes.as<PlayerData>();
  expose(player);
  EXPECT_EQ(text("rec.sName"), std::string(30, 'p'));

  // Filled throughout with one letter, the record has no zero byte to stop at, so the length of
  // the result shows the getter's own limit. Here it is the whole field of 31, not one less as for
  // the player's name.
  RecordBytes mobBytes(sizeof(MobBaseInfo), 'm');
  MobBaseInfo mob = mobBytes.as<MobBaseInfo>();
  expose(mob);
  EXPECT_EQ(text("rec.Name"), std::string(31, 'm')) << "stops at the field's end";

  RecordBytes petBytes(sizeof(PetData), 'q');
  PetData pet = petBytes.as<PetData>();
  expose(pet);
  EXPECT_EQ(text("rec:getName()"), std::string(31, 'q'));

  RecordBytes memberBytes(sizeof(GuildMemberData), 'g');
  GuildMemberData member = memberBytes.as<GuildMemberData>();
  expose(member);
  EXPECT_EQ(text("rec.sName"), std::string(30, 'g'));

  RecordBytes guildBytes(sizeof(GuildData), 'a');
  GuildData guild = guildBytes.as<GuildData>();
  expose(guild);
  EXPECT_EQ(text("rec.sName"), std::string(30, 'a'));
  EXPECT_EQ(text("rec.sAnnouce"), std::string(512, 'a'));
  EXPECT_EQ(text("rec:getTenet()"), std::string(257, 'a')) << "stops at the field's end";
  EXPECT_EQ(text("rec:getRankName(7)"), std::string(21, 'a'));
  // There are eight rank names, 0 to 7. The index is cut to eight bits before the range check, so
  // 8 gives nil while 256 wraps to 0 and finds a name.
  EXPECT_EQ(luabind::type(eval("rec:getRankName(8)")), LUA_TNIL);
  EXPECT_EQ(text("rec:getRankName(256)"), std::string(21, 'a')) << "an 8-bit index";
}

TEST_F(GameRecordsTest, TenetIsSetWithinItsField) {
  RecordBytes bytes(sizeof(GuildData), 'z');
  GuildData guild = bytes.as<GuildData>();
  guild.tenet[kGuildTenetSize - 1] = '\0';
  expose(guild);
  std::string long_text;
  // The changing letters make a shifted copy visible, which a run of one letter would hide. Of the
  // 300 characters 256 are kept, which leaves the last of the field's 257 bytes for the
  // terminator.
  for (int i = 0; i < 300; ++i) long_text += static_cast<char>('a' + i % 26);
  ASSERT_TRUE(run("rec:setTenet('" + long_text + "')"));
  EXPECT_EQ(text("rec:getTenet()"), long_text.substr(0, 256));
  ASSERT_TRUE(run("rec:setTenet('short')"));
  EXPECT_EQ(text("rec:getTenet()"), "short");
  // The long text had put a letter at this place, so a zero here shows that a shorter text also
  // clears what is left behind it.
  EXPECT_EQ(guild.tenet[255], '\0');
  EXPECT_EQ(guild.rankName[0][0], 'z') << "the rank names after the tenet are untouched";
}

// The guild's dismissal state is the i64 at offset 60 of the unread run,
// read and written there alone; the record ends with its 30 unread bytes.
TEST_F(GameRecordsTest, GuildDismissStateSitsAtItsOffset) {
  // The third value has eight different bytes, so a wrong byte order or width would show. The last
  // has all bits set and must read as -1, since the state is signed.
  const struct {
    uint64_t bits;
    int64_t state;
  } cases[] = {{0, 0}, {1, 1}, {0x0102030405060708u, 0x0102030405060708}, {~0ull, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    RecordBytes bytes(sizeof(GuildData), 0x77);
    bytes.put(60, 8, static_cast<int64_t>(c.bits));
    GuildData guild = bytes.as<GuildData>();
    EXPECT_EQ(guild.dismissState(), c.state);
    // Writes a value that differs from the one just read, so a setter that did nothing would fail.
    // The state covers bytes 60 to 67, which makes 59 and 68 its direct neighbours.
    guild.setDismissState(c.state == 0 ? 5 : 0);
    const auto* raw = reinterpret_cast<const uint8_t*>(&guild);
    EXPECT_EQ(raw[59], 0x77);
    EXPECT_EQ(raw[68], 0x77) << "the bytes around it are kept";
    EXPECT_EQ(guild.dismissState(), c.state == 0 ? 5 : 0);
  }
  // Both numbers fix the layout: 1782 + 30 unread bytes = 1812. A field added or resized anywhere
  // before them would move the second.
  EXPECT_EQ(sizeof(GuildData), 1812u);
  EXPECT_EQ(offsetof(GuildData, reserved2), 1782u);
}

TEST_F(GameRecordsTest, PlayerTextForm) {
  RecordBytes bytes(sizeof(PlayerData));
  for (const auto& field : test::kPlayerFields) bytes.put(field);
  // The name isn't a number, so it is set apart from the field table.
  bytes.text(6, "Hero");
  PlayerData player = bytes.as<PlayerData>();
  expose(player);
  // The expected text also settles how values print: the sex as its character, the job as unsigned
  // and the level as signed. tostring and playerDataText must give the same text.
  EXPECT_EQ(text("tostring(rec)"),
            "nDBID = 7\nsName = Hero\ncSex = M\ncJob = 40000\nLevel = -3\ndwExp = 123456\n"
            "wAddPoint = 12\nwStr = 11\nwVit = 12\nwAgi = 13\nwInt = -14\n");
  EXPECT_EQ(playerDataText(player), text("tostring(rec)"));
}

// Flag bytes come from outside: any non-zero value reads as true.
TEST_F(GameRecordsTest, FlagBytesOfAnyValue) {
  // Neither 8 nor 0x80 has its lowest bit set, so a getter that looked at that bit alone would say
  // false. A C++ bool may hold only 0 or 1, so such a byte has to be compared with zero as a
  // number.
  PetData pet = RecordBytes(sizeof(PetData)).put(109, 1, 8).as<PetData>();
  expose(pet);
  EXPECT_TRUE(luabind::object_cast<bool>(eval("rec._bFromLv1")));
  PlayerData player = RecordBytes(sizeof(PlayerData)).put(367, 1, 0x80).as<PlayerData>();
  expose(player);
  EXPECT_TRUE(luabind::object_cast<bool>(eval("rec.bFatigue")));
}

TEST_F(GameRecordsTest, PetConstants) {
  EXPECT_EQ(number("MAX_ROLEPET_NUM"), 41);
  EXPECT_EQ(number("MAX_ROLEPET_NUM_PET"), 20);
  EXPECT_EQ(number("MAX_ROLEPET_NUM_LANSQUENET"), 20);
  EXPECT_EQ(number("NORMAL_ROLELANSQUENET_NUM"), 5);
  // A class registered through luabind is itself a userdata in the globals, so this shows the
  // registration without needing a record.
  EXPECT_EQ(luabind::type(eval("PetCompoundInfo")), LUA_TUSERDATA);
}

}  // namespace
}  // namespace zephrin
