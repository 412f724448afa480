// The sample's player avatar read back: its skeleton, body parts and
// actions through the character library's loader (thirteen bones; each
// part a submesh of its thread whose corners follow one or two bones with
// weights that add up to one, its texture coordinates in its slot's
// region; idle and walk loops that end where they start, the walk's legs
// and arms swinging against each other), its player core through the
// avatar's core reader, the equipment look table through its reader, look
// 3 through the look table's reader, the textures as made, the cores and
// looks of the coats the showcase valley's others wear, and the words the
// makers refuse.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cal3d/coreanimation.h"
#include "cal3d/corebone.h"
#include "cal3d/coremesh.h"
#include "cal3d/coreskeleton.h"
#include "cal3d/coresubmesh.h"
#include "cal3d/coretrack.h"
#include "cal3d/loader.h"
#include "client/characters/char_model_config.h"
#include "orvix/engine/character/atlas_layout.h"
#include "orvix/engine/character/core_character_player.h"
#include "orvix/engine/character/equip_look.h"
#include "sample_avatar.h"
#include "sample_makers.h"
#include "sample_tree.h"
#include "support/temp_dir.h"

namespace orvix::sample {
namespace {

class ClientSampleAvatar : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tree.ok()) << tree.error();
    skeleton = CalLoader::loadCoreSkeleton(folder + "/avatar.csf");
    ASSERT_TRUE(skeleton);
  }
  // A track's turn about the library's x axis at the time, in radians.
  static float swingAt(CalCoreTrack* track, float time) {
    CalVector place;
    CalQuaternion turn;
    EXPECT_TRUE(track->getState(time, place, turn));
    return 2.0f * std::atan2(turn.x, turn.w);
  }

  // The player core of the file through the avatar's core reader: the
  // skeleton beside it, part 0 of the head, body and legs with their
  // textures (the folder's <prefix><part>.png), an empty back piece 0,
  // the actions 0 idle, 1 walk and 2 run (the walk in 0.6 s).
  void expectAvatarCore(const std::string& file, const std::string& texturePrefix) {
    engine::CoreCharacterPlayer core;
    core.setFileName(file.c_str());
    core.setBaseDirectory("/data/char/avatar/");
    const std::string text = tree.served(file);
    ASSERT_TRUE(core.readText(text.data(), text.size()));
    EXPECT_EQ(core.skeletonFile(), "/data/char/avatar/avatar.csf");
    EXPECT_EQ(core.getRenderType(), 0) << "the split renderer, whose regions the parts use";
    for (const AvatarPart& part : kAvatarParts) {
      SCOPED_TRACE(part.name);
      const auto* component = core.getComponent(static_cast<uint32_t>(part.slot), 0);
      ASSERT_NE(component, nullptr);
      EXPECT_EQ(component->mesh, std::string("/data/char/avatar/") + part.name + ".cmf");
      ASSERT_EQ(component->skin.files.size(), 1u);
      EXPECT_EQ(component->skin.files[0],
                "/data/char/avatar/" + texturePrefix + part.name + ".png");
      EXPECT_FALSE(tree.served(component->mesh).empty());
    }
    // Back piece 0, which every avatar starts with, shows nothing.
    const auto* back = core.getBack(0);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->mesh.empty());
    std::map<int32_t, engine::Action>* actions = core.getActionGroup(0);
    ASSERT_NE(actions, nullptr);
    ASSERT_EQ(actions->size(), 3u);
    EXPECT_EQ(actions->at(0).animation, "/data/char/avatar/idle.caf");
    EXPECT_EQ(actions->at(1).animation, "/data/char/avatar/walk.caf");
    EXPECT_EQ(actions->at(2).animation, "/data/char/avatar/walk.caf");
    EXPECT_FLOAT_EQ(actions->at(2).time, 0.6f);
  }

  test::SampleTree tree;
  const std::string folder = (tree.data() / "data/char/avatar").string();
  CalCoreSkeletonPtr skeleton;
};

TEST_F(ClientSampleAvatar, TheSkeletonHasTheBonesOfAFigure) {
  ASSERT_EQ(skeleton->getVectorCoreBone().size(), static_cast<size_t>(kAvatarBoneCount));
  // Each bone by name, its parent, and where its joint stands (library z
  // up): the head above the chest, the arms beside it, the legs below the
  // pelvis, the shins' joints at the knees, the feet's at the ankles.
  struct Case {
    const char* bone;
    const char* parent;
    float x, z;
  };
  for (const Case& c :
       {Case{"pelvis", nullptr, 0.0f, 0.95f}, Case{"chest", "spine", 0.0f, 1.30f},
        Case{"head", "neck", 0.0f, 1.58f}, Case{"upperarm_l", "chest", 0.25f, 1.46f},
        Case{"forearm_r", "upperarm_r", -0.25f, 1.18f}, Case{"thigh_l", "pelvis", 0.1f, 0.90f},
        Case{"shin_r", "thigh_r", -0.1f, 0.47f}, Case{"foot_l", "shin_l", 0.1f, 0.05f}}) {
    SCOPED_TRACE(c.bone);
    const int id = skeleton->getCoreBoneId(c.bone);
    ASSERT_GE(id, 0);
    CalCoreBone* bone = skeleton->getCoreBone(id);
    const int parent = bone->getParentId();
    if (c.parent == nullptr)
      EXPECT_EQ(parent, -1);
    else
      EXPECT_EQ(skeleton->getCoreBone(parent)->getName(), c.parent);
    EXPECT_NEAR(bone->getTranslationAbsolute().x, c.x, 1e-5f);
    EXPECT_NEAR(bone->getTranslationAbsolute().z, c.z, 1e-5f);
  }
}

TEST_F(ClientSampleAvatar, EachPartIsWeightedToTheBonesOfItsJoints) {
  std::set<std::string> shared;
  float low = 1e9f, high = -1e9f;
  for (const AvatarPart& part : kAvatarParts) {
    SCOPED_TRACE(part.name);
    CalCoreMeshPtr mesh = CalLoader::loadCoreMesh(folder + "/" + part.name + ".cmf");
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->getCoreSubmeshCount(), 1);
    CalCoreSubmesh* submesh = mesh->getCoreSubmesh(0);
    EXPECT_EQ(submesh->getCoreMaterialThreadId(), part.materialThread);
    EXPECT_NE(submesh->getCoreMaterialThreadId(), 0) << "thread 0 is the face batch's";
    EXPECT_EQ(submesh->getFaceCount() * 8, submesh->getVertexCount() * 12) << "boxes";
    const engine::LayoutRegion* region = engine::AtlasLayout::s2().region(part.slot);
    const auto& uvs = submesh->getVectorVectorTextureCoordinate().at(0);
    int vertex = 0;
    for (const CalCoreSubmesh::Vertex& corner : submesh->getVectorVertex()) {
      low = std::min(low, corner.position.z);
      high = std::max(high, corner.position.z);
      float sum = 0.0f;
      std::string bones;
      for (const CalCoreSubmesh::Influence& influence : corner.vectorInfluence) {
        ASSERT_GE(influence.boneId, 0);
        ASSERT_LT(influence.boneId, kAvatarBoneCount);
        EXPECT_GT(influence.weight, 0.0f);
        sum += influence.weight;
        bones += std::string(kAvatarBoneNames[influence.boneId]) + " ";
      }
      EXPECT_NEAR(sum, 1.0f, 1e-5f) << vertex;
      if (corner.vectorInfluence.size() == 2) shared.insert(bones);
      const CalCoreSubmesh::TextureCoordinate& uv = uvs.at(static_cast<size_t>(vertex));
      EXPECT_TRUE(uv.u > region->x && uv.u < region->x + region->w) << vertex << " u " << uv.u;
      EXPECT_TRUE(uv.v > region->y && uv.v < region->y + region->h) << vertex << " v " << uv.v;
      ++vertex;
    }
  }
  EXPECT_FLOAT_EQ(low, 0.0f) << "the feet stand on the ground";
  EXPECT_FLOAT_EQ(high, 1.8f) << "the head's top";
  // The joints that bend: their corners follow the bones on both sides.
  for (const char* joint : {"thigh_l shin_l ", "thigh_r shin_r ", "upperarm_l forearm_l ",
                            "upperarm_r forearm_r ", "neck head ", "spine chest "})
    EXPECT_EQ(shared.count(joint), 1u) << joint;
}

// The actions: each a loop whose tracks end on their first pose. Standing
// breathes (the chest rises and falls); the walk swings each thigh against
// the other and each arm against its leg.
TEST_F(ClientSampleAvatar, TheIdleAndWalkLoopsMoveTheirBones) {
  struct Case {
    const char* file;
    float seconds;
    std::vector<const char*> bones;
  };
  std::map<std::string, CalCoreAnimationPtr> actions;
  for (const Case& c :
       {Case{
            "idle.caf", kAvatarIdleSeconds, {"chest", "spine", "head", "upperarm_l", "upperarm_r"}},
        Case{"walk.caf",
             kAvatarWalkSeconds,
             {"pelvis", "thigh_l", "thigh_r", "shin_l", "shin_r", "upperarm_l", "upperarm_r",
              "forearm_l", "forearm_r"}}}) {
    SCOPED_TRACE(c.file);
    CalCoreAnimationPtr animation =
        CalLoader::loadCoreAnimation(folder + "/" + c.file, skeleton.get());
    ASSERT_TRUE(animation);
    EXPECT_FLOAT_EQ(animation->getDuration(), c.seconds);
    ASSERT_EQ(animation->getTrackCount(), c.bones.size());
    for (const char* bone : c.bones) {
      CalCoreTrack* track = animation->getCoreTrack(skeleton->getCoreBoneId(bone));
      ASSERT_NE(track, nullptr) << bone;
      CalVector first, last;
      CalQuaternion firstTurn, lastTurn;
      ASSERT_TRUE(track->getState(0.0f, first, firstTurn));
      ASSERT_TRUE(track->getState(c.seconds, last, lastTurn));
      EXPECT_NEAR((last - first).length(), 0.0f, 1e-5f) << bone;
      EXPECT_NEAR(lastTurn.w, firstTurn.w, 1e-5f) << bone;
      EXPECT_NEAR(lastTurn.x, firstTurn.x, 1e-5f) << bone;
    }
    actions[c.file] = animation;
  }
  CalCoreAnimation* idle = actions["idle.caf"].get();
  CalCoreTrack* chest = idle->getCoreTrack(skeleton->getCoreBoneId("chest"));
  CalVector breathIn, breathOut;
  CalQuaternion turn;
  ASSERT_TRUE(chest->getState(kAvatarIdleSeconds / 4, breathIn, turn));
  ASSERT_TRUE(chest->getState(kAvatarIdleSeconds * 3 / 4, breathOut, turn));
  EXPECT_NEAR(breathIn.z - breathOut.z, 0.02f, 1e-4f);

  CalCoreAnimation* walk = actions["walk.caf"].get();
  const auto track = [&](const char* bone) {
    return walk->getCoreTrack(skeleton->getCoreBoneId(bone));
  };
  for (const float time : {kAvatarWalkSeconds / 4, kAvatarWalkSeconds * 3 / 4}) {
    SCOPED_TRACE(time);
    const float left = swingAt(track("thigh_l"), time), right = swingAt(track("thigh_r"), time);
    EXPECT_NEAR(std::fabs(left), 0.45f, 1e-3f);
    EXPECT_NEAR(left, -right, 1e-4f) << "the legs swing against each other";
    const float arm = swingAt(track("upperarm_l"), time);
    EXPECT_NEAR(std::fabs(arm), 0.35f, 1e-3f);
    EXPECT_LT(arm * left, 0.0f) << "the arm swings against its leg";
  }
  EXPECT_NEAR(swingAt(track("thigh_l"), 0.0f), 0.0f, 1e-5f);
}

// The player core through the avatar's core reader; the equipment look
// table through its reader.
TEST_F(ClientSampleAvatar, ThePlayerCoreAndTheEquipmentLooksReadBack) {
  ASSERT_NO_FATAL_FAILURE(expectAvatarCore("/data/char/avatar/avatar.xml", ""));
  engine::EquipLook looks;
  const std::string table = tree.served("/data/config/equiplook.xml");
  ASSERT_TRUE(looks.readText(table.data(), table.size()));
  EXPECT_TRUE(looks.weapons().empty());
}

// The showcase valley's others: each coat's player core dresses the
// avatar's own skeleton, parts and actions in the coat's textures, which
// are the coat's made pictures and not the user's, and its look (5 to 7)
// names the core.
struct CoatLook {
  const char* coat;
  uint32_t look;
};
constexpr CoatLook kCoatLooks[] = {{"keeper", 5}, {"wolf", 6}, {"pup", 7}};

TEST_F(ClientSampleAvatar, EachCoatsCoreDressesTheAvatarsFilesInItsTextures) {
  client::characters::ResetCharModelConfigForTest();
  ASSERT_TRUE(
      client::characters::LoadCharModelConfigText(tree.served("/data/config/charlook.xml")));
  for (const CoatLook& c : kCoatLooks) {
    SCOPED_TRACE(c.coat);
    const std::string file = std::string("/data/char/avatar/") + c.coat + ".xml";
    ASSERT_NO_FATAL_FAILURE(expectAvatarCore(file, std::string(c.coat) + "_"));
    for (const AvatarPart& part : kAvatarParts) {
      SCOPED_TRACE(part.name);
      const std::string texture =
          std::string("/data/char/avatar/") + c.coat + "_" + part.name + ".png";
      std::vector<uint8_t> made;
      ASSERT_TRUE(MakeAvatarTexture(part.name, made, c.coat));
      EXPECT_EQ(std::string(made.begin(), made.end()), tree.served(texture));
      EXPECT_NE(tree.served(texture),
                tree.served(std::string("/data/char/avatar/") + part.name + ".png"))
          << "the coat's colours are its own";
    }
    const client::characters::CharModelConfig* look = client::characters::GetModelConfig(c.look);
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->_nLookID, c.look);
    EXPECT_STREQ(look->_xmlNode.Attribute("class"), "CharacterPlayer");
    EXPECT_EQ(std::string(look->_xmlNode.Attribute("file")), file);
  }
  client::characters::ResetCharModelConfigForTest();
}

// Look 3 through the look table's reader: a player avatar of the core,
// 1.8 high, with footsteps on the ground kinds of its effect case (4,
// which adds footprints on soft ground); the older looks keep the simple
// figure.
TEST_F(ClientSampleAvatar, LookThreeIsThePlayerAvatar) {
  client::characters::ResetCharModelConfigForTest();
  ASSERT_TRUE(
      client::characters::LoadCharModelConfigText(tree.served("/data/config/charlook.xml")));
  const client::characters::CharModelConfig* look = client::characters::GetModelConfig(3);
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->_nLookID, 3u);
  EXPECT_STREQ(look->_xmlNode.Attribute("class"), "CharacterPlayer");
  EXPECT_STREQ(look->_xmlNode.Attribute("file"), "/data/char/avatar/avatar.xml");
  EXPECT_STREQ(look->_xmlNode.Attribute("actorlua_type"), "characterplayer");
  EXPECT_FLOAT_EQ(look->_fHeight, 1.8f);
  ASSERT_NE(look->_pEffectCase, nullptr);
  EXPECT_EQ(look->_pEffectCase->id, 4);
  EXPECT_EQ(look->_pEffectCase->sound[0], "/data/sound/step.wav");
  const client::characters::CharModelConfig* old = client::characters::GetModelConfig(1);
  ASSERT_NE(old, nullptr);
  EXPECT_STREQ(old->_xmlNode.Attribute("file"), "/data/char/figure/figure.charsimple");
  client::characters::ResetCharModelConfigForTest();
}

// The textures are the makers' pictures (decoded by the kernel's codec in
// read_back_test.cpp).
TEST_F(ClientSampleAvatar, TheTexturesAreTheMadePictures) {
  for (const AvatarPart& part : kAvatarParts) {
    SCOPED_TRACE(part.name);
    std::vector<uint8_t> made;
    ASSERT_TRUE(MakeAvatarTexture(part.name, made));
    EXPECT_EQ(std::string(made.begin(), made.end()),
              tree.served(std::string("/data/char/avatar/") + part.name + ".png"));
  }
}

TEST_F(ClientSampleAvatar, TheMakersRefuseWhatTheManifestMayNotAskFor) {
  std::vector<uint8_t> bytes;
  for (const char* part : {"skeleton", "head", "body", "legs", "idle", "walk"}) {
    EXPECT_TRUE(MakeAvatarFile(part, bytes)) << part;
    EXPECT_FALSE(bytes.empty());
  }
  for (const char* part : {"", "run", "arm", "Head", "skeleton "}) {
    EXPECT_FALSE(MakeAvatarFile(part, bytes)) << part;
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(MakeAvatarTexture(part, bytes)) << part;
    EXPECT_TRUE(bytes.empty());
  }
  // A texture in a coat there is none of.
  for (const char* coat : {"Keeper", "wolf ", "fox"}) {
    EXPECT_FALSE(MakeAvatarTexture("body", bytes, coat)) << coat;
    EXPECT_TRUE(bytes.empty());
  }
  // The coats' cores: one word, a coat of the sample's others (the user's
  // core is avatar.xml).
  const SampleMaker core = FindSampleMaker("avatar_core");
  ASSERT_NE(core, nullptr);
  const std::vector<std::vector<std::string>> refused = {{}, {""}, {"fox"}, {"wolf", "pup"}};
  for (const std::vector<std::string>& words : refused) {
    ManifestEntry entry;
    entry.arguments = words;
    std::string error;
    EXPECT_FALSE(core(entry, bytes, error)) << words.size();
    EXPECT_FALSE(error.empty());
  }
}

// The player core and the equipment look table seed their readers' fuzz
// targets, the core after the byte that picks the folder's length.
TEST(ClientSampleAvatarSeeds, TheCoreAndTheLookTableSeedTheirReadersTargets) {
  orvix::test::TempDir seeds;
  test::SampleTree tree(seeds.root());
  ASSERT_TRUE(tree.ok()) << tree.error();
  EXPECT_EQ(
      test::ReadWhole(seeds.path() / "fuzz_player_core" / "sample_data_char_avatar_avatar.xml"),
      std::string(1, '\4') + tree.served("/data/char/avatar/avatar.xml"));
  EXPECT_EQ(test::ReadWhole(seeds.path() / "fuzz_equiplook" / "sample_data_config_equiplook.xml"),
            tree.served("/data/config/equiplook.xml"));
  EXPECT_EQ(test::ReadWhole(seeds.path() / "fuzz_cal3d_files" / "sample_data_char_avatar_walk.caf"),
            std::string(1, '\2') + tree.served("/data/char/avatar/walk.caf"));
}

}  // namespace
}  // namespace orvix::sample
