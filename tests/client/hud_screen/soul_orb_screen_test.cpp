// The soul orb on a real window: a progress bar of 60 x 200 at (100, 20)
// drawn by the orb, its fill in solid red and its surface band in solid
// green (one constant colour each). Down the column through the orb's middle the red fill starts at
// the fill line (12 % of the height from the top at 88 of 100, half way
// at 50 of 100), the band of 2 % just above it is green and nothing is
// drawn above the band. A failed check keeps the screen's picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "client/hud/toolbars/soul_orb_node.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "screen_gui_fixture.h"
#include "screen_text_support.h"

namespace soul_orb_screen {

using namespace orvix::engine;
using orvix::test::Rgba;

constexpr int kLeft = 100, kTop = 20, kWidth = 60, kHeight = 200;
constexpr int kColumn = kLeft + kWidth / 2;

// The orb's two materials as the sample writes them: one constant colour
// each and no texture, drawn over the screen without depth on both faces.
// The OpenGL device passes a unit without a texture through, so the pass
// gives such a stage the device's white texture; without it the constant
// colour would never show.
const char* const kOrbMaterials = R"lua(
local function flat(r, g, b)
  local pass = orvix_load.skin2:addNewTech("default"):addPass()
  pass._bEnableLight = false
  pass._bEnableFog = false
  pass._bEnableZTest = false
  pass._bEnableZWrite = false
  pass._nCullMode = CULLMODE_NONE
  pass._nStageCount = 1
  pass._bEnableAlphaBlend = true
  pass._nSrcBlend = BLENDFUNC_SRCALPHA
  pass._nDestBlend = BLENDFUNC_INV_SRCALPHA
  pass._bEnableConstColor = true
  local channels = {r, g, b, 1}
  for i = 0, 3 do
    pass._ConstColor:GetDynamicValue(i):InsertKey(0, channels[i + 1])
  end
  local stage = pass:getStage(0)
  for _, op in ipairs({stage._OpColor, stage._OpAlpha}) do
    op._nOperate = TEXTUREOP_REPLACE
    op._nArg1 = TEXTUREARG_CONSTANT
    op._nArg2 = TEXTUREARG_NONE
    op._nScaler = 1
  end
end
function createSkin2_SoulOrb() flat(1, 0, 0) end
function createSkin2_SoulOrbSurface() flat(0, 1, 0) end
)lua";

bool Red(const Rgba& p) { return p[0] > 160 && p[1] < 60 && p[2] < 60; }
bool Green(const Rgba& p) { return p[1] > 160 && p[0] < 60 && p[2] < 60; }
bool Black(const Rgba& p) { return p[0] < 30 && p[1] < 30 && p[2] < 30; }

class SoulOrbOnScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "soul orb screen test"; }
  const char* mountFolder() const override { return "/orbscreen"; }
  std::vector<uint8_t> styleImage() const override {
    return orvix::test::SolidBlocksImage({{0, 0, 0, 255}});
  }
  std::vector<orvix::test::StyleGroupPlan> styles() const override { return {}; }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    if (HasFatalFailure()) return;
    // The material functions run in the scripts' world of the text pages.
    ASSERT_TRUE(orvix::test::StartScreenText(*device_, 10));
    ASSERT_TRUE(LuaManager::getInstance()->DoString(kOrbMaterials));
    const int32_t place[4] = {kLeft, kTop, kWidth, kHeight};
    bar_ = GUIManager::instance().createWidget("progressbar", "", "", nullptr, place, 0);
    ASSERT_TRUE(bar_);
    orb_ = client::hud::MakeSoulOrb();
    ASSERT_TRUE(orb_);
    // As the main tool bar does: the orb replaces the bar's own node.
    bar_->setRenderNode(orb_.get());
    ASSERT_EQ(bar_->getNode(), orb_.get());
    const int32_t white[4] = {255, 255, 255, 255};
    bar_->setWidgetColor(white, kAllColourSlots);
  }

  void TearDown() override {
    if (HasFailure() && saveDrawn("soul_orb.png"))
      std::fprintf(stderr, "the drawn picture: %s\n",
                   (std::filesystem::current_path() / "soul_orb.png").c_str());
    if (bar_) GUIManager::instance().destroyWidget(bar_.get());
    bar_.reset();
    orb_.reset();
    LuaManager::getInstance()->DoString(
        "createSkin2_SoulOrb = nil\ncreateSkin2_SoulOrbSurface = nil\n");
    ScreenGuiTest::TearDown();
    orvix::test::StopGuiTestFont();
  }

  // Draws the orb at position of 100, until its bottom row shows the fill
  // (the materials reach the device on a pass of their own).
  void drawAt(int32_t position) {
    dynamic_cast<GUI_progressbar*>(bar_.get())->setRange(0, 100, position);
    for (int attempt = 0; attempt < 10; ++attempt) {
      drawFrame(nullptr);
      if (Red(pixelAt(kColumn, kTop + kHeight - 2))) break;
    }
    host_->pumpUntil([] { return true; });
  }

  // The first row of the column (from the orb's top) in the fill's red.
  int fillStart() {
    for (int y = kTop - 10; y < kTop + kHeight; ++y)
      if (Red(pixelAt(kColumn, y))) return y;
    return -1;
  }

  // The orb's column at a fill: the fill from its line down, the band
  // above it and nothing above the band.
  void expectColumn(int32_t position, double lineFraction) {
    SCOPED_TRACE(position);
    drawAt(position);
    const double line = kTop + lineFraction * kHeight;
    const int start = fillStart();
    ASSERT_NE(start, -1) << "no fill drawn";
    EXPECT_NEAR(start, line, 2.0) << "the fill line";
    for (int y = start; y < kTop + kHeight; ++y)
      if (!Red(pixelAt(kColumn, y))) {
        ADD_FAILURE() << "the fill stops at row " << y;
        break;
      }
    // The band from 0.02 of the height above the line, its edges left to
    // the rasteriser.
    const double band = line - 0.02 * kHeight;
    for (int y = static_cast<int>(band) + 1; y < static_cast<int>(line) - 1; ++y)
      EXPECT_TRUE(Green(pixelAt(kColumn, y))) << "the surface band at row " << y;
    for (int y = kTop - 10; y < static_cast<int>(band) - 1; ++y)
      if (!Black(pixelAt(kColumn, y))) {
        ADD_FAILURE() << "something drawn above the band at row " << y;
        break;
      }
    // Beside the orb nothing is drawn.
    EXPECT_TRUE(Black(pixelAt(kLeft - 3, kTop + kHeight - 2)));
    EXPECT_TRUE(Black(pixelAt(kLeft + kWidth + 2, kTop + kHeight - 2)));
  }

  orvix::utils::AutoRef<Widget> bar_;
  orvix::utils::AutoRef<client::hud::GUIVSoulOrb> orb_;
};

TEST_F(SoulOrbOnScreen, TheFillLineAndItsBandStandAtEightyEightAndAtHalf) {
  expectColumn(88, 0.12);
  expectColumn(50, 0.50);
}

}  // namespace soul_orb_screen
