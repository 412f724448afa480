// The members of "ClientChar" and "ClientUser" whose operations are not
// built yet: each gives its neutral result, changes nothing the scripts can
// read, and writes its one "not there yet" line however often it is called.
#include <sstream>
#include <string>
#include <vector>

#include "client/characters/character_points.h"
#include "client/characters/client_char_base.h"
#include "client/characters/client_char_user.h"
#include "kind_points_fixture.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharBase;
using client::characters::CClientCharUser;

class AbsentMembersTest : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    world_.user = &user_;
    luabind::globals(L)["c"] = luabind::object(L, &character_);
    luabind::globals(L)["u"] = luabind::object(L, &user_);
  }
  void TearDown() override {
    EXPECT_TRUE(run("c = nil; u = nil; got = nil; collectgarbage()"));
    KindTest::TearDown();
  }

  CClientCharBase character_{0};
  CClientCharUser user_{0};
};

struct AbsentCase {
  const char* point;  // the class whose notes take the line
  const char* name;
  const char* call;
  const char* neutral;  // as tostring shows it, "nothing" for no value
};

// The call's one result as tostring shows it, or "nothing" when it gives
// no value at all.
std::string answered(const std::string& call) {
  return "(function(...) if select('#', ...) == 0 then return 'nothing' end "
         "return tostring((...)) end)(" +
         call + ")";
}

// The members that were the last neutral ones answer for real now: the
// world entry's and the last leave's calendar seconds, with no "not there
// yet" line, and no neutral member is left in the census.
TEST_F(AbsentMembersTest, TheLastNeutralMembersAnswerWithoutTheirLine) {
  for (int round = 0; round < 2; ++round)
    for (const char* call : {"u:getUserLastLogoutTime()", "u:getUserLastLogInTime()"})
      EXPECT_EQ(value<std::string>(answered(call)).find("nothing"), std::string::npos) << call;
  EXPECT_EQ(linesWith(" is not there yet: "), 0);
  EXPECT_TRUE(client::characters::neutralMemberPoints().empty());
  // Nothing else was asked of the character kinds' points.
  EXPECT_EQ(points_.take(), std::vector<std::string>{});
}

// The definitions of a class member as the call without arguments lists
// them: one candidate line each after the refusal's first line; -1 when
// the class has no member of the name or the call is not refused.
int definitionsOf(const std::string& refusal) {
  if (refusal.rfind("No matching overload found", 0) != 0) return -1;
  int candidates = 0;
  std::istringstream lines(refusal);
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) candidates += line.empty() ? 0 : 1;
  return candidates;
}

// Each neutral member's census row is its class's one definition of the
// name: a member built elsewhere under the name while its neutral row
// stays would be a second definition (and a census entry that lies).
TEST_F(AbsentMembersTest, EachNeutralRowIsTheOnlyDefinitionOfItsMember) {
  const std::vector<client::characters::NeutralMemberPoint> points =
      client::characters::neutralMemberPoints();
  for (const client::characters::NeutralMemberPoint& point : points) {
    // The member read from an object of its class ("c" a character, "u"
    // the local player), called with no object at all.
    const std::string name = point.name;
    const size_t dot = name.find('.');
    const std::string object = name.substr(0, dot) == "ClientUser" ? "u" : "c";
    const std::string member = object + "." + name.substr(dot + 1);
    const std::string refusal =
        value<std::string>("(function() local member = " + member +
                           " if member == nil then return 'no member' end "
                           "local ok, why = pcall(member) "
                           "if ok then return 'taken' end return tostring(why) end)()");
    EXPECT_EQ(definitionsOf(refusal), 1) << name << ": " << refusal;
  }
}

// Members that were built leave the list: their census entry is gone.
TEST_F(AbsentMembersTest, BuiltMembersAreNotListed) {
  for (const client::characters::NeutralMemberPoint& point :
       client::characters::neutralMemberPoints()) {
    EXPECT_STRNE(point.name, "ClientUser.resetSynchronizeState");
    EXPECT_STRNE(point.name, "ClientChar.useSkillAsAbility");
    EXPECT_STRNE(point.name, "ClientUser.luaExtDataOK");
    EXPECT_STRNE(point.name, "ClientChar.RefreshEquip");
    EXPECT_STRNE(point.name, "ClientChar.Cosplay");
    EXPECT_STRNE(point.name, "ClientChar.addCosplay");
    EXPECT_STRNE(point.name, "ClientChar.removeCosplay");
    EXPECT_STRNE(point.name, "ClientUser.getUserLastLogInTime");
    EXPECT_STRNE(point.name, "ClientUser.getUserLastLogoutTime");
  }
}

// Only the local player has its members; a plain character refuses them
// as an unmatched call, without a line.
TEST_F(AbsentMembersTest, UserMembersRefusedOnOtherCharacters) {
  for (const char* call : {"c:getOnlineTime()", "c:luaExtDataOK()", "c:GetFatigueType()"}) {
    EXPECT_FALSE(run(std::string("got = ") + call)) << call;
  }
  EXPECT_EQ(linesWith("[ClientUser] "), 0);
}

}  // namespace
}  // namespace cvchars::test
