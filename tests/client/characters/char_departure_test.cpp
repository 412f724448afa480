// Script objects that outlive their character: a script that kept one
// after the character was destroyed reaches nothing of it. A member called
// on it raises "character has left the world", a member that takes it as
// an argument sees nil; the character's own destroy script still reads it.
// Under the sanitizers a freed character read through such an object fails.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actor_fixture.h"
#include "client/characters/client_char_user.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharBase;
using client::characters::CClientCharUser;

class CharDepartureTest : public CharClassTest {
 protected:
  void TearDown() override {
    EXPECT_TRUE(run("kept = nil; keptBase = nil; other = nil; bag = nil; outcome = nil"));
    CharClassTest::TearDown();
  }
  // Runs the chunk protected; the error text, or "ok: " and its result.
  std::string outcome(const std::string& chunk) {
    const std::string wrapped = "local ok, r = pcall(function() " + chunk +
                                " end)\n"
                                "outcome = ok and ('ok: ' .. tostring(r)) or tostring(r)";
    if (!run(wrapped)) return "<chunk failed>";
    return luabind::object_cast<std::string>(luabind::globals(L)["outcome"]);
  }
};

TEST_F(CharDepartureTest, ObjectsKeptPastTheCharacterReachNothingOfIt) {
  CClientCharBase other(0);
  other._vPosition.Set(3.0f, 0.0f, 4.0f);
  auto user = std::make_unique<CClientCharUser>(0);
  user->Name = "Mira";
  user->_vPosition.Set(0.0f, 0.0f, 0.0f);
  define(*user, "function A.destroy(self) rec('destroy', self._pUnit.Name) end");
  luabind::globals(L)["kept"] = user.get();
  luabind::globals(L)["keptBase"] = static_cast<CClientCharBase*>(user.get());
  luabind::globals(L)["other"] = &other;
  EXPECT_TRUE(run("bag = CClientCharBaseVector() bag:push_back(kept) bag:push_back(other)"));
  // While the character lives, both objects reach it.
  EXPECT_EQ(outcome("return kept.Name .. keptBase.Level"), "ok: Mira1");
  EXPECT_EQ(outcome("return other:getDistance(kept)"), "ok: 5");
  user.reset();
  // Its own destroy script ran while it still was in the world.
  EXPECT_EQ(calls(), (std::vector<std::string>{"destroy Mira"}));
  const std::string left = "character has left the world";
  struct Case {
    const char* chunk;
    std::string expected;
  };
  const Case cases[] = {
      // Properties, read and written, of each class the object is seen as.
      {"return kept.Name", left},
      {"kept.Name = 'Tala'", left},
      {"return keptBase.HP", left},
      {"keptBase.HP = 10", left},
      // Members of the class itself, of its bases and of the actor.
      {"return kept:GetCharType()", left},
      {"return keptBase:isInTeam()", left},
      {"kept:stand(1)", left},
      {"return kept == keptBase", left},
      // Where it is an argument it is nil: no distance, nothing to walk to.
      {"return other:getDistance(kept)", "ok: 0"},
      {"return other:moveToTarget(keptBase, 1.0)", "ok: false"},
      {"return other:isTargetFront(kept, 45)", "ok: false"},
      // Where another class is asked for, it matches nothing.
      {"return other:setHeadIcon(1, kept)", "No matching overload found*"},
      {"return other:SetDir(kept)", "No matching overload found*"},
  };
  for (const Case& c : cases) {
    const std::string got = outcome(c.chunk);
    if (c.expected.back() == '*')
      EXPECT_EQ(got.substr(0, c.expected.size() - 1), c.expected.substr(0, c.expected.size() - 1))
          << c.chunk;
    else
      EXPECT_EQ(got, c.expected) << c.chunk;
  }
  // A collection drops it from its count and its walk.
  EXPECT_EQ(outcome("local names = {} for c in bag.iter do names[#names + 1] = c.Height > 1 and "
                    "'tall' or 'short' end return bag:size() .. ' ' .. table.concat(names, ',')"),
            "ok: 1 tall");
  // The live character is untouched by all of it.
  EXPECT_EQ(outcome("return other:getDistance(other)"), "ok: 0");
  EXPECT_EQ(outcome("return other.Height > 1"), "ok: true");
}

}  // namespace
}  // namespace cvchars::test
