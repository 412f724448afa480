// "OVNtransform" from scripts: "setO2T" and "setOrigin" reach the node and
// its children at once, "AutorefObject2Ntransform" converts only transform
// nodes, and "OVNbillboard" inherits the transform's methods.
#include <luabind/luabind.hpp>

#include "orvix/engine/nbillboard.h"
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
    run("subject = nil; other = nil; billboard = nil; collectgarbage()");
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

}  // namespace
}  // namespace orvix::test
