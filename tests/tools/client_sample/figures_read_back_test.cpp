// The sample's character figure read back: its skeleton and body through
// the character library's loader (a root bone and one at the head, a box
// of the figure's height standing on the ground, bound to the root), its ".charsimple"
// file through the simple character's reader (show 0 with the body and
// the skin beside it, and its idle and run actions, whose animations read
// back through the library's loader against the skeleton), and the parts
// the writer refuses.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "cal3d/coreanimation.h"
#include "cal3d/corebone.h"
#include "cal3d/coremesh.h"
#include "cal3d/coreskeleton.h"
#include "cal3d/coresubmesh.h"
#include "cal3d/coretrack.h"
#include "cal3d/loader.h"
#include "orvix/engine/character/ncharsimple.h"
#include "sample_figures.h"
#include "sample_tree.h"

namespace orvix::sample {
namespace {

// The generated set, the figure's skeleton through the library's loader
// and its ".charsimple" file through the simple character's reader.
class ClientSampleFigure : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tree.ok()) << tree.error();
    skeleton = CalLoader::loadCoreSkeleton(folder + "/figure.csf");
    ASSERT_TRUE(skeleton);
    const std::string text = test::ReadWhole(tree.data() / "data/char/figure/figure.charsimple");
    core.setBaseDirectory("/data/char/figure/");
    ASSERT_TRUE(core.readText(text.data(), text.size(), "/data/char/figure/figure.charsimple"));
  }

  test::SampleTree tree;
  const std::string folder = (tree.data() / "data/char/figure").string();
  CalCoreSkeletonPtr skeleton;
  engine::CoreCharacterSimple core;
};

TEST_F(ClientSampleFigure, TheSkeletonAndBodyReadBackThroughTheCharacterLibrary) {
  // The root at the feet, the top at the head and two bones at the
  // body's opposite corners halfway up, so that the bones span the body.
  ASSERT_EQ(skeleton->getVectorCoreBone().size(), 4u);
  EXPECT_EQ(skeleton->getCoreBone(0)->getName(), "root");
  EXPECT_EQ(skeleton->getCoreBone(1)->getName(), "top");
  EXPECT_FLOAT_EQ(skeleton->getCoreBone(1)->getTranslation().z, 1.8f);
  const struct {
    const char* name;
    float x, y;
  } sides[] = {{"left", -0.25f, -0.15f}, {"right", 0.25f, 0.15f}};
  for (int i = 0; i < 2; ++i) {
    CalCoreBone* side = skeleton->getCoreBone(2 + i);
    EXPECT_EQ(side->getName(), sides[i].name);
    EXPECT_FLOAT_EQ(side->getTranslation().x, sides[i].x);
    EXPECT_FLOAT_EQ(side->getTranslation().y, sides[i].y);
    EXPECT_FLOAT_EQ(side->getTranslation().z, 0.9f);
  }
  for (int i = 1; i < 4; ++i) EXPECT_EQ(skeleton->getCoreBone(i)->getParentId(), 0);

  CalCoreMeshPtr mesh = CalLoader::loadCoreMesh(folder + "/figure.cmf");
  ASSERT_TRUE(mesh);
  ASSERT_EQ(mesh->getCoreSubmeshCount(), 1);
  CalCoreSubmesh* body = mesh->getCoreSubmesh(0);
  EXPECT_EQ(body->getCoreMaterialThreadId(), 0);
  EXPECT_EQ(body->getFaceCount(), 12);
  ASSERT_EQ(body->getVertexCount(), 8);
  float low = 1e9f, high = -1e9f;
  for (const CalCoreSubmesh::Vertex& vertex : body->getVectorVertex()) {
    low = std::min(low, vertex.position.z);
    high = std::max(high, vertex.position.z);
    ASSERT_EQ(vertex.vectorInfluence.size(), 1u);
    EXPECT_EQ(vertex.vectorInfluence[0].boneId, 0);
    EXPECT_FLOAT_EQ(vertex.vectorInfluence[0].weight, 1.0f);
  }
  EXPECT_FLOAT_EQ(low, 0.0f);
  EXPECT_FLOAT_EQ(high, 1.8f);

  const engine::CharShow* show = core.findShow(0);
  ASSERT_NE(show, nullptr);
  ASSERT_EQ(show->meshes.size(), 1u);
  EXPECT_EQ(show->meshes[0], "/data/char/figure/figure.cmf");
  ASSERT_EQ(show->skins.size(), 1u);
  ASSERT_FALSE(show->skins[0].files.empty());
  EXPECT_NE(show->skins[0].files[0].find("figure.png"), std::string::npos);
  EXPECT_FALSE(test::ReadWhole(tree.data() / "data/char/figure/figure.png").empty());
}

// Action 0 stands (the default cycle), action 1 runs: each names its
// animation beside the figure, one track of the root bone that lifts it
// along z (up) by these amounts at the start, half-way and the end.
TEST_F(ClientSampleFigure, TheIdleAndRunActionsReadBackThroughTheCharacterLibrary) {
  struct Case {
    int32_t action;
    const char* file;
    float duration;
    int keyframes;
    float lifts[3];
  };
  for (const Case& c : {Case{0, "idle.caf", 1.0f, 2, {0.0f, 0.0f, 0.0f}},
                        Case{1, "run.caf", 0.6f, 3, {0.0f, 0.1f, 0.0f}}}) {
    SCOPED_TRACE(c.file);
    const engine::Action* action = core.findAction(c.action);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->animation, std::string("/data/char/figure/") + c.file);
    EXPECT_FLOAT_EQ(action->time, c.duration);
    CalCoreAnimationPtr animation =
        CalLoader::loadCoreAnimation(folder + "/" + c.file, skeleton.get());
    ASSERT_TRUE(animation);
    EXPECT_FLOAT_EQ(animation->getDuration(), c.duration);
    ASSERT_EQ(animation->getTrackCount(), 1u);
    CalCoreTrack* track = animation->getCoreTrack(0);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->getCoreKeyframeCount(), c.keyframes);
    for (int i = 0; i < 3; ++i) {
      CalVector translation;
      CalQuaternion rotation;
      ASSERT_TRUE(track->getState(c.duration * i / 2.0f, translation, rotation));
      EXPECT_NEAR(translation.z, c.lifts[i], 1e-5f) << i;
      EXPECT_NEAR(translation.x, 0.0f, 1e-6f);
      EXPECT_NEAR(rotation.w, 1.0f, 1e-6f);
    }
  }
  EXPECT_EQ(core.findAction(2), nullptr);
}

TEST_F(ClientSampleFigure, TheWriterRefusesWhatTheManifestMayNotAskFor) {
  std::vector<uint8_t> bytes;
  for (const char* part : {"skeleton", "mesh", "idle", "run"}) {
    EXPECT_TRUE(MakeSampleFigurePart(part, "1.8", bytes)) << part;
    EXPECT_FALSE(bytes.empty());
  }
  for (const auto& [part, height] : std::vector<std::array<const char*, 2>>{{"arm", "1.8"},
                                                                            {"mesh", "0"},
                                                                            {"mesh", "-1"},
                                                                            {"mesh", "nan"},
                                                                            {"mesh", "2m"},
                                                                            {"mesh", ""},
                                                                            {"skeleton", "inf"},
                                                                            {"run", "0"},
                                                                            {"walk", "1.8"}}) {
    EXPECT_FALSE(MakeSampleFigurePart(part, height, bytes)) << part << " " << height;
    EXPECT_TRUE(bytes.empty());
  }
}

}  // namespace
}  // namespace orvix::sample
