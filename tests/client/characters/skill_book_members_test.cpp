// The script members that the skill book answers through the characters'
// hooks: "ClientChar"'s record of a learned entry and "ClientPetData"'s
// skill database. Without hooks both are nil and no member writes a "not
// there yet" line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "client/characters/client_char_base.h"
#include "client/characters/client_char_pet.h"
#include "client/characters/client_pet_data.h"
#include "client/characters/skill_book_hooks.h"
#include "kind_points_fixture.h"
#include "zephrin/game_records.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharBase;
using client::characters::ClientPetData;

// A skill database of one record, skill 7 at level 2.
class OneRecordDB : public zephrin::ISkillDB {
 public:
  OneRecordDB() {
    record._wID = 7;
    record._cLevel = 2;
    std::snprintf(record.name, sizeof record.name, "%s", "Slash");
  }
  const zephrin::SkillInfo* getSkillInfo(uint16_t id, uint8_t level) override {
    return id == 7 && level == 2 ? &record : nullptr;
  }
  zephrin::SkillInfo record{};
};

int recordId(const zephrin::SkillInfo& skill) { return skill._wID; }
int recordLevel(const zephrin::SkillInfo& skill) { return skill._cLevel; }
std::string recordName(const zephrin::SkillInfo& skill) { return skill.name; }

class SkillBookMembersTest : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    // The skill records' script classes (the part of them these tests
    // read) and the pets' classes, once for the process.
    static const bool registered = [] {
      lua_State* state = LuaManager::getInstance()->getMainState();
      if (luabind::type(luabind::globals(state)["ISkillDB"]) == LUA_TNIL)
        luabind::module(state)[luabind::class_<zephrin::SkillInfo>("SkillInfo")
                                   .property("_wID", &recordId)
                                   .property("_cLevel", &recordLevel)
                                   .property("_sName", &recordName),
                               luabind::class_<zephrin::ISkillDB>("ISkillDB")
                                   .def("getSkillInfo", &zephrin::ISkillDB::getSkillInfo)];
      if (luabind::type(luabind::globals(state)["PetData"]) == LUA_TNIL)
        zephrin::registerPetRecords(state);
      client::characters::regPetLua();
      return true;
    }();
    (void)registered;
    luabind::globals(L)["c"] = luabind::object(L, &character_);
    luabind::globals(L)["pet"] = &pet_;
  }
  void TearDown() override {
    client::characters::setSkillBookHooks({});
    EXPECT_TRUE(run("c = nil pet = nil collectgarbage()"));
    KindTest::TearDown();
  }
  void hook() {
    client::characters::SkillBookHooks hooks;
    hooks.skillDB = [this]() -> zephrin::ISkillDB* { return &db_; };
    hooks.skillInfoByIndex = [this](int32_t index) -> const zephrin::SkillInfo* {
      ++asked_;
      return index == 3 ? &db_.record : nullptr;
    };
    client::characters::setSkillBookHooks(std::move(hooks));
  }

  CClientCharBase character_{0};
  ClientPetData pet_;
  OneRecordDB db_;
  int asked_ = 0;
};

TEST_F(SkillBookMembersTest, TheMembersAnswerTheBooksRecordsAndDatabase) {
  hook();
  EXPECT_EQ(value<int>("c:getSkillInfoByIndex(3)._wID"), 7);
  EXPECT_EQ(value<std::string>("c:getSkillInfoByIndex(3)._sName"), "Slash");
  EXPECT_EQ(value<std::string>("type(c:getSkillInfoByIndex(4))"), "nil");
  EXPECT_EQ(value<std::string>("type(c:getSkillInfoByIndex(-1))"), "nil");
  EXPECT_EQ(asked_, 4);
  EXPECT_EQ(value<int>("pet:getISkillDB():getSkillInfo(7, 2)._cLevel"), 2);
  EXPECT_EQ(value<std::string>("type(pet:getISkillDB():getSkillInfo(7, 3))"), "nil");
}

TEST_F(SkillBookMembersTest, WithoutHooksBothAreNilAndNothingIsNoted) {
  EXPECT_EQ(value<std::string>("type(c:getSkillInfoByIndex(0))"), "nil");
  EXPECT_EQ(value<std::string>("type(pet:getISkillDB())"), "nil");
  EXPECT_EQ(linesWith("not there yet"), 0);
  // Hooks given and taken away again.
  hook();
  client::characters::setSkillBookHooks({});
  EXPECT_EQ(client::characters::skillBookDB(), nullptr);
  EXPECT_EQ(client::characters::skillBookInfoByIndex(3), nullptr);
}

}  // namespace
}  // namespace cvchars::test
