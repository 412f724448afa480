// The model tint on a draw of an old-style shader, on a real window: a
// grey label of 60 x 40 at (20, 20) drawn by a shader of its own whose
// stage adds its constant colour to the texture. With the tint (1, 0, 0)
// attached the label shows the grey plus full red; the tint writes the
// shader pass itself, so the frame after it is taken off shows the grey
// again only if the draw's end put the pass's colours back. A failed
// check keeps the screen's picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "client/hud/portraits/model_tint.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/node.h"
#include "screen_colour_match.h"
#include "screen_gui_fixture.h"
#include "screen_text_support.h"

namespace model_tint_screen {

using namespace orvix::engine;
using orvix::test::Rgba;

const Rgba kGrey{128, 128, 128, 255};
const Rgba kGreyPlusRed{255, 128, 128, 255};
constexpr int kLeft = 20, kTop = 20, kWidth = 60, kHeight = 40;

// Not blended: the tint leaves a blended draw alone.
std::string ConstantAddingShader() {
  using namespace orvix::glrender::interface_shader_parts;
  return InterfaceShaderPass("tint_gui", "POSITION, COLOR0, UV0",
                             std::string(kSolid) + "\t\t\tztest = FALSE\n" + kStencilAndMasks,
                             "\t\t\t\tcolorop = (ADD, TEXTURE, CONSTANT, NONE, 1)\n"
                             "\t\t\t\talphaop = (MODULATE, TEXTURE, DIFFUSE, NONE, 1)\n");
}

class ModelTintOnScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "model tint screen test"; }
  const char* mountFolder() const override { return "/tintscreen"; }
  std::vector<uint8_t> styleImage() const override {
    return orvix::test::SolidBlocksImage({kGrey});
  }
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    return {{"label",
             {{"flat",
               "normal",
               "/tintscreen/blocks.png",
               {orvix::test::StylePart("enable", "4,4,4,4"),
                orvix::test::StylePart("disable", "4,4,4,4")}}}}};
  }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    if (HasFatalFailure()) return;
    // A label measures its (empty) caption with the font system.
    ASSERT_TRUE(orvix::test::StartScreenText(*device_, 10));
    int errorLine = 0;
    ASSERT_NE(device_->LoadShader(ConstantAddingShader().c_str(), &errorLine), nullptr)
        << errorLine;
    const int32_t place[4] = {kLeft, kTop, kWidth, kHeight};
    label_ = GUIManager::instance().createWidget("label", "tintLabel", "", nullptr, place, 3);
    ASSERT_TRUE(label_);
    label_->setStyle("flat");
    label_->setShader("tint_gui");
  }

  void TearDown() override {
    if (HasFailure() && saveDrawn("model_tint.png"))
      std::fprintf(stderr, "the drawn picture: %s\n",
                   (std::filesystem::current_path() / "model_tint.png").c_str());
    if (label_) {
      if (node() != nullptr) node()->removeRenderCallback(&tint_);
      GUIManager::instance().destroyWidget(label_.get());
    }
    label_.reset();
    ScreenGuiTest::TearDown();
    orvix::test::StopGuiTestFont();
  }

  // Draws until the label shows (its texture reaches the device a frame
  // after the label asks for it); the colour in its middle then.
  Rgba draw() {
    Rgba middle{};
    for (int attempt = 0; attempt < 10; ++attempt) {
      drawFrame("tintLabel");
      middle = pixelAt(kLeft + kWidth / 2, kTop + kHeight / 2);
      if (middle[0] > 40 || middle[1] > 40) break;
    }
    host_->pumpUntil([] { return true; });
    return middle;
  }

  Node* node() const { return dynamic_cast<Node*>(label_->getNode()); }

  orvix::utils::AutoRef<Widget> label_;
  client::hud::RenderCallbackModelEffect tint_;
};

TEST_F(ModelTintOnScreen, TheTintReddensTheDrawAndTheNextFrameWithoutItIsRestored) {
  const Rgba plain = draw();
  ASSERT_TRUE(NearColour(plain, kGrey)) << plain[0] << " " << plain[1] << " " << plain[2];
  ASSERT_NE(node(), nullptr);
  tint_.setup(1.0f, 0.0f, 0.0f, 1.0f, 600);
  node()->addRenderCallback(&tint_);
  const Rgba tinted = draw();
  EXPECT_TRUE(NearColour(tinted, kGreyPlusRed))
      << tinted[0] << " " << tinted[1] << " " << tinted[2];
  node()->removeRenderCallback(&tint_);
  const Rgba after = draw();
  EXPECT_TRUE(NearColour(after, kGrey))
      << "the frame without the tint: " << after[0] << " " << after[1] << " " << after[2];
}

}  // namespace model_tint_screen
