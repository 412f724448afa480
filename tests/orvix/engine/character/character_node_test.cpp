// The character node: creation, update intervals and level of detail by
// camera distance, pending meshes (a broken one is dropped), the skeleton
// box, the colours and the attribute table.
#include "orvix/engine/character/character.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "cal3d/model.h"
#include "char_render_fixture.h"
#include "orvix/engine/character/character_render.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/group.h"
#include "orvix/engine/ntransform.h"
#include "support/background_loads.h"
#include "support/recording_collector.h"

namespace orvix::test {
namespace {

using namespace orvix::engine;

// A renderer that records what the character asks of it.
class NoteRenderer : public CharacterRender {
 public:
  // Only the counters and the slot list matter here. The other overrides are empty or answer
  // false, so a test sees the character's own calls and no drawing.
  explicit NoteRenderer(Character* owner) : CharacterRender(owner) {}
  void shutdown() override {}
  void invalidateAll() override { ++invalidated; }
  void onMeshAttached(int32_t) override {}
  void onMeshDetached(int32_t) override {}
  void collect(orvix::glrender::IRenderDevice*, RenderCollector*) override { ++collected; }
  bool isMergedSlot(int32_t) override { return false; }
  // Slots are kept in order of arrival and with repeats, so a test can check both the order and
  // that a refresh came only once.
  void refreshSlotColour(int32_t slot) override { refreshed.push_back(slot); }
  int invalidated = 0;
  int collected = 0;
  std::vector<int32_t> refreshed;
};

class NotedCharacter : public FigureCharacter {
 public:
  CharacterRender* createRenderer() override { return new NoteRenderer(this); }
  // Dereferences the renderer, so the character must already have one. The cast to a reference
  // throws if it is of another type.
  NoteRenderer& notes() { return dynamic_cast<NoteRenderer&>(*getRenderer()); }
};

class CharacterNode : public CharacterWorld {
 protected:
  // The base comes first because it initialises the kernel with which the class is registered.
  void SetUp() override {
    CharacterWorld::SetUp();
    RegisterTestClass<NotedCharacter>("NotedCharacter");
  }
  // The character goes before the base releases the pools and unmounts the files. The two distance
  // settings are global, so a test that changes them would otherwise affect the ones after it.
  void TearDown() override {
    noted_.reset();
    SetCharacterAnimationDistance(10.0f);
    SetCharacterDetailFactor(10.0f);
    CharacterWorld::TearDown();
  }
  // Does for noted_ what makeCharacter does for character_. The core is loaded before create,
  // which fails on a core without a skeleton.
  void makeNoted() {
    core_ = orvix::utils::AutoRef<FigureCore>(q5Kernel_CreateObject("FigureCore"));
    core_->setSkeletonFile("/fig/figure.csf");
    orvix::kernel::ResLoader::instance().load(core_.get(), true);
    noted_ = orvix::utils::AutoRef<NotedCharacter>(q5Kernel_CreateObject("NotedCharacter", "n"));
    ASSERT_TRUE(noted_->create(core_.get()));
  }
  // The character at distance d along x from the collector's camera, then
  // one collect step.
  void collectAt(float d) {
    Matrix44 world;
    // Index 3 is the translation along x. The inverse carries the opposite sign, so a distance of
    // 15 gives 15 and -15.
    world.data()[3] = d;
    Matrix44 inverse;
    inverse.data()[3] = -d;
    noted_->setMatrices(world, inverse, false);
    noted_->collectRenderDatas(nullptr, &collector_);
  }

  RecordingCollector collector_{640, 480};
  orvix::utils::AutoRef<NotedCharacter> noted_;
};

TEST_F(CharacterNode, CreateNeedsACoreWithASkeleton) {
  auto character =
      orvix::utils::AutoRef<FigureCharacter>(q5Kernel_CreateObject("FigureCharacter", "c"));
  EXPECT_FALSE(character->create(nullptr));
  EXPECT_TRUE(log_.contains("[Character::create]: Invalid params."));
  EXPECT_EQ(character->getModel(), nullptr);
  auto empty = orvix::utils::AutoRef<FigureCore>(q5Kernel_CreateObject("FigureCore"));
  // Cleared so that the empty log below proves the second refusal silent, unlike the one for a
  // null core.
  log_.clear();
  EXPECT_FALSE(character->create(empty.get())) << "no skeleton yet";
  EXPECT_TRUE(log_.lines().empty());
  // The failed create leaves no model, and the calls that need one must answer false.
  EXPECT_FALSE(character->attachMesh("/fig/arm.cmf", 0));
  EXPECT_FALSE(character->setLodLevel(0.5f));
  EXPECT_FALSE(character->load(nullptr, nullptr));
}

TEST_F(CharacterNode, SkeletonBoxInEngineAxes) {
  makeCharacter();
  // The first three values are the centre, the last three the half extents: x runs from 0 to 1.2,
  // so both are 0.6, and y from 0 to 1.8 gives 0.9 twice.
  const auto& box = character_->getSkeletonBox();
  // Bones from (0, 0, 0) to (1.2, 0, 1.8) in the library's axes: engine
  // x 0..1.2, y 0..1.8, z 0.
  EXPECT_NEAR(box[0], 0.6f, 1e-5f);
  EXPECT_NEAR(box[1], 0.9f, 1e-5f);
  EXPECT_NEAR(box[2], 0.0f, 1e-5f);
  EXPECT_NEAR(box[3], 0.6f, 1e-5f);
  EXPECT_NEAR(box[4], 0.9f, 1e-5f);
  EXPECT_NEAR(box[5], 0.0f, 1e-5f);
  BoneMatrix hand;
  ASSERT_TRUE(character_->getBoneTransform("hand", hand));
  EXPECT_NEAR(hand[3], 1.2f, 1e-5f);
  EXPECT_NEAR(hand[7], 1.6f, 1e-5f);
  EXPECT_NEAR(hand[11], 0.0f, 1e-5f);
  EXPECT_FALSE(character_->getBoneTransform("tail", hand));
}

// The values fit an interval of 0.02 near the camera that rises evenly to 0.2 at distance 20 and
// stays there. Distance 15 is halfway between 10 and 20: 0.02 + 0.5 * 0.18 = 0.11. A character
// that was not drawn gets 0.2 even at distance 5.
TEST_F(CharacterNode, UpdateIntervalGrowsWithDistance) {
  makeNoted();
  struct Case {
    float distance;
    bool drawn;
    float interval;
  };
  const Case cases[] = {
      {5, true, 0.02f}, {15, true, 0.11f}, {20, true, 0.2f}, {40, true, 0.2f}, {5, false, 0.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    collectAt(c.distance);
    noted_->setNodeAlpha(1.0f);
    // The extra call uses up the collect made just above, so the next update finds none since the
    // last one.
    if (!c.drawn) noted_->updateTime(0, 0.0f);  // a frame without a collect
    noted_->updateTime(0, 0.001f);
    EXPECT_NEAR(noted_->getUpdateInterval(), c.interval, 1e-5f);
  }
  EXPECT_GT(noted_->notes().collected, 0);
}

TEST_F(CharacterNode, LevelOfDetailDropsInSteps) {
  makeNoted();
  // The figure's largest half extent is 0.9: a factor of 10 / 0.9 puts the
  // detail distance at 10.
  SetCharacterDetailFactor(10.0f / 0.9f);
  // Far beyond the 30 of the table, so the longer update intervals for distant characters play no
  // part.
  SetCharacterAnimationDistance(1000.0f);
  struct Case {
    float distance;
    float level;
  };
  const Case cases[] = {{13, 1.0f},  {14, 0.75f}, {15, 0.75f}, {17, 0.5f},
                        {18, 0.25f}, {20, 0.0f},  {30, 0.0f},  {5, 1.0f}};
  // Counts the steps at which the level differs from the one before. From 1.0 the table changes at
  // 14, 17, 18, 20 and on the return to 5, so five of the eight steps must invalidate and the
  // others must not.
  int changes = 0;
  float last = 1.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    collectAt(c.distance);
    noted_->updateTime(0, 0.001f);
    EXPECT_FLOAT_EQ(noted_->getLodLevel(), c.level);
    if (c.level != last) ++changes;
    last = c.level;
  }
  EXPECT_EQ(noted_->notes().invalidated, changes) << "the batches rebuild only on a change";
}

TEST_F(CharacterNode, ModelUpdatesOncePerInterval) {
  makeNoted();
  // The new rotation does not show in the bone's matrix until the model updates, which makes the
  // matrix a sign of whether an update ran.
  ASSERT_TRUE(noted_->setBoneRotation("upperarm", 0.0f, 0.0f, 1.0f));
  BoneMatrix before;
  ASSERT_TRUE(noted_->getBoneTransform("hand", before));
  collectAt(5.0f);
  noted_->updateTime(0, 0.01f);  // below the 0.02 interval: no model update
  BoneMatrix after;
  ASSERT_TRUE(noted_->getBoneTransform("hand", after));
  EXPECT_EQ(before, after);
  // Collected again before the second update, since a frame without a collect would count as not
  // drawn and get the longer interval. The two steps of 0.01 then add up to 0.02.
  collectAt(5.0f);
  noted_->updateTime(0, 0.01f);  // 0.02 reached
  ASSERT_TRUE(noted_->getBoneTransform("hand", after));
  EXPECT_NE(before, after);
  EXPECT_TRUE(noted_->isBoundsDirty());
}

TEST_F(CharacterNode, PendingMeshesWaitAndBrokenOnesAreDropped) {
  makeNoted();
  // Files of their own: no loader of another test answers for them.
  for (const char* name : {"torso", "stray"})
    std::filesystem::copy_file(disk_.root() + "/" + name + ".cmf",
                               disk_.root() + "/late_" + name + ".cmf");
  orvix::kernel::ResLoader& loader = orvix::kernel::ResLoader::instance();
  // Switched on only after makeNoted, so the core is already loaded and just the two meshes load
  // in the background. The base's TearDown restores the setting.
  loader.setAsyncLoad(true);
  // A mesh read before its first look would answer at once: both are held
  // back from the device until released, so both surely wait.
  orvix::test::HeldUploads held;
  EXPECT_TRUE(noted_->attachMesh("/fig/late_torso.cmf", 0));
  EXPECT_TRUE(noted_->attachMesh("/fig/late_stray.cmf", 0));
  EXPECT_EQ(noted_->pendingMeshCount(), 2u);
  collectAt(1.0f);
  EXPECT_EQ(noted_->notes().collected, 0) << "two pending meshes: nothing is drawn";
  held.release();
  for (const char* name : {"/fig/late_torso.cmf", "/fig/late_stray.cmf"}) {
    // The mesh resource is found under its file path. Waiting on both and then collecting the
    // finished loads makes sure that the load step below sees them ready, whatever the background
    // timing.
    orvix::utils::AutoRef<orvix::engine::CalMeshLoadHelper> mesh(q5Kernel_FindObject(name));
    ASSERT_TRUE(mesh) << name;
    mesh->waitLoaded();
  }
  loader.collectFinished();
  // Cleared so that the line about the stray mesh can only come from the load step.
  log_.clear();
  EXPECT_TRUE(noted_->load(nullptr, nullptr));
  EXPECT_EQ(noted_->pendingMeshCount(), 0u) << "a refused mesh no longer waits for ever";
  // Two meshes were attached; the torso reaches the model and the stray one is refused, so one
  // remains.
  EXPECT_EQ(noted_->getModel()->getVectorMesh().size(), 1u);
  EXPECT_TRUE(log_.contains("late_stray")) << "the core's line names the mesh";
  collectAt(1.0f);
  // Exactly one, because the collect made while the meshes were pending did not reach the
  // renderer.
  EXPECT_EQ(noted_->notes().collected, 1);
}

TEST_F(CharacterNode, ColourChangesReachTheRendererOnce) {
  makeNoted();
  orvix::kernel::AttribVec4 red;
  red.v[0] = 1.0f;
  red.v[3] = 1.0f;
  noted_->setAttribHairColor(red);
  noted_->setAttribSkinColor(red);
  // The first collect passes on both changes, as slots 9 and 8. The second finds nothing new, so
  // the list still holds two entries.
  collectAt(1.0f);
  collectAt(1.0f);
  EXPECT_EQ(noted_->notes().refreshed, (std::vector<int32_t>{9, 8}));
  EXPECT_FLOAT_EQ(noted_->attribHairColor().v[1], 0.0f);
}

TEST_F(CharacterNode, AttributeTableListsItsOwnFirst) {
  auto& table = Character::Character_ScriptInterface::instance();
  const char* keys[] = {"bind",
                        "bone",
                        "bboxall",
                        "HairColor",
                        "EyeColor",
                        "SkinColor",
                        "action",
                        "cycle",
                        "CycleRandomTime",
                        "ActionRandomTimeFrom",
                        "ActionRandomTimeTo"};
  // The order is part of the check: the character's own 11 keys take the indexes 0 to 10. A new
  // key has to be added to the list here and to both counts.
  for (int i = 0; i < 11; ++i) {
    orvix::kernel::AttribAccessorBase* entry = table.GetAttribAccessorAt(i);
    ASSERT_NE(entry, nullptr) << i;
    EXPECT_STREQ(entry->name(), keys[i]);
  }
  EXPECT_EQ(table.GetAttribCount(), 11 + Node::Node_ScriptInterface::instance().GetAttribCount());
}

// The pose goes from one character to its text and into a second character on the same core.
// Because it passes through text, the tolerance at the end is wider than that of the matrix tests.
TEST_F(CharacterNode, PoseTextTakesEffectAtTheLoadStep) {
  makeCharacter();
  ASSERT_TRUE(character_->setBoneRotation("forearm", 0.0f, 0.0f, 0.5f));
  const std::string text = character_->attribBone();
  EXPECT_FALSE(text.empty());
  auto other =
      orvix::utils::AutoRef<FigureCharacter>(q5Kernel_CreateObject("FigureCharacter", "twin"));
  ASSERT_TRUE(other->create(core_.get()));
  other->setAttribBone(text);
  float x = 0, y = 0, z = 0;
  EXPECT_FALSE(other->getBoneRotation("forearm", x, y, z)) << "not before the load step";
  ASSERT_TRUE(other->load(nullptr, nullptr));
  ASSERT_TRUE(other->getBoneRotation("forearm", x, y, z));
  EXPECT_NEAR(z, 0.5f, 1e-4f);
}

TEST_F(CharacterNode, NodeOnTheHandFollowsTheBone) {
  makeNoted();
  orvix::engine::registerEngineObjectTypes();
  orvix::utils::AutoRef<Group> sword(q5Kernel_CreateObject("Group", "sword"));
  ASSERT_TRUE(sword);
  ASSERT_TRUE(noted_->attach("hand", sword.get()));
  EXPECT_EQ(noted_->getEquipment("hand"), nullptr) << "carried out at the next model update";
  // Both steps are needed: the collect marks the character as drawn nearby, and 0.05 is above the
  // 0.02 interval that then applies, so the model updates and the attach is carried out.
  collectAt(1.0f);
  noted_->updateTime(0, 0.05f);
  Ntransform* bind = noted_->getEquipment("hand");
  ASSERT_NE(bind, nullptr);
  BoneMatrix hand;
  ASSERT_TRUE(noted_->getBoneTransform("hand", hand));
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(bind->getMatrix()[i], hand[i]) << i;

  // The arm turns: after the next model update the bind node is where the
  // hand went.
  ASSERT_TRUE(noted_->setBoneRotation("upperarm", 0.0f, 0.0f, 1.0f));
  collectAt(1.0f);
  noted_->updateTime(0, 0.05f);
  BoneMatrix moved;
  ASSERT_TRUE(noted_->getBoneTransform("hand", moved));
  // Shows that the hand really moved. Without this the comparison below would also pass if neither
  // matrix had changed. The bind pointer from before the turn is used again, as the node itself
  // stays.
  EXPECT_NE(moved[3], hand[3]);
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(bind->getMatrix()[i], moved[i]) << i;
  ASSERT_EQ(bind->children().size(), 1u);
  EXPECT_EQ(bind->children()[0].get(), sword.get());
}

}  // namespace
}  // namespace orvix::test
