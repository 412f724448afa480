// The player core: every section of the description file with its lines,
// the look-ups, action times filled once, long joined paths, and readiness
// that waits for the equipment look table.
#include "orvix/engine/character/core_character_player.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "player_world.h"

namespace orvix::test {
namespace {

using namespace orvix::engine;

// Reads player descriptions in two ways: load takes a file through the resource system, read hands
// text straight to a fresh core and reports whether it was accepted. The tests then ask the
// look-ups for what each section left behind and search the log for the line of each missing or
// broken part. Missing sections are tolerated and leave defaults; a text without a root element
// fails. Being ready is a separate matter, which also depends on the shared equipment look table.
class PlayerCores : public PlayerWorld {
 protected:
  orvix::utils::AutoRef<CoreCharacterPlayer> load(const char* file) {
    orvix::utils::AutoRef<kernel::q5Resource> resource =
        q5Kernel_LoadResource("CoreCharacterPlayer", file, true, 0, false);
    return orvix::utils::AutoRef<CoreCharacterPlayer>(resource);
  }
  // A core read from the text as "/fig/x.xml".
  orvix::utils::AutoRef<CoreCharacterPlayer> read(const std::string& text, bool* ok = nullptr) {
    auto core =
        orvix::utils::AutoRef<CoreCharacterPlayer>(q5Kernel_CreateObject("CoreCharacterPlayer"));
    core->setFileName("/fig/x.xml");
    core->setBaseDirectory("/fig/");
    // The name and the directory are set before the text is read: log lines quote the first, and
    // relative paths are joined to the second, so "b.cmf" becomes "/fig/b.cmf".
    const bool read = core->readText(text.c_str(), text.size());
    if (ok != nullptr) *ok = read;
    return core;
  }
};

TEST_F(PlayerCores, EverySectionIsRead) {
  auto core = load("/fig/avatar_cv.xml");
  ASSERT_TRUE(core);
  ASSERT_TRUE(core->checkLoaded());
  EXPECT_EQ(core->skeletonFile(), "/fig/avatar.csf");
  EXPECT_EQ(core->getBoneName(7), "weapon_waist");
  EXPECT_EQ(core->getBoneName(0), "weapon") << "defaults stay";
  EXPECT_EQ(core->getRenderType(), 1);

  struct Part {
    uint32_t slot;
    int32_t id;
    const char* mesh;
    int32_t hair;
    bool robe, sleeve, trousers;
  };
  // Each row is a slot and an id with the values expected there; a hair of -1 means that the part
  // dictates none.
  const Part parts[] = {
      {0, 1, "/fig/head1.cmf", -1, false, false, false},  // lower case
      {1, 2, "/fig/ornament2.cmf", 3, false, false, false},
      {3, 1, "/fig/robe1.cmf", -1, true, true, false},
      {3, 5, "", -1, false, false, false},  // "robe" without "mesh" stays clear
      {6, 1, "/fig/legs1.cmf", -1, false, false, true},
      {7, 0, "/fig/cape0.cmf", -1, false, false, false},
  };
  for (const Part& p : parts) {
    SCOPED_TRACE(std::to_string(p.slot) + "/" + std::to_string(p.id));
    const CoreCharacterPlayer::ComponentInfo* part = core->getComponent(p.slot, p.id);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->mesh, p.mesh);
    EXPECT_EQ(part->skinHairId, p.hair);
    EXPECT_EQ(part->robe, p.robe);
    EXPECT_EQ(part->bigSleeve, p.sleeve);
    EXPECT_EQ(part->bigTrousering, p.trousers);
  }
  EXPECT_EQ(core->getComponent(0, 1)->skin.files, std::vector<std::string>{"/fig/head.png"});
  // A slot and id without an entry answer null, not an empty part, so callers have to test the
  // pointer.
  EXPECT_EQ(core->getComponent(8, 0), nullptr);
  EXPECT_EQ(core->getComponent(4, 1), nullptr);

  ASSERT_NE(core->getToufa(3), nullptr) << "group names in any case";
  EXPECT_EQ(core->getToufa(3)->files, std::vector<std::string>{"/fig/hair3.png"});
  EXPECT_NE(core->getPifu(1), nullptr);
  EXPECT_NE(core->getYanjing(0), nullptr);
  EXPECT_NE(core->getHeadSkin(0), nullptr);
  EXPECT_EQ(core->getYanjing(1), nullptr);

  const CoreCharacterPlayer::BackInfo* inlined = core->getBack(1);
  ASSERT_NE(inlined, nullptr);
  // For an inline back the mesh field holds the node's XML text instead of a path, so this flag
  // has to be read before the field is used as a file name.
  EXPECT_TRUE(inlined->inlineNode);
  EXPECT_EQ(inlined->mesh, "<node class=\"Ntransform\" ExInfo=\"cape\"/>");
  EXPECT_TRUE(inlined->skin.files.empty());
  ASSERT_NE(core->getBack(2), nullptr);
  EXPECT_EQ(core->getBack(2)->mesh, "/fig/Cape2.CMF") << "back meshes keep their case";
  EXPECT_EQ(core->getBack(2)->skin.files, std::vector<std::string>{"/fig/cape.png"});
  // An entry without a mesh is still an entry: the look-up succeeds and the path is empty.
  ASSERT_NE(core->getBack(3), nullptr);
  EXPECT_TRUE(core->getBack(3)->mesh.empty());

  EXPECT_FLOAT_EQ(core->getWeaponScale(), 2.0f);
  EXPECT_FLOAT_EQ(core->getOffhandScale(), 0.5f);
  EXPECT_FLOAT_EQ(core->getShoulderScale(), 1.0f);
  EXPECT_FLOAT_EQ(core->getHelmScale(), 1.5f);

  Action* timed = core->getAction(0, 1);
  ASSERT_NE(timed, nullptr);
  // The file gives this action a time, so it is kept; the action below has none and gets the
  // duration of its animation.
  EXPECT_FLOAT_EQ(timed->time, 2.0f);
  Action* filled = core->getAction(2, 4);
  ASSERT_NE(filled, nullptr);
  EXPECT_EQ(filled->animation, "/fig/wave.caf");
  EXPECT_FLOAT_EQ(filled->time, 1.0f) << "the animation's duration, stored";
  // A second look-up returns the same record, so the time filled in by the first one is kept and
  // pointers to it can be compared.
  EXPECT_EQ(core->getAction(2, 4), filled);
  EXPECT_EQ(core->getAction(3, 0), nullptr) << "an action without id is left out";
  EXPECT_EQ(core->getAction(9, 0), nullptr);
  EXPECT_EQ(load("/fig/avatar_cv.xml").get(), core.get()) << "one object per file";
}

TEST_F(PlayerCores, MissingSectionsAndBrokenEntriesHaveTheirLines) {
  bool ok = false;
  // One text with several kinds of damage: a scale that is no number, id 4 given twice, a part
  // without id and an action without id. The first entry of id 4 has a robe and the second does
  // not, which shows whether entries are merged.
  auto core = read(
      "<anything><weapons scale=\"abc\"/>"
      "<components><tous><p id=\"4\" mesh=\"a.cmf\" robe=\"1\"/><p id=\"4\" mesh=\"b.cmf\"/>"
      "<p mesh=\"c.cmf\"/></tous></components>"
      "<actiongroup weapon=\"1\"><a animation=\"x.caf\"/><a id=\"2\"/></actiongroup></anything>",
      &ok);
  EXPECT_TRUE(ok);
  for (const char* section : {"skeleton", "skins", "offhands", "pifengs", "helms"})
    EXPECT_TRUE(log_.contains(std::string("/fig/x.xml dones't have element<") + section + ">\r\n"))
        << section;
  EXPECT_FALSE(log_.contains("element<components>"));
  EXPECT_FALSE(log_.contains("element<actiongroup>"));
  EXPECT_TRUE(log_.contains("[Action::load]attribute id not found.\n"));
  EXPECT_TRUE(log_.contains("[CoreCharacterPlayer::loadXMLActionGroup]: load action failed.\n"));
  // The action before it failed, but the rest of its group is still read.
  EXPECT_NE(core->getAction(1, 2), nullptr);
  EXPECT_FLOAT_EQ(core->getWeaponScale(), 0.0f) << "present but not a number";
  EXPECT_FLOAT_EQ(core->getOffhandScale(), 1.0f);
  ASSERT_NE(core->getComponent(0, 4), nullptr);
  EXPECT_EQ(core->getComponent(0, 4)->mesh, "/fig/b.cmf") << "the later entry replaces whole";
  EXPECT_FALSE(core->getComponent(0, 4)->robe);
  // Parts and actions differ here: a part without id is stored under 0, while an action without id
  // is dropped.
  ASSERT_NE(core->getComponent(0, 0), nullptr) << "no id is id 0";

  log_.clear();
  // A bare root is enough to succeed, since every section may be missing.
  read("<r/>", &ok);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(log_.contains("/fig/x.xml dones't have element<actiongroup>\r\n"));
  EXPECT_TRUE(log_.contains("/fig/x.xml dones't have element<components>\r\n"));

  log_.clear();
  read("only text", &ok);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(log_.contains("/fig/x.xml doest have root element.\r\n"));

  log_.clear();
  std::ofstream(disk_.root() + "/empty.xml").flush();
  auto empty = load("/fig/empty.xml");
  EXPECT_FALSE(empty && empty->checkLoaded());
  EXPECT_FALSE(log_.contains("doest have root element")) << "zero bytes fail without that line";

  // An absolute path is taken as it is, without the base directory in front.
  auto skeleton = read("<r><skeleton file=\"/abs/s.csf\"/></r>");
  EXPECT_EQ(skeleton->skeletonFile(), "/abs/s.csf");
}

// A joined path that does not fit is an Error line and no mesh: a cut path
// would name another file.
TEST_F(PlayerCores, PathsThatDoNotFitGiveNoMesh) {
  // Joined with "/fig/" and ".cmf" the path has 5 + 300 + 4 = 309 characters.
  const std::string longName(300, 'm');
  auto core = read("<r><components><tous><p id=\"1\" mesh=\"" + longName +
                   ".cmf\"/></tous></components><pifengs><p id=\"1\" mesh=\"" + longName +
                   ".cmf\"/></pifengs></r>");
  ASSERT_NE(core->getComponent(0, 1), nullptr);
  // The entry itself survives, so the id is still known; only its mesh is left empty.
  EXPECT_TRUE(core->getComponent(0, 1)->mesh.empty());
  ASSERT_NE(core->getBack(1), nullptr);
  EXPECT_TRUE(core->getBack(1)->mesh.empty());
  // One line for the component and one for the back: both go through the same length check.
  EXPECT_EQ(linesWith("[CoreCharacterPlayer]path too long, left out"), 2);
}

TEST_F(PlayerCores, ReadinessWaitsForTheLookTable) {
  // The table is shared by the whole process and may be loaded already. The instance, the resource
  // cache and the file all have to go, or an earlier table would make the core ready.
  EquipLook::releaseInstance();
  orvix::kernel::q5Resource::clearCache();
  std::remove((config_.root() + "/equiplook.xml").c_str());
  auto core = load("/fig/avatar.xml");
  ASSERT_TRUE(core);
  // The model exists, so the refusal in the next check can only be due to the table.
  EXPECT_NE(core->getCoreModel(), nullptr) << "the skeleton is ready";
  EXPECT_FALSE(core->checkLoaded());
  // The table that failed is dropped as well, so that the next request reads the new file. The
  // core is not loaded again: checkLoaded asks for the table on each call.
  EquipLook::releaseInstance();
  orvix::kernel::q5Resource::clearCache();
  writeLooks(kEquipLookText);
  EXPECT_TRUE(core->checkLoaded());

  // A table whose load is under way (its source opened, nothing read).
  looks().setState(orvix::kernel::RES_STATE_OPENED);
  EXPECT_FALSE(core->checkLoaded()) << "the skeleton is ready, the table is not";
  EXPECT_EQ(looks().getWeaponInfo(1).id, -1) << "a table still loading answers defaults";
  // Puts the table back into its ready state, and the same core becomes ready with it.
  looks().setState(orvix::kernel::RES_STATE_ON_DEVICE);
  EXPECT_TRUE(core->checkLoaded());
}

}  // namespace
}  // namespace orvix::test
