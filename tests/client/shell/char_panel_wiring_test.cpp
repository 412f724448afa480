// The character panel's ties to the client: the dialogs' preview over the
// character preview (the shown character read as its source, the figure
// turned by the flags, standing still while paused, its look copied again
// on resume; the mall's framing, turning and action), what it refuses to
// make, the shell's views, and the panel's
// neighbour part and item function.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "client/bindings/item_functions.h"
#include "client/characters/client_char_player.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/shell/char_panel_wiring.h"
#include "client/shell/char_preview.h"
#include "client/shell/dialog_portrait.h"
#include "orvix/engine/camera.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "preview_control.h"
#include "support/capture_appender.h"

namespace client::shell {
namespace {

using orvix::math::Vector3f;

// A figure that records what the preview tells it.
class NotedFigure : public PreviewCharacter {
 public:
  explicit NotedFigure(std::vector<std::string>& calls)
      : calls_(calls), node_(q5Kernel_CreateObject("Ntransform")) {}
  uint32_t charId() const override { return id_; }
  void setCharId(uint32_t id) override {
    id_ = id;
    calls_.push_back("id " + std::to_string(id));
  }
  int32_t ownLook() const override { return 0; }
  int32_t cosplayLook() const override { return 0; }
  void setLook(int32_t look, int32_t) override { calls_.push_back("look " + std::to_string(look)); }
  const uint8_t* lookInfo() const override { return info_; }
  void setLookInfo(const uint8_t*) override {}
  zephrin::Item* equipRecords() override { return equip_; }
  uint8_t shownSet() const override { return 0; }
  void setEquipShowSet(uint8_t set, int32_t, int32_t, uint32_t) override {
    calls_.push_back("set " + std::to_string(set));
  }
  void refreshEquip(int32_t, int32_t, uint32_t) override {}
  int32_t displayForm() const override { return form_; }
  void setDisplayForm(int32_t form) override { form_ = form; }
  int32_t charType() const override { return 1; }
  void resetLookState() override { calls_.push_back("look again"); }
  void cosplay(int32_t, int32_t) override {}
  orvix::engine::Node* modelNode() override {
    return dynamic_cast<orvix::engine::Node*>(node_.get());
  }
  Vector3f direction() const override { return direction_; }
  void setDirection(const Vector3f& direction) override { direction_ = direction; }
  void SetDir(const Vector3f& direction) override {
    direction_ = direction;
    calls_.push_back("turned");
  }
  void setAction(int32_t action, int32_t) override {
    calls_.push_back("action " + std::to_string(action));
  }
  bool lookChanging() const override { return changing; }
  float widthValue() const override { return 1.0f; }
  float heightValue() const override { return 2.0f; }
  void update(float, int32_t) override { calls_.push_back("step"); }
  void setAnimationTime(double) override {}

 private:
  std::vector<std::string>& calls_;
  orvix::kernel::AutorefObject node_;
  uint32_t id_ = 0;
  int32_t form_ = 0;
  uint8_t info_[7] = {};
  zephrin::Item equip_[kPreviewEquipCount] = {};
  Vector3f direction_{0, 0, 1};

 public:
  bool changing = false;
};

class CharPanelWiringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    orvix::engine::RegisterGUIClasses();
    orvix::engine::RegisterGUINodeClasses();
    orvix::engine::registerEngineObjectTypes();
    CCharPreview::SetDefaultMaker([this]() -> std::unique_ptr<PreviewCharacter> {
      auto made = std::make_unique<NotedFigure>(calls);
      figure = made.get();
      return made;
    });
  }
  void TearDown() override {
    CCharPreview::SetDefaultMaker(nullptr);
    client::dialogs::Neighbours().clear();
    cvbind::itemScriptPoints().refreshUserHPMP = nullptr;
  }
  std::vector<std::string> take() { return std::exchange(calls, {}); }

  std::vector<std::string> calls;
  NotedFigure* figure = nullptr;  // the last one made
  orvix::test::CaptureAppender log_;
};

TEST_F(CharPanelWiringTest, TheDialogsPreviewTurnsAFigureOfTheShownCharacter) {
  test::PreviewControl control;
  orvix::engine::NodeContainerV* node = control.make(120, 160);
  client::characters::CClientCharPlayer character(client::characters::kCreatePreview);
  character.DBID = 77;
  character._cShowEquipSet = 1;
  std::unique_ptr<cvgame::CharPreviewView> preview =
      MakeDialogCharPreview(node->getWidget(), &character);
  ASSERT_NE(preview, nullptr);
  const std::vector<std::string> attached = take();
  ASSERT_GE(attached.size(), 2u);
  EXPECT_EQ(attached[0], "id 77");
  EXPECT_NE(std::find(attached.begin(), attached.end(), "set 1"), attached.end());
  EXPECT_NE(node->ownCamera(), nullptr) << "the control's own view holds the figure";

  preview->setTurn(true, false);
  preview->advance(0.1f);
  EXPECT_EQ(take(), (std::vector<std::string>{"turned", "step"}));
  preview->pause();
  preview->advance(0.1f);
  EXPECT_TRUE(take().empty()) << "paused";
  preview->resume();
  // The look copied again, with the shown set of the player.
  EXPECT_EQ(take(), (std::vector<std::string>{"look again", "set 1"}));
  preview->setTurn(false, false);
  preview->advance(0.1f);
  EXPECT_EQ(take(), std::vector<std::string>{"step"});
}

// The mall frames the figure itself: its box is the control's projection
// and stays so while the look changes (the preview's own framing stops),
// its eye places the view's camera, and it turns, animates and puts the
// player's look back on the figure.
TEST_F(CharPanelWiringTest, TheMallsPreviewIsFramedTurnedAndAnimatedByTheMall) {
  test::PreviewControl control;
  orvix::engine::NodeContainerV* node = control.make(120, 160);
  client::characters::CClientCharPlayer character(client::characters::kCreatePreview);
  character.DBID = 77;
  std::unique_ptr<cvgame::CharPreviewView> preview =
      MakeDialogCharPreview(node->getWidget(), &character);
  ASSERT_NE(preview, nullptr);
  ASSERT_NE(figure, nullptr);
  take();
  // The figure's feet at the origin, half its pick box (1 by 2) as extents.
  EXPECT_EQ(preview->modelValues(), (std::array<float, 6>{0, 0, 0, 0.5f, 1.0f, 0.5f}));
  figure->changing = true;
  EXPECT_TRUE(preview->lookChanging());

  preview->setOrthoBox(-1.5f, 1.5f, -0.5f, 3.5f, 0.1f, 100.0f);
  preview->lookFrom({2.5f, 1.0f, 2.5f}, {0.0f, 1.0f, 0.0f});
  preview->advance(0.1f);
  const float* projection = node->getWidget()->projectionValues();
  EXPECT_EQ((std::array<float, 4>{projection[0], projection[1], projection[2], projection[3]}),
            (std::array<float, 4>{-1.5f, 1.5f, -0.5f, 3.5f}))
      << "the mall's box, not the preview's own framing of a changing look";
  EXPECT_FALSE(node->getWidget()->isPerspective());
  orvix::engine::Camera& camera = node->ownCamera()->camera();
  EXPECT_EQ((std::array<float, 6>{camera.left, camera.right, camera.bottom, camera.top,
                                  camera.nearPlane, camera.farPlane}),
            (std::array<float, 6>{-1.5f, 1.5f, -0.5f, 3.5f, 0.1f, 100.0f}));
  const Vector3f eye = camera.transform.getTranslation();
  EXPECT_NEAR(eye.x, 2.5f, 1e-4f);
  EXPECT_NEAR(eye.y, 1.0f, 1e-4f);
  EXPECT_NEAR(eye.z, 2.5f, 1e-4f);
  EXPECT_EQ(take(), std::vector<std::string>{"step"});

  // A quarter turn to the right faces +x; an action plays.
  preview->turnBy(1.5707964f);
  EXPECT_NEAR(figure->direction().x, 1.0f, 1e-5f);
  EXPECT_NEAR(figure->direction().z, 0.0f, 1e-5f);
  preview->playAction(1);
  EXPECT_EQ(take(), (std::vector<std::string>{"turned", "action 1"}));

  // The player's look back on, facing +z again.
  preview->putOwnLook();
  const std::vector<std::string> looked = take();
  ASSERT_FALSE(looked.empty());
  EXPECT_EQ(looked[0], "id 77");
  EXPECT_NE(std::find(looked.begin(), looked.end(), "look again"), looked.end());
  EXPECT_NEAR(figure->direction().z, 1.0f, 1e-5f);
}

TEST_F(CharPanelWiringTest, NoPreviewWithoutAViewOrACharacter) {
  test::PreviewControl control;
  orvix::engine::NodeContainerV* node = control.make(120, 160);
  client::characters::CClientCharPlayer character(client::characters::kCreatePreview);
  EXPECT_EQ(MakeDialogCharPreview(nullptr, &character), nullptr);
  EXPECT_EQ(MakeDialogCharPreview(node->getWidget(), nullptr), nullptr);
  orvix::utils::AutoRef<orvix::engine::Widget> bare(q5Kernel_CreateObject("GUI_label"));
  EXPECT_EQ(MakeDialogCharPreview(bare.get(), &character), nullptr);
  EXPECT_TRUE(calls.empty());
}

// The dialogs' portrait is made only on a control with a 3D view of its
// own, which it takes as its camera's view.
TEST_F(CharPanelWiringTest, ThePortraitNeedsAControlWithAViewOfItsOwn) {
  EXPECT_EQ(MakeDialogPortrait(nullptr), nullptr);
  orvix::utils::AutoRef<orvix::engine::Widget> bare(q5Kernel_CreateObject("GUI_label"));
  EXPECT_EQ(MakeDialogPortrait(bare.get()), nullptr);
  test::PreviewControl control;
  orvix::engine::NodeContainerV* node = control.make(120, 160);
  std::unique_ptr<cvgame::CharPortraitView> portrait = MakeDialogPortrait(node->getWidget());
  ASSERT_NE(portrait, nullptr);
  EXPECT_NE(node->findRenderCallback("camera"), nullptr);
  portrait->setSize(0, 0, 120, 160);
  portrait->showCharacter(nullptr);
  portrait->turn(0.5f);
  portrait.reset();
  EXPECT_EQ(node->findRenderCallback("camera"), nullptr) << "the view goes with the portrait";
}

TEST_F(CharPanelWiringTest, TheShellsViewsAndThePanelsAnswersAreFilled) {
  EXPECT_TRUE(static_cast<bool>(ClientShellViews().charPreview));
  EXPECT_TRUE(static_cast<bool>(ClientShellViews().portrait));
  WireCharacterPanel();
  EXPECT_TRUE(static_cast<bool>(client::dialogs::Neighbours().characterPanel.refreshHpMp));
  EXPECT_TRUE(static_cast<bool>(cvbind::itemScriptPoints().refreshUserHPMP));
  // Without the equipment dialog both do nothing.
  client::dialogs::Neighbours().refreshHpMp();
  cvbind::itemScriptPoints().refreshUserHPMP(1);
}

}  // namespace
}  // namespace client::shell
