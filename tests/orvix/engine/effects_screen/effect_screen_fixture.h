#pragma once
// What the effect screen cases share: the material line they draw with
// (the vertex colours, no light, no depth, both faces), and a fixture of
// the effect classes with a screen view of a root group, resources loaded
// at once and the 15-bit generator seeded.
#include <gtest/gtest.h>

#include <cstdint>

#include "orvix/engine/character/character_startup.h"
#include "orvix/engine/effects/black_background.h"
#include "orvix/engine/effects/nparticlesys.h"
#include "orvix/engine/group.h"
#include "orvix/engine/scene_screen/screen_frames.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/kernel/random.h"
#include "orvix/kernel/res_loader.h"
#include "support/material_script_bindings.h"

namespace orvix::test {

inline constexpr const char* kVertexColourLine =
    "local p = orvix_load.skin2:addNewTech('default'):addPass() "
    "p._bEnableLight = false p._bEnableFog = false p._bEnableZTest = false "
    "p._bEnableZWrite = false p._nCullMode = 2 p._nStageCount = 1 p._nStreamMask = 5 "
    "local s = p:getStage(0) "
    "s._OpColor._nOperate = TEXTUREOP_REPLACE s._OpColor._nArg1 = TEXTUREARG_DIFFUSE "
    "s._OpAlpha._nOperate = TEXTUREOP_REPLACE s._OpAlpha._nArg1 = TEXTUREARG_DIFFUSE";

class EffectScreenTest : public ::testing::Test {
 protected:
  // From SetUp; with characters the keyframe node's entry joins the class
  // table before it is handed out.
  void startEffectScreen(uint32_t seed, bool withCharacters = false) {
    orvix::engine::registerEffectClasses();
    if (withCharacters) orvix::engine::InstallCharacterStartHooks();
    startScreenEngine();
    RegisterMaterialScriptBindings();
    wasAsync_ = orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    orvix::glrender::g_FrameTick = 1;
    orvix::kernel::CSeedRand(seed);
    root_ = orvix::utils::AutoRef<orvix::engine::Group>(q5Kernel_CreateObject("Group"));
    ASSERT_TRUE(openScreenView(view_, root_.get()));
  }
  void stopEffectScreen() {
    view_.setRootNode(nullptr);
    root_ = nullptr;
    view_.clear();
    orvix::engine::Node::clearUpdateLists();
    orvix::kernel::ResLoader::instance().setAsyncLoad(wasAsync_);
  }

  bool wasAsync_ = true;
  ScreenFrameView view_;
  orvix::utils::AutoRef<orvix::engine::Group> root_;
};

}  // namespace orvix::test
