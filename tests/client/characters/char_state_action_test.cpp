// A state change by action follows the state rule: the next state of the
// action from the current one is taken, and the rule's "no transition"
// (1) refuses the action and keeps the state. The local player's form
// with its flag does the same whatever the flag.
#include <gtest/gtest.h>

#include <string>

#include "client/characters/client_char_base.h"
#include "client/characters/client_char_user.h"
#include "kind_points_fixture.h"
#include "state_rule_rows.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharBase;
using client::characters::CClientCharUser;

// Action 20 leads from idle (2) to 4, from 3 to 0, and not from 4; action
// 21 leads nowhere.
constexpr char kStateTable[] = "RULE[20] = { [2] = 4, [3] = 0, [4] = 1 }";

class CharStateActionTest : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    ASSERT_TRUE(setStateRuleRows(L, kStateTable));
  }
  void TearDown() override {
    EXPECT_TRUE(setStateRuleRows(L, ""));
    EXPECT_TRUE(run("c = nil; u = nil; collectgarbage()"));
    KindTest::TearDown();
  }
};

TEST_F(CharStateActionTest, TheRuleGivesTheNextStateOrRefuses) {
  CClientCharBase character(0);
  CClientCharUser user(0);
  luabind::globals(L)["c"] = luabind::object(L, &character);
  luabind::globals(L)["u"] = luabind::object(L, &user);
  struct Case {
    int from, action;
    const char* changed;
    int to;
  };
  const Case cases[] = {
      {2, 20, "true", 4},  {3, 20, "true", 0},  {4, 20, "false", 4},
      {2, 21, "false", 2}, {9, 20, "false", 9},
  };
  const char* const calls[] = {"c:changeStateByAction(%d)", "u:changeStateByAction(%d)",
                               "u:changeStateByActionSend(%d, true)",
                               "u:changeStateByActionSend(%d, false)"};
  for (const char* call : calls) {
    CClientCharBase& target = call[0] == 'c' ? static_cast<CClientCharBase&>(character) : user;
    for (const Case& c : cases) {
      target._eState = c.from;
      char text[64];
      std::snprintf(text, sizeof text, call, c.action);
      EXPECT_EQ(shown(text), c.changed) << text << " from " << c.from;
      EXPECT_EQ(target._eState, c.to) << text << " from " << c.from;
    }
  }
  // The local player only: another character is refused by the binding.
  EXPECT_FALSE(run("return c:changeStateByActionSend(20, true)"));
  EXPECT_EQ(character._eState, 9);
}

}  // namespace
}  // namespace cvchars::test
