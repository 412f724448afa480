// The level environment link over node trees with the engine's level
// configuration nodes and a stand-in registered under the class name
// "NPortalWorld", with an environment that copies the configuration's
// parameter record and a fake sector lookup.
#include "client/game/level/level_env_link.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvix/engine/environment/nlevelconfig.h"
#include "orvix/engine/group.h"
#include "orvix/engine/landscape/height_field.h"
#include "support/scene_test_nodes.h"

namespace cvgame::level::test {
namespace {

using orvix::engine::Group;
using NodeRef = orvix::utils::AutoRef<Node>;

using orvix::engine::Nlevelconfig;
struct StandInPortalWorld : Group {};

void registerEnvironmentClasses() {
  static bool done = [] {
    orvix::test::registerSceneTestClasses();
    orvix::engine::registerWorldClasses();
    orvix::engine::registerEngineObjectTypes();
    auto* groupTable = &Group::Group_ScriptInterface::instance();
    q5Kernel_RegisterObjectType(
        "NPortalWorld", &orvix::engine::createEngineObject<StandInPortalWorld>,
        &orvix::engine::destroyEngineObject<StandInPortalWorld>, groupTable);
    return true;
  }();
  (void)done;
}

NodeRef make(const char* className) {
  NodeRef node = q5Kernel_CreateObject(className);
  EXPECT_NE(node.get(), nullptr) << className;
  return node;
}

void add(Node* parent, const NodeRef& child) {
  ASSERT_TRUE(dynamic_cast<Group*>(parent)->append(child));
}

struct FakeEnvironment : LevelEnvironment {
  Node* sector = nullptr;
  std::vector<std::array<float, 3>> asked;
  void copyParameters(Node& config, const Node& defaults) override {
    dynamic_cast<Nlevelconfig&>(config).copyParameters(dynamic_cast<const Nlevelconfig&>(defaults));
  }
  Node* sectorNode(Node&, const std::array<float, 3>& position) override {
    asked.push_back(position);
    return position[0] > 0 ? sector : nullptr;
  }
};

class LevelEnvLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerEnvironmentClasses();
    defaults_ = make("Nlevelconfig");
    defaults_->setColor({0.5f, 0.25f, 0.125f, 1.0f});
    auto* defaults = dynamic_cast<Nlevelconfig*>(defaults_.get());
    ASSERT_NE(defaults, nullptr);
    defaults->applied().fogNear = 7;
    defaults->custom().skybox = "/sky/dawn.xml";
    defaults->setOverrideFlags(Nlevelconfig::kOverrideFog);
    characters_ = make("Group");
    link_ = std::make_unique<CLevelEnvLink>(defaults_.get(), &environment_,
                                            [this] { return characters_.get(); });
  }

  // root - a - Nlevelconfig - b - NPortalWorld (withWorld)
  NodeRef level(bool withWorld) {
    NodeRef root = make("Group");
    NodeRef a = make("Group");
    NodeRef config = make("Nlevelconfig");
    NodeRef b = make("Group");
    add(root.get(), a);
    add(a.get(), config);
    add(config.get(), b);
    if (withWorld) add(b.get(), make("NPortalWorld"));
    return root;
  }

  Node* placed(const PlacedCharacter& character) {
    Node* where = reinterpret_cast<Node*>(1);
    PlacedCharacter copy = character;
    copy.place = [&where](Node* group) { where = group; };
    link_->placeCharacter(copy);
    return where;
  }

  NodeRef defaults_, characters_;
  FakeEnvironment environment_;
  std::unique_ptr<CLevelEnvLink> link_;
};

TEST_F(LevelEnvLinkTest, BeforeAnyLevelTheDefaultsAnswerAndKeepTheirColour) {
  EXPECT_EQ(link_->getLevelConfig(), defaults_.get());
  link_->changeAmbient(1, 0, 0);
  EXPECT_FLOAT_EQ(defaults_->getColor().x, 0.5f);
  EXPECT_EQ(placed({}), characters_.get());
}

TEST_F(LevelEnvLinkTest, AttachFindsTheConfigurationGivesItTheDefaultsAndFindsThePortalWorld) {
  NodeRef root = level(true);
  link_->attach(root.get());
  auto* config = dynamic_cast<Nlevelconfig*>(link_->levelConfig());
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(link_->getLevelConfig(), config);
  EXPECT_FLOAT_EQ(config->getColor().y, 0.25f);
  EXPECT_FLOAT_EQ(config->applied().fogNear, 7);
  EXPECT_EQ(config->custom().skybox, "/sky/dawn.xml");
  EXPECT_EQ(config->overrideFlags(), Nlevelconfig::kOverrideFog);
  ASSERT_NE(link_->portalWorld(), nullptr);
  EXPECT_STREQ(link_->portalWorld()->GetClassName(), "NPortalWorld");

  link_->changeAmbient(0.1f, 0.2f, 0.3f);
  EXPECT_FLOAT_EQ(config->getColor().z, 0.3f);
  EXPECT_FLOAT_EQ(config->getColor().w, 1.0f);
  EXPECT_FLOAT_EQ(defaults_->getColor().x, 0.5f);
}

TEST_F(LevelEnvLinkTest, AnAncestorConfigurationComesFirst) {
  NodeRef outer = make("Nlevelconfig");
  NodeRef root = level(false);
  add(outer.get(), root);
  link_->attach(root.get());
  EXPECT_EQ(link_->levelConfig(), outer.get());
}

TEST_F(LevelEnvLinkTest, CharactersGoToTheirSectorOrTheViewsNode) {
  NodeRef sector = make("Group");
  environment_.sector = sector.get();
  NodeRef withWorld = level(true);
  link_->attach(withWorld.get());
  EXPECT_EQ(placed({.passenger = false, .position = {5, 0, 0}, .place = {}}), sector.get());
  EXPECT_EQ(placed({.passenger = false, .position = {-5, 0, 0}, .place = {}}), characters_.get());
  // A passenger is left alone.
  EXPECT_EQ(placed({.passenger = true, .position = {5, 0, 0}, .place = {}}),
            reinterpret_cast<Node*>(1));

  // Without a portal world every character goes to the view's node.
  NodeRef noWorld = level(false);
  link_->attach(noWorld.get());
  EXPECT_EQ(link_->portalWorld(), nullptr);
  const size_t asked = environment_.asked.size();
  EXPECT_EQ(placed({.passenger = false, .position = {5, 0, 0}, .place = {}}), characters_.get());
  EXPECT_EQ(environment_.asked.size(), asked);
}

TEST_F(LevelEnvLinkTest, EmptyLevelsClearAndAttachIfNoneLinksOnlyOnce) {
  NodeRef first = level(true);
  link_->attachIfNone(first.get());
  Node* linked = link_->levelConfig();
  ASSERT_NE(linked, nullptr);
  NodeRef second = level(true);
  link_->attachIfNone(second.get());
  EXPECT_EQ(link_->levelConfig(), linked);

  // A level without a configuration node keeps the portal world.
  NodeRef bare = make("Group");
  add(bare.get(), make("Group"));
  link_->attach(bare.get());
  EXPECT_EQ(link_->levelConfig(), nullptr);
  EXPECT_NE(link_->portalWorld(), nullptr);
  // A level without children clears both.
  NodeRef empty = make("Group");
  link_->attach(empty.get());
  EXPECT_EQ(link_->levelConfig(), nullptr);
  EXPECT_EQ(link_->portalWorld(), nullptr);
  link_->attachIfNone(second.get());
  EXPECT_NE(link_->levelConfig(), nullptr);
}

}  // namespace
}  // namespace cvgame::level::test
