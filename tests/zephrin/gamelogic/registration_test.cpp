// regGameLogicLua on the manager's main state, with a recording metatable on
// the globals installed first: the per-area registrations in their order,
// every scope of the own list with its kind and members, and the edge
// cases checked from scripts.
#include "zephrin/game_logic_script.h"

#include <gtest/gtest.h>
#include <lua.h>

#include <algorithm>
#include <cstring>
#include <luabind/luabind.hpp>
#include <string>
#include <vector>

#include "script/lua_manager.h"
#include "script/math_script.h"
#include "zephrin/buff_data.h"
#include "zephrin/buffer_funcs.h"
#include "zephrin/encourage_record.h"
#include "zephrin/formula_manager.h"
#include "zephrin/game_logic_functions.h"
#include "zephrin/game_logic_records.h"
#include "zephrin/global_stores.h"
#include "zephrin/skill_info.h"

namespace zephrin {
namespace {

class FakeSkillDB : public ISkillDB {
 public:
  // Both id and level must match. Otherwise the result is null, which scripts see as nil. The
  // pointer refers to the fake's own member, so the fake must outlive its use by scripts.
  const SkillInfo* getSkillInfo(uint16_t skillId, uint8_t level) override {
    return skillId == skill._wID && level == skill._cLevel ? &skill : nullptr;
  }
  SkillInfo skill{};
};

// The tests share one Lua state, the manager's, and registration runs once for the whole suite.
// Globals and settings made by one test are therefore still there for the next, which is why tests
// clear what they expose.
class RegistrationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    lua_State* L = LuaManager::getInstance()->getCurrentState();
    // The math types are registered before recording starts, so their names do not appear in
    // stores_.
    orvix::script::regMathTypes(L);
    ASSERT_TRUE(test::recordGlobalStores());
    regGameLogicLua();
    // The metatable must come off before the tests run, otherwise each new global they assign
    // would be recorded too. The recorded list itself stays in the Lua state and is copied out on
    // the next line.
    ASSERT_TRUE(test::stopRecordingGlobalStores());
    stores_ = test::recordedGlobalStores();
  }
  static bool run(const std::string& chunk) {
    return LuaManager::getInstance()->DoString(chunk.c_str());
  }
  // A chunk returns no value through run, so the result travels through the global __value. If the
  // expression raises, the assignment does not happen and __value keeps its earlier content; the
  // failed expectation reports this.
  static luabind::object eval(const std::string& expression) {
    EXPECT_TRUE(run("__value = " + expression)) << expression;
    return LuaManager::getInstance()->getGlobals()["__value"];
  }
  static bool truth(const std::string& expression) {
    const luabind::object value = eval(expression);
    EXPECT_EQ(luabind::type(value), LUA_TBOOLEAN) << expression;
    return luabind::type(value) == LUA_TBOOLEAN && luabind::object_cast<bool>(value);
  }
  // A wrong type is reported and gives -1e9, a number no test here expects, so the cast is not
  // tried on a value it cannot convert.
  static double number(const std::string& expression) {
    const luabind::object value = eval(expression);
    EXPECT_EQ(luabind::type(value), LUA_TNUMBER) << expression;
    return luabind::type(value) == LUA_TNUMBER ? luabind::object_cast<double>(value) : -1e9;
  }
  // Gives the first place where the name was stored, or stores_.size() if it is absent. Callers
  // must check for that before they compare positions.
  static size_t position(const std::string& name) {
    return std::find(stores_.begin(), stores_.end(), name) - stores_.begin();
  }
  // Lua receives a pointer and does not own the object, so the global must be cleared before the
  // object dies. T decides which registered class scripts see, which is why a derived object is
  // cast to its registered base first.
  template <class T>
  static void expose(const char* name, T* object) {
    luabind::globals(LuaManager::getInstance()->getCurrentState())[name] = object;
  }

  // Filled once in SetUpTestSuite and read by position(). It has to be static because each test
  // runs on a fixture object of its own.
  static inline std::vector<std::string> stores_;
};

// One global of each per-area registration present on this branch, in the
// registration order; classes and constants go through the globals'
// metatable.
TEST_F(RegistrationTest, PerAreaRegistrationsRunInOrder) {
  const std::vector<std::string> markers = {
      "MAX_MONEY_ONBODY", "ITEMBIND", "MANOR_LOG_TYPE",  // game constants
      "FATIGUE_TYPE_NORMAL",                             // fatigue rules
      "MAX_COMPLETE_TASK_NUM", "LUA_ERROR",              // tasks
      "LUA_MSG_C2A", "FUNC_ACTION_ITEM_CHECK",           // routes, action codes
      "GuildMemberData", "GuildData", "ItemInfoBase", "BATTLETYPE", "TitleInfo", "NetIOToLog",
      "BuffInfo", "PlayerData", "PetData", "NORMAL_ROLEPET_NUM", "MobBaseInfo", "MobExtInfo",
      "setAbilityLuaType", "setAbilityCache", "renewActionObj",  // abilities
      "mapEventTime", "vectorQueueFunc",                         // timed triggers, queued functions
      "TeamManager_Local", "LuaEnum", "CRegion", "VehicleAttribute",
      // the own list
      "SkillInfo", "SkillData_Ver0", "SkillData", "ISkillDB", "LuaBufferData", "Item", "FriendInfo",
      "FriendCard", "LuaBufferFuncData", "CharFormulaParam", "LootInfo", "HolderInfo",
      "mapHolders_iter", "mapHolders", "mapLoots_iter", "mapLoots", "LuaBuffData",
      "LuaBuff_Appear_Cache", "EncourageRecord", "CFunctionTimer", "AccountPoints",
      "Rank_Data_Base", "Equip_Chart_Unit", "Rank_Data_Base_Vector"};
  // Other names may lie between two markers; just their relative order counts. The absent case is
  // caught first, because stores_.size() would otherwise pass as a position behind all the others.
  size_t last = 0;
  for (const std::string& marker : markers) {
    const size_t at = position(marker);
    ASSERT_LT(at, stores_.size()) << marker << " was not stored through the globals";
    EXPECT_GE(at, last) << marker;
    last = at;
  }
}

TEST_F(RegistrationTest, FunctionsOfTheOwnList) {
  const char* functions[] = {"SetGCCollectTime",
                             "SetEventDriveLoad",
                             "GetCharParam",
                             "getJobIDByJobIndex",
                             "DirectInRange",
                             "SMWholeRunTime",
                             "CalcFinalPrice",
                             "CalcAffectByMode",
                             "CalcAffectByPercentAbs",
                             "luaBitAnd",
                             "luaBitOr",
                             "MakeUint32",
                             "ShiftLeft",
                             "ShiftRight",
                             "LowUint32",
                             "HighUint32",
                             "OperateAnd",
                             "getRandPosInCircle",
                             "luaStrcmp",
                             "isGatherSkill",
                             "isManufactureSkill",
                             "GetTickCount",
                             "isItemCanStrengthen",
                             "isWeaponCanRefining",
                             "isItemCanIllusion",
                             "getUpgradeQualityType",
                             "isWeaponCanSoul"};
  for (const char* name : functions) EXPECT_EQ(luabind::type(eval(name)), LUA_TFUNCTION) << name;
}

// Every class of the own list on an object of its native type: each member
// is there (a method reads as a function, a property as its value).
TEST_F(RegistrationTest, ClassesOfTheOwnListWithTheirMembers) {
  SkillInfo skill{};
  SkillData skillData{};
  FakeSkillDB skills;
  LuaBufferData buffer{};
  Item item{};
  FriendInfo friendInfo{};
  LootInfo loot{};
  // The keys are inserted as 2 and then 1, so a walk that gives 1 first shows key order and not
  // insertion order.
  MapHolders holders{{2, HolderInfo{7, true}}, {1, HolderInfo{5, false}}};
  MapLoots loots{{4, LootInfo{}}};
  LuaBuff_Appear_Cache cache;
  AccountPoints points{};
  Equip_Chart_Unit unit{};
  RankDataVector ranks(3);
  expose("oSkillInfo", &skill);
  expose("oSkillData", &skillData);
  // The class is registered for the interface, so the pointer is exposed as ISkillDB and the call
  // reaches the fake through its virtual method.
  expose("oISkillDB", static_cast<ISkillDB*>(&skills));
  expose("oLuaBufferData", &buffer);
  expose("oItem", &item);
  expose("oFriendInfo", &friendInfo);
  expose("oLootInfo", &loot);
  expose("oHolderInfo", &holders[2]);
  expose("oMapHolders", &holders);
  expose("oMapLoots", &loots);
  // This points into cache, so the two globals show the same storage and share its lifetime.
  expose("oLuaBuffData", &cache.data[0]);
  expose("oCache", &cache);
  expose("oAccountPoints", &points);
  expose("oEquip_Chart_Unit", &unit);
  expose("oRanks", &ranks);
  // The first part of each pair is a script expression, not just a global's name. That lets
  // "oFriendInfo.friendCard" check the nested record through its owner.
  const std::vector<std::pair<std::string, std::vector<std::string>>> members = {
      {"oSkillInfo",
       {"_wID",
        "_cLevel",
        "_wNeedTarget",
        "_cRange",
        "_sName",
        "_cType",
        "_wProperty",
        "_nSpeed",
        "_wUseMP",
        "_wUseRage",
        "_nUseItem",
        "_wRate",
        "_cNeedSituation",
        "_nTargetSort",
        "GetSkillFunc1",
        "GetSkillFunc2",
        "GetSkillFunc3",
        "GetSkillFunc",
        "GetSkillValueX",
        "GetSkillValueY",
        "GetMaxPROFICIENCY",
        "checkSkillProperty",
        "checkNeedTargetType",
        "isSkillAtkP",
        "isSkillAtkM"}},
      {"oSkillData", {"_cPos", "_cLevel", "_wSkillID", "_wEnchantSkillID", "_wRate"}},
      {"oISkillDB", {"getSkillInfo"}},
      {"oLuaBufferData", {"_nIndex", "_nID", "_nTime", "_nValue1", "_nValue2"}},
      {"oItem", {"_nID", "_nUID", "GetEquipHole", "readEx", "writeEx"}},
      {"oFriendInfo", {"bOnline", "friendCard", "bManor"}},
      {"oFriendInfo.friendCard",
       {"nDBID", "sName", "cJob", "cLvl", "cSex", "wMapID", "wFavorToOther", "wFavorToSelf"}},
      {"oLootInfo",
       {"cPriority", "nPriorityValue", "_Count", "_SN", "_ID", "_Item", "setPriority"}},
      {"oHolderInfo", {"nDBID", "bHaveRight"}},
      {"oMapHolders", {"iter", "size"}},
      {"oMapLoots", {"iter", "size"}},
      {"oLuaBuffData", {"_cIndex", "_cStackNum", "_nBuffID", "_nTime", "_nValue1", "_nValue2"}},
      {"oCache", {"cCount", "addData", "delData", "setData", "getData"}},
      {"oAccountPoints",
       {"nPoint", "nPhasePoint", "nTotalPoint", "nActivityFlag", "checkActivityFlag",
        "markActivityFlag"}},
      {"oEquip_Chart_Unit",
       {"nRace", "nRoleDBID", "nValue", "nRank", "nJobID", "getPlayerName", "getGuildName",
        "nItemUID"}},
      {"oRanks", {"iter", "size"}},
  };
  // A member that was not registered reads as nil. Zero, false and an empty string are not nil, so
  // the zeroed objects serve for this check.
  for (const auto& [object, names] : members)
    for (const std::string& name : names)
      EXPECT_NE(luabind::type(eval(object + "." + name)), LUA_TNIL) << object << "." << name;

  EXPECT_EQ(number("oSkillData._wSkillID"), 0) << "through the base class";
  skills.skill._wID = 12;
  skills.skill._cLevel = 3;
  // The fake answers for id 12 at level 3 and nothing else; level 4 on the next line gives a null
  // pointer, which arrives as nil.
  EXPECT_TRUE(truth("oISkillDB:getSkillInfo(12, 3)._wID == 12"));
  EXPECT_EQ(luabind::type(eval("oISkillDB:getSkillInfo(12, 4)")), LUA_TNIL);
  // The keys are gathered as decimal digits: 0 * 10 + 1 = 1, then 1 * 10 + 2 = 12, and the size 2
  // makes 122. Reversed keys would give 212. Note that iter is read as a property, without a call.
  EXPECT_EQ(number(R"((function()
      local keys = 0
      for entry in oMapHolders.iter do keys = keys * 10 + entry.first end
      return keys * 10 + oMapHolders:size()
    end)())"),
            122)
      << "keys in order, then the count";
  // The function returns from inside the first round, so this sees the entry with the lowest key,
  // 1, whose nDBID is 5.
  EXPECT_TRUE(
      truth("(function() for e in oMapHolders.iter do return e.second.nDBID == 5 end end)()"));
  EXPECT_TRUE(truth("(function() for e in oMapLoots.iter do return e.first == 4 end end)()"));
  EXPECT_EQ(number("(function() local n = 0 for e in oRanks.iter do n = n + 1 end return n end)()"),
            3);
  // Scripts can also build an entry themselves from a key and a holder; oHolderInfo is the record
  // stored under key 2.
  EXPECT_TRUE(truth("mapHolders_iter(3, oHolderInfo).second.nDBID == 7"));
  // The pattern needs a capital letter after the 'o', so the exposed objects go while Lua's own
  // "os" library stays. Setting existing fields to nil is allowed during a pairs walk.
  run("for k in pairs(_G) do if k:sub(1, 1) == 'o' and k:match('^o%u') then _G[k] = nil end end");
}

// The scopes whose natives belong to the frame drive, the formulas,
// encouragement and the buff functions.
TEST_F(RegistrationTest, FrameFormulaAndEncouragementScopes) {
  LuaBufferFuncData funcData{7, -3};
  EncourageRecord record;
  expose("oFuncData", &funcData);
  expose("oRecord", &record);
  // 7 * 10 - 3 = 67, so one number checks both fields and the sign of the second.
  EXPECT_EQ(number("oFuncData._nFunc * 10 + oFuncData._nValue"), 67);
  for (const char* method :
       {"getWeeklyOnlineTime", "getWeeklyContinuousLogin", "getCurrentOnlineTime"})
    EXPECT_EQ(luabind::type(eval(std::string("oRecord.") + method)), LUA_TFUNCTION) << method;

  CharFormulaParam param{};
  // Each slot holds its own index, so the number a script reads names the slot behind the
  // property.
  for (int i = 0; i < 77; ++i) param.values[i] = i;
  FormulaManager::getInstance().setCharParam(4242, param);
  // The first and last shown names are checked against the ends of the shown range. The last index
  // is the start plus the count, minus one.
  EXPECT_EQ(number("GetCharParam(4242).HPBase"), kCharParamShownFrom);
  EXPECT_EQ(number("GetCharParam(4242).CstLvlFactor"), kCharParamShownFrom + kCharParamShown - 1);
  EXPECT_EQ(luabind::type(eval("GetCharParam(4242).values")), LUA_TNIL) << "only the shown fields";

  EXPECT_TRUE(run("local timer = CFunctionTimer('frame', 100000) timer:check('part')"));
  run("oFuncData = nil oRecord = nil");
}

TEST_F(RegistrationTest, EdgeCasesFromScripts) {
  // 57344 is refused and 1 accepted. The loop below then requires the soul and refining checks to
  // agree on eight values, among them 57344's neighbour 57345, a negative number and 65536, which
  // needs more than 16 bits.
  EXPECT_TRUE(truth("isWeaponCanSoul(57344) == false and isWeaponCanSoul(1) == true"));
  EXPECT_TRUE(truth(R"((function()
      for _, v in ipairs({0, 1, 8192, 57344, 57345, -1, 2048, 65536}) do
        if isWeaponCanSoul(v) ~= isWeaponCanRefining(v) then return false end
      end
      return true
    end)())"));
  EXPECT_EQ(number("getJobIDByJobIndex(3)"), 8);
  // Indexes 7 and -1 have no job of their own and fall back to 1 instead of raising an error.
  EXPECT_EQ(number("getJobIDByJobIndex(7)"), 1);
  EXPECT_EQ(number("getJobIDByJobIndex(-1)"), 1);
  // The low part is cut to 16 bits, 70000 - 65536 = 4464, and the high part adds 3 * 65536 =
  // 196608, which makes 201072.
  EXPECT_EQ(number("MakeUint32(70000, 3)"), 201072);
  EXPECT_EQ(number("CalcFinalPrice(1000, 0.25)"), 750);
  // 3 * (1 - 0.5) is 1.5 and comes out as 2, so the price is not simply truncated.
  EXPECT_EQ(number("CalcFinalPrice(3, 0.5)"), 2);
  // A rate of -1 doubles the price to 4000000000, which is held at the largest signed 32-bit value
  // instead of wrapping to a negative price.
  EXPECT_EQ(number("CalcFinalPrice(2000000000, -1)"), 2147483647);
  EXPECT_TRUE(truth("luaStrcmp('Hello World', 'hELLO wORLD')"));
  EXPECT_FALSE(truth("luaStrcmp('abc', 'abcd')"));
  // '[' and '{' differ by 32, the same distance as 'A' and 'a', so folding case by that bit alone
  // would make them equal.
  EXPECT_FALSE(truth("luaStrcmp('[', '{')")) << "only A to Z are lowered";
  // Shift counts are taken modulo 32: 33 shifts by 1, and -1 shifts by 31 into the sign bit, which
  // gives -2147483648.
  EXPECT_EQ(number("ShiftLeft(1, 33)"), 2);
  EXPECT_EQ(number("ShiftLeft(1, -1)"), -2147483648.0);
  // The right shift keeps the sign: -8 becomes -4, not a large positive number.
  EXPECT_EQ(number("ShiftRight(-8, 1)"), -4);
  EXPECT_EQ(number("ShiftRight(-8, -31)"), -4) << "-31 is 1 modulo 32";
  EXPECT_EQ(number("LowUint32(0x12345678)"), 0x5678);
  EXPECT_EQ(number("HighUint32(0x12345678)"), 0x1234);
  // The result is a boolean that tells whether the two masks share a bit: 6 and 3 share 2, while 4
  // and 3 share none.
  EXPECT_TRUE(truth("OperateAnd(6, 3) and not OperateAnd(4, 3)"));
  EXPECT_TRUE(truth("isGatherSkill(107) and not isGatherSkill(108)"));
  EXPECT_TRUE(truth("isManufactureSkill(201) and not isManufactureSkill(200)"));
  EXPECT_TRUE(truth("isItemCanStrengthen(64) and not isItemCanStrengthen(128)"));
  EXPECT_TRUE(truth("isItemCanIllusion(2048) and not isItemCanIllusion(2049)"));
  EXPECT_TRUE(truth("type(GetTickCount()) == 'number'"));

  AccountPoints points{};
  expose("oPoints", &points);
  // Flag numbers wrap modulo 32 as well: 33 sets bit 1 and -1 sets bit 31, which together make
  // 0x80000002.
  ASSERT_TRUE(run("oPoints:markActivityFlag(33, true) oPoints:markActivityFlag(-1, true)"));
  EXPECT_EQ(points.nActivityFlag, 0x80000002u);
  EXPECT_TRUE(truth("oPoints:checkActivityFlag(33) and oPoints:checkActivityFlag(1)"));
  // Flag 1 is the bit that was set as 33, so clearing it leaves bit 31 alone.
  ASSERT_TRUE(run("oPoints:markActivityFlag(1, false)"));
  EXPECT_EQ(points.nActivityFlag, 0x80000000u);

  FriendCard card{};
  // The field is filled to its last byte. The script sees 31 characters, since the last of the 32
  // bytes is kept for the terminator.
  std::memset(card.sName, 'f', sizeof card.sName);
  FriendInfo info{};
  info.friendCard = card;
  expose("oFriend", &info);
  EXPECT_EQ(luabind::object_cast<std::string>(eval("oFriend.friendCard.sName")),
            std::string(31, 'f'));

  // The interval outlives a test, so it is put to its default first and again at the end;
  // otherwise 1234 would remain for later code.
  SetGCCollectTime(kDefaultCollectInterval);
  ASSERT_TRUE(run("SetGCCollectTime(1234)"));
  EXPECT_EQ(scriptCollectInterval(), 1234);
  SetGCCollectTime(kDefaultCollectInterval);
  run("oPoints = nil oFriend = nil");
}

// A friend record filled from its wire bytes: each script property reads
// the bytes at its offset, and the text-message part behind the favours
// stays out of the card's properties.
TEST_F(RegistrationTest, FriendRecordPropertiesReadTheirOffsets) {
  // The bytes start as zeros, so the parts not written below, such as the rest of the name, read
  // as empty.
  uint8_t bytes[sizeof(FriendInfo)] = {};
  // Writes the low byte first, whatever the host's order: put(39, 0x0102, 2) stores 02 at offset
  // 39 and 01 at 40.
  const auto put = [&bytes](size_t at, uint32_t value, size_t width) {
    for (size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
  };
  put(0, 0x01020304, 4);
  std::memcpy(bytes + 4, "Ann", 3);
  // The 4-byte id and the 32-byte name come before this, which puts the job at offset 36. From
  // here on the fields are packed without padding, so the two-byte values start at the odd offsets
  // 39, 41 and 43.
  put(36, 0x05, 1);
  put(37, 42, 1);
  put(38, 1, 1);
  put(39, 0x0102, 2);
  put(41, 0xFFFE, 2);
  put(43, 700, 2);
  put(45, 0x33333333, 4);  // the text-message part's first word
  // The two flags sit behind the whole card. They get different values, so properties that swapped
  // them would fail.
  put(243, 1, 1);
  put(244, 0, 1);
  FriendInfo info{};
  // Copying the bytes over the record tests the native layout itself: a padding byte or a member
  // of another width would shift the fields behind it.
  std::memcpy(&info, bytes, sizeof bytes);
  // The field starts at offset 45, which is not a multiple of 4. The assertion takes its arguments
  // by reference, so the value is first copied to an aligned local.
  const uint32_t smsId = info.friendCard.smsInfo._personalInfo.ID;  // a packed field
  EXPECT_EQ(smsId, 0x33333333u);
  expose("oFriendBytes", &info);
  // 0xFFFE must arrive as 65534; a favour read as a signed 16-bit value would give -2.
  const std::pair<const char*, double> values[] = {
      {"oFriendBytes.friendCard.nDBID", 0x01020304},
      {"oFriendBytes.friendCard.cJob", 5},
      {"oFriendBytes.friendCard.cLvl", 42},
      {"oFriendBytes.friendCard.cSex", 1},
      {"oFriendBytes.friendCard.wMapID", 0x0102},
      {"oFriendBytes.friendCard.wFavorToOther", 0xFFFE},
      {"oFriendBytes.friendCard.wFavorToSelf", 700},
  };
  for (const auto& [expression, value] : values) EXPECT_EQ(number(expression), value) << expression;
  EXPECT_EQ(luabind::object_cast<std::string>(eval("oFriendBytes.friendCard.sName")), "Ann");
  EXPECT_TRUE(truth("oFriendBytes.bOnline"));
  EXPECT_FALSE(truth("oFriendBytes.bManor"));
  run("oFriendBytes = nil");
}

// Reading a card's name leaves the record's bytes as they were: a 31-byte
// name reads whole, and a field without its zero reads its first 31 bytes.
TEST_F(RegistrationTest, FriendCardNameIsReadWithoutWritingTheRecord) {
  struct Case {
    size_t letters;  // of 'n' from offset 0, then zeros
    size_t expected;
  };
  // 31 letters are the longest name that still has its zero behind it. With 32 the field has none,
  // and the name is cut to 31 letters.
  const Case cases[] = {{0, 0}, {5, 5}, {30, 30}, {31, 31}, {32, 31}};
  for (const Case& c : cases) {
    FriendInfo info{};
    info.friendCard.nDBID = 7;
    std::memset(info.friendCard.sName, 'n', c.letters);
    // The snapshot covers the whole record, so a terminator written into the name or its
    // neighbours during the read would show in the memcmp below. The case of 32 letters matters
    // most, since its last byte is not zero.
    uint8_t before[sizeof info];
    std::memcpy(before, &info, sizeof info);
    expose("oReadName", &info);
    EXPECT_EQ(luabind::object_cast<std::string>(eval("oReadName.friendCard.sName")),
              std::string(c.expected, 'n'))
        << c.letters;
    EXPECT_EQ(std::memcmp(before, &info, sizeof info), 0) << c.letters << " letters: written";
  }
  run("oReadName = nil");
}

TEST_F(RegistrationTest, SkillAndLootRecords) {
  SkillInfo skill{};
  // The array counts from 0 while the method names count from 1: func[1] is what GetSkillFunc2
  // returns, and 65535 read as a signed 16-bit number is -1.
  skill.func[1] = 65535;
  skill.func[2] = 17;
  skill.valueX[2] = -9;
  skill._wProperty = 64;
  skill._wNeedTarget = 0x80000000u;
  std::memset(skill.name, 's', sizeof skill.name);
  expose("oSkill", &skill);
  EXPECT_EQ(number("oSkill:GetSkillFunc2()"), -1) << "function ids are i16 to scripts";
  // The three slots are 0 to 2, so 3 and -1 are outside and give 0 instead of reading a
  // neighbouring field.
  EXPECT_EQ(number("oSkill:GetSkillFunc(3)"), 0);
  EXPECT_EQ(number("oSkill:GetSkillFunc(-1)"), 0);
  EXPECT_EQ(number("oSkill:GetSkillValueX(2)"), -9);
  EXPECT_TRUE(truth("oSkill:isSkillAtkM() and not oSkill:isSkillAtkP()"));
  // One shared bit is enough: 196 is 128 + 64 + 4 and meets the property 64, while 1 has no bit in
  // common with it.
  EXPECT_TRUE(truth("oSkill:checkSkillProperty(196) and not oSkill:checkSkillProperty(1)"));
  // The mask comes from native code: a chunk holding the literal -2^31 meets
  // a fault of the script core's constant table (reported apart).
  luabind::globals(LuaManager::getInstance()->getCurrentState())["highBit"] = INT32_MIN;
  // INT32_MIN has the same 32 bits as the 0x80000000 in _wNeedTarget, so the test must compare
  // bits and not the sign of the result.
  EXPECT_TRUE(truth("oSkill:checkNeedTargetType(highBit)"));
  EXPECT_EQ(luabind::object_cast<std::string>(eval("oSkill._sName")), std::string(31, 's'));
  EXPECT_EQ(number("oSkill:GetMaxPROFICIENCY()"), 0) << "no rule installed";
  // The rule is shared by all skills and is not part of the record, so it is removed again after
  // the check. Here level 4 gives 4 * 100 = 400.
  setSkillProficiencyRule([](const SkillInfo& info) { return int32_t{info._cLevel} * 100; });
  skill._cLevel = 4;
  EXPECT_EQ(number("oSkill:GetMaxPROFICIENCY()"), 400);
  setSkillProficiencyRule(nullptr);
  // The write succeeds and keeps the low 16 bits, 70000 - 65536 = 4464; no error tells the script
  // that the number was too large.
  ASSERT_TRUE(run("oSkill._wID = 70000"));
  EXPECT_EQ(uint16_t{skill._wID}, 70000 - 65536);
  EXPECT_FALSE(run("oSkill._wProperty = 1")) << "read-only";

  LootInfo loot{};
  loot._Item.nID = 4321;
  expose("oLoot", &loot);
  // The priority is one byte, so 300 is stored as 300 - 256 = 44, while the value beside it is 32
  // bits wide and keeps 7.
  ASSERT_TRUE(run("oLoot:setPriority(300, 7)"));
  EXPECT_EQ(loot.cPriority, 300 - 256);
  EXPECT_EQ(uint32_t{loot.nPriorityValue}, 7u);
  // The item is embedded in the loot record, so the script reads the nested object's id through
  // its owner.
  EXPECT_EQ(number("oLoot._Item._nID"), 4321);
  EXPECT_FALSE(run("oLoot._ID = 1")) << "read-only";
  run("oSkill = nil oLoot = nil highBit = nil");
}

TEST_F(RegistrationTest, EdgeCasesOfTheOtherParts) {
  EXPECT_EQ(number("ENTITY_TYPE.ENTITY_TYPE_VEHICLE"), 8);
  // The enumerators live in the ENTITY_TYPE table. The bare name must stay undefined, or scripts
  // could come to depend on a second spelling.
  EXPECT_EQ(luabind::type(eval("ENTITY_TYPE_VEHICLE")), LUA_TNIL);
  EXPECT_EQ(number("MAX_ROLEPET_NUM"), 41);
  EXPECT_EQ(number("MAX_ROLEPET_NUM_PET"), 20);
  EXPECT_EQ(number("LUA_MSG_A2SR"), 32);
  // The second argument goes into the high 16 bits and the first into the low ones: 3 * 65536 + 5
  // = 196613.
  EXPECT_EQ(number("taskTransformHypertextID(5, 3)"), 3 * 65536 + 5);
  EXPECT_EQ(number("MAX_TEAM_MEMBER_COUNT"), 5) << "the team constants";
}

}  // namespace
}  // namespace zephrin
