// The player avatar node: creation from the core cache, slot application
// with its fallbacks and its once-per-change cost, the skins, the attribute
// table, action lookup by group and the hand queries.
#include "orvix/engine/character/character_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "avatar_world.h"
#include "cal3d/coremesh.h"
#include "cal3d/coresubmesh.h"
#include "cal3d/model.h"
#include "orvix/engine/character/atlas_character_render.h"
#include "orvix/engine/character/character_render.h"

namespace orvix::test {
namespace {

using namespace orvix::engine;

// Builds avatars from small description files, writes attributes as the game would, lets frames
// pass and compares what is stored with what is shown. An attribute write is only a wish: the next
// step applies it, and may put a fallback id or -1 back into the attribute. The checks therefore
// read both the attribute and the meshes of the model. Meshes, looks and actions come from a core
// that avatars of one file share, while flags, holders and waiting bone requests belong to the
// avatar.
class PlayerAvatars : public AvatarWorld {
 protected:
  size_t meshCount() const {
    return avatar_->getModel() != nullptr ? avatar_->getModel()->getVectorMesh().size() : 0;
  }
  // Part -1 makes loadMesh a pure look-up: it answers a negative code for a mesh the core does not
  // know and starts no load. A known mesh may still be off this avatar, since the core keeps
  // meshes after a slot drops them, so the model is asked as well.
  bool hasMesh(const char* file) const {
    const int32_t id = avatar_->getCore()->loadMesh(file, -1);
    return id >= 0 && avatar_->getModel()->getMesh(id) != nullptr;
  }
};

TEST_F(PlayerAvatars, NewAvatarShowsPartZeroInEverySlot) {
  makeAvatar("/fig/avatar.xml");
  ASSERT_NE(avatar_->getModel(), nullptr);
  EXPECT_EQ(avatar_->getCore(), CharacterPlayer::getCoreCharacterPlayer("/fig/avatar.xml"));
  for (const char* mesh :
       {"/fig/head0.cmf", "/fig/ornament0.cmf", "/fig/mask0.cmf", "/fig/body0.cmf",
        "/fig/hands0.cmf", "/fig/feet0.cmf", "/fig/legs0.cmf", "/fig/cape0.cmf"})
    EXPECT_TRUE(hasMesh(mesh)) << mesh;
  EXPECT_EQ(meshCount(), 8u);
  for (int slot = 0; slot <= kSlotFace; ++slot) EXPECT_EQ(avatar_->getPart(slot), 0) << slot;
  EXPECT_EQ(getInt("Weapon"), -1) << "the table has no weapon 0";
  EXPECT_EQ(getInt("Offhand"), -1) << "nor an offhand 0";
  EXPECT_EQ(getInt("WeaponLeft"), 0) << "slot 14 is applied only once it changes";
  EXPECT_EQ(getInt("Shoulder"), 0);
  EXPECT_EQ(avatar_->leftWeaponLook(), nullptr);
  EXPECT_EQ(avatar_->shoulderHolder(true), nullptr);
  EXPECT_EQ(avatar_->getItemTypeInRightHand(), 0u);
  EXPECT_EQ(avatar_->getItemTypeInLeftHand(), 0u);
  EXPECT_FALSE(log_.contains("can't find weapon")) << "no line for look 0";
}

TEST_F(PlayerAvatars, SlotsFallBackAndResetOncePerChange) {
  makeAvatar("/fig/avatar.xml");
  struct Case {
    const char* key;
    int32_t asked;
    int32_t readBack;
    const char* line;  // "" for none
  };
  const Case cases[] = {
      {"Shenti", 9, 0, ""},  // a missing component shows component 0
      {"Pifu", 7, 0, "[CharacterPlayer::setPifu]: Can't find pifu = 7.\r\n"},
      {"Toufa", 8, 0, "[CharacterPlayer::setToufa]: Can't find skin toufa = 8.\r\n"},
      {"Yanjing", 8, 0, "[CharacterPlayer::setYanjing]: Can't find skin 8.\r\n"},
      {"Lian", 8, 0, "[CharacterPlayer::setHeadSkin]: Can't find skin head = 8.\r\n"},
      {"Pifu", 1, 1, ""},
      {"Helm", 5, 5, ""},
      {"Shenti", 5, 5,
       "CharacterPlayer::attachComponent (type=3, index=5, indexold=-1) mesh = \r\n"},
      // The piece shown is taken off first: the slot reads -1.
      {"Pifeng", 9, -1,
       "[CharacterPlayer::attachBack]: Can't find the back <9> in this CoreCharacterPlayer.\r\n"},
  };
  // The cases run in order on one avatar and build on each other: "Pifu" 7 falls back to 0 before
  // "Pifu" 1 is taken, and body 5 and the missing cape are still in force after the loop.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.asked));
    log_.clear();
    setInt(c.key, c.asked);
    // Three frames pass for one write. An attempt repeated on each frame would log three lines,
    // and the log was cleared for this case, so the count of one shows that a failed id is not
    // tried again.
    for (int frame = 0; frame < 3; ++frame) step();
    EXPECT_EQ(getInt(c.key), c.readBack);
    if (*c.line != 0) EXPECT_EQ(linesWith(c.line), 1) << "one attempt, one line";
  }
  // The slot still reads 5, but the mesh of body 0 was taken off when the change was applied. A
  // stored id is thus no proof that something is visible.
  EXPECT_FALSE(hasMesh("/fig/body0.cmf")) << "body 5 has no mesh: nothing shown in the slot";
  EXPECT_FALSE(hasMesh("/fig/cape0.cmf"));
  setInt("Shenti", 0);
  setInt("Pifeng", 0);
  step();
  EXPECT_TRUE(hasMesh("/fig/body0.cmf"));
  EXPECT_TRUE(hasMesh("/fig/cape0.cmf"));
  EXPECT_EQ(meshCount(), 8u);
}

TEST_F(PlayerAvatars, BodyFlagsAndTheHeadOrnamentsHair) {
  makeAvatar("/fig/avatar.xml", {{"Shenti", 1}});
  EXPECT_TRUE(avatar_->isRobe());
  EXPECT_TRUE(avatar_->hasBigSleeve());
  EXPECT_TRUE(avatar_->isRobeOrBigTrousers());
  EXPECT_TRUE(hasMesh("/fig/robe1.cmf"));
  setInt("Shenti", 0);
  step();
  EXPECT_FALSE(avatar_->isRobe());
  EXPECT_TRUE(avatar_->isRobeOrBigTrousers()) << "never cleared while the node lives";
  EXPECT_FALSE(hasMesh("/fig/robe1.cmf"));

  setInt("Toushi", 2);
  step();
  // Only "Toushi" was written. Ornament 2 names hair 3 in the description file, and applying the
  // ornament writes that id over the hair attribute.
  EXPECT_EQ(getInt("Toufa"), 3) << "the ornament dictates the hair";
  EXPECT_TRUE(hasMesh("/fig/ornament2.cmf"));
  EXPECT_FALSE(hasMesh("/fig/ornament0.cmf"));
}

// The material thread ids of a batch's submeshes, in the batch's order.
std::vector<int32_t> ThreadIds(const CharRenderDatas* batch) {
  // A batch holds references, each a core mesh and a submesh index, so the thread id has to be
  // fetched from the core submesh.
  std::vector<int32_t> ids;
  for (const SubmeshRef& ref : batch->submeshes())
    ids.push_back(ref.coreMesh->getCoreSubmesh(ref.submesh)->getCoreMaterialThreadId());
  return ids;
}

// Render type 0 draws through the split atlas renderer, whose head batch
// takes slot 0, render type 1 through the single-batch one; both leave the
// legs out while the body is a robe, reading the avatar's own flags.
TEST_F(PlayerAvatars, TheRenderTypeChoosesTheAtlasRendererThatReadsTheBodyFlags) {
  struct Case {
    const char* file;
    bool singleBatch;
    std::vector<int32_t> robed, plain, head;
  };
  // Legs have thread id 6: it is missing from both robed lists and back in both plain ones. Head
  // id 0 has a batch of its own in the split renderer, so it appears in the main lists of the
  // single-batch case only.
  const Case cases[] = {
      {"/fig/avatar.xml", false, {1, 2, 3, 4, 5, 7}, {1, 2, 3, 4, 5, 6, 7}, {0}},
      {"/fig/avatar_cv.xml", true, {0, 1, 2, 3, 4, 5, 7}, {0, 1, 2, 3, 4, 5, 6, 7}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    makeAvatar(c.file, {{"Shenti", 1}});
    // The flags are read through the interface, not the avatar class, and must follow the body
    // without being set by the test.
    const auto* flags = dynamic_cast<const AvatarBodyFlags*>(avatar_.get());
    ASSERT_NE(flags, nullptr);
    EXPECT_TRUE(flags->bodyRobe());
    EXPECT_TRUE(flags->bodyBigSleeve());
    EXPECT_TRUE(flags->bodyRobeOrBigTrousers());
    auto* cv = dynamic_cast<CharacterRenderCv*>(avatar_->getRenderer());
    auto* s2 = dynamic_cast<CharacterRenderS2*>(avatar_->getRenderer());
    ASSERT_EQ(cv != nullptr, c.singleBatch);
    ASSERT_EQ(s2 != nullptr, !c.singleBatch);
    // Distributes first and reads afterwards, since the batches are filled by that call. The head
    // batch is compared inside because only the split renderer has one, and it must hold the same
    // submeshes with and without a robe.
    auto distributed = [&] {
      if (cv != nullptr) {
        cv->distributeSubmeshes();
        return ThreadIds(cv->batch());
      }
      s2->distributeSubmeshes();
      EXPECT_EQ(ThreadIds(s2->headBatch()), c.head);
      return ThreadIds(s2->mainBatch());
    };
    std::vector<int32_t> robed = distributed();
    // The lists are compared as sets: the order inside a batch is no part of what is checked.
    std::sort(robed.begin(), robed.end());
    EXPECT_EQ(robed, c.robed);

    setInt("Shenti", 0);
    step();
    EXPECT_FALSE(flags->bodyRobe());
    EXPECT_FALSE(flags->bodyBigSleeve());
    // This flag is still set from the robe, yet the plain lists below contain the legs again. What
    // leaves the legs out is therefore bodyRobe alone, and a renderer that tested this flag would
    // keep them hidden.
    EXPECT_TRUE(flags->bodyRobeOrBigTrousers());
    // The body change must have told the renderer that its batches are out of date. The cast to a
    // reference throws if the renderer is of another class.
    ASSERT_TRUE(dynamic_cast<AtlasCharacterRender&>(*avatar_->getRenderer()).geometryChanged());
    std::vector<int32_t> plain = distributed();
    std::sort(plain.begin(), plain.end());
    EXPECT_EQ(plain, c.plain);
  }
}

TEST_F(PlayerAvatars, CoreCacheSharesCoresAndWaitsForSight) {
  auto unseen = orvix::utils::AutoRef<CharacterPlayer>(q5Kernel_CreateObject("Ncharplayer"));
  ASSERT_TRUE(unseen);
  unseen->setAttribFile("/fig/avatar.xml");
  EXPECT_EQ(CharacterPlayer::coreCacheSize(), 0u) << "never visible, never requested";

  makeAvatar("/fig/avatar.xml");
  CoreCharacter* shared = avatar_->getCore();
  // Called directly, load does not wait for the node to be seen. It finds the core that the
  // visible avatar requested, so the cache still holds one entry.
  unseen->load(nullptr, nullptr);
  EXPECT_EQ(unseen->getCore(), shared);
  EXPECT_EQ(CharacterPlayer::coreCacheSize(), 1u);
  // A file that cannot be loaded takes a cache entry as well, which is why the size grows to 2.
  CoreCharacterPlayer* none = CharacterPlayer::getCoreCharacterPlayer("/fig/none.xml");
  EXPECT_FALSE(none != nullptr && none->checkLoaded()) << "a missing file never gets ready";
  EXPECT_EQ(CharacterPlayer::coreCacheSize(), 2u);

  avatar_->setAttribFile("");
  step();
  EXPECT_EQ(avatar_->getCore(), shared) << "an empty file changes nothing";
  avatar_->setAttribFile("/fig/avatar_cv.xml");
  step();
  EXPECT_NE(avatar_->getCore(), shared);
  EXPECT_EQ(meshCount(), 8u) << "every slot applied again on the new core";

  // The view's clearing empties the cache and drops the look table.
  ReleasePlayerCaches();
  EXPECT_EQ(CharacterPlayer::coreCacheSize(), 0u);
  unseen.reset();
}

TEST_F(PlayerAvatars, OnlyPlayerCoresCreateAvatars) {
  makeAvatar("/fig/avatar.xml");
  auto plain = orvix::utils::AutoRef<FigureCore>(q5Kernel_CreateObject("FigureCore"));
  // Clears what making the avatar logged, so the line below can only come from create.
  log_.clear();
  EXPECT_FALSE(avatar_->create(plain.get()));
  EXPECT_TRUE(log_.contains("[CharacterPlayer::create]: We need CoreCharacterPlayer object.\r\n"));
  EXPECT_FALSE(avatar_->create(nullptr));
}

TEST_F(PlayerAvatars, ActionsComeFromTheCurrentAndTheBattleGroup) {
  makeAvatar("/fig/avatar_cv.xml", {{"Weapon", 1}});
  ASSERT_EQ(avatar_->currentActionGroup(), 0);
  ASSERT_EQ(avatar_->battleActionGroup(), 2);
  // Id 4 exists in two groups: group 0 gives the bow, group 2 the wave. An action is identified by
  // group and id together.
  Action* peaceful = avatar_->findAction(4, avatar_->getActions());
  ASSERT_NE(peaceful, nullptr);
  EXPECT_EQ(peaceful->animation, "/fig/bow.caf");
  EXPECT_EQ(avatar_->findActionInGroup(4, 2)->animation, "/fig/wave.caf");
  EXPECT_EQ(avatar_->findAction(7, avatar_->getActions()), nullptr);
  EXPECT_EQ(avatar_->findAction(4, nullptr), nullptr);
  // A request of group 1 plays from the battle group.
  avatar_->doAction(4, 0.1f, 0.1f, false, 1);
  // A step of zero seconds takes up the waiting request without moving the playback on.
  avatar_->updateActions(0.0f);
  bool battleAction = false;
  for (const auto& [id, record] : avatar_->playback().activeActions())
    battleAction = battleAction || record == avatar_->findActionInGroup(4, 2);
  EXPECT_TRUE(battleAction);
}

TEST_F(PlayerAvatars, HandQueriesAndTheOffhandThatCannotBeShown) {
  makeAvatar("/fig/avatar.xml", {{"Weapon", 1}, {"Offhand", 1}});
  EXPECT_EQ(avatar_->getItemTypeInRightHand(), 1u) << "carried on the back";
  // The hand queries answer a type, not the id worn: offhand 1 reads as 3.
  EXPECT_EQ(avatar_->getItemTypeInLeftHand(), 3u) << "an offhand item";
  setInt("Weapon", 2);
  step();
  EXPECT_EQ(avatar_->getItemTypeInRightHand(), 2u) << "at the waist";

  // An offhand that is missing or cannot be built clears the stored look,
  // and no effect is attached to the empty holder.
  for (int32_t missing : {2, 9}) {
    SCOPED_TRACE(missing);
    // Each round starts with an offhand that is really shown. Without this the second round would
    // begin at the -1 left by the first and prove nothing about clearing.
    setInt("Offhand", 1);
    step();
    ASSERT_EQ(avatar_->getItemTypeInLeftHand(), 3u);
    setInt("Offhand", missing);
    // Only the round with offhand 2 asks for an effect along with the item; the holder must still
    // have no children after the frame.
    setInt("OffhandEffect", missing == 2 ? 1 : -1);
    step();
    EXPECT_EQ(getInt("Offhand"), -1);
    EXPECT_EQ(avatar_->offhandLook(), nullptr);
    EXPECT_EQ(avatar_->getItemTypeInLeftHand(), 0u);
    EXPECT_TRUE(avatar_->offhandHolder()->children().empty());
  }
  // The two ids fail at different stages: 2 is found but cannot be built, 9 is not in the core at
  // all. Both end with -1 in the attribute.
  EXPECT_TRUE(log_.contains("[CharacterPlayer::attachOffhand]: Load the offhand <2> failed.\r\n"));
  EXPECT_TRUE(
      log_.contains("[CharacterPlayer::attachOffhand]: Can't find the offhand <9> in this "
                    "CoreCharacterPlayer.\r\n"));
}

// The glows of the equipment's embed effects: each index raises its own
// changed flag, only for a new value, and the take lowers it. The
// avatar's attribute writes the weapon glow by the same rule.
TEST_F(PlayerAvatars, WeaponAndArmourGlowsRaiseTheirFlagOnlyForANewIndex) {
  makeAvatar("/fig/avatar.xml");
  EXPECT_EQ(avatar_->attribWeaponEffect(), -1);
  EXPECT_EQ(avatar_->armourEffect(), -1);
  EXPECT_FALSE(avatar_->takeWeaponEffectChanged());
  EXPECT_FALSE(avatar_->takeArmourEffectChanged());
  avatar_->setArmourEffect(-1);
  EXPECT_FALSE(avatar_->takeArmourEffectChanged()) << "the index in force";
  avatar_->setArmourEffect(3);
  EXPECT_EQ(avatar_->armourEffect(), 3);
  // The weapon's flag is asked before the armour's is taken, so a flag shared by both would be
  // noticed here.
  EXPECT_FALSE(avatar_->takeWeaponEffectChanged()) << "the weapon's flag stays down";
  EXPECT_TRUE(avatar_->takeArmourEffectChanged());
  EXPECT_FALSE(avatar_->takeArmourEffectChanged()) << "lowered by the take";
  avatar_->setArmourEffect(3);
  EXPECT_FALSE(avatar_->takeArmourEffectChanged());
  // This goes through the attribute table instead of a setter, and must reach the same index and
  // the same flag.
  setInt("WeaponEffect", 5);
  EXPECT_EQ(avatar_->attribWeaponEffect(), 5);
  EXPECT_TRUE(avatar_->takeWeaponEffectChanged());
  setInt("WeaponEffect", 5);
  EXPECT_FALSE(avatar_->takeWeaponEffectChanged());
  EXPECT_EQ(avatar_->armourEffect(), 3);
}

// The bone requests wait in order until the next model update, each with
// a reference of its node; a request without node or bone is refused.
TEST_F(PlayerAvatars, BoneRequestsWaitInOrderWithTheirNodes) {
  makeAvatar("/fig/avatar.xml");
  orvix::utils::AutoRef<orvix::engine::Node> node(q5Kernel_CreateObject("Ntransform"));
  ASSERT_TRUE(node);
  // Loading the avatar may already have queued requests, so the test counts from here and looks at
  // the last two entries only.
  const size_t before = avatar_->boneBinds().pendingCount();
  EXPECT_FALSE(avatar_->attach("", node.get()));
  EXPECT_FALSE(avatar_->attach("Bip01", nullptr));
  EXPECT_TRUE(avatar_->attach("Bip01", node.get()));
  EXPECT_TRUE(avatar_->detach("Bip01 Head", node.get()));
  const auto& requests = avatar_->boneBinds().pendingRequests();
  ASSERT_EQ(requests.size(), before + 2);
  const auto last = std::prev(requests.end());
  const auto attached = std::prev(last);
  EXPECT_FALSE(attached->detach);
  EXPECT_EQ(attached->bone, "Bip01");
  EXPECT_EQ(attached->node.get(), node.get());
  EXPECT_TRUE(last->detach);
  EXPECT_EQ(last->bone, "Bip01 Head");
  // One reference is held by the test and one by each accepted request, 1 + 2 = 3. The request
  // refused for its empty bone name took none.
  EXPECT_EQ(node->getRefCount(), 3) << "ours and the two requests'";
}

}  // namespace
}  // namespace orvix::test
