// Attributes by name: the type number from "ENUM_ATTRIBUTE_TYPE", the
// global "Attribute" functions with the character's script value, the
// "CallBack" notifications and their "[dallow-...]" lines, and the failures
// that the script-call scope turns into a logged line and 0.0.
#include "actor_fixture.h"
#include "zephrin/lua_enum.h"

namespace cvchars::test {
namespace {

// Drives an actor's attribute methods against small Lua tables and checks two things: what the
// scripts receive and what gets logged. The fixture registers a single type name, and a helper
// installs script functions that record their arguments. Tests then call the actor from C++ and
// compare the recorded calls and the log with exact text. The failure tests break one piece of the
// Lua side at a time. The type enum and the Lua globals are shared state, so what is set up here
// has to be taken down again.
class ActorAttributeTest : public ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    // The enum is reached through a free function, not held by the fixture. The tests' expected 4
    // comes from this entry, and "NOPE" fails because it is not pushed.
    zephrin::attributeTypeEnum().push("EXTRA", 4);
  }
  void TearDown() override {
    // Empties the whole enum, not just "EXTRA", so no type name carries over into another test.
    zephrin::attributeTypeEnum().clear();
    ActorTest::TearDown();
  }
  // "Attribute" whose functions record the unit (shown as U when it is the
  // actor's value), the type, the key and the value.
  RecordingActor& withAttributeScripts(const char* getAnswer) {
    // Each call makes a new actor and points the global U at its unit, so the recorded 'U' refers
    // to the latest actor. Any other unit would be recorded as false.
    RecordingActor& actor = makeActor();
    luabind::globals(L)["U"] = actor._objUnit;
    // getAnswer is pasted in as Lua source after "return", so "12.5" gives the script a number,
    // not a string. The add function also records whether the delta is whole: -3 gives true, 2.5
    // would give false.
    EXPECT_TRUE(run(std::string("Attribute = {\n"
                                "  luaGetEntityAttribute = function(u, t, k, z)\n"
                                "    rec('get', u == U and 'U', t, k, z) return ") +
                    getAnswer +
                    " end,\n"
                    "  luaSetEntityAttribute = function(u, t, k, v)\n"
                    "    rec('set', u == U and 'U', t, k, v) end,\n"
                    "  luaAddEntityAttribute = function(u, t, k, d) rec('add', u == U and 'U', "
                    "t, k, d, d == math.floor(d)) end}"));
    return actor;
  }
  // Drops the global reference to the actor's unit. The test framework does not call this by
  // itself, so a test that sets U calls it at its end.
  void TearDownUnit() { EXPECT_TRUE(run("U = nil")); }
};

TEST_F(ActorAttributeTest, ReadSetAndAddPassTheTypeNumberKeyAndValue) {
  RecordingActor& actor = withAttributeScripts("12.5");
  EXPECT_EQ(actor.getNumberAttributeByName("EXTRA", "_nRunSpeed"), 12.5);
  EXPECT_EQ(actor.getAttributeByName("EXTRA", "_nStr"), 12.5);
  actor.setAttributeByName("EXTRA", "_nRace", 2.5);
  actor.addAttributeByName("EXTRA", "_nComa", -3);
  // The 4 shows that the name "EXTRA" was turned into its number before the call. The readers also
  // get a fourth argument, 0.
  EXPECT_EQ(calls(), (std::vector<std::string>{"get U 4 _nRunSpeed 0", "get U 4 _nStr 0",
                                               "set U 4 _nRace 2.5", "add U 4 _nComa -3 true"}));
  EXPECT_EQ(lineCount(), 0);
  TearDownUnit();
}

TEST_F(ActorAttributeTest, ReaderAnswersZeroForEveryMissingPiece) {
  struct Case {
    const char* name;
    const char* setup;
    const char* type;
    const char* line;
  };
  // Each setup runs after the working scripts are installed and breaks one thing; the empty one
  // leaves them intact. The string '5' is refused although Lua could convert it, so the answer's
  // type is what counts. The raising case lists only the start of its line, because Lua adds the
  // chunk position to the message.
  const Case cases[] = {
      {"unknown type", "", "NOPE",
       "[dallow-ActorLua-Attribute-]:getNumberAttributeByName,sAtrTypeName=NOPE is not index of "
       " Attribute.ENUM_ATTRIBUTE_TYPE in LUA\t\n"},
      {"no Attribute", "Attribute = nil", "EXTRA",
       "[dallow-ActorLua-Attribute-]:getNumberAttributeByName,_objActor._tAttribute is not a "
       "table in LUA\t\n"},
      {"no reader", "Attribute.luaGetEntityAttribute = nil", "EXTRA",
       "[dallow-ActorLua-Attribute-]:getNumberAttributeByName,luaGetEntityAttribute is not "
       "function in lua\t\n"},
      {"answer \"5\"", "Attribute.luaGetEntityAttribute = function() return '5' end", "EXTRA",
       "[dallow-ActorLua-Attribute-]:getNumberAttributeByName,resaultObj is not a number\t\n"},
      {"answer nil", "Attribute.luaGetEntityAttribute = function() end", "EXTRA",
       "[dallow-ActorLua-Attribute-]:getNumberAttributeByName,resaultObj is not a number\t\n"},
      {"raising reader", "Attribute.luaGetEntityAttribute = function() error('bad key') end",
       "EXTRA", "[LUA]error occurred when call ActorLua::getNumberAttributeByName. bug: [string"},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.name);
    // The scripts are installed again every round, since an earlier case may have removed the
    // table or its reader.
    RecordingActor& actor = withAttributeScripts("1");
    ASSERT_TRUE(run(entry.setup));
    ASSERT_TRUE(run("calls = {}"));
    log_.clear();
    EXPECT_EQ(actor.getNumberAttributeByName(entry.type, "_nRace"), 0.0);
    EXPECT_EQ(linesWith(entry.line), 1);
    // In the unknown type case the recording reader is still in place, so an empty list proves the
    // script was not reached.
    EXPECT_TRUE(calls().empty());
  }
  TearDownUnit();
}

TEST_F(ActorAttributeTest, WritersLogTheirOwnLines) {
  RecordingActor& actor = withAttributeScripts("1");
  actor.setAttributeByName("NOPE", "_nRace", 1);
  actor.addAttributeByName("NOPE", "_nRace", 1);
  // A missing function and one replaced by a number must give the same complaint, so each writer
  // gets one of the two.
  ASSERT_TRUE(run("Attribute.luaSetEntityAttribute = nil; Attribute.luaAddEntityAttribute = 3"));
  actor.setAttributeByName("EXTRA", "_nRace", 1);
  actor.addAttributeByName("EXTRA", "_nRace", 1);
  ASSERT_TRUE(run("Attribute = 7"));
  actor.addAttributeByName("EXTRA", "_nRace", 1);
  // The writers' wording differs from the reader's ("is not a function in LUA" against "is not
  // function in lua"), so these texts cannot be shared.
  for (const char* line :
       {"[dallow-ActorLua-Attribute-]:setAttributeByName,sAtrTypeName=NOPE is not index of  "
        "Attribute.ENUM_ATTRIBUTE_TYPE in LUA\t\n",
        "[dallow-ActorLua-Attribute-]:addAttributeByName,sAtrTypeName=NOPE is not index of  "
        "Attribute.ENUM_ATTRIBUTE_TYPE in LUA\t\n",
        "[dallow-ActorLua-Attribute-]:setAttributeByName,luaSetEntityAttribute is not a function "
        "in LUA\t\n",
        "[dallow-ActorLua-Attribute-]:addAttributeByName,luaAddEntityAttribute is not a function "
        "in LUA\t\n",
        "[dallow-ActorLua-Attribute-]:addAttributeByName,_objActor._tAttribute is not a table in "
        "LUA\t\n"})
    EXPECT_EQ(linesWith(line), 1) << line;
  EXPECT_TRUE(calls().empty());
  TearDownUnit();
}

TEST_F(ActorAttributeTest, NotificationsPassTheFirstEquipmentSetAndEverySkill) {
  RecordingActor& actor = makeActor();
  luabind::globals(L)["U"] = actor._objUnit;
  // Lua gives each loop pass its own n, so each of the four functions records its own name.
  ASSERT_TRUE(
      run("CallBack = {}\n"
          "for _, n in ipairs({'AddEquip', 'RemoveEquip', 'AddSkill', 'RemoveSkill'}) do\n"
          "  CallBack['luaSetActorLuaAttributeBy' .. n] = function(u, v) rec(n, u == U, v) end\n"
          "end"));
  actor.setAttributeByAddEquip(13);
  actor.setAttributeByAddEquip(14);
  actor.setAttributeByRemoveEquip(20);
  actor.setAttributeByRemoveEquip(-1);
  actor.setAttributeByAddSkill(9001);
  actor.setAttributeByRemoveSkill(-5);
  // Of the equipment values, 13 and -1 arrive while 14 and 20 are dropped, and the zero line count
  // below shows that dropping is silent. Skill values have no such cut here: 9001 and -5 both
  // pass.
  EXPECT_EQ(calls(), (std::vector<std::string>{"AddEquip true 13", "RemoveEquip true -1",
                                               "AddSkill true 9001", "RemoveSkill true -5"}));
  EXPECT_EQ(lineCount(), 0);
  TearDownUnit();
}

TEST_F(ActorAttributeTest, NotificationFailuresAreLogged) {
  RecordingActor& actor = makeActor();
  // Only the AddSkill function exists, and it raises. One table thus covers both the three missing
  // functions and a script error.
  ASSERT_TRUE(run("CallBack = {luaSetActorLuaAttributeByAddSkill = function() error('x') end}"));
  actor.setAttributeByAddEquip(1);
  actor.setAttributeByRemoveEquip(1);
  actor.setAttributeByAddSkill(1);
  actor.setAttributeByRemoveSkill(1);
  EXPECT_EQ(linesWith("[dallow-ActorLua-Attribute-]:setAttributeByAddEquip,"
                      "luaSetActorLuaAttributeByAddEquip is not function in lua\t\n"),
            1);
  EXPECT_EQ(linesWith("[dallow-ActorLua-Attribute-]:setAttributeByRemoveEquip,"
                      "luaSetActorLuaAttributeByRemoveEquip is not function in lua\t\n"),
            1);
  EXPECT_EQ(linesWith("[dallow-ActorLua-Attribute-]:setAttributeByRemoveSkill,"
                      "luaSetActorLuaAttributeByRemoveSkill is not function in lua\t\n"),
            1);
  EXPECT_EQ(linesWith(failureLine("ActorLua::setAttributeByAddSkill", "[string")), 1);
  // A "CallBack" that is not a table is a failed call, not a raw error.
  ASSERT_TRUE(run("CallBack = 3"));
  // Clears the earlier AddSkill failure, so the count below covers only the call made with the
  // number in place.
  log_.clear();
  actor.setAttributeByAddSkill(1);
  EXPECT_EQ(linesWith(failureLine("ActorLua::setAttributeByAddSkill",
                                  "attempt to index global 'CallBack' (a number value)")),
            1);
}

}  // namespace
}  // namespace cvchars::test
