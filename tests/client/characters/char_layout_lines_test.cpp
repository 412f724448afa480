// The head layout with a known camera: the lines over the head with and
// without the guild, prefix and title, the icons right of the name, the
// depth rule of the widgets, the anchor of the team head icon and the head
// tags, a projection that cannot be inverted, and the mounted head point.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cal3d/saver.h"
#include "char_layout_fixture.h"
#include "orvix/engine/character/character_classes.h"
#include "orvix/engine/character/core_character.h"
#include "orvix/engine/ntransform.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/resource.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/cal3d_fixtures.h"
#include "support/temp_dir.h"

namespace cvchars::test {
namespace {

constexpr int32_t kHeadX = 400, kHeadY = 240;

std::vector<int32_t> rectOf(const orvix::engine::Widget& widget) {
  const int32_t* r = widget.getRect();
  return {r[0], r[1], r[2], r[3]};
}

std::vector<int32_t> positionOf(const orvix::utils::AutoRef<orvix::engine::Node>& node) {
  int32_t x = 0, y = 0;
  dynamic_cast<const Ntextsegment&>(*node).getPosition(&x, &y);
  return {x, y};
}

// A character model whose actions the layout never asks for, on a core
// whose skeleton file is set by hand.
class BoneModel : public orvix::engine::Character {
 public:
  orvix::engine::Action* findAction(int32_t, orvix::engine::ActionTable*) override {
    return nullptr;
  }
};
class BoneCore : public orvix::engine::CoreCharacter {};

template <class T>
void registerLayoutClass(const char* name) {
  q5Kernel_RegisterObjectType(
      name, []() -> orvix::kernel::q5Object* { return new T; },
      [](orvix::kernel::q5Object* object) { delete dynamic_cast<T*>(object); },
      &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance());
}

class CharLayoutLinesTest : public CharLayoutTest {
 protected:
  void SetUp() override {
    CharLayoutTest::SetUp();
    ASSERT_TRUE(startFont());
  }
  // Name "Asha Redcliff", guild "Wardens" and prefix "Elder" lines.
  void giveLines(bool guild, bool prefix) {
    LayoutChar& c = character();
    c._aSceneNodes[0] = line("Asha Redcliff");
    if (guild) c._aSceneNodes[1] = line("Wardens");
    if (prefix) c._aSceneNodes[2] = line("Elder");
  }
};

TEST_F(CharLayoutLinesTest, FeetAndHeadIntoTheScreen) {
  LayoutChar& c = character();
  layout();
  EXPECT_EQ(c._nScreenX, 400);  // NDC (0, 0) in 800 x 600
  EXPECT_EQ(c._nScreenY, 300);
  EXPECT_FLOAT_EQ(c._fScreenZ, 0.5f);
  EXPECT_EQ(c._nHeadScreenX, kHeadX);
  EXPECT_EQ(c._nHeadScreenY, kHeadY);  // 600 x (1 - 0.2) / 2
  c._vPosition = Vector3f(-5.0f, 0.0f, 0.0f);
  layout();
  EXPECT_EQ(c._nScreenX, 200);
  EXPECT_EQ(c._nHeadScreenX, 200);
}

// Line above line: name, guild, the team title, the prefix, and the stall
// board on the prefix. Without a guild line the name is not moved and the
// title stands 20 over the head.
TEST_F(CharLayoutLinesTest, LinesAndTitleWithAndWithoutGuildPrefixAndTitle) {
  struct Case {
    bool guild, prefix, title;
    int32_t titleY, prefixY, stallY;
  };
  const Case cases[] = {
      {true, true, true, kHeadY - 60, kHeadY - 80, kHeadY - 80},
      {true, true, false, 0, kHeadY - 60, kHeadY - 60},
      {true, false, true, kHeadY - 60, 0, kHeadY},
      {true, false, false, 0, 0, kHeadY},
      {false, true, true, kHeadY - 20, kHeadY - 40, kHeadY - 40},
      {false, true, false, 0, kHeadY - 20, kHeadY - 20},
      {false, false, true, kHeadY - 20, 0, kHeadY},
      {false, false, false, 0, 0, kHeadY},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message()
                 << "guild " << k.guild << " prefix " << k.prefix << " title " << k.title);
    character_.reset();
    LayoutChar& c = character();
    giveLines(k.guild, k.prefix);
    c._nCharType = client::characters::CHARTYPE_PLAYER;
    c._eState = 10;
    c._stallBoard = label();
    if (k.title) {
      c._guiTeamLabel = label();
      c._guiTeamLock = label();
    }
    layout();
    const int32_t nameWidth = width(c._aSceneNodes[0]);
    EXPECT_GT(nameWidth, 0);
    if (k.guild) {
      EXPECT_EQ(positionOf(c._aSceneNodes[0]),
                (std::vector<int32_t>{kHeadX - nameWidth / 2, kHeadY - 20}));
      EXPECT_EQ(positionOf(c._aSceneNodes[1]),
                (std::vector<int32_t>{kHeadX - width(c._aSceneNodes[1]) / 2, kHeadY - 40}));
      EXPECT_FLOAT_EQ(text(c._aSceneNodes[1]).getDepth(), 0.5f);
    } else {
      EXPECT_EQ(positionOf(c._aSceneNodes[0]), (std::vector<int32_t>{-7, -7}));
    }
    if (k.title) {
      EXPECT_EQ(rectOf(*c._guiTeamLabel), (std::vector<int32_t>{kHeadX - 118, k.titleY, 236, 20}));
      EXPECT_EQ(rectOf(*c._guiTeamLock), (std::vector<int32_t>{kHeadX - 140, k.titleY, 20, 20}));
      EXPECT_FLOAT_EQ(c._guiTeamLabel->getZDepth(), 0.5f);
    }
    if (k.prefix) {
      EXPECT_EQ(positionOf(c._aSceneNodes[2]),
                (std::vector<int32_t>{kHeadX - width(c._aSceneNodes[2]) / 2, k.prefixY}));
    }
    EXPECT_EQ(rectOf(*c._stallBoard), (std::vector<int32_t>{kHeadX - 50, k.stallY, 100, 20}));
  }
}

// Only a player keeping a stall has its board placed.
TEST_F(CharLayoutLinesTest, StallBoardOnlyWhileKeepingAStall) {
  const struct {
    int32_t type, state;
    bool placed;
  } cases[] = {{0, 10, true}, {1, 10, true}, {3, 10, false}, {0, 2, false}};
  for (const auto& k : cases) {
    character_.reset();
    LayoutChar& c = character();
    c._nCharType = k.type;
    c._eState = k.state;
    c._stallBoard = label();
    layout();
    EXPECT_EQ(rectOf(*c._stallBoard)[2], k.placed ? 100 : 0) << k.type << " " << k.state;
  }
}

// The reputation and peerage icons and the head icons start at the name
// line's right end; hidden while the names are.
TEST_F(CharLayoutLinesTest, IconsRightOfTheName) {
  LayoutChar& c = character();
  giveLines(true, false);
  c._guiNodeB = label();
  c._bReputationIconShown = 1;
  c.changePeerageIcon(9);
  ASSERT_TRUE(c._guiNodeE);
  client::characters::HeadIconInfo place;
  place.x = 4;
  place.y = -6;
  place.width = 16;
  place.height = 18;
  ASSERT_EQ(c.setHeadIcon(3, place), 0);
  ASSERT_TRUE(c._aHeadIcon[0]) << "the slot makes its widget while an interface is made";
  layout();
  const int32_t right = kHeadX + width(c._aSceneNodes[0]) / 2;
  EXPECT_EQ(rectOf(*c._guiNodeB), (std::vector<int32_t>{right + 5, kHeadY - 23, 20, 20}));
  EXPECT_EQ(rectOf(*c._guiNodeE), (std::vector<int32_t>{right + 30, kHeadY - 23, 20, 20}));
  EXPECT_EQ(rectOf(*c._aHeadIcon[0]), (std::vector<int32_t>{right + 4, kHeadY - 26, 16, 18}));
  EXPECT_FLOAT_EQ(c._guiNodeE->getZDepth(), 0.5f);
  for (orvix::engine::Widget* w : {c._guiNodeB.get(), c._guiNodeE.get(), c._aHeadIcon[0].get()})
    EXPECT_TRUE(w->isVisible());
  c._bHeadNameShown = 0;
  layout();
  for (orvix::engine::Widget* w : {c._guiNodeB.get(), c._guiNodeE.get(), c._aHeadIcon[0].get()})
    EXPECT_FALSE(w->isVisible());
}

// Beyond the far plane a widget hides, in front of it it shows, exactly on
// it it keeps what it had.
TEST_F(CharLayoutLinesTest, WidgetsShowByDepth) {
  const struct {
    float depth;
    bool before, after;
  } cases[] = {{0.5f, false, true},  {0.5f, true, true}, {1.5f, true, false},
               {1.5f, false, false}, {1.0f, true, true}, {1.0f, false, false}};
  for (const auto& k : cases) {
    character_.reset();
    LayoutChar& c = character();
    c._nCharType = client::characters::CHARTYPE_USER;
    c._eState = 10;
    c._stallBoard = label();
    c._guiNodeB = label();
    c._bReputationIconShown = 1;
    client::characters::HeadIconInfo place;
    ASSERT_EQ(c.setHeadIcon(3, place), 0);
    for (orvix::engine::Widget* w : {c._stallBoard.get(), c._guiNodeB.get(), c._aHeadIcon[0].get()})
      w->setVisible(k.before);
    setDepth(k.depth);
    layout();
    for (orvix::engine::Widget* w : {c._stallBoard.get(), c._guiNodeB.get(), c._aHeadIcon[0].get()})
      EXPECT_EQ(w->isVisible(), k.after) << k.depth << " " << k.before;
  }
}

// A line takes the depth only when it moves by 1e-5 or more.
TEST_F(CharLayoutLinesTest, LineDepthFollowsOnlyRealChanges) {
  LayoutChar& c = character();
  giveLines(true, false);
  text(c._aSceneNodes[0]).setDepth(0.5f + 4e-6f);
  text(c._aSceneNodes[1]).setDepth(0.5f + 4e-5f);
  layout();
  EXPECT_FLOAT_EQ(text(c._aSceneNodes[0]).getDepth(), 0.5f + 4e-6f);
  EXPECT_FLOAT_EQ(text(c._aSceneNodes[1]).getDepth(), 0.5f);
}

// The team head icon stands over the middle of the top name line (the
// guild's when it has text), over the head point while the names hide;
// a hidden icon is not placed.
TEST_F(CharLayoutLinesTest, TeamHeadIconOverTheAnchor) {
  LayoutChar& c = character();
  giveLines(true, false);
  c._guiTeamHeadIcon = label();
  layout();
  const int32_t guildMiddle = kHeadX - width(c._aSceneNodes[1]) / 2 + width(c._aSceneNodes[1]) / 2;
  EXPECT_EQ(rectOf(*c._guiTeamHeadIcon),
            (std::vector<int32_t>{guildMiddle - 19, kHeadY - 40 - 42, 38, 38}));
  text(c._aSceneNodes[1]).setText("");
  layout();
  const int32_t nameMiddle = kHeadX - width(c._aSceneNodes[0]) / 2 + width(c._aSceneNodes[0]) / 2;
  EXPECT_EQ(rectOf(*c._guiTeamHeadIcon),
            (std::vector<int32_t>{nameMiddle - 19, kHeadY - 20 - 42, 38, 38}));
  c._bHeadNameShown = 0;
  layout();
  EXPECT_EQ(rectOf(*c._guiTeamHeadIcon), (std::vector<int32_t>{kHeadX - 19, kHeadY - 42, 38, 38}));
  c._guiTeamHeadIcon->setVisible(false);
  c._bHeadNameShown = 1;
  layout();
  EXPECT_EQ(rectOf(*c._guiTeamHeadIcon)[1], kHeadY - 42) << "a hidden icon stays where it was";
}

// A head tag that is on is lifted from the head to the anchor's height in
// the world: the guild line 40 pixels up is 2 x 40 / 600 in NDC, 1.333 in
// the world through the camera's y scale of 0.1. A projection that cannot
// be inverted places none that frame.
TEST_F(CharLayoutLinesTest, HeadTagsRaisedToTheAnchor) {
  LayoutChar& c = character();
  giveLines(true, false);
  for (int slot : {0, 4}) {
    c._aSlotRef[slot] =
        orvix::utils::AutoRef<orvix::engine::Node>(q5Kernel_CreateObject("Ntransform", nullptr));
    ASSERT_TRUE(c._aSlotRef[slot]);
  }
  auto tagMatrix = [&](int slot) {
    return dynamic_cast<orvix::engine::Ntransform&>(*c._aSlotRef[slot]).getMatrix();
  };
  c._abSlotFlagB[0] = 1;
  layout();
  EXPECT_NEAR(tagMatrix(0)[7], 80.0f / 600.0f / 0.1f, 1e-4f);
  EXPECT_FLOAT_EQ(tagMatrix(0)[3], 0.0f);
  EXPECT_FLOAT_EQ(tagMatrix(4)[7], 0.0f) << "a tag that is off stays";

  orvix::math::Matrix44f kept;
  kept.MakeTranslation(0.0f, 9.0f, 0.0f);
  dynamic_cast<orvix::engine::Ntransform&>(*c._aSlotRef[0]).setMatrix(kept.data());
  projection_.viewProjection.set(2, 2, 0.0f);  // every point at one depth: singular
  layout();
  EXPECT_FLOAT_EQ(tagMatrix(0)[7], 9.0f);
  projection_.viewProjection.Zero();
  layout();
  EXPECT_FLOAT_EQ(tagMatrix(0)[7], 9.0f);
}

// Mounted, the head is bone 1's height over the model's place; without a
// model only the feet are placed that frame.
TEST_F(CharLayoutLinesTest, MountedHeadFromTheModel) {
  LayoutChar& c = character();
  giveLines(true, false);
  c._nHorseLook = 5;
  c._vPosition = Vector3f(1.0f, 0.0f, 0.0f);
  c._nHeadScreenX = -1;
  c._nHeadScreenY = -1;
  layout();
  EXPECT_EQ(c.boneAsks, 1);
  EXPECT_EQ(c._nScreenX, 440);
  EXPECT_EQ(c._nHeadScreenX, -1);
  EXPECT_EQ(c._nHeadScreenY, -1);
  EXPECT_EQ(positionOf(c._aSceneNodes[0]), (std::vector<int32_t>{-7, -7}));

  // A model without a skeleton: its bone lies at its own place.
  c.mount = orvix::utils::AutoRef<orvix::engine::Character>(
      q5Kernel_CreateObject("ActorTestFigure", nullptr));
  ASSERT_TRUE(c.mount);
  c.mountBone = "Bip01 Head";
  orvix::math::Matrix44f world, inverse;
  world.MakeTranslation(2.0f, 1.0f, 0.0f);
  inverse.MakeTranslation(-2.0f, -1.0f, 0.0f);
  c.mount->setMatrices(world, inverse, false);
  layout();
  EXPECT_EQ(c._nHeadScreenX, 480);  // 800 x (0.2 + 1) / 2
  EXPECT_EQ(c._nHeadScreenY, 264);  // 600 x (1 - 0.12) / 2
  EXPECT_EQ(positionOf(c._aSceneNodes[0])[1], 264 - 20);
}

// Mounted on a model with a skeleton, the head stands bone 1's height
// (its absolute transform in the model) over the model's place.
TEST_F(CharLayoutLinesTest, MountedHeadOnTheBone) {
  orvix::test::TempDir disk;
  {
    CalCoreSkeletonPtr skeleton = orvix::test::BuildChainSkeleton(2);
    ASSERT_TRUE(CalSaver::saveCoreSkeleton(disk.root() + "/mount.csf", skeleton.get()));
  }
  q5Kernel_CreateDirectory("/layoutmount");
  ASSERT_TRUE(
      q5Kernel_MountVFS("/layoutmount", orvix::kernel::VFS_TYPE_PHYSICS, disk.root().c_str()));
  const bool async = orvix::kernel::ResLoader::instance().isAsyncLoad();
  orvix::kernel::ResLoader::instance().setAsyncLoad(false);
  orvix::engine::RegisterCharacterLoaderClasses();
  registerLayoutClass<BoneCore>("LayoutBoneCore");
  registerLayoutClass<BoneModel>("LayoutBoneModel");
  {
    orvix::utils::AutoRef<BoneCore> core(q5Kernel_CreateObject("LayoutBoneCore", nullptr));
    core->setSkeletonFile("/layoutmount/mount.csf");
    orvix::kernel::ResLoader::instance().load(core.get(), true);
    ASSERT_NE(core->getCoreModel(), nullptr);
    LayoutChar& c = character();
    c.mount = orvix::utils::AutoRef<orvix::engine::Character>(
        q5Kernel_CreateObject("LayoutBoneModel", nullptr));
    ASSERT_TRUE(c.mount && c.mount->create(core.get()));
    c.mountBone = "bone1";
    orvix::engine::BoneMatrix bone{};
    ASSERT_TRUE(c.mount->getBoneTransform("bone1", bone));
    ASSERT_GT(std::fabs(bone[7]), 0.01f);
    orvix::math::Matrix44f world, inverse;
    world.MakeTranslation(2.0f, 1.0f, 0.0f);
    inverse.MakeTranslation(-2.0f, -1.0f, 0.0f);
    c.mount->setMatrices(world, inverse, false);
    c._nHorseLook = 5;
    layout();
    const float headY = c.mount->getWorldMatrix().get(1, 3) + bone[7] + 0.2f;
    EXPECT_EQ(c._nHeadScreenX, 480);
    EXPECT_EQ(c._nHeadScreenY, static_cast<int32_t>(600.0f * (1.0f - 0.1f * headY) / 2.0f + 0.5f));
    character_.reset();
  }
  orvix::engine::Character::releasePools();
  orvix::kernel::ResLoader::instance().setAsyncLoad(async);
  orvix::kernel::q5Resource::clearCache();
  q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/layoutmount");
}

}  // namespace
}  // namespace cvchars::test
