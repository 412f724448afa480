// The simple character: the ".charsimple" reader and its path rules, the
// core cache, and show switching on the node.
#include "orvix/engine/character/ncharsimple.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "cal3d/model.h"
#include "char_render_fixture.h"
#include "orvix/engine/character/character_render.h"
#include "orvix/kernel/res_loader.h"
#include "support/background_loads.h"

namespace orvix::test {
namespace {

using namespace orvix::engine;

// The figure's ".charsimple" file: show 0 the torso and head, show 1 the
// torso and arm with three skin slots, two actions.
const char* const kFigureCharsimple =
    "<charsimple csf=\"figure.csf\">\n"
    "  <show id=\"0\" mesh=\"torso.cmf\" tex0=\"body.png\"/>\n"
    "  <show id=\"0\" mesh=\"head.cmf\"/>\n"
    "  <show id=\"1\" skinslot=\"3\">\n"
    "    <skin index=\"0\" tex0=\"body.png\"/>\n"
    "    <skin index=\"2\" tex0=\"/abs/head.png\"/>\n"
    "    <skin index=\"5\" tex0=\"ignored.png\"/>\n"
    "    <mesh file=\"torso.cmf\"/>\n"
    "    <mesh file=\"arm.cmf\"/>\n"
    "    <mesh/>\n"
    "  </show>\n"
    "  <show mesh=\"none.cmf\"/>\n"
    "  <action id=\"1\" animation=\"wave.caf\"/>\n"
    "  <action id=\"2\" animation=\"bow.caf\" time=\"1.5\"/>\n"
    "</charsimple>\n";

class SimpleCharacters : public CharacterWorld {
 protected:
  // The base set-up runs first. The classes are registered and the file is written before any test
  // asks for a node or a core.
  void SetUp() override {
    CharacterWorld::SetUp();
    RegisterTestClass<CoreCharacterSimple>("CoreCharacterSimple");
    RegisterTestClass<Ncharsimple>("Ncharsimple");
    write("figure.charsimple", kFigureCharsimple);
  }
  // The node lets go of its core before the cache is emptied, and both happen before the base
  // takes down the world they live in. An uncleared cache would also upset the count in the
  // changed-file test.
  void TearDown() override {
    node_.reset();
    Ncharsimple::ClearCoreCache();
    CharacterWorld::TearDown();
  }
  void write(const std::string& name, const std::string& text) {
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next line reads it.
    std::ofstream(disk_.root() + "/" + name) << text;
  }
  // A node of the file with the requested show, after one load step.
  void makeNode(const char* file, int32_t show) {
    // File and show are set before the load that uses them. The result of the load is left
    // unchecked because the background test calls this while the core cannot be ready yet.
    node_ = orvix::utils::AutoRef<Ncharsimple>(q5Kernel_CreateObject("Ncharsimple", "npc"));
    node_->setAttribFile(file);
    node_->setAttribCurShow(show);
    node_->load(nullptr, nullptr);
  }
  // A node without a model counts as 0 meshes, so the tests can compare numbers without a null
  // check.
  size_t meshCount() const {
    return node_->getModel() != nullptr ? node_->getModel()->getVectorMesh().size() : 0;
  }

  orvix::utils::AutoRef<Ncharsimple> node_;
};

// Relative names get the folder of the ".charsimple" file in front, while a name that starts with
// a slash stays as it is.
TEST_F(SimpleCharacters, ReaderFollowsThePathRules) {
  CoreCharacterSimple* core = Ncharsimple::CachedCore("/fig/figure.charsimple");
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(core->skeletonFile(), "/fig/figure.csf");
  EXPECT_EQ(core->baseDirectory(), "/fig/");
  EXPECT_EQ(core->shows().size(), 2u) << "a show without id is skipped";
  const CharShow* zero = core->findShow(0);
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(zero->meshes, (std::vector<std::string>{"/fig/torso.cmf", "/fig/head.cmf"}))
      << "two shows of one id make one";
  // The first show element names a texture and the second does not, yet each brings a slot, so
  // meshes and slots of show 0 stay in step.
  ASSERT_EQ(zero->skins.size(), 2u);
  EXPECT_EQ(zero->skins[0].kind, 2u);
  EXPECT_EQ(zero->skins[0].files, (std::vector<std::string>{"/fig/body.png"}));
  const CharShow* one = core->findShow(1);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->meshes, (std::vector<std::string>{"/fig/torso.cmf", "/fig/arm.cmf"}));
  // The skinslot count of 3 gives slots 0 to 2, so the skin with index 5 has no place and is
  // dropped. The mesh element without a file is left out too.
  ASSERT_EQ(one->skins.size(), 3u);
  EXPECT_TRUE(one->skins[1].files.empty()) << "slot 1 stays an empty description";
  EXPECT_EQ(one->skins[1].kind, 0u);
  EXPECT_EQ(one->skins[2].files, (std::vector<std::string>{"/abs/head.png"}));
  ASSERT_NE(core->findAction(2), nullptr);
  EXPECT_FLOAT_EQ(core->findAction(2)->time, 1.5f);
  EXPECT_EQ(core->findAction(3), nullptr);
  EXPECT_EQ(Ncharsimple::CachedCore("/fig/figure.charsimple"), core) << "one core per file";
}

TEST_F(SimpleCharacters, BrokenFilesAndLongPaths) {
  struct Case {
    const char* text;
    const char* line;
    bool loads;
  };
  // Long enough that the base folder, the name and ".cmf" together make 309 characters.
  const std::string longName(300, 'm');
  const std::string tooLong =
      "<c csf=\"figure.csf\"><show id=\"0\" mesh=\"" + longName + ".cmf\"/></c>";
  const std::string hugeSlots =
      "<c csf=\"figure.csf\"><show id=\"0\" skinslot=\"2000000000\"/></c>";
  // The entries point into the strings built above, which therefore have to outlive the loop.
  const Case cases[] = {
      {"not xml at all", "no root element", false},
      {hugeSlots.c_str(), "skinslot 2000000000 out of range", true},
      {"<c/>", "no skeleton file", false},
      {tooLong.c_str(), "path too long", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    log_.clear();
    auto core =
        orvix::utils::AutoRef<CoreCharacterSimple>(q5Kernel_CreateObject("CoreCharacterSimple"));
    core->setBaseDirectory("/fig/");
    // The result depends on the root element and the skeleton file. A bad slot count or a path
    // that is too long costs that one entry and a log line, but the rest still loads.
    EXPECT_EQ(core->readText(c.text, std::strlen(c.text), "/fig/x.charsimple"), c.loads);
    EXPECT_TRUE(log_.contains(c.line));
    if (c.loads) {
      ASSERT_NE(core->findShow(0), nullptr);
      EXPECT_TRUE(core->findShow(0)->meshes.empty()) << "a path that does not fit is left out";
      EXPECT_TRUE(core->findShow(0)->skins.empty()) << "no slots for an impossible count";
    }
  }
}

TEST_F(SimpleCharacters, ShowsSwitchAndUnknownShowsFallBack) {
  makeNode("/fig/figure.charsimple", 1);
  ASSERT_NE(node_->getModel(), nullptr);
  EXPECT_EQ(meshCount(), 2u);
  EXPECT_EQ(node_->appliedShow(), 1);
  auto& renderer = dynamic_cast<CharacterRenderCommon&>(*node_->getRenderer());
  EXPECT_TRUE(renderer.geometryChanged());

  node_->setAttribCurShow(0);
  node_->load(nullptr, nullptr);
  EXPECT_EQ(meshCount(), 2u) << "torso and head";
  CalModel* model = node_->getModel();
  // Shows 0 and 1 both have two meshes, so the count alone cannot tell whether the switch
  // happened. The arm belongs to show 1 and must be gone from the model.
  EXPECT_EQ(model->getMesh(node_->getCore()->loadMesh("/fig/arm.cmf", -1)), nullptr);

  log_.clear();
  node_->setAttribCurShow(4);
  node_->load(nullptr, nullptr);
  EXPECT_TRUE(log_.contains("Can't find show 4 in /fig/figure.charsimple"));
  // The attribute itself moves to 0, so later reads name the show that is really on the node.
  EXPECT_EQ(node_->attribCurShow(), 0);
  EXPECT_EQ(meshCount(), 2u) << "show 0 again";
}

TEST_F(SimpleCharacters, ChangedFileReappliesTheCurrentShow) {
  write("copy.charsimple", kFigureCharsimple);
  makeNode("/fig/figure.charsimple", 1);
  ASSERT_EQ(meshCount(), 2u);
  // The same content under another path is another core. The node must build a new model from it
  // and put show 1 on again, although the show attribute has not changed.
  node_->setAttribFile("/fig/copy.charsimple");
  node_->load(nullptr, nullptr);
  EXPECT_EQ(node_->getCore(), Ncharsimple::CachedCore("/fig/copy.charsimple"));
  EXPECT_EQ(meshCount(), 2u) << "the recreated model has the show's meshes";
  EXPECT_EQ(Ncharsimple::CoreCacheSize(), 2u);
}

// A node met while its core is still being read keeps asking for that
// core and is made once the core has arrived.
TEST_F(SimpleCharacters, ANodeWhoseCoreIsStillLoadingIsMadeOnALaterCall) {
  orvix::kernel::ResLoader& loader = orvix::kernel::ResLoader::instance();
  // The call returns the former setting, which is put back at the end so that later tests load the
  // way they did before.
  const bool wasAsync = loader.setAsyncLoad(true);
  {
    HeldUploads held;  // the core stays "not yet" however fast it is read
    makeNode("/fig/figure.charsimple", 0);
    EXPECT_EQ(node_->getModel(), nullptr);
    EXPECT_FALSE(node_->load(nullptr, nullptr));
  }
  // The wait comes after the held scope has ended. Inside it the core would stay pending even with
  // idle workers.
  loader.pool().waitUntilIdle();
  EXPECT_TRUE(node_->load(nullptr, nullptr));
  ASSERT_NE(node_->getModel(), nullptr);
  // The show's meshes are read in the background in turn.
  loader.pool().waitUntilIdle();
  // The first load made the model and asked for the meshes. This one attaches them now that they
  // have been read.
  node_->load(nullptr, nullptr);
  EXPECT_EQ(meshCount(), 2u);
  EXPECT_EQ(node_->getCore(), Ncharsimple::CachedCore("/fig/figure.charsimple"));
  loader.setAsyncLoad(wasAsync);
  SettleBackgroundLoads();
}

TEST_F(SimpleCharacters, ActionsComeFromTheFile) {
  makeNode("/fig/figure.charsimple", 0);
  EXPECT_NE(node_->findAction(1, nullptr), nullptr);
  EXPECT_EQ(node_->findAction(9, nullptr), nullptr);
  // A core of another class must be refused with a log line, since the node needs the shows and
  // actions of its own kind of core.
  auto plain = orvix::utils::AutoRef<FigureCore>(q5Kernel_CreateObject("FigureCore"));
  log_.clear();
  EXPECT_FALSE(node_->create(plain.get()));
  EXPECT_TRUE(log_.contains("We need CoreCharacterSimple object."));
}

}  // namespace
}  // namespace orvix::test
