#pragma once
// The game hints' fixture: the common dialogs' fixture (the GUI manager at
// 640 x 480, the log captured) with text nodes in the object factory, a
// game HUD node for the lines to hang under, a measurer of 10 pixels per
// code point that counts its measurements, and the scripts' hint tables
// taken away after each test. The hints object is made per test.
#include <lua.h>

#include <memory>
#include <string>
#include <vector>

#include "client/hud/hints/game_hint.h"
#include "hud_dialog_fixture.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/group.h"
#include "orvix/engine/nhud3d.h"
#include "script/lua_manager.h"
#include "support/gui_script_support.h"
#include "support/text_segment_class.h"

namespace hint_tests {

// Every code point (a surrogate pair counts once) is the same width.
class CodePointMeasurer : public client::hud::HintTextMeasurer {
 public:
  explicit CodePointMeasurer(int32_t pixels, int* measured) : pixels_(pixels), count_(measured) {}
  int32_t width(const char16_t* text, int32_t length) override {
    ++*count_;
    int32_t points = 0;
    for (int32_t i = 0; i < length; ++i)
      if (text[i] < 0xDC00 || text[i] > 0xDFFF) ++points;
    return points * pixels_;
  }

 private:
  int32_t pixels_;
  int* count_;
};

// The HUD node's class in the object factory, once per program.
inline void registerHudClass() {
  static const bool registered = [] {
    q5Kernel_RegisterObjectType("Nhud3d", &orvix::engine::createEngineObject<orvix::engine::Nhud3d>,
                                &orvix::engine::destroyEngineObject<orvix::engine::Nhud3d>,
                                &orvix::engine::Ntransform::Ntransform_ScriptInterface::instance());
    return true;
  }();
  (void)registered;
}

class GameHintTest : public hud_tests::HudDialogTest {
 protected:
  void SetUp() override {
    HudDialogTest::SetUp();
    orvix::test::registerTextSegmentClass();
    registerHudClass();
    orvix::kernel::AutorefObject made = q5Kernel_CreateObject("Nhud3d", "MyView::m_lpHUD_Game");
    hud_ = orvix::utils::AutoRef<orvix::engine::Group>(
        dynamic_cast<orvix::engine::Group*>(made.get()));
    ASSERT_NE(hud_, nullptr);
    makeHints(10);
  }
  void TearDown() override {
    hints_.reset();
    hud_.reset();
    orvix::test::RunGuiScript("Hint_Ball = nil Hint_GM_Dlg = nil HintCentral = nil seen = nil");
    HudDialogTest::TearDown();
  }

  void makeHints(int32_t pixelsPerPoint) {
    makeHints(std::make_unique<CodePointMeasurer>(pixelsPerPoint, &measurements));
  }
  void makeHints(std::unique_ptr<client::hud::HintTextMeasurer> measurer) {
    hints_.reset();
    client::hud::GameHintPlace place;
    place.hudNode = [this] { return hud_.get(); };
    place.windowWidth = [this] { return windowWidth; };
    hints_ = std::make_unique<client::hud::CGameHint>(std::move(place), std::move(measurer));
  }
  void dropHints() { hints_.reset(); }

  client::hud::CGameHint& hints() { return *hints_; }
  const orvix::engine::Group& hud() const { return *hud_; }

  // The texts of every shown line, oldest hint first, top line first.
  std::vector<std::u16string> lineTexts() const {
    std::vector<std::u16string> texts;
    for (const auto& entry : hints_->hints())
      for (const auto& line : entry.lines) texts.push_back(line->getWideText());
    return texts;
  }
  std::vector<orvix::engine::Ntextsegment*> lines() const {
    std::vector<orvix::engine::Ntextsegment*> all;
    for (const auto& entry : hints_->hints())
      for (const auto& line : entry.lines) all.push_back(line.get());
    return all;
  }

  int32_t windowWidth = 640;
  int measurements = 0;

 private:
  orvix::utils::AutoRef<orvix::engine::Group> hud_;
  std::unique_ptr<client::hud::CGameHint> hints_;
};

}  // namespace hint_tests
