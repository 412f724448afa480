// The character panel's ties to the client: the dialogs' preview over the
// character preview (the shown character read as its source, the figure
// turned by the flags, standing still while paused, its look copied again
// on resume), what it refuses to make, the shell's views, and the panel's
// neighbour part and item function.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/bindings/item_functions.h"
#include "client/characters/client_char_player.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/shell/char_panel_wiring.h"
#include "client/shell/char_preview.h"
#include "client/shell/dialog_portrait.h"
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
  void setAction(int32_t, int32_t) override {}
  bool lookChanging() const override { return false; }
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
};

class CharPanelWiringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    orvix::engine::RegisterGUIClasses();
    orvix::engine::RegisterGUINodeClasses();
    orvix::engine::registerEngineObjectTypes();
    CCharPreview::SetDefaultMaker([this]() -> std::unique_ptr<PreviewCharacter> {
      return std::make_unique<NotedFigure>(calls);
    });
  }
  void TearDown() override {
    CCharPreview::SetDefaultMaker(nullptr);
    client::dialogs::Neighbours().clear();
    cvbind::itemScriptPoints().refreshUserHPMP = nullptr;
  }
  std::vector<std::string> take() { return std::exchange(calls, {}); }

  std::vector<std::string> calls;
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
