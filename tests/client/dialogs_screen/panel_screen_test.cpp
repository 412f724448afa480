// The character panel on a real window under Xvfb, read back from the X
// server: the name and level lines, and the strength, agility and
// intelligence totals in green (above the base), white (equal) and red
// (below); the character view in its window draws the figure (the
// character tests' small figure through the look table, lit by ambient
// light over a white skin, placed in the window's own orthographic view by
// a preview that the shell's views make), which stands still while nothing
// is held, turns while the turn-left button is held down with XTest (its
// columns change) and stops once the button is let go. A failed check
// keeps the window's picture.
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/char_model_config.h"
#include "client/characters/client_char_base.h"
#include "client/characters/client_char_user.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/game/shell_views.h"
#include "client/game/world/game_fakes.h"
#include "client/scripts/cached_functions.h"
#include "dialog_screen_looks.h"
#include "figure_dialog_on_screen.h"
#include "figure_screen_stage.h"
#include "figure_view_pixels.h"
#include "item_use_screen_fixture.h"
#include "orvix/engine/camera.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/character/figure_files.h"
#include "orvix/engine/character_screen/character_drawing_setup.h"
#include "orvix/engine/group.h"
#include "orvix/engine/ntransform.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/resource.h"
#include "screen_gui_fixture.h"
#include "screen_text_support.h"
#include "script/xml_script.h"
#include "support/held_figure_actor.h"
#include "support/layout_writer.h"
#include "support/lit_character_skin.h"
#include "support/scene_test_nodes.h"
#include "zephrin/formula_manager.h"
#include "zephrin/lua_enum.h"

namespace panel_screen {

using client::dialogs::CDlgEquip;
using orvix::math::Vector3f;
using orvix::test::LayoutControl;
using orvix::test::Rgba;

constexpr const char* kFolder = "/panelscreen";
const Rgba kWindowNavy = dialog_screen::kFigureWindowNavy;
constexpr int32_t kLook = 11;

// On the screen (the dialog at the window's top left): the lines, the
// three attribute texts, the view and the turn buttons.
constexpr int kTextLeft = 8, kTextWidth = 60, kTextHeight = 16;
constexpr int kNameTop = 8, kLevelTop = 28, kStrTop = 60, kAgiTop = 80, kIntTop = 100;
constexpr int kViewLeft = 140, kViewTop = 8, kViewWidth = 170, kViewHeight = 190;
constexpr dialog_screen::ViewArea kView{kViewLeft, kViewTop, kViewWidth, kViewHeight};
constexpr int kLeftButtonX = 140, kRightButtonX = 250, kButtonY = 206, kButtonW = 60, kButtonH = 24;

std::string PanelScreenLayout() {
  LayoutControl window{"window", "equip", {0, 0, 320, 240}, {}, "", "default"};
  window.attributes.push_back({"closebutton", "0"});
  const auto text = [&](const char* id, int top) {
    window.children.push_back({"label", id, {kTextLeft, top, kTextWidth, kTextHeight}});
  };
  text("equip.label.name", kNameTop);
  text("equip.label.lvl", kLevelTop);
  text("equip.statictext.str", kStrTop);
  text("equip.statictext.agi", kAgiTop);
  text("equip.statictext.int", kIntTop);
  LayoutControl view{
      "window", "equip.window.char_view", {kViewLeft, kViewTop, kViewWidth, kViewHeight}, {}, "",
      "default"};
  view.attributes.push_back({"closebutton", "0"});
  window.children.push_back(view);
  window.children.push_back({"button",
                             "equip.button.turn_left",
                             {kLeftButtonX, kButtonY, kButtonW, kButtonH},
                             {},
                             "",
                             "default"});
  window.children.push_back({"button",
                             "equip.button.turn_right",
                             {kRightButtonX, kButtonY, kButtonW, kButtonH},
                             {},
                             "",
                             "default"});
  return orvix::test::WriteAttributeLayout({window});
}

constexpr const char* kSavedSkin = "panel_screen_saved_skin";

// The characters' actor table (a model is the simple character of its
// look's file under a transform of its own), the user's "EXTRA" totals and
// the panel's scripts.
const std::string kPanelScripts = orvix::test::HeldFigureActorScript("PanelActor") + R"lua(
panelExtra = { _nStr = 20, _nAgi = 10, _nInt = 5 }
Attribute = { luaGetEntityAttribute = function(unit, kind, key) return panelExtra[key] or 0 end,
              RefreshGUI = function() end }
)lua";

// The view's preview: a character of the look in the control's own view,
// turned sideways, its body and arm in the middle of the view; while the
// turn-left flag is set each step turns it by three radians a second.
class FigureView : public cvgame::CharPreviewView {
 public:
  explicit FigureView(orvix::engine::Widget& control) {
    auto* node = dynamic_cast<orvix::engine::NodeContainerV*>(control.getNode());
    if (node == nullptr) return;
    root_ = orvix::utils::AutoRef<orvix::engine::Ntransform>(
        dynamic_cast<orvix::engine::Ntransform*>(q5Kernel_CreateObject("Ntransform").get()));
    figure_ = std::make_unique<client::characters::CClientCharBase>(2);
    figure_->luaInitialize();
    figure_->setParentNode(root_.get());
    figure_->setLook(kLook, 1);
    dialog_screen::LoadFigureModelNow(*figure_);
    figure_->setPosition(Vector3f(0.4f, -1.8f, 0.0f));
    figure_->setDirection(Vector3f(1.0f, 0.0f, 0.0f));
    figure_->update(0.0f, 0, 0);
    node->setOwnCamera(true);
    container_ = orvix::utils::AutoRef<orvix::engine::NodeContainerV>(node);
    orvix::engine::RenderCallbackCamera* view = node->ownCamera();
    if (view == nullptr) return;
    orvix::engine::Camera& camera = view->camera();
    camera.setLookAt(Vector3f(0, 0, 10), Vector3f(0, 0, 0), Vector3f(0, 1, 0));
    const float aspect = static_cast<float>(kViewWidth) / kViewHeight;
    const float projection[4] = {-aspect, aspect, -1.0f, 1.0f};
    camera.setOrtho(projection[0], projection[1], projection[2], projection[3], 0.01f, 100.0f);
    control.setCameraProjection(false, 0.01f, 100.0f, projection);
    if (orvix::engine::Group* root = view->root())
      root->append(orvix::engine::Group::NodeRef(root_.get()));
  }
  ~FigureView() override {
    if (container_)
      if (orvix::engine::RenderCallbackCamera* view = container_->ownCamera())
        if (orvix::engine::Group* root = view->root())
          root->remove(orvix::engine::Group::NodeRef(root_.get()));
    figure_.reset();
  }
  void advance(float seconds) override {
    if (figure_ == nullptr || paused_) return;
    if (left_) {
      angle_ -= 3.0f * seconds;
      figure_->setDirection(Vector3f(std::cos(angle_), 0.0f, std::sin(angle_)));
    }
    figure_->update(seconds, 0, 0);
  }
  void setTurn(bool left, bool) override { left_ = left; }
  void pause() override { paused_ = true; }
  void resume() override { paused_ = false; }

 private:
  orvix::utils::AutoRef<orvix::engine::NodeContainerV> container_;
  orvix::utils::AutoRef<orvix::engine::Ntransform> root_;
  std::unique_ptr<client::characters::CClientCharBase> figure_;
  bool left_ = false;
  bool paused_ = false;
  float angle_ = 0.0f;
};

class PanelOnScreen : public dialog_screen::FigureDialogOnScreen {
 protected:
  const char* title() const override { return "character panel screen test"; }
  const char* mountFolder() const override { return kFolder; }

  void SetUp() override {
    zephrin::attributeTypeEnum().push("EXTRA", 4);
    setUpFigureDialog(
        {kSavedSkin, kPanelScripts, "panel.charsimple",
         "<root><look id=\"11\" file=\"/panelscreen/panel.charsimple\" scale=\"2\"/></root>",
         "equip.xml", PanelScreenLayout(),
         "Actor = nil PanelActor = nil panelExtra = nil Attribute = nil"});
    if (HasFatalFailure()) return;
    user_ = new cvgame::world::test::NotedUser(recorder_, "user", cvgame::world::bxMPID{7, 1});
    game_->setUser(user_);
    cvgame::ShellViews views;
    views.charPreview = [this](orvix::engine::Widget* control,
                               client::characters::CClientCharBase* character)
        -> std::unique_ptr<cvgame::CharPreviewView> {
      if (character == user_) ++madeForUser_;
      return std::make_unique<FigureView>(*control);
    };
    cvgame::SetShellViews(std::move(views));
  }

  void TearDown() override {
    keepDrawnOnFailure();
    CDlgEquip::destroy();
    cvgame::SetShellViews({});
    tearDownFigureDialog();
    zephrin::attributeTypeEnum().clear();
  }

  // The panel shown for the user "Hero" of level 7 whose base attributes
  // are all 10 (the scripts' totals: strength 20, agility 10,
  // intelligence 5).
  CDlgEquip& showPanel() {
    CDlgEquip* dialog = CDlgEquip::Instance();
    EXPECT_NE(dialog, nullptr);
    zephrin::PlayerData& record = *dialog->getUserProperty();
    std::memcpy(record.name, "Hero", 5);
    record.Level = 6;
    record.wStr = record.wAgi = record.wInt = 10;
    dialog->pushUserProperties();
    dialog->setUserLevel(7);
    dialog->Show(true, false);
    return *dialog;
  }

  // The window as the X server shows it, once it shows the frame drawn;
  // before, frames are drawn until the figure's materials reached the
  // device (over a few frames) and the view shows it.
  void showFrame() {
    for (int attempt = 0; attempt < 20 && drawnFigurePixels() < 20; ++attempt) {
    }
    shown_ = showDrawnFrame([this] { drawFrame("equip"); });
  }
  int drawnFigurePixels() {
    drawFrame("equip");
    return dialog_screen::DrawnFigurePixels(*device_, kView);
  }
  Rgba shownAt(int x, int y) const {
    const uint32_t pixel = shown_[static_cast<size_t>(y) * orvix::test::kScreenWidth + x];
    return {static_cast<int>(pixel >> 16 & 0xFF), static_cast<int>(pixel >> 8 & 0xFF),
            static_cast<int>(pixel & 0xFF), 255};
  }
  // The pixels of a text's rectangle that pass the test.
  template <class Test>
  int inkOf(int top, Test test) const {
    int found = 0;
    for (int y = top; y < top + kTextHeight; ++y)
      for (int x = kTextLeft; x < kTextLeft + kTextWidth; ++x) found += test(shownAt(x, y));
    return found;
  }
  static bool green(const Rgba& p) { return p[1] - std::max(p[0], p[2]) > 60; }
  static bool red(const Rgba& p) { return p[0] - std::max(p[1], p[2]) > 60; }
  static bool white(const Rgba& p) { return std::min({p[0], p[1], p[2]}) > 150; }
  static bool notNavy(const Rgba& p) { return !dialog_screen::NearColour(p, kWindowNavy, 40); }
  // How many of the view's pixels in each column the figure covers (its
  // grey is far from the window's navy).
  std::vector<int> figureColumns() const {
    return dialog_screen::ShownFigureColumns(shown_, kView);
  }
  // The dialog's frame calls, 50 ms apart.
  void frames(CDlgEquip& dialog, int count) {
    for (int i = 0; i < count; ++i) {
      tick_ += 50;
      dialog.updateFrame(false, tick_, 0);
    }
  }

  std::vector<uint32_t> shown_;
  int madeForUser_ = 0;
  uint32_t tick_ = 10000;

 private:
  client::characters::CClientCharUser* user_ = nullptr;
};

TEST_F(PanelOnScreen, TheNameLevelAndAttributesShowInTheirColours) {
  showPanel();
  showFrame();
  EXPECT_GT(inkOf(kNameTop, notNavy), 10) << "the name";
  EXPECT_GT(inkOf(kLevelTop, notNavy), 4) << "the level";
  // Strength above its base, agility equal, intelligence below.
  EXPECT_GT(inkOf(kStrTop, green), 4);
  EXPECT_EQ(inkOf(kStrTop, red), 0);
  EXPECT_GT(inkOf(kAgiTop, white), 4);
  EXPECT_EQ(inkOf(kAgiTop, green) + inkOf(kAgiTop, red), 0);
  EXPECT_GT(inkOf(kIntTop, red), 4);
  EXPECT_EQ(inkOf(kIntTop, green), 0);
}

TEST_F(PanelOnScreen, TheViewDrawsTheFigureAndHoldingTurnLeftTurnsIt) {
  CDlgEquip& dialog = showPanel();
  EXPECT_EQ(madeForUser_, 1);
  frames(dialog, 2);
  showFrame();
  const std::vector<int> before = figureColumns();
  EXPECT_GT(dialog_screen::ColumnTotal(before), 200) << "the figure in the view";
  // Nothing held: the figure stands still.
  frames(dialog, 10);
  showFrame();
  EXPECT_EQ(figureColumns(), before);

  ASSERT_NO_FATAL_FAILURE(movePointerTo(kLeftButtonX + kButtonW / 2, kButtonY + kButtonH / 2));
  screen_.button(true);
  ASSERT_TRUE(pumpUntil([] { return orvix::engine::GUIManager::instance().hasEvents(); }))
      << "the press never arrived";
  deliverEvents();
  EXPECT_TRUE(dialog.turningLeft());
  frames(dialog, 10);
  showFrame();
  const std::vector<int> turned = figureColumns();
  EXPECT_GT(dialog_screen::ColumnTotal(turned), 200);
  EXPECT_GT(dialog_screen::ColumnDifference(turned, before), 100)
      << "the columns change as the figure turns";

  screen_.button(false);
  ASSERT_TRUE(pumpUntil([] {
    return orvix::engine::GUIManager::instance().getCapture() == nullptr &&
           orvix::engine::GUIManager::instance().hasEvents();
  })) << "the release never arrived";
  deliverEvents();
  EXPECT_FALSE(dialog.turningLeft());
  frames(dialog, 1);
  showFrame();
  const std::vector<int> released = figureColumns();
  frames(dialog, 10);
  showFrame();
  EXPECT_EQ(figureColumns(), released) << "let go, the figure stands";
}

}  // namespace panel_screen
