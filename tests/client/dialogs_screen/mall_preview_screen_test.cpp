// The item mall's preview on a real window under Xvfb, read back from the
// X server, through the running client's own preview (the shell's views
// over the character preview): the figure (the character tests' small
// figure through the look table, lit by ambient light over a white skin)
// stands in the preview's own view framed by the mall's orthographic
// camera, so the view shows the figure and not only its clear colour; it
// stands still while nothing is held, turns while the turn-left button is
// held down with XTest (its columns change) and stops once it is let go.
// A failed check keeps the window's picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/char_model_config.h"
#include "client/characters/client_char_base.h"
#include "client/characters/client_char_user.h"
#include "client/dialogs/items/dlg_item_mall.h"
#include "client/game/messages/mall_messages.h"
#include "client/game/shell_views.h"
#include "client/game/world/game_fakes.h"
#include "client/shell/char_panel_wiring.h"
#include "client/shell/char_preview.h"
#include "dialog_screen_looks.h"
#include "figure_dialog_on_screen.h"
#include "figure_screen_stage.h"
#include "figure_view_pixels.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/ntransform.h"
#include "orvix/kernel/res_loader.h"
#include "screen_gui_fixture.h"
#include "screen_text_support.h"
#include "support/held_figure_actor.h"
#include "support/layout_writer.h"
#include "zephrin/formula_manager.h"

namespace mall_preview_screen {

using client::dialogs::CItemMall;
using orvix::math::Vector3f;
using orvix::test::LayoutControl;
using orvix::test::Rgba;

constexpr const char* kFolder = "/mallpreviewscreen";
constexpr int32_t kLook = 11;

// On the screen: the preview and the turn-left button below it.
constexpr int kViewLeft = 140, kViewTop = 8, kViewWidth = 170, kViewHeight = 190;
constexpr dialog_screen::ViewArea kView{kViewLeft, kViewTop, kViewWidth, kViewHeight};
constexpr int kButtonX = 140, kButtonY = 206, kButtonW = 60, kButtonH = 24;

std::string MallPreviewLayout() {
  LayoutControl window{"window", "mall", {0, 0, 320, 240}, {}, "", "default"};
  window.attributes.push_back({"closebutton", "0"});
  LayoutControl view{
      "window", "mall.window.preview", {kViewLeft, kViewTop, kViewWidth, kViewHeight}, {}, "",
      "default"};
  view.attributes.push_back({"closebutton", "0"});
  window.children.push_back(view);
  window.children.push_back({"button",
                             "mall.button.preview.rotateleft",
                             {kButtonX, kButtonY, kButtonW, kButtonH},
                             {},
                             "",
                             "default"});
  return orvix::test::WriteAttributeLayout({window});
}

constexpr const char* kSavedSkin = "mall_preview_screen_saved_skin";
const std::string kActorScripts = orvix::test::HeldFigureActorScript("MallPreviewActor");

// The preview's figure: a character of the test look, its model loaded at
// once; the preview copies the user's look onto it, which it keeps as the
// test's. Its pick box (0.6 wide, 1.2 high) frames it.
class TestFigure : public client::shell::PreviewCharacter {
 public:
  TestFigure() {
    figure_ = std::make_unique<client::characters::CClientCharBase>(2);
    figure_->luaInitialize();
    figure_->setLook(kLook, 1);
    dialog_screen::LoadFigureModelNow(*figure_);
    // The small figure's body a little above its feet, as the framing
    // expects of a figure standing on the origin.
    figure_->setPosition(Vector3f(0.4f, -1.05f, 0.0f));
    figure_->update(0.0f, 0, 0);
  }
  uint32_t charId() const override { return figure_->getDBID(); }
  void setCharId(uint32_t id) override { figure_->setDBID(id); }
  int32_t ownLook() const override { return kLook; }
  int32_t cosplayLook() const override { return 0; }
  void setLook(int32_t, int32_t) override {}
  const uint8_t* lookInfo() const override { return info_; }
  void setLookInfo(const uint8_t*) override {}
  zephrin::Item* equipRecords() override { return equip_; }
  uint8_t shownSet() const override { return 0; }
  void setEquipShowSet(uint8_t, int32_t, int32_t, uint32_t) override {}
  void refreshEquip(int32_t, int32_t, uint32_t) override {}
  int32_t displayForm() const override { return 0; }
  void setDisplayForm(int32_t) override {}
  int32_t charType() const override { return 2; }
  void resetLookState() override {}
  void cosplay(int32_t, int32_t) override {}
  orvix::engine::Node* modelNode() override { return figure_->_transform.get(); }
  Vector3f direction() const override { return direction_; }
  void setDirection(const Vector3f& direction) override { SetDir(direction); }
  void SetDir(const Vector3f& direction) override {
    direction_ = direction;
    figure_->setDirection(direction);
  }
  void setAction(int32_t, int32_t) override {}
  bool lookChanging() const override { return false; }
  float widthValue() const override { return 0.6f; }
  float heightValue() const override { return 1.2f; }
  void update(float dt, int32_t) override { figure_->update(dt, 0, 0); }
  void setAnimationTime(double) override {}

 private:
  std::unique_ptr<client::characters::CClientCharBase> figure_;
  Vector3f direction_{0, 0, 1};
  uint8_t info_[7] = {};
  zephrin::Item equip_[client::shell::kPreviewEquipCount] = {};
};

class MallPreviewOnScreen : public dialog_screen::FigureDialogOnScreen {
 protected:
  const char* title() const override { return "mall preview screen test"; }
  const char* mountFolder() const override { return kFolder; }

  void SetUp() override {
    setUpFigureDialog(
        {kSavedSkin, kActorScripts, "mall.charsimple",
         "<root><look id=\"11\" file=\"/mallpreviewscreen/mall.charsimple\" scale=\"2\"/></root>",
         "item_mall.xml", MallPreviewLayout(), "Actor = nil MallPreviewActor = nil"});
    if (HasFatalFailure()) return;
    game_->setUser(new cvgame::world::test::NotedUser(recorder_, "user", {7, 1}));
    client::shell::CCharPreview::SetDefaultMaker(
        []() -> std::unique_ptr<client::shell::PreviewCharacter> {
          return std::make_unique<TestFigure>();
        });
    // The running client's views: the preview is the shell's own.
    cvgame::SetShellViews(client::shell::ClientShellViews());
    CItemMall::SetPreviewClock([this] { return tick_; });
  }

  void TearDown() override {
    keepDrawnOnFailure();
    CItemMall::destroy();
    CItemMall::SetPreviewClock(nullptr);
    cvgame::SetShellViews({});
    client::shell::CCharPreview::SetDefaultMaker(nullptr);
    tearDownFigureDialog();
  }

  // The balance reply opens the mall (its preview bound at creation).
  CItemMall& openMall() {
    CItemMall& mall = *CItemMall::Instance();
    cvgame::msg::Bytes account;
    cvgame::msg::encode(cvgame::msg::MallAccount{1000, 50}, account);
    mall.OnA2CQueryAccount(account.data(), static_cast<uint32_t>(account.size()));
    EXPECT_TRUE(CItemMall::isShow());
    return mall;
  }
  // The mall's frame steps, 50 ms apart.
  void frames(CItemMall& mall, int count) {
    for (int i = 0; i < count; ++i) {
      tick_ += 50;
      mall.update(0.05f);
    }
  }
  // The window as the X server shows it, once it shows the frame drawn;
  // before, frames are drawn until the figure's materials reached the
  // device (over a few frames) and the view shows it.
  void showFrame() {
    for (int attempt = 0; attempt < 20 && drawnFigurePixels() < 20; ++attempt) {
    }
    shown_ = showDrawnFrame([this] { drawFrame("mall"); });
  }
  int drawnFigurePixels() {
    drawFrame("mall");
    return dialog_screen::DrawnFigurePixels(*device_, kView);
  }
  // How many of the view's pixels in each column the figure covers (its
  // grey is far from the window's navy, the view's clear colour).
  std::vector<int> figureColumns() const {
    return dialog_screen::ShownFigureColumns(shown_, kView);
  }
  void pressTurnLeft(bool down) {
    ASSERT_NO_FATAL_FAILURE(movePointerTo(kButtonX + kButtonW / 2, kButtonY + kButtonH / 2));
    screen_.button(down);
    ASSERT_TRUE(pumpUntil([down] {
      orvix::engine::GUIManager& gui = orvix::engine::GUIManager::instance();
      return (down || gui.getCapture() == nullptr) && gui.hasEvents();
    })) << (down ? "the press never arrived" : "the release never arrived");
    deliverEvents();
  }

  std::vector<uint32_t> shown_;
  uint32_t tick_ = 10000;
};

TEST_F(MallPreviewOnScreen, ThePreviewShowsTheFigureAndHoldingTurnLeftTurnsIt) {
  CItemMall& mall = openMall();
  frames(mall, 2);
  showFrame();
  const std::vector<int> before = figureColumns();
  EXPECT_GT(dialog_screen::ColumnTotal(before), 200)
      << "the figure, not only the view's clear colour";
  // Nothing held: the figure stands still.
  frames(mall, 10);
  showFrame();
  EXPECT_EQ(figureColumns(), before);

  ASSERT_NO_FATAL_FAILURE(pressTurnLeft(true));
  EXPECT_TRUE(mall.turningLeft());
  frames(mall, 10);
  showFrame();
  const std::vector<int> turned = figureColumns();
  EXPECT_GT(dialog_screen::ColumnTotal(turned), 200);
  EXPECT_GT(dialog_screen::ColumnDifference(turned, before), 100)
      << "the columns change as the figure turns";

  ASSERT_NO_FATAL_FAILURE(pressTurnLeft(false));
  EXPECT_FALSE(mall.turningLeft());
  frames(mall, 1);
  showFrame();
  const std::vector<int> released = figureColumns();
  frames(mall, 10);
  showFrame();
  EXPECT_EQ(figureColumns(), released) << "let go, the figure stands";
}

}  // namespace mall_preview_screen
