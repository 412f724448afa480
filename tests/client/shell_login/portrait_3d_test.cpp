// The 3D portrait on a widget's own 3D view: the "camerapos" text with its
// defaults and refused items, the orbit and the orthographic view shaped
// like the widget, framing a node by its bounds, the switch between
// widgets, the look table's points, and the script registrations.
#include <gtest/gtest.h>
#include <lua.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/characters/char_model_config.h"
#include "client/characters/client_char_base.h"
#include "client/shell/portrait_3d.h"
#include "client/shell/select_screen.h"
#include "orvix/engine/camera.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/character/character_player.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/group.h"
#include "orvix/engine/gui/gui_script.h"
#include "orvix/engine/gui/nodes/gui_node_fixture.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/object_factory.h"
#include "script/lua_manager.h"
#include "support/capture_appender.h"

namespace portrait_3d_tests {

using client::shell::CPortrait3d;
using client::shell::PortraitCamera;

constexpr double kPi = 3.14159265358979323846;

int InfoLines(const orvix::test::CaptureAppender& log, const std::string& text) {
  int count = 0;
  for (const std::string& line : log.lines()) count += line.find(text) != std::string::npos;
  return count;
}

TEST(PortraitCameraText, ItemsSetTheirValuesAndBadItemsAreIgnoredEachWithALine) {
  struct Case {
    const char* text;
    double height, distance, angle, width, x;
    int taken, refused;
  };
  const double keep = PortraitCamera().baseAngle;
  const std::vector<Case> cases = {
      {"H1.5;R90", 1.5, 1.0, kPi, 0.3, 0.0, 2, 0},
      {"h2;d3;r-90;w0.5;x-1", 2.0, 3.0, 0.0, 0.5, -1.0, 5, 0},
      {"H0;D0;R0", 1.0, 1.0, keep, 0.3, 0.0, 3, 0},  // 0 keeps H, D and R
      {" D2 ; ;W0;", 1.0, 2.0, keep, 0.0, 0.0, 2, 0},
      {"", 1.0, 1.0, keep, 0.3, 0.0, 0, 0},
      {"Habc;Q5;R;H1e999;Hnan;Hinf;D2x;1.5;H1.5;", 1.5, 1.0, keep, 0.3, 0.0, 1, 8},
  };
  for (const Case& c : cases) {
    orvix::test::CaptureAppender log;
    PortraitCamera camera;
    EXPECT_EQ(client::shell::ApplyCameraPos(c.text, camera), c.taken) << c.text;
    EXPECT_DOUBLE_EQ(camera.height, c.height) << c.text;
    EXPECT_DOUBLE_EQ(camera.distance, c.distance) << c.text;
    EXPECT_NEAR(camera.baseAngle, c.angle, 1e-12) << c.text;
    EXPECT_DOUBLE_EQ(camera.viewWidth, c.width) << c.text;
    EXPECT_DOUBLE_EQ(camera.targetX, c.x) << c.text;
    EXPECT_EQ(InfoLines(log, "camerapos item"), c.refused) << c.text;
  }
}

class PortraitView : public orvix::test::GuiNodeTest {
 public:
  void SetUp() override {
    GuiNodeTest::SetUp();
    orvix::engine::registerEngineObjectTypes();
  }
  void TearDown() override {
    CPortrait3d::SetServices({});
    GuiNodeTest::TearDown();
  }
  static orvix::utils::AutoRef<orvix::engine::Node> group() {
    return orvix::utils::AutoRef<orvix::engine::Node>(q5Kernel_CreateObject("Ntransform"));
  }
  static bool inRoot(orvix::engine::Widget* widget, orvix::engine::Node* node) {
    orvix::engine::RenderCallbackCamera* camera = nodeOf(widget)->ownCamera();
    if (camera == nullptr || camera->root() == nullptr) return false;
    for (const auto& child : camera->root()->children())
      if (child.get() == node) return true;
    return false;
  }
};

// H 1.5 and R 90 without D: height 1.5, angle pi, distance 1; the eye
// stands on the orbit, and the view has the widget's shape.
TEST_F(PortraitView, TheLooksCameraTextPlacesTheEyeAndTheViewTakesTheWidgetsShape) {
  struct Case {
    int width, height;
    float ratio;  // the view's height over its width
  };
  for (const Case& c : {Case{100, 200, 2.0f}, Case{200, 100, 0.5f}, Case{64, 64, 1.0f}}) {
    auto widget = make("label", {10, 10, c.width, c.height});
    CPortrait3d portrait;
    portrait.SetParentNode(widget.get());
    portrait.setupModel(7, "H1.5;R90;W0.4");
    EXPECT_DOUBLE_EQ(portrait.camera().height, 1.5);
    EXPECT_NEAR(portrait.camera().baseAngle, kPi, 1e-12);
    EXPECT_DOUBLE_EQ(portrait.camera().distance, 1.0);
    EXPECT_EQ(portrait.lookId(), 7u);
    // No figure maker: nothing is shown, and the frame waits for a node.
    EXPECT_TRUE(portrait.framePending());
    auto node = group();
    portrait.setNode(node.get(), 0.4f);
    EXPECT_FALSE(portrait.framePending());
    EXPECT_TRUE(inRoot(widget.get(), node.get()));
    const client::shell::PortraitView& view = portrait.view();
    EXPECT_NEAR(view.eye.x, -1.0f, 1e-6f);
    EXPECT_NEAR(view.eye.y, 1.5f, 1e-6f);
    EXPECT_NEAR(view.eye.z, 0.0f, 1e-6f);
    EXPECT_NEAR(view.target.y, 1.5f, 1e-6f);
    EXPECT_NEAR(view.right - view.left, 0.4f, 1e-6f);
    EXPECT_NEAR((view.top - view.bottom) / (view.right - view.left), c.ratio, 1e-5f);
    // The widget's own camera is orthographic with that window, and the
    // widget keeps it for its node's frames.
    orvix::engine::Camera& camera = nodeOf(widget.get())->ownCamera()->camera();
    EXPECT_FALSE(camera.perspective);
    EXPECT_FLOAT_EQ(camera.top, view.top);
    EXPECT_FLOAT_EQ(camera.nearPlane, 0.1f);
    EXPECT_FLOAT_EQ(camera.farPlane, 300.0f);
    EXPECT_FALSE(widget->isPerspective());
    EXPECT_FLOAT_EQ(widget->projectionValues()[3], view.top);
  }
}

TEST_F(PortraitView, ANodeIsFramedByItsBoundsOnceItHasThem) {
  auto widget = make("label", {0, 0, 100, 100});
  CPortrait3d portrait;
  portrait.SetParentNode(widget.get());
  auto node = group();
  portrait.setNode(node.get(), 0.0f);
  EXPECT_TRUE(portrait.framePending()) << "a node without bounds leaves the frame due";
  node->box().center[1] = 1.0f;
  node->box().extent[0] = 0.5f;
  node->box().extent[1] = 1.0f;
  node->box().extent[2] = 0.25f;
  portrait.UpdateFrame(false);
  ASSERT_FALSE(portrait.framePending());
  EXPECT_NEAR(portrait.view().right - portrait.view().left, 2.5f, 1e-6f);
  EXPECT_NEAR(portrait.camera().distance, 5.0, 1e-9);
  EXPECT_NEAR(portrait.view().target.y, 1.0f, 1e-6f);

  // The simple turn orbits at its radius and height.
  portrait.turn(static_cast<float>(kPi / 2 - portrait.camera().baseAngle));
  EXPECT_NEAR(portrait.view().eye.x, 0.025f, 1e-5f);
  EXPECT_NEAR(portrait.view().eye.y, 1.0f, 1e-6f);
  EXPECT_NEAR(portrait.view().eye.z, 0.675f, 1e-5f);
}

// A new widget takes the view (and the shown node) from the old one,
// whose node goes back to plain interface rendering.
TEST_F(PortraitView, TheViewMovesWithTheParentWidget) {
  auto first = make("label", {0, 0, 50, 50});
  auto second = make("label", {60, 0, 50, 100});
  CPortrait3d portrait;
  portrait.SetParentNode(first.get());
  ASSERT_NE(nodeOf(first.get())->findRenderCallback("camera"), nullptr);
  auto node = group();
  portrait.setNode(node.get(), 1.0f);
  portrait.SetParentNode(second.get());
  EXPECT_EQ(nodeOf(first.get())->findRenderCallback("camera"), nullptr);
  EXPECT_NE(nodeOf(second.get())->findRenderCallback("camera"), nullptr);
  EXPECT_FALSE(inRoot(first.get(), node.get()));
  EXPECT_TRUE(inRoot(second.get(), node.get()));
  portrait.UpdateFrame(false);
  EXPECT_NEAR(portrait.view().top - portrait.view().bottom, 2.0f, 1e-6f);
  // Back to the first widget: its camera, detached before, draws again.
  portrait.SetParentNode(first.get());
  EXPECT_NE(nodeOf(first.get())->findRenderCallback("camera"), nullptr);
  EXPECT_TRUE(inRoot(first.get(), node.get()));
  portrait.SetParentNode(nullptr);
  EXPECT_EQ(nodeOf(first.get())->findRenderCallback("camera"), nullptr);
  EXPECT_FALSE(inRoot(first.get(), node.get()));
}

TEST_F(PortraitView, ResetTakesTheLooksEntryThroughItsPoints) {
  orvix::test::CaptureAppender log;
  auto widget = make("label", {0, 0, 80, 160});
  CPortrait3d portrait;
  portrait.SetParentNode(widget.get());
  // One line per run: none more on the second call (and none at all when
  // an earlier test of this process said it already).
  portrait.Reset(3, false);
  const int said = InfoLines(log, "the look table is not available");
  EXPECT_LE(said, 1);
  portrait.Reset(3, false);
  EXPECT_EQ(InfoLines(log, "the look table is not available"), said);
  EXPECT_EQ(portrait.shownNode(), nullptr);

  auto model = group();
  std::vector<uint32_t> made;
  client::shell::PortraitServices services;
  services.lookEntry = [](uint32_t look, std::string& camerapos) {
    camerapos = "H1.2;D2;R0";
    return look == 3;
  };
  services.makeModel = [&](uint32_t look) {
    made.push_back(look);
    return model;
  };
  CPortrait3d::SetServices(services);
  portrait.Reset(4, true);
  EXPECT_EQ(InfoLines(log, "[CPortrait3d::Reset] look 4 has no entry."), 1);
  EXPECT_TRUE(made.empty());
  portrait.Reset(3, true);
  EXPECT_EQ(made, std::vector<uint32_t>{3});
  EXPECT_EQ(portrait.shownNode(), model.get());
  EXPECT_TRUE(inRoot(widget.get(), model.get()));
  EXPECT_DOUBLE_EQ(portrait.camera().height, 1.2);
  EXPECT_NEAR(portrait.camera().baseAngle, 2.0944, 1e-9) << "R 0 keeps the default";
  EXPECT_NEAR(portrait.view().eye.x, std::cos(2.0944) * 2.0, 1e-5);
}

// A character's own model with its look entry's camera: the entry's text
// over the model defaults, W as the view's width (0 frames by bounds), and
// a look without an entry on the defaults with its line.
TEST_F(PortraitView, ACharacterShowsItsOwnModelWithItsLooksCamera) {
  struct Case {
    const char* what;
    bool entry;
    const char* camerapos;
    double height, width;
    bool framed;  // the frame was computed (not waiting for bounds)
    int noEntryLines;
  };
  const Case cases[] = {
      {"entry with H and W", true, "H1.2;W0.8", 1.2, 0.8, true, 0},
      {"entry without W", true, "D2", 1.7, 0.3, true, 0},
      {"entry with W 0", true, "W0", 1.7, 0.0, false, 0},
      {"no entry", false, "H5", 1.7, 0.3, true, 1},
  };
  client::characters::CharModelConfig look;
  look._nLookID = 9;
  auto* factory = q5Kernel_GetKernelServer()->GetFactory();
  factory->UnregisterObjectType("CharacterPlayer");
  q5Kernel_RegisterObjectType(
      "CharacterPlayer", &orvix::engine::createEngineObject<orvix::engine::CharacterPlayer>,
      &orvix::engine::destroyEngineObject<orvix::engine::CharacterPlayer>,
      &orvix::engine::CharacterPlayer::CharacterPlayer_ScriptInterface::instance());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    orvix::test::CaptureAppender log;
    client::shell::PortraitServices services;
    services.lookEntry = [&](uint32_t id, std::string& camerapos) {
      EXPECT_EQ(id, 9u);
      camerapos = c.camerapos;
      return c.entry;
    };
    CPortrait3d::SetServices(services);
    auto widget = make("label", {0, 0, 100, 100});
    client::characters::CClientCharBase character(0);
    character._pModelConfig = &look;
    orvix::utils::AutoRef<orvix::engine::Character> model(q5Kernel_CreateObject("CharacterPlayer"));
    ASSERT_NE(model.get(), nullptr);
    character.setModel(model.get());
    CPortrait3d portrait;
    portrait.SetParentNode(widget.get());
    portrait.showCharacter(&character);
    EXPECT_EQ(portrait.lookId(), 9u);
    EXPECT_EQ(portrait.shownNode(), model.get());
    EXPECT_TRUE(inRoot(widget.get(), model.get()));
    EXPECT_DOUBLE_EQ(portrait.camera().height, c.height);
    EXPECT_NEAR(portrait.camera().viewWidth, c.width, 1e-6);
    EXPECT_EQ(portrait.framePending(), !c.framed);
    if (c.framed) EXPECT_NEAR(portrait.view().right - portrait.view().left, c.width, 1e-6);
    EXPECT_EQ(InfoLines(log, "[CPortrait3d::showCharacter] look 9 has no entry."), c.noEntryLines);
    character.setModel(nullptr);
  }
  // No character changes nothing; one without a model shows nothing.
  auto widget = make("label", {0, 0, 100, 100});
  CPortrait3d portrait;
  portrait.SetParentNode(widget.get());
  portrait.showCharacter(nullptr);
  EXPECT_EQ(portrait.lookId(), UINT32_MAX);
  client::characters::CClientCharBase bare(0);
  bare._pModelConfig = &look;
  portrait.showCharacter(&bare);
  EXPECT_EQ(portrait.shownNode(), nullptr);
}

TEST(SelectScreenScripts, TheSelectionCameraStartsAtItsPlace) {
  const orvix::math::Vector3f eye = client::shell::CSelect::selectCameraEye();
  const orvix::math::Vector3f target = client::shell::CSelect::selectCameraTarget();
  EXPECT_EQ(eye, orvix::math::Vector3f(-0.54f, 1.0f, 3.2f));
  EXPECT_EQ(target, orvix::math::Vector3f(0.0f, 0.7f, 0.0f));
}

TEST(SelectScreenScripts, TheScriptsMakePortraitsAndSetTheSelectionCamera) {
  // A class is registered once per script state.
  static const bool registered = (client::shell::RegisterSelectScreenScripts(), true);
  (void)registered;
  LuaManager* lua = LuaManager::getInstance();
  ASSERT_TRUE(
      lua->DoString("local p = CPortrait3d()\n"
                    "p:SetSize(1, 2, 30, 40)\n"
                    "p:ResetViewport()\n"
                    "p:UpdateFrame(true)\n"
                    "p:Reset(-1, false)\n"
                    "SetSelectCamera(1, 2, 3, 4, 5, 6)\n"
                    "guardSent = SendGuardPwdResult('toolong')\n"));
  EXPECT_FLOAT_EQ(client::shell::CSelect::selectCameraEye().z, 3.0f);
  EXPECT_FLOAT_EQ(client::shell::CSelect::selectCameraTarget().x, 4.0f);
  lua_State* L = lua->getCurrentState();
  lua_getglobal(L, "guardSent");
  EXPECT_TRUE(lua_isboolean(L, -1));
  EXPECT_FALSE(lua_toboolean(L, -1));
  lua_pop(L, 1);
  client::shell::CSelect::SetSelectCamera({-0.54f, 1.0f, 3.2f}, {0.0f, 0.7f, 0.0f});
  lua->DoString("guardSent = nil");
}

}  // namespace portrait_3d_tests
