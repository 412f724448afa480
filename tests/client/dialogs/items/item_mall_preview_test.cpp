// The item mall's preview: the camera at binding, the scale from the
// model's values, the frame step (the action every 10 s, the 0.4 s
// countdown, the projection, the turn), the dialog driving a recording
// preview view, and the recharge page through the scripts' address and a
// recording program start.
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include <string>
#include <vector>

#include "client/bindings/item_functions.h"
#include "client/dialogs/items/item_mall_preview.h"
#include "client/game/shell_views.h"
#include "client/scripts/cached_functions.h"
#include "item_mall_fixture.h"

namespace client::dialogs::test {
namespace {

// An absolute tolerance. Near 1000 neighbouring floats lie about 6e-5 apart, so a far plane of
// 1000 has to match exactly.
constexpr float kNear = 1e-5f;

void expectBox(const MallOrthoBox& box, std::array<float, 6> expected) {
  EXPECT_NEAR(box.left, expected[0], kNear);
  EXPECT_NEAR(box.right, expected[1], kNear);
  EXPECT_NEAR(box.bottom, expected[2], kNear);
  EXPECT_NEAR(box.top, expected[3], kNear);
  EXPECT_NEAR(box.nearPlane, expected[4], kNear);
  EXPECT_NEAR(box.farPlane, expected[5], kNear);
}

TEST(MallPreviewCameraTest, TheBindingFramesTheFigureFromItsEye) {
  const struct {
    int32_t width, height;
    // Width over height, and 1 when the height is zero, where the division would have no usable
    // result.
    float aspect;
  } cases[] = {{200, 100, 2.0f}, {100, 100, 1.0f}, {100, 0, 1.0f}};
  for (const auto& c : cases) {
    MallPreviewCamera camera;
    camera.bind(c.width, c.height, 1.6f);
    EXPECT_FLOAT_EQ(camera.aspect(), c.aspect);
    EXPECT_FLOAT_EQ(camera.scale(), 1.3f);
    // The half height is the scale and the half width is the scale times the aspect: 200 by 100
    // gives -2.6 to 2.6 across and -1.3 to 1.3 up. The third argument of bind becomes the height
    // of both eye and target, so the camera looks level.
    expectBox(camera.bindBox(), {-1.3f * c.aspect, 1.3f * c.aspect, -1.3f, 1.3f, 0.01f, 1000.0f});
    EXPECT_EQ(camera.eye(), (std::array<float, 3>{2.5f, 1.6f, 2.5f}));
    EXPECT_EQ(camera.target(), (std::array<float, 3>{0.0f, 1.6f, 0.0f}));
  }
}

TEST(MallPreviewCameraTest, TheScaleFollowsTheModelOnlyAboveItsFloor) {
  // The scale is the sum of the last three values times 0.7 * 1.2, so 1 + 0.5 + 0.5 gives 1.68.
  // The fourth value alone decides whether the model counts: at 9e-6 the bound 1.3 stays, although
  // the other two are 4.
  const struct {
    std::array<float, 6> model;
    float scale;
  } cases[] = {
      {{0, 0, 0, 1.0f, 0.5f, 0.5f}, 2.0f * 0.7f * 1.2f},
      {{0, 0, 0, 1e-5f, 0, 0}, 1e-5f * 0.7f * 1.2f},
      {{0, 0, 0, 9e-6f, 4.0f, 4.0f}, 1.3f},
  };
  for (const auto& c : cases) {
    MallPreviewCamera camera;
    camera.bind(100, 100, 0);
    camera.recomputeScale(c.model);
    EXPECT_NEAR(camera.scale(), c.scale, kNear);
  }
}

TEST(MallPreviewCameraTest, EachFrameProjectsTurnsAndReplaysTheAction) {
  MallPreviewCamera camera;
  camera.bind(200, 100, 1.0f);
  const std::array<float, 6> model = {0, 1, 0, 1.0f, 0, 0};
  // The first frame starts the action clock.
  MallPreviewCamera::Step step = camera.step(0.1f, 1000, false, model, false, false);
  EXPECT_FALSE(step.playAction);
  // With the scale still 1.3, the top is 1.75 * 1.3 = 2.275 and the bottom -0.25 * 1.3 = -0.325.
  // The near and far planes differ from those of the bind box.
  expectBox(step.box, {-2.6f, 2.6f, -0.325f, 2.275f, 0.1f, 100.0f});
  // The clock started at 1000, so 11000 is exactly 10 s later and still too early; 11001 plays the
  // action.
  EXPECT_FALSE(camera.step(0.1f, 11000, false, model, true, false).playAction);
  step = camera.step(0.5f, 11001, false, model, true, false);
  EXPECT_TRUE(step.playAction);
  // The turn runs at 3 radians a second: 0.5 s gives 1.5, negative for the first flag and positive
  // for the second. Both flags together cancel out.
  EXPECT_FLOAT_EQ(step.turn, -1.5f);
  EXPECT_FLOAT_EQ(camera.step(0.25f, 11002, false, model, false, true).turn, 0.75f);
  EXPECT_FLOAT_EQ(camera.step(0.25f, 11003, false, model, true, true).turn, 0.0f);
  // A look change: the scale follows the model while it changes, for 0.4 s.
  camera.lookChanged();
  step = camera.step(0.3f, 11004, true, model, false, false);
  EXPECT_TRUE(step.rescale);
  // The new scale, 1.0 * 0.7 * 1.2, already shapes the box of the same step, so rescaling has to
  // come before the projection.
  EXPECT_NEAR(camera.scale(), 0.84f, kNear);
  EXPECT_NEAR(step.box.top, 1.75f * 0.84f, kNear);
  EXPECT_NEAR(camera.countdown(), 0.1f, kNear);
  const std::array<float, 6> bigger = {0, 1, 0, 2.0f, 0, 0};
  // Only 0.1 s is left of the countdown, yet this 0.2 s step still rescales, to 2 * 0.84 = 1.68.
  // The time is therefore checked before the step is subtracted; the next step finds nothing left.
  camera.step(0.2f, 11005, true, bigger, false, false);
  EXPECT_NEAR(camera.scale(), 1.68f, kNear);
  camera.step(0.2f, 11006, true, {0, 1, 0, 3.0f, 0, 0}, false, false);
  EXPECT_NEAR(camera.scale(), 1.68f, kNear);  // the countdown ran out
}

// A preview view that records what the mall does to it.
struct RecordingPreview : cvgame::CharPreviewView {
  // The list is held by reference and belongs to the fixture, so the view must be gone before the
  // fixture is.
  explicit RecordingPreview(std::vector<std::string>& calls) : calls_(calls) {}
  void advance(float seconds) override { calls_.push_back("advance " + std::to_string(seconds)); }
  void setTurn(bool, bool) override { calls_.push_back("setTurn"); }
  void pause() override {}
  void resume() override {}
  void putOwnLook() override { calls_.push_back("ownLook"); }
  // The second value comes back as the eye height 1.5. The fourth is zero, which keeps the scale
  // at 1.3.
  std::array<float, 6> modelValues() const override { return {0, 1.5f, 0, 0, 0, 0}; }
  void turnBy(float radians) override { calls_.push_back("turn " + std::to_string(radians)); }
  void playAction(int32_t action) override { calls_.push_back("action " + std::to_string(action)); }
  void setOrthoBox(float left, float, float, float top, float, float) override {
    calls_.push_back("box " + std::to_string(left) + " " + std::to_string(top));
  }
  void lookFrom(const std::array<float, 3>& eye, const std::array<float, 3>&) override {
    calls_.push_back("eye " + std::to_string(eye[1]));
  }
  std::vector<std::string>& calls_;
};

class MallPreviewTest : public MallTest {
 protected:
  void SetUp() override {
    MallTest::SetUp();
    cvgame::ShellViews views;
    views.charPreview = [this](orvix::engine::Widget* control,
                               client::characters::CClientCharBase* character)
        -> std::unique_ptr<cvgame::CharPreviewView> {
      // Without a character no view is made, which is why the user is set in SetUp, before a test
      // opens the mall.
      if (control == nullptr || character == nullptr) return nullptr;
      return std::make_unique<RecordingPreview>(calls);
    };
    cvgame::SetShellViews(views);
    game_->setUser(new cvgame::world::test::NotedUser(recorder_, "user", {1, 1}));
  }
  void TearDown() override {
    cvgame::SetShellViews({});
    // The cached object refers to the test's Lua state and must let go of it while that state
    // still exists.
    client::scripts::cachedFunction("Global_Config_GameUrl.getGameUrl") = luabind::object();
    // The recording start captures a list local to a loop body, so it must not outlive the test.
    cvbind::itemScriptPoints().startProcess = nullptr;
    LinkItemMall(false);
    runScript("Global_Config_GameUrl = nil");
    MallTest::TearDown();
  }
  std::vector<std::string> calls;
};

TEST_F(MallPreviewTest, TheMallFramesTurnsAndResetsItsPreview) {
  uint32_t nowMs = 500;
  CItemMall::SetPreviewClock([&] { return nowMs; });
  CItemMall& mall = openMall();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0], "box -1.456000 1.300000");  // 280 by 250
  EXPECT_EQ(calls[1], "eye 1.500000");
  // Only the presence of this call is checked, not its place among the opening calls.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "ownLook"), calls.end());
  calls.clear();
  send(mall, orvix::engine::kEventLeftDown, mall.findCtrl("mall.button.preview.rotateright"));
  mall.update(0.5f);
  EXPECT_EQ(calls, (std::vector<std::string>{"box -1.456000 2.275000", "advance 0.500000",
                                             "turn 1.500000"}));
  // Leaving the button ends the turn just as a release would. Without this the next update would
  // end with a turn and calls.back() would not be the advance.
  send(mall, orvix::engine::kEventMouseLeave, mall.findCtrl("mall.button.preview.rotateright"));
  calls.clear();
  // One millisecond more than the 10 s interval, since exactly 10 s does not play the action yet.
  nowMs += 10001;
  mall.update(0.5f);
  EXPECT_EQ(calls.front(), "action 1");
  EXPECT_EQ(calls.back(), "advance 0.500000");
  calls.clear();
  send(mall, orvix::engine::kEventClick, mall.findCtrl("mall.button.preview.revert"));
  EXPECT_EQ(calls, (std::vector<std::string>{"ownLook"}));
}

TEST_F(MallPreviewTest, TryingOnLogsOnce) {
  CItemMall& mall = openMall();
  mall.tryOnItem(12);
  mall.tryOnItem(13);
  EXPECT_EQ(logLines("[CItemMall::tryOnItem]"), 1);
}

TEST_F(MallPreviewTest, TheRechargePageOpensOnlyAWebAddressFromTheScripts) {
  const struct {
    const char* what;
    const char* script;  // defines Global_Config_GameUrl
    std::vector<std::vector<std::string>> started;
  } cases[] = {
      {"a web address with the index",
       "Global_Config_GameUrl = { getGameUrl = function(key, index) "
       "return 'https://127.0.0.1/recharge?sm=' .. index end }",
       {{"xdg-open", "https://127.0.0.1/recharge?sm=3"}}},
      {"the key it is asked with",
       "Global_Config_GameUrl = { getGameUrl = function(key, index) "
       "return 'https://127.0.0.1/' .. key end }",
       {{"xdg-open", "https://127.0.0.1/MALL_RECHARGE_URL"}}},
      {"a file address",
       "Global_Config_GameUrl = { getGameUrl = function() return 'file:///etc/passwd' end }",
       {}},
      {"no text", "Global_Config_GameUrl = { getGameUrl = function() return 7 end }", {}},
      {"a raising function",
       "Global_Config_GameUrl = { getGameUrl = function() error('no address') end }",
       {}},
      {"no function", "Global_Config_GameUrl = {}", {}},
  };
  CItemMall::SetServerIndexSource([] { return 3; });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    runScript(c.script);
    lua_State* L = lua_;
    // The cache holds a function object, not a name, so it is set again after each script. For the
    // empty table the lookup gives nil.
    client::scripts::cachedFunction("Global_Config_GameUrl.getGameUrl") =
        luabind::globals(L)["Global_Config_GameUrl"]["getGameUrl"];
    std::vector<std::vector<std::string>> started;
    // Records the command line and reports success without starting anything.
    cvbind::itemScriptPoints().startProcess = [&](const std::vector<std::string>& argv) {
      started.push_back(argv);
      return true;
    };
    CItemMall& mall = *CItemMall::Instance();
    send(mall, orvix::engine::kEventClick, mall.findCtrl("mall.button.cart.recharge"));
    EXPECT_EQ(started, c.started);
    // The scripts' "requestMallRecharge" comes here once linked.
    started.clear();
    // Linking fills openMallRecharge, and unlinking at the end of the loop lets the next case
    // start without it. TearDown unlinks again because a failed ASSERT_TRUE leaves the test early.
    LinkItemMall(true);
    ASSERT_TRUE(cvbind::itemScriptPoints().openMallRecharge);
    cvbind::itemScriptPoints().openMallRecharge();
    EXPECT_EQ(started, c.started);
    LinkItemMall(false);
  }
}

}  // namespace
}  // namespace client::dialogs::test
