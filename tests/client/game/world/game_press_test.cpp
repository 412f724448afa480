// A press in the game view becomes a click or a drag by its hold time and
// its movement: more than 0.5 s held, 50 pixels moved with the
// mouse-steered camera (either button), or for the right button more than
// 10 pixels from the press; a drag's release clicks nothing and ends the
// drag. The held buttons are the scripts' key flags until released or
// until the window loses the focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view_input_fixture.h"

namespace cvgame::world::test {
namespace {

struct PressCase {
  const char* name;
  bool right;
  uint8_t cameraOption;        // the user record's mouse-steering byte
  std::vector<int32_t> moves;  // x of each move (y stays 100), from x = 100
  std::vector<float> frames;   // the frame times while held
  bool drag;
};

const PressCase kPressCases[] = {
    {"a short left press", false, 0, {}, {0.25f}, false},
    {"exactly 0.5 s is still a click", false, 0, {}, {0.25f, 0.25f}, false},
    {"past 0.5 s a left drag", false, 0, {}, {0.25f, 0.25f, 0.25f}, true},
    {"past 0.5 s a right drag", true, 0, {}, {0.5f, 0.125f}, true},
    {"49 steered pixels", false, 1, {149}, {}, false},
    {"50 steered pixels", false, 1, {150}, {}, true},
    {"50 pixels in steps", false, 1, {120, 130}, {}, true},
    {"50 steered pixels, right", true, 1, {150}, {}, true},
    {"a right press 10 px away", true, 0, {110}, {0.0f}, false},
    {"a right press 11 px away", true, 0, {111}, {0.0f}, true},
};

class GamePressTest : public ViewInputTest {
 protected:
  void SetUp() override {
    ViewInputTest::SetUp();
    // A right click on nothing hides the shown quest log.
    port_.questShown = true;
  }
  void TearDown() override {
    game_->userProperty()[kUserPropertyZoom] = 0;
    ViewInputTest::TearDown();
  }
  // The clicks since the last call: the popup menus each left click hides,
  // the quest log each right click on nothing hides.
  size_t clicks() {
    size_t n = 0;
    for (const std::string& call : port_.take())
      n += call == "hidePopMenus" || call == "questLog hide" ? 1 : 0;
    return n;
  }
};

TEST_F(GamePressTest, APressIsAClickOrADragByItsHoldAndMovement) {
  for (const PressCase& c : kPressCases) {
    SCOPED_TRACE(c.name);
    game_->userProperty()[kUserPropertyZoom] = c.cameraOption;
    recorder_.calls.clear();
    port_.take();
    if (c.right)
      game_->OnMouseRBDown(100, 100);
    else
      game_->OnMouseLBDown(100, 100);
    EXPECT_EQ(cursors_.back(), 0);
    for (int32_t x : c.moves) game_->onMouseMove(x, 100, x - 100, 0, 0, 0);
    uint32_t tick = 1000;
    for (float frame : c.frames) game_->update(tick += 16, frame);
    if (c.right)
      game_->OnMouseRBUp(100, 100);
    else
      game_->OnMouseLBUp(100, 100);
    EXPECT_EQ(clicks(), c.drag ? 0u : 1u);
    EXPECT_EQ(recorder_.count("view:endDrag"), c.right && c.drag ? 1u : 0u);
    EXPECT_GE(recorder_.count("view:warp 100,100"), 1u);
    EXPECT_EQ(game_->m_nInputFlags & (KEYFLAG_LB | KEYFLAG_RB), 0u);
    EXPECT_EQ(game_->m_bLeftDrag, 0);
    EXPECT_EQ(game_->m_bRightDrag, 0);
  }
}

// While a map loads the releases are not the game view's: the buttons
// stay held and nothing is clicked.
TEST_F(GamePressTest, AReleaseWhileAMapLoadsIsIgnored) {
  game_->OnMouseLBDown(10, 10);
  game_->OnMouseRBDown(10, 10);
  game_->m_bLevelLoaded = 0;
  game_->OnMouseLBUp(10, 10);
  game_->OnMouseRBUp(10, 10);
  EXPECT_EQ(game_->m_nInputFlags & (KEYFLAG_LB | KEYFLAG_RB), KEYFLAG_LB | KEYFLAG_RB);
  EXPECT_EQ(clicks(), 0u);
  game_->m_bLevelLoaded = 1;
  game_->onWindowActivate(false);
}

// The steered camera turns with the mouse and keeps the press's cursor
// place; a tilt in option 2 keeps the offset's length.
TEST_F(GamePressTest, TheSteeredCameraTurnsAndTiltsWithTheMouse) {
  game_->userProperty()[kUserPropertyZoom] = 2;
  game_->m_vCameraOffset = {3.0f, 0.0f, 4.0f};
  game_->OnMouseRBDown(50, 50);
  game_->onMouseMove(60, 70, 10, 20, 0, 0);
  const orvix::math::Vector3f& offset = game_->m_vCameraOffset;
  EXPECT_NEAR(offset.length(), 5.0f, 1e-4f);
  EXPECT_LT(offset.y, 0.0f);
  EXPECT_EQ(recorder_.count("view:warp 50,50"), 1u);
  // A zero offset is left as it is, not divided by its length.
  game_->m_vCameraOffset = {0.0f, 0.0f, 0.0f};
  game_->onMouseMove(60, 70, 10, 20, 0, 0);
  EXPECT_EQ(game_->m_vCameraOffset.length(), 0.0f);
  game_->OnMouseRBUp(50, 50);
}

// "GetMouseKeyFlag" is 0x30 with both buttons held and 0 after their
// release or after the window lost the focus.
TEST_F(GamePressTest, TheScriptsKeyFlagFollowsTheHeldButtons) {
  const auto flag = [this] { return evaluate("return game:GetMouseKeyFlag()"); };
  EXPECT_EQ(flag(), "0");
  game_->OnMouseLBDown(10, 10);
  game_->OnMouseRBDown(12, 12);
  EXPECT_EQ(flag(), "48");
  // The first release with the other button held keeps the press.
  game_->OnMouseLBUp(10, 10);
  EXPECT_EQ(flag(), "32");
  game_->OnMouseRBUp(12, 12);
  EXPECT_EQ(flag(), "0");
  EXPECT_EQ(clicks(), 1u);
  // The right button released first with the left held stops there: no
  // click and no cursor; the left release then clicks.
  game_->OnMouseLBDown(10, 10);
  game_->OnMouseRBDown(12, 12);
  cursors_.clear();
  game_->OnMouseRBUp(12, 12);
  EXPECT_EQ(flag(), "16");
  EXPECT_TRUE(cursors_.empty());
  EXPECT_EQ(clicks(), 0u);
  game_->OnMouseLBUp(10, 10);
  EXPECT_EQ(clicks(), 1u);
  game_->OnMouseLBDown(10, 10);
  game_->OnMouseRBDown(12, 12);
  game_->onWindowActivate(true);
  EXPECT_EQ(flag(), "48");
  game_->onWindowActivate(false);
  EXPECT_EQ(flag(), "0");
  EXPECT_EQ(game_->m_bFirstPressSet, 0);
  // "SetMouseOperation" from the scripts switches the mode with its cursor.
  cursors_.clear();
  EXPECT_EQ(evaluate("game:SetMouseOperation(19, true) return game:getMouseOperation()"), "19");
  EXPECT_EQ(cursors_, std::vector<int32_t>{28});
  EXPECT_EQ(game_->m_bMouseOperationPending, 1);
}

}  // namespace
}  // namespace cvgame::world::test
