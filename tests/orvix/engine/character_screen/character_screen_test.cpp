// A simple character drawn by the OpenGL device through the view under
// Xvfb: a scene file holds one "Ncharsimple" NPC of the test figure, whose
// arm swings in a cycle of its own. At two animation times the frames
// differ only around the arm, and each matches a coverage mask the test
// computes by skinning the same vertices with the character library and
// projecting them, within two pixels along edges. A bone rotation set
// through "OVCharacter" turns the arm on screen, and switching "curshow"
// swaps the drawn mesh. The NPC draws through its real material: the
// character material script of the test data makes it from the show's PNG
// skin, and the frames carry that skin's colour.
#include "npc_screen_fixture.h"

namespace orvix::test {
namespace {

using namespace orvix::engine;

TEST_F(CharacterScreen, TwoAnimationTimesDifferAroundTheArmOnly) {
  ASSERT_NO_FATAL_FAILURE(openScene());
  // The cycle starts; the mixer's first update only learns its duration.
  view_.updateScene(2, 0.05f);
  const Mask first = settled();
  ASSERT_NE(npc_->getModel(), nullptr);
  const Mask firstMask = CoverageMask(npc_->getModel());
  EXPECT_GT(Count(firstMask), 200) << "the figure is on screen";
  EXPECT_LE(MaskMismatches(first, firstMask), 0);
  // Every lit pixel away from the edges has the skin's colour: the
  // material came from the script's factory with the PNG texture.
  int inner = 0, otherColour = 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      if (NearValue(firstMask, x, y, 0)) continue;
      ++inner;
      if (!skinAt(x, y)) ++otherColour;
    }
  EXPECT_GT(inner, 30);
  EXPECT_EQ(otherColour, 0);

  view_.updateScene(3, 0.5f);  // a quarter of the swing
  const Mask second = settled();
  const Mask secondMask = CoverageMask(npc_->getModel());
  EXPECT_LE(MaskMismatches(second, secondMask), 0);
  // Every changed pixel lies near the arm at one time or the other: the
  // torso stays where it was.
  int changed = 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const size_t i = static_cast<size_t>(y * kSide + x);
      if (first[i] == second[i]) continue;
      ++changed;
      EXPECT_TRUE(NearValue(firstMask, x, y, 1) || NearValue(secondMask, x, y, 1)) << x << "," << y;
      // The torso's columns (engine x -0.1 .. 0.1) hold no change.
      const float engineX = kLeft + (x + 0.5f) / kSide * (kRight - kLeft);
      EXPECT_GT(engineX, 0.15f) << x << "," << y;
    }
  EXPECT_GT(changed, 20) << "the arm moved";
}

TEST_F(CharacterScreen, BoneRotationThroughTheScriptTurnsTheArm) {
  ASSERT_NO_FATAL_FAILURE(openScene());
  npc_->setAttribCycle("");
  const Mask rest = settled();
  lua_State* L = LuaManager::getInstance()->getMainState();
  luabind::globals(L)["npcObject"] =
      orvix::kernel::AutorefObject(static_cast<orvix::kernel::q5Object*>(npc_));
  ASSERT_TRUE(LuaManager::getInstance()->DoString(
      "local npc = AutorefObject2Character(npcObject)\n"
      "assert(npc:setBoneRotation('upperarm', Vector3f(0, 0, 1.0)))\n"
      "npcObject = nil"));
  view_.updateScene(2, 0.05f);
  const Mask turned = settled();
  const Mask mask = CoverageMask(npc_->getModel());
  EXPECT_LE(MaskMismatches(turned, mask), 0);
  EXPECT_NE(Count(rest), 0);
  int changed = 0;
  for (size_t i = 0; i < rest.size(); ++i) changed += rest[i] != turned[i];
  EXPECT_GT(changed, 20);
}

TEST_F(CharacterScreen, SwitchingTheShowSwapsTheMesh) {
  ASSERT_NO_FATAL_FAILURE(openScene());
  npc_->setAttribCycle("");
  settled();
  npc_->setAttribCurShow(1);
  const Mask head = settled();
  const Mask mask = CoverageMask(npc_->getModel());
  EXPECT_LE(MaskMismatches(head, mask), 0);
  // Engine (0, 1.9) is the head's centre, (0.8, 1.6) the arm's.
  auto pixelAt = [](const Mask& m, float ex, float ey) {
    const int x = static_cast<int>((ex - kLeft) / (kRight - kLeft) * kSide);
    const int y = static_cast<int>((ey - kBottom) / (kTop - kBottom) * kSide);
    return m[static_cast<size_t>(y * kSide + x)];
  };
  EXPECT_EQ(pixelAt(head, 0.0f, 1.9f), 1);
  EXPECT_EQ(pixelAt(head, 0.8f, 1.6f), 0);
}

}  // namespace
}  // namespace orvix::test
