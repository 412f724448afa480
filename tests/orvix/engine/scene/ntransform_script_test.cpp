// "OVNtransform" from scripts: "setO2T" and "setOrigin" reach the node and
// its children at once, "AutorefObject2Ntransform" converts only transform
// nodes, and "OVNbillboard" inherits the transform's methods; a dynamic
// transform answers as a transform, and "setOrigin" on it while paused
// moves the rest matrix its motion starts from.
#include <luabind/luabind.hpp>

#include "orvix/engine/nbillboard.h"
#include "orvix/engine/ntransdyna.h"
#include "orvix/engine/ntransform.h"
#include "scene_script_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::Nbillboard;
using orvix::engine::Ntransform;
using orvix::kernel::AutorefObject;

class NtransformScriptTest : public SceneScriptTest {
 protected:
  template <class T>
  static void setGlobal(const char* name, const T& value) {
    lua_State* L = LuaManager::getInstance()->getMainState();
    luabind::globals(L)[name] = value;
  }
  void TearDown() override {
    run("subject = nil; other = nil; billboard = nil; dyna = nil; collectgarbage()");
    SceneScriptTest::TearDown();
  }
};

TEST_F(NtransformScriptTest, SetO2TAndSetOriginPlaceTheNodeAndItsChildren) {
  auto node = make<Ntransform>("Ntransform");
  NodeRef leaf = make("Node");
  node->append(leaf);
  setGlobal("subject", AutorefObject(node.get()));
  run("local t = AutorefObject2Ntransform(subject)\n"
      "probe.converted = t ~= nil\n"
      "local m = Matrix44f()\n"
      "m:MakeRotation(1.5707963, 0, 0, 1)\n"
      "t:setO2T(m)\n"
      "probe.turnedX = t:GetAttrMat44('matrix'):get(1, 0)\n"
      "t:setOrigin(Vector3f(4, 5, 6))\n"
      "probe.originX = t:GetAttrMat44('matrix'):get(0, 3)\n"
      "probe.stillTurned = t:GetAttrMat44('matrix'):get(1, 0)\n");
  EXPECT_TRUE(probeFlag("converted"));
  EXPECT_NEAR(probeNumber("turnedX"), 1.0, 1e-6);
  EXPECT_NEAR(probeNumber("originX"), 4.0, 1e-6);
  EXPECT_NEAR(probeNumber("stillTurned"), 1.0, 1e-6);  // setOrigin keeps the rotation
  const float* world = leaf->getWorldMatrix().data();
  EXPECT_NEAR(world[3], 4.0f, 1e-6f);
  EXPECT_NEAR(world[7], 5.0f, 1e-6f);
  EXPECT_NEAR(world[11], 6.0f, 1e-6f);
  EXPECT_NEAR(world[4], 1.0f, 1e-6f);  // the leaf's x axis turned to y
}

TEST_F(NtransformScriptTest, ConversionGivesNilForOtherObjects) {
  GroupRef group = makeGroup();
  setGlobal("other", AutorefObject(group.get()));
  run("probe.group = AutorefObject2Ntransform(other) == nil\n"
      "probe.empty = AutorefObject2Ntransform(AutorefObject()) == nil\n"
      "probe.asNode = AutorefObject2Node(other) ~= nil\n");
  EXPECT_TRUE(probeFlag("group"));
  EXPECT_TRUE(probeFlag("empty"));
  EXPECT_TRUE(probeFlag("asNode"));
}

TEST_F(NtransformScriptTest, BillboardsAnswerAsTransforms) {
  Nbillboard node;
  setGlobal("billboard", static_cast<Nbillboard*>(&node));
  run("billboard:setOrigin(Vector3f(7, 0, 0))");
  EXPECT_FLOAT_EQ(node.getMatrix()[3], 7.0f);
}

TEST_F(NtransformScriptTest, DynamicTransformsTakeTheTransformsMethods) {
  auto node = make<orvix::engine::Ntransdyna>("Ntransdyna");
  orvix::kernel::AttribVec3 velocity;
  velocity.v[0] = 1, velocity.v[1] = 0, velocity.v[2] = 0;
  q5Kernel_SetObjectAttrib(node.get(), "Translation", orvix::kernel::AttribValue(velocity));
  setGlobal("dyna", AutorefObject(node.get()));
  run("probe.converted = AutorefObject2Ntransform(dyna) ~= nil");
  EXPECT_TRUE(probeFlag("converted"));

  // Paused, the placement a script gives becomes the rest matrix.
  q5Kernel_SetObjectAttrib(node.get(), "Pause", orvix::kernel::AttribValue(int32_t{1}));
  run("AutorefObject2Ntransform(dyna):setOrigin(Vector3f(5, 0, 0))");
  node->update(0, 0.5f);
  EXPECT_FLOAT_EQ(node->getMatrix()[3], 5.0f);
  q5Kernel_SetObjectAttrib(node.get(), "Pause", orvix::kernel::AttribValue(int32_t{0}));
  node->update(0, 0.5f);
  EXPECT_FLOAT_EQ(node->getMatrix()[3], 5.5f);

  // Running, the motion starts again from the rest matrix every frame.
  run("AutorefObject2Ntransform(dyna):setOrigin(Vector3f(-20, 0, 0))");
  node->update(0, 0.5f);
  EXPECT_FLOAT_EQ(node->getMatrix()[3], 6.0f);
}

}  // namespace
}  // namespace orvix::test
