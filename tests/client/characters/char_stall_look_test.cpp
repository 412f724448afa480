// The stall look: a player or the local player keeping a stall shows its
// stall line over the head while it is in sight and its stall board while
// it is out of sight; every other character or state shows neither, and a
// missing line or board is skipped.
#include <gtest/gtest.h>

#include <string>

#include "char_layout_fixture.h"
#include "orvix/engine/ntransform.h"

namespace cvchars::test {
namespace {

using client::characters::CHARTYPE_NPC;
using client::characters::CHARTYPE_PET;
using client::characters::CHARTYPE_PLAYER;
using client::characters::CHARTYPE_USER;

constexpr int32_t kStall = 10;
constexpr int32_t kIdle = 2;

TEST_F(CharLayoutTest, TheStallLookFollowsKindStateAndSight) {
  struct Case {
    const char* name;
    int32_t type, state;
    bool visible, transform;
    bool lineShown, boardShown;
  };
  const Case cases[] = {
      {"a player keeping a stall in sight", CHARTYPE_PLAYER, kStall, true, true, true, false},
      {"the user keeping a stall in sight", CHARTYPE_USER, kStall, true, true, true, false},
      {"a hidden stall keeper", CHARTYPE_PLAYER, kStall, false, true, false, true},
      {"a stall keeper without a transform", CHARTYPE_USER, kStall, true, false, false, true},
      {"a player out of the stall", CHARTYPE_PLAYER, kIdle, true, true, false, false},
      {"a hidden player out of the stall", CHARTYPE_PLAYER, kIdle, false, true, false, false},
      {"an NPC in the stall state", CHARTYPE_NPC, kStall, true, true, false, false},
      {"a hidden pet in the stall state", CHARTYPE_PET, kStall, false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayoutChar& keeper = character();
    keeper._nCharType = c.type;
    keeper._eState = c.state;
    keeper._bVisible = c.visible ? 1 : 0;
    keeper._transform =
        c.transform
            ? orvix::utils::AutoRef<orvix::engine::Ntransform>(q5Kernel_CreateObject("Ntransform"))
            : nullptr;
    keeper._aSceneNodes[2] = line("My stall");
    keeper._stallBoard = label();
    ASSERT_TRUE(keeper._aSceneNodes[2] && keeper._stallBoard);
    // Each starts from the opposite of what the case shows.
    keeper._aSceneNodes[2]->setShow(c.lineShown ? 0 : 1);
    keeper._stallBoard->setVisible(!c.boardShown);
    keeper.refreshStallLook();
    EXPECT_EQ(keeper._aSceneNodes[2]->getShow(), c.lineShown ? 1 : 0);
    EXPECT_EQ(keeper._stallBoard->isVisible(), c.boardShown);
    keeper._stallBoard = nullptr;
    keeper._aSceneNodes[2] = nullptr;
    keeper._transform = nullptr;
  }
  // Without the line or the board the other still follows.
  LayoutChar& keeper = character();
  keeper._nCharType = CHARTYPE_PLAYER;
  keeper._eState = kStall;
  keeper._bVisible = 0;
  keeper._stallBoard = label();
  keeper._stallBoard->setVisible(false);
  keeper.refreshStallLook();
  EXPECT_TRUE(keeper._stallBoard->isVisible());
  keeper._stallBoard = nullptr;
  keeper._aSceneNodes[2] = line("");
  keeper._bVisible = 1;
  keeper._transform =
      orvix::utils::AutoRef<orvix::engine::Ntransform>(q5Kernel_CreateObject("Ntransform"));
  keeper._aSceneNodes[2]->setShow(0);
  keeper.refreshStallLook();
  EXPECT_EQ(keeper._aSceneNodes[2]->getShow(), 1);
  keeper._aSceneNodes[2] = nullptr;
  keeper._transform = nullptr;
}

}  // namespace
}  // namespace cvchars::test
