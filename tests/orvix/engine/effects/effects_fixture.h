#pragma once
// The world of the effect tests: the effect classes registered before the
// scene tests' stand-ins (so "Ncluster" is the real cluster and "Ndynatape"
// the real ribbon), the test effect node as "TestEffectNode", the node and
// material script classes in the main state, and effect nodes made with a
// start time and a duration.
#include <gtest/gtest.h>

#include "orvix/engine/effects/black_background.h"
#include "orvix/engine/effects/ncluster.h"
#include "orvix/engine/effects/ndynatape.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/material/material_script.h"
#include "orvix/engine/scene/scene_script_fixture.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/kernel_server.h"
#include "support/test_effect_node.h"

namespace orvix::test {

class EffectsTest : public SceneScriptTest {
 protected:
  static void SetUpTestSuite() {
    q5Kernel_GetKernelServer()->Initialize();
    orvix::engine::registerEffectClasses();
    orvix::engine::registerEngineObjectTypes();
    registerTestEffectNode("TestEffectNode");
  }
  void SetUp() override {
    SceneScriptTest::SetUp();
    static const bool materials = [] {
      lua_State* L = LuaManager::getInstance()->getMainState();
      orvix::engine::registerSkin2Interface(L);
      orvix::engine::registerSkin2Config(L);
      return true;
    }();
    (void)materials;
  }

  // A test effect node with its start time and duration, updating, never
  // culled by distance.
  static orvix::utils::AutoRef<TestEffectNode> effect(float start, float duration) {
    auto node = make<TestEffectNode>("TestEffectNode");
    EXPECT_TRUE(node);
    q5Kernel_SetObjectAttrib(node.get(), "StartTime", orvix::kernel::AttribValue(start));
    q5Kernel_SetObjectAttrib(node.get(), "Duration", orvix::kernel::AttribValue(duration));
    node->setCullDistance(-1.0f);
    node->setUpdateEnabled(true);
    return node;
  }
  static int32_t intAttribute(orvix::engine::Node* node, const char* key) {
    orvix::kernel::AttribValue value;
    if (!q5Kernel_GetObjectAttrib(node, key, value) || value.get<int32_t>() == nullptr) return -99;
    return *value.get<int32_t>();
  }
};

}  // namespace orvix::test
