#pragma once
// The floating combat texts' world: text nodes from the kernel's factory,
// an overlay root under the main view's kernel name, every text measuring
// a fixed extent that the test sets (40 x 20 unless changed), and a
// character whose feet and head project to (400, 340) and (400, 260), so
// that its texts start centred on (400, 300). The texts, the magic effect
// table, the tuning and the measurement are set back after each test.
#include <lua.h>

#include <luabind/luabind.hpp>
#include <memory>
#include <vector>

#include "client/characters/client_char_base.h"
#include "client/characters/client_char_player.h"
#include "client/characters/effect_config_records.h"
#include "client/characters/effect_text_list.h"
#include "client/characters/magic_effect_tuning.h"
#include "kind_points_fixture.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/font/ntextsegment.h"
#include "orvix/engine/group.h"
#include "orvix/kernel/flat_objects.h"
#include "support/text_segment_class.h"

namespace cvchars::test {

// The text node class in the object factory, once per program.
inline void registerEffectTextNodes() { orvix::test::registerTextSegmentClass(); }

// The extent every text measures while the fixed measurement is set.
struct FixedTextExtent {
  int32_t width = 40, height = 20;
};
inline FixedTextExtent& fixedTextExtent() {
  static FixedTextExtent extent;
  return extent;
}
inline void measureFixedExtent(orvix::engine::Ntextsegment&, int32_t& width, int32_t& height) {
  width = fixedTextExtent().width;
  height = fixedTextExtent().height;
}

// Feet at (400, 340) and head at (400, 260).
inline void placeOnScreen(client::characters::CClientCharBase& c, int32_t x = 400) {
  c._nScreenX = c._nHeadScreenX = x;
  c._nScreenY = 340;
  c._nHeadScreenY = 260;
}

class EffectTextWorldTest : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    registerEffectTextNodes();
    overlay_ = orvix::utils::AutoRef<orvix::engine::Group>(
        q5Kernel_CreateObject("Group", "MyView::m_lpRootName"));
    ASSERT_NE(overlay_, nullptr);
    fixedTextExtent() = FixedTextExtent{};
    client::characters::setEffectTextMeasure(&measureFixedExtent);
    client::characters::resetMagicEffectTuning();
    owner_ = std::make_unique<client::characters::CClientCharPlayer>(0);
    placeOnScreen(*owner_);
  }
  void TearDown() override {
    owner_.reset();
    client::characters::CClientCharBase::clearEffectTexts();
    client::characters::setEffectTextMeasure(nullptr);
    client::characters::magicEffectTable().clear();
    client::characters::resetMagicEffectTuning();
    overlay_ = nullptr;
    EXPECT_TRUE(run("Global_Config = nil"));
    KindTest::TearDown();
  }

  static std::vector<client::characters::EffectTextView> texts() {
    return client::characters::effectTextsNow();
  }
  // The one text there is (a default view when there is not exactly one).
  static client::characters::EffectTextView onlyText() {
    const auto now = texts();
    EXPECT_EQ(now.size(), 1u);
    return now.size() == 1 ? now.front() : client::characters::EffectTextView{};
  }

  orvix::utils::AutoRef<orvix::engine::Group> overlay_;
  std::unique_ptr<client::characters::CClientCharPlayer> owner_;
};

}  // namespace cvchars::test
