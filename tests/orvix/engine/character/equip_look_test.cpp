// The equipment look table: the records and defaults read from
// "equiplook.xml", the look-ups with their log lines, the weapon with its
// effect holder, the shoulder pieces, readiness and the shared instance.
#include "orvix/engine/character/equip_look.h"

#include <gtest/gtest.h>

#include <string>

#include "player_world.h"

namespace orvix::test {
namespace {

using namespace orvix::engine;

class EquipLooks : public PlayerWorld {
 protected:
  orvix::utils::AutoRef<Group> group(const char* cls = "Group") {
    return orvix::utils::AutoRef<Group>(q5Kernel_CreateObject(cls));
  }
};

TEST_F(EquipLooks, RecordsKeepTheirDefaultsAndReadTheirAttributes) {
  EquipLook& table = looks();
  ASSERT_TRUE(table.checkLoaded());
  struct Case {
    int32_t id;
    int32_t pack;
    int32_t actionGroup;
    bool isDouble, magicBall, claw;
    std::array<float, 3> position, size;
  };
  const Case cases[] = {
      {1, 1, 2, false, false, false, {0.1f, 0.2f, 0.3f}, {2, 4, 6}},
      {2, 0, 0, false, false, false, {1, 0, 0}, {1, 1, 1}},  // one number: only x
      {3, 0, 2, true, false, false, {0, 0, 0}, {1, 1, 1}},
      {4, 2, 0, false, false, true, {0, 0, 0}, {1, 1, 1}},    // pack 3 leaves 2
      {5, 2, 0, false, true, false, {0, 0, 0}, {1, 1, 1}},    // magic ball reads no more
      {7, 0, 0, false, false, false, {0, 0, 0}, {1, 1, 1}},   // pack wins over packonback
      {8, 1, 0, false, false, false, {0, 0, 0}, {1, 1, 1}},   // not a number reads 0
      {-1, 2, 0, false, false, false, {0, 0, 0}, {1, 1, 1}},  // no id
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const EquipLook::WeaponInfo& weapon = table.getWeaponInfo(c.id);
    EXPECT_EQ(weapon.id, c.id);
    EXPECT_EQ(weapon.pack, c.pack);
    EXPECT_EQ(weapon.actionGroup, c.actionGroup);
    EXPECT_EQ(weapon.isDouble, c.isDouble);
    EXPECT_EQ(weapon.magicBall, c.magicBall);
    EXPECT_EQ(weapon.claw, c.claw);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_FLOAT_EQ(weapon.effectPosition[i], c.position[i]);
      EXPECT_FLOAT_EQ(weapon.effectSize[i], c.size[i]);
    }
  }
  EXPECT_STREQ(table.getWeaponInfo(1).node.Attribute("file"), "/fig/sword.charsimple")
      << "the record keeps its whole element";
  EXPECT_EQ(table.weapons().size(), 9u);

  ASSERT_NE(table.getOffhandInfo(1), nullptr);
  EXPECT_FLOAT_EQ(table.getOffhandInfo(1)->effectSize[2], 6.0f);
  ASSERT_NE(table.getHelmInfo(1), nullptr);
  EXPECT_TRUE(table.getHelmInfo(1)->cutHair);
  EXPECT_FLOAT_EQ(table.getHelmInfo(1)->effectSize[0], 3.0f);
  const EquipLook::ShoulderInfo& shoulder = table.getShoulderInfo(1);
  EXPECT_TRUE(shoulder.hasLeft && shoulder.hasRight) << "two elements, one record";
  EXPECT_STREQ(shoulder.node.Attribute("ExInfo"), "right");
  EXPECT_STREQ(shoulder.leftNode.Attribute("ExInfo"), "left");
  EXPECT_EQ(table.getShoulderInfo(0).id, 0) << "a shoulder without id is record 0";
  EXPECT_TRUE(table.getShoulderInfo(2).hasLeft && !table.getShoulderInfo(2).hasRight);
  ASSERT_NE(table.getEffect(2), nullptr);
  EXPECT_STREQ(table.getEffect(2)->element.Attribute("texture"), "glow.png");
}

TEST_F(EquipLooks, UnknownIdsAnswerDefaultsWithTheirLines) {
  EquipLook& table = looks();
  const EquipLook::WeaponInfo& fallback = table.getWeaponInfo(0);
  EXPECT_EQ(fallback.id, -1);
  EXPECT_FALSE(log_.contains("can't find weapon")) << "no line for id 0";
  EXPECT_EQ(&table.getWeaponInfo(50), &fallback) << "one default record";
  EXPECT_TRUE(log_.contains("[EquipLook::WeaponInfo]: can't find weapon <50>.\r\n"));
  EXPECT_EQ(table.getOffhandInfo(9), nullptr);
  EXPECT_EQ(table.getEffect(9), nullptr);
  EXPECT_EQ(table.getShoulderInfo(-3).id, -1);
  EXPECT_TRUE(log_.contains("[EquipLook::ShoulderInfo]: can't find Shoulder <-3>.\r\n"));
}

TEST_F(EquipLooks, BrokenOrMissingFilesLeaveATableThatAnswersDefaults) {
  struct Case {
    const char* text;  // null: no file
    const char* line;
  };
  const Case cases[] = {
      {nullptr, ""},
      {"text without element",
       "[EquipLook::loadFromSource]equiplook.xml doest have root element.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text != nullptr ? c.text : "no file");
    EquipLook::releaseInstance();
    orvix::kernel::q5Resource::clearCache();
    std::remove((config_.root() + "/equiplook.xml").c_str());
    if (c.text != nullptr) writeLooks(c.text);
    log_.clear();
    EquipLook& table = looks();
    EXPECT_FALSE(table.checkLoaded());
    EXPECT_TRUE(log_.contains(c.line));
    auto weapons = group();
    auto left = group();
    auto right = group();
    for (Group* g : {weapons.get(), left.get(), right.get()})
      g->append(orvix::utils::AutoRef<Node>(q5Kernel_CreateObject("Group")));
    EXPECT_EQ(table.loadWeapon(nullptr, weapons.get(), 1, 1, 10.0f)->id, -1);
    EXPECT_TRUE(weapons->children().empty());
    EXPECT_EQ(table.loadShoulder(nullptr, left.get(), right.get(), 1, 10.0f)->id, -1);
    EXPECT_TRUE(left->children().empty() && right->children().empty());
    EXPECT_EQ(table.getOffhandInfo(1), nullptr);
    EXPECT_FALSE(log_.contains("can't find weapon")) << "no weapon lines before it is ready";
  }
  // The next instance after the release asks the loader again.
  EquipLook::releaseInstance();
  orvix::kernel::q5Resource::clearCache();
  writeLooks(kEquipLookText);
  EXPECT_TRUE(looks().checkLoaded());
  EXPECT_EQ(looks().getWeaponInfo(1).id, 1);
}

TEST_F(EquipLooks, WeaponEffectHolderIsReusedMovedAndDroppedWithoutEffect) {
  EquipLook& table = looks();
  auto weapons = group();
  const EquipLook::WeaponInfo* shown = table.loadWeapon(nullptr, weapons.get(), 1, 1, 30.0f);
  ASSERT_EQ(shown, &table.getWeaponInfo(1));
  ASSERT_EQ(weapons->children().size(), 2u);
  Node* weapon = weapons->children()[0].get();
  EXPECT_STREQ(weapon->GetClassName(), "Ncharsimple");
  EXPECT_FLOAT_EQ(weapon->getCullDistance(false), -1.0f);
  EXPECT_FLOAT_EQ(weapon->getLodDistance(), 30.0f);
  auto* holder = dynamic_cast<Ntransform*>(weapons->children()[1].get());
  ASSERT_NE(holder, nullptr);
  ASSERT_EQ(holder->children().size(), 1u);
  auto* particles = dynamic_cast<TestParticles*>(holder->children()[0].get());
  ASSERT_NE(particles, nullptr);
  const float* m = holder->getMatrix();
  EXPECT_FLOAT_EQ(m[3], 0.1f);
  EXPECT_FLOAT_EQ(m[7], 0.2f);
  EXPECT_FLOAT_EQ(m[11], 0.3f);
  EXPECT_EQ(Triple(particles->min()), "-1 -2 -3");
  EXPECT_EQ(Triple(particles->max()), "1 2 3");
  EXPECT_EQ(Triple(particles->width()), "4 8 12");
  EXPECT_EQ(particles->texture(), "spark.png");
  EXPECT_EQ(particles->loads, 1);

  // Another weapon with another effect: the same holder and particles.
  table.loadWeapon(nullptr, weapons.get(), 2, 2, 30.0f);
  ASSERT_EQ(weapons->children().size(), 2u);
  EXPECT_EQ(weapons->children()[1].get(), holder);
  EXPECT_EQ(holder->children()[0].get(), particles);
  EXPECT_FLOAT_EQ(holder->getMatrix()[3], 1.0f);
  EXPECT_FLOAT_EQ(holder->getMatrix()[7], 0.0f);
  EXPECT_EQ(particles->texture(), "glow.png");
  EXPECT_EQ(Triple(particles->width()), "2 2 2");

  // No effect, or an unknown one: the old holder goes, no old effect stays.
  for (int32_t effect : {-1, 9}) {
    table.loadWeapon(nullptr, weapons.get(), 1, 1, 30.0f);
    ASSERT_EQ(weapons->children().size(), 2u);
    table.loadWeapon(nullptr, weapons.get(), 2, effect, 30.0f);
    ASSERT_EQ(weapons->children().size(), 1u) << effect;
    EXPECT_STREQ(weapons->children()[0]->GetClassName(), "Ncharsimple");
  }

  // A model that cannot be built keeps the group; the default clears it.
  log_.clear();
  EXPECT_EQ(table.loadWeapon(nullptr, weapons.get(), 6, -1, 30.0f)->id, 6);
  EXPECT_TRUE(log_.contains("[EquipLook::loadWeapon]: Load the weapon <6> (lookId=6) failed.\r\n"));
  EXPECT_EQ(weapons->children().size(), 1u);
  EXPECT_EQ(table.loadWeapon(nullptr, weapons.get(), -1, -1, 30.0f)->id, -1);
  EXPECT_TRUE(weapons->children().empty()) << "a record without id shows nothing";
  weapons->append(orvix::utils::AutoRef<Node>(q5Kernel_CreateObject("Group")));
  EXPECT_EQ(table.loadWeapon(nullptr, weapons.get(), 77, -1, 30.0f)->id, -1);
  EXPECT_TRUE(weapons->children().empty());
}

TEST_F(EquipLooks, ShoulderSidesFillTheirGroups) {
  EquipLook& table = looks();
  auto left = group();
  auto right = group();
  EXPECT_EQ(table.loadShoulder(nullptr, left.get(), right.get(), 1, 12.0f)->id, 1);
  ASSERT_EQ(left->children().size(), 1u);
  ASSERT_EQ(right->children().size(), 1u);
  EXPECT_EQ(left->children()[0]->attribExInfo(), "left");
  EXPECT_EQ(right->children()[0]->attribExInfo(), "right");
  EXPECT_FLOAT_EQ(right->children()[0]->getLodDistance(), 12.0f);

  log_.clear();
  table.loadShoulder(nullptr, left.get(), right.get(), 2, 12.0f);
  EXPECT_TRUE(log_.contains("[EquipLook::loadShoulder]: Load <2> (lookId=2) left failed.\r\n"));
  EXPECT_TRUE(left->children().empty() && right->children().empty());
  table.loadShoulder(nullptr, left.get(), right.get(), 1, 12.0f);
  EXPECT_EQ(table.loadShoulder(nullptr, left.get(), right.get(), 0, 12.0f)->id, 0);
  EXPECT_TRUE(left->children().empty() && right->children().empty()) << "id 0 shows nothing";
}

}  // namespace
}  // namespace orvix::test
