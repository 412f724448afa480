// The appearance change window on a real window under Xvfb, read back from
// the X server: the preview in the 3D control draws the player's look (the
// character tests' small figure through the look table, whose actor moves
// the figure up for the second hair style), seen by a portrait that
// the shell's views make; its pixels change after "next style", and again
// after half a second of turn-left on the dialog's injected clock. A failed
// check keeps the window's picture.
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/characters/char_model_config.h"
#include "client/characters/client_char_base.h"
#include "client/dialogs/character/appearance_dialog.h"
#include "client/game/shell_views.h"
#include "support/lit_character_skin.h"
// The game header goes before the screen fixture's X headers.
#include "client/game/world/game.h"
#include "client/scripts/cached_functions.h"
#include "dialog_screen_looks.h"
#include "figure_screen_stage.h"
#include "item_use_screen_fixture.h"
#include "orvix/engine/camera.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/character/figure_files.h"
#include "orvix/engine/character_screen/character_drawing_setup.h"
#include "orvix/engine/group.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/ntransform.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/resource.h"
#include "screen_gui_fixture.h"
#include "screen_text_support.h"
#include "script/xml_script.h"
#include "support/held_figure_actor.h"
#include "support/layout_writer.h"
#include "support/scene_test_nodes.h"

namespace appearance_screen {

using client::dialogs::CDlgShellChange;
using orvix::math::Vector3f;
using orvix::test::LayoutControl;
using orvix::test::Rgba;

constexpr const char* kFolder = "/appearancescreen";
// Navy has no red or green, so the background fails the test of both channels above 60 that marks
// a pixel as lit. The button grey of 96 would pass it, which is why the buttons must stay outside
// the measured view.
const Rgba kWindowNavy{0, 0, 128, 255};
const Rgba kButtonGrey{96, 96, 96, 255};
constexpr uint32_t kLook = 11;
// The view ends at x = 190 and y = 198. The nearest buttons start at x = 200 and y = 206, so none
// of them reaches into the pixels that are counted.
constexpr int kViewLeft = 20, kViewTop = 8, kViewWidth = 170, kViewHeight = 190;

// Builds the dialog's layout from the control ids the dialog looks up. The children are stored as
// copies, so the view's attributes have to be complete before it is added to the window, and the
// window before it is written out.
std::string AppearanceScreenLayout() {
  LayoutControl window{"window", "shellchange", {0, 0, 320, 240}, {}, "", "default"};
  window.attributes.push_back({"closebutton", "0"});
  LayoutControl view{"window",
                     "shellchange.window.Shell3D",
                     {kViewLeft, kViewTop, kViewWidth, kViewHeight},
                     {},
                     "",
                     "default"};
  view.attributes.push_back({"closebutton", "0"});
  window.children.push_back(view);
  const auto button = [&](const char* id, int x, int y) {
    window.children.push_back({"button", id, {x, y, 40, 20}, {}, "", "default"});
  };
  button("shellchange.button.turnleft", 20, 206);
  button("shellchange.button.turnright", 150, 206);
  button("shellchange.button.hairstyleprev", 200, 20);
  button("shellchange.button.hairstylenext", 260, 20);
  return orvix::test::WriteAttributeLayout({window});
}

// The same name goes to the staging in SetUp and the unstaging in TearDown, so that the second can
// put back what the first saved.
constexpr const char* kSavedSkin = "appearance_screen_saved_skin";

// The actor table: a model is the simple character of its look's file
// under a transform of its own; the hair style of "show" 12 lifts that
// transform, 11 puts it back.
const std::string kActorScripts = orvix::test::HeldFigureActorScript("ShellActor") + R"lua(
function ShellActor.equip(actor, position, id)
  if position == 0 and actor._holder ~= nil then
    actor._holder:setOrigin(Vector3f(0, id == 12 and 0.5 or 0, 0))
  end
  return true
end
)lua";

// The shell's portrait as the test draws it: the shown character in the
// control's own orthographic view, the camera orbiting it by the turns.
class ScreenPortrait : public cvgame::CharPortraitView {
 public:
  // If the control's node is not a container, both references stay empty, and showing, turning and
  // aiming then do nothing. The container gets its own camera before that camera's root is asked
  // for, and container_ is set before aim, which returns at once without it.
  explicit ScreenPortrait(orvix::engine::Widget& control) : control_(&control) {
    auto* node = dynamic_cast<orvix::engine::NodeContainerV*>(control.getNode());
    if (node == nullptr) return;
    root_ = orvix::utils::AutoRef<orvix::engine::Ntransform>(
        dynamic_cast<orvix::engine::Ntransform*>(q5Kernel_CreateObject("Ntransform").get()));
    node->setOwnCamera(true);
    container_ = orvix::utils::AutoRef<orvix::engine::NodeContainerV>(node);
    if (orvix::engine::RenderCallbackCamera* view = node->ownCamera())
      if (orvix::engine::Group* root = view->root())
        root->append(orvix::engine::Group::NodeRef(root_.get()));
    aim();
  }
  // The character is held by plain pointer and must still exist here. It is detached first,
  // because root_ goes away with the portrait and would otherwise remain its parent; then root_ is
  // taken out of the camera's group.
  ~ScreenPortrait() override {
    if (shown_ != nullptr) shown_->setParentNode(nullptr);
    if (container_)
      if (orvix::engine::RenderCallbackCamera* view = container_->ownCamera())
        if (orvix::engine::Group* root = view->root())
          root->remove(orvix::engine::Group::NodeRef(root_.get()));
  }
  // Takes the aspect from the size alone and ignores the position. 170 by 190 gives about 0.89; a
  // height of zero falls back to 1 instead of dividing by it.
  void setSize(int32_t, int32_t, int32_t width, int32_t height) override {
    aspect_ = height > 0 ? static_cast<float>(width) / height : 1.0f;
    aim();
  }
  // A null character leaves the earlier one in place. The model is loaded at once, so the figure
  // does not depend on a later load, and the closing update with no elapsed time follows the
  // position and direction so that it works with both.
  void showCharacter(client::characters::CClientCharBase* character) override {
    if (character == nullptr || !root_) return;
    shown_ = character;
    character->setParentNode(root_.get());
    dialog_screen::LoadFigureModelNow(*character);
    character->setPosition(Vector3f(0.1f, -1.8f, 0.0f));
    character->setDirection(Vector3f(1.0f, 0.0f, 0.0f));
    character->update(0.0f, 0, 0);
  }
  // Adds up the angle and aims again from the total, so the camera's place depends on the sum of
  // the turns and not on its previous position.
  void turn(float radians) override {
    angle_ += radians;
    aim();
  }

 private:
  // Puts the camera on a circle of radius 10 around the origin: angle 0 gives (0, 0, 10), a
  // quarter turn (10, 0, 0). The projection is orthographic, so the distance does not change the
  // figure's size. The view spans -1 to 1 in height and the aspect to each side, and the control
  // receives the same four bounds as the camera.
  void aim() {
    if (!container_ || container_->ownCamera() == nullptr) return;
    orvix::engine::Camera& camera = container_->ownCamera()->camera();
    camera.setLookAt(Vector3f(10.0f * std::sin(angle_), 0, 10.0f * std::cos(angle_)),
                     Vector3f(0, 0, 0), Vector3f(0, 1, 0));
    const float projection[4] = {-aspect_, aspect_, -1.0f, 1.0f};
    camera.setOrtho(projection[0], projection[1], projection[2], projection[3], 0.01f, 100.0f);
    control_->setCameraProjection(false, 0.01f, 100.0f, projection);
  }

  orvix::engine::Widget* control_;
  orvix::utils::AutoRef<orvix::engine::NodeContainerV> container_;
  orvix::utils::AutoRef<orvix::engine::Ntransform> root_;
  client::characters::CClientCharBase* shown_ = nullptr;
  float aspect_ = 1.0f;
  float angle_ = 0.0f;
};

class AppearanceOnScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "appearance change screen test"; }
  const char* mountFolder() const override { return kFolder; }
  std::vector<uint8_t> styleImage() const override {
    return orvix::test::SolidBlocksImage({kWindowNavy, kButtonGrey, kButtonGrey});
  }
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    return dialog_screen::WindowCellAndButtonStyles(kFolder);
  }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    // A fatal failure inside the base SetUp returns from that function only, so it has to be asked
    // for here before the device is used.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(orvix::test::StartScreenText(*device_, 10));
    device_->SetWindow(&host_->window());
    dialog_screen::StageScreenFigure(folder_, kSavedSkin, kActorScripts.c_str(),
                                     "shell.charsimple");
    if (HasFatalFailure()) return;
    // The look id equals kLook, and the file is the one staged above under kFolder. The styles are
    // listed in order: index 0 shows 11 and index 1 shows 12, the id for which the actor script
    // lifts the figure.
    ASSERT_TRUE(client::characters::LoadCharModelConfigText(
        "<root><look id=\"11\" file=\"/appearancescreen/shell.charsimple\" scale=\"2\"/>"
        "<detail look=\"11\"><hairstyle show=\"11\" desc=\"short\"/>"
        "<hairstyle show=\"12\" desc=\"long\"/></detail></root>"));
    folder_.write("shellchange.xml", AppearanceScreenLayout());
    folder_.write("stringres.xml", "<root/>");
    folders_ =
        std::make_unique<dialog_screen::ClientFolders>(folder_.root(), kFolder, device_.get());
    ASSERT_TRUE(folders_->mounted());
    // The views and the services are in place before the test creates the dialog, whose preview
    // comes from this portrait factory.
    cvgame::ShellViews views;
    views.portrait = [](orvix::engine::Widget* control) {
      return std::make_unique<ScreenPortrait>(*control);
    };
    cvgame::SetShellViews(std::move(views));
    // The player starts with look 11 and zeros for the rest, so one step of the hair style leads
    // to index 1. The clock reads the fixture's tick_ through this, which is why TearDown replaces
    // the services before the fixture ends. Sending and hints do nothing.
    client::dialogs::AppearanceServices services;
    services.playerLook = [] {
      return std::optional<client::dialogs::PlayerLook>({kLook, {0, 0, 0, 0, 0, 0, 0}});
    };
    services.tickMs = [this] { return tick_; };
    services.send = [](const uint8_t*, uint32_t) {};
    services.showHint = [](const char*) {};
    client::dialogs::SetAppearanceServices(std::move(services));
  }

  // The picture is kept first, while the dialog can still be drawn. The dialog goes before the
  // services and views it uses, and the device is checked because SetUp may have stopped early.
  void TearDown() override {
    dialog_screen::KeepDrawnOnFailure([this](const std::string& name) { return saveDrawn(name); });
    CDlgShellChange::destroy();
    client::dialogs::SetAppearanceServices({});
    cvgame::SetShellViews({});
    folders_.reset();
    dialog_screen::UnstageScreenFigure(kSavedSkin, "Actor = nil ShellActor = nil");
    if (device_) device_->SetWindow(nullptr);
    ScreenGuiTest::TearDown();
    orvix::test::StopGuiTestFont();
  }

  // The dialog's frame steps of 50 ms on its clock.
  void frames(CDlgShellChange& dialog, int count) {
    for (int i = 0; i < count; ++i) {
      tick_ += 50;
      dialog.update(0.05f);
    }
  }
  // The lit pixels of the 3D control's rectangle, read back from the X
  // server once the figure's materials reached the device.
  std::vector<uint8_t> viewPixels() {
    // The work is in the condition: each round draws a frame and counts its lit pixels, stopping
    // at 20 lit or after 20 rounds. A figure that never appears therefore ends in a failed check
    // and not in an endless loop.
    for (int attempt = 0; attempt < 20 && lit(drawnView()) < 20; ++attempt) {
    }
    const std::vector<uint32_t> shown = showDrawnFrame([this] { drawFrame("shellchange"); });
    std::vector<uint8_t> out;
    // Leaves out a border of 4 pixels, so the edge of the view has no part in the comparison: 162
    // by 182 pixels remain. Red sits in bits 16 to 23 and green in bits 8 to 15.
    for (int y = kViewTop + 4; y < kViewTop + kViewHeight - 4; ++y)
      for (int x = kViewLeft + 4; x < kViewLeft + kViewWidth - 4; ++x) {
        const uint32_t p = shown[static_cast<size_t>(y) * orvix::test::kScreenWidth + x];
        out.push_back((p >> 16 & 0xFF) > 60 && (p >> 8 & 0xFF) > 60);
      }
    return out;
  }
  std::vector<uint8_t> drawnView() {
    drawFrame("shellchange");
    std::vector<uint8_t> drawn(static_cast<size_t>(orvix::test::kScreenWidth) *
                               orvix::test::kScreenHeight * 4);
    // EXPECT is used because gtest's fatal ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(device_->ReadColorBuffer(0, 0, orvix::test::kScreenWidth,
                                         orvix::test::kScreenHeight,
                                         static_cast<orvix::glrender::PixelFormat>(0),
                                         static_cast<orvix::glrender::PixelType>(5), drawn.data()));
    std::vector<uint8_t> out;
    for (int y = kViewTop; y < kViewTop + kViewHeight; ++y)
      for (int x = kViewLeft; x < kViewLeft + kViewWidth; ++x) {
        // The device's rows run from the bottom up, so row y of the screen is read at
        // kScreenHeight - 1 - y, four bytes to a pixel.
        const uint8_t* p = &drawn[(static_cast<size_t>(orvix::test::kScreenHeight - 1 - y) *
                                       orvix::test::kScreenWidth +
                                   x) *
                                  4];
        out.push_back(p[0] > 60 && p[1] > 60);
      }
    return out;
  }
  // The entries are 0 or 1, so their sum is the number of lit pixels.
  static int lit(const std::vector<uint8_t>& pixels) {
    int sum = 0;
    for (uint8_t p : pixels) sum += p;
    return sum;
  }
  // Counts the positions where one picture is lit and the other is not. A change of shade that
  // stays on one side of the threshold does not count.
  static int changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int sum = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) sum += a[i] != b[i];
    return sum;
  }

  uint32_t tick_ = 10000;

 private:
  std::unique_ptr<dialog_screen::ClientFolders> folders_;
};

TEST_F(AppearanceOnScreen, ThePreviewChangesAfterNextStyleAndAfterHalfASecondOfTurnLeft) {
  CDlgShellChange& dialog = *CDlgShellChange::Instance();
  dialog.Show(true, false);
  frames(dialog, 2);
  const std::vector<uint8_t> first = viewPixels();
  EXPECT_GT(lit(first), 200) << "the figure in the view";
  frames(dialog, 4);
  // The match has to be exact: with no movement of its own in the preview, the later differences
  // can be put down to the hair style and the turn.
  EXPECT_EQ(changed(viewPixels(), first), 0) << "nothing pressed: the preview stands";

  dialog.changeHairStyle(true);
  EXPECT_EQ(dialog.hairStyle(), 1u);
  frames(dialog, 1);
  const std::vector<uint8_t> styled = viewPixels();
  EXPECT_GT(lit(styled), 200);
  EXPECT_GT(changed(styled, first), 100) << "the second hair style lifts the figure";

  orvix::engine::GUIEvent press;
  // No release follows, so the button stays held through the ten frames and the turning goes on
  // for all of them.
  press.type = orvix::engine::kEventLeftDown;
  press.widget = orvix::utils::AutoRef<orvix::engine::Widget>(dialog.control("turnleft"));
  ASSERT_EQ(dialog.ProcessMsg(&press), 2);
  frames(dialog, 10);  // 0.5 s
  const std::vector<uint8_t> turned = viewPixels();
  EXPECT_GT(lit(turned), 100);
  // Compared with the picture after the style change and not with the first one, so the lift of
  // the figure cannot pass for a turn.
  EXPECT_GT(changed(turned, styled), 100) << "the view turns around the figure";
}

}  // namespace appearance_screen
