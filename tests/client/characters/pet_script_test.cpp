// A pet slot as the pet scripts see it: the record's own values, the
// energy and maxima read from and written to the actor's attribute table,
// the monster record's race and class, the fixed type and sex, the local
// player as master; and the pet character's class with "PETINDEX_ERR".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actor_fixture.h"
#include "client/characters/client_char_pet.h"
#include "client/characters/client_pet_data.h"
#include "zephrin/lua_enum.h"

namespace cvchars::test {
namespace {

using client::characters::ClientPetData;

class PetScriptTest : public CharClassTest {
 protected:
  void SetUp() override {
    CharClassTest::SetUp();
    static const bool registered = [] {
      lua_State* state = LuaManager::getInstance()->getMainState();
      if (luabind::type(luabind::globals(state)["PetData"]) == LUA_TNIL)
        zephrin::registerPetRecords(state);
      client::characters::regPetLua();
      return true;
    }();
    (void)registered;
    zephrin::attributeTypeEnum().push("EXTRA", 4);
  }
  void TearDown() override {
    zephrin::attributeTypeEnum().clear();
    EXPECT_TRUE(run("pet = nil; actor = nil"));
    CharClassTest::TearDown();
  }
};

TEST_F(PetScriptTest, RecordValuesAndActorAttributes) {
  ClientPetData pet;
  pet.petData._cLevel = 12;
  pet.petData._nHP = 40;
  pet.petData._nMP = 9;
  // The actor's attribute table keeps its values by group and name.
  ASSERT_TRUE(
      run("actor = { _tAttribute = { v = {[4] = {_nEP = 3, _nHPMax = 80.7}},\n"
          "  get = function(self, g, k) return self.v[g] and self.v[g][k] end,\n"
          "  set = function(self, g, k, x) self.v[g] = self.v[g] or {} self.v[g][k] = x end } }"));
  pet._Actor = luabind::globals(L)["actor"];
  luabind::globals(L)["pet"] = &pet;
  struct Case {
    const char* expression;
    int expected;
  };
  const Case reads[] = {
      {"pet.Level", 12}, {"pet.HP", 40},
      {"pet.MP", 9},     {"pet.EP", 3},
      {"pet.MaxHP", 80}, {"pet.MaxMP", 0},
      {"pet.MaxEP", 0},  {"pet._nType", 4},
      {"pet.Sex", 1},    {"pet.petData._cLevel", 12},
  };
  for (const Case& c : reads) EXPECT_EQ(value<int>(c.expression), c.expected) << c.expression;
  EXPECT_TRUE(run("pet.Level = 13 pet.HP = 41 pet.MaxMP = 55 pet.EP = 4"));
  EXPECT_EQ(int{pet.petData._cLevel}, 13);
  EXPECT_EQ(int{pet.petData._nHP}, 41);
  EXPECT_EQ(value<int>("actor._tAttribute.v[4]._nLevel"), 13);
  EXPECT_EQ(value<int>("pet.MaxMP + pet.EP"), 59);
  // The record is the slot's own, not a copy.
  EXPECT_TRUE(run("record = pet.petData"));
  pet.petData._nHP = 50;
  EXPECT_EQ(value<int>("record._nHP"), 50);
  EXPECT_TRUE(run("record = nil"));
  EXPECT_EQ(value<std::string>("type(pet:getISkillDB())"), "nil");
  // No local player: no master.
  EXPECT_EQ(value<std::string>("type(pet:getMaster())"), "nil");
}

// Without an actor table, or with one that raises, the attributes read 0
// and writes change nothing else.
TEST_F(PetScriptTest, AttributesWithoutAUsableActorReadZero) {
  ClientPetData pet;
  pet.petData._cLevel = 2;
  luabind::globals(L)["pet"] = &pet;
  EXPECT_EQ(value<int>("pet.MaxHP"), 0);
  EXPECT_TRUE(run("pet.Level = 3"));
  EXPECT_EQ(int{pet.petData._cLevel}, 3);
  ASSERT_TRUE(
      run("actor = { _tAttribute = { get = function() error('broken') end,\n"
          "                          set = function() error('broken') end } }"));
  pet._Actor = luabind::globals(L)["actor"];
  log_.clear();
  EXPECT_EQ(value<int>("pet.MaxHP"), 0);
  EXPECT_TRUE(run("pet.MaxHP = 5"));
  EXPECT_EQ(linesWith(failureLine("getAttribute", "")), 1);
  EXPECT_EQ(linesWith(failureLine("setAttribute", "")), 1);
  // A value that is no int reads as 0.
  ASSERT_TRUE(run("actor._tAttribute.get = function() return 1e300 end"));
  EXPECT_EQ(value<int>("pet.MaxHP"), 0);
}

// A slot made new holds itself in its actor; a copy or an assignment takes
// the record and the actor but never the unit; release drops both.
TEST_F(PetScriptTest, TheSlotsUnitNamesTheSlotItself) {
  ClientPetData pet;
  pet.petData._nMobID = 9;
  ASSERT_TRUE(pet.init());
  EXPECT_EQ(+pet.petData._nMobID, 0);
  ASSERT_TRUE(pet._pUnit.is_valid());
  luabind::globals(L)["actor"] = pet._Actor;
  pet.petData._cLevel = 21;
  EXPECT_EQ(value<int>("actor._pUnit.Level"), 21);
  EXPECT_EQ(value<std::string>("type(next(actor, next(actor)))"), "nil");  // "_pUnit" only

  const ClientPetData copy(pet);
  EXPECT_FALSE(copy._pUnit.is_valid());
  EXPECT_EQ(int{copy.petData._cLevel}, 21);
  ClientPetData other;
  ASSERT_TRUE(other.init());
  other = pet;
  other.petData._cLevel = 5;
  luabind::globals(L)["pet"] = other.unit();
  EXPECT_EQ(value<int>("pet.Level"), 5);
  EXPECT_EQ(value<int>("actor._pUnit.Level"), 21);
  // A slot without a unit is handed as a fresh userdata of itself.
  ClientPetData plain;
  plain.petData._cLevel = 8;
  luabind::globals(L)["pet"] = plain.unit();
  EXPECT_EQ(value<int>("pet.Level"), 8);

  pet.release();
  EXPECT_FALSE(pet._Actor.is_valid());
  EXPECT_FALSE(pet._pUnit.is_valid());
  EXPECT_EQ(int{pet.petData._cLevel}, 21);
}

TEST_F(PetScriptTest, PetCharacterClassAndNoPetIndex) {
  EXPECT_EQ(value<int>("PETINDEX_ERR"), 127);
  client::characters::CClientCharPet pet(0, false);
  luabind::globals(L)["pet"] = static_cast<client::characters::CClientCharBase*>(&pet);
  EXPECT_EQ(value<std::string>("type(ClientPet)"), "userdata");
  EXPECT_EQ(value<int>("pet._nType"), 3);
  EXPECT_FALSE(run("local p = ClientPet()"));
}

}  // namespace
}  // namespace cvchars::test
