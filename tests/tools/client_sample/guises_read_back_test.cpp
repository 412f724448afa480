// The figure's other looks and what it wears, read back through the
// client's own readers: looks 4 (the guise) and 35000 (the stall keeper's)
// of the look table, each a simple character on the figure's skeleton and
// body in a picture of its own colour; look 1's weapon and off-hand looks;
// and the hat's cap, a small keyframe cube whose skin names a picture of
// its own colour. The colours differ from the figure's, the ground's and
// each other's, so that a picture of the world tells them apart.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "client/characters/char_model_config.h"
#include "orvix/basic/base_image.h"
#include "orvix/basic/q5_image.h"
#include "orvix/engine/character/model/keyframe_model.h"
#include "orvix/engine/character/ncharsimple.h"
#include "orvix/engine/material/skin.h"
#include "orvix/engine/material/skin_script.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/rwops.h"
#include "orvix/kernel/vfs/stream_buffer.h"
#include "sample_tree.h"

namespace orvix::sample {
namespace {

// The sample's colours (manifest.txt, manifest-guises.txt).
constexpr uint32_t kFigureColour = 0xC83C3C, kGroundColour = 0x508C3C;
constexpr uint32_t kGuiseColour = 0x6A3CC8, kStallColour = 0x3CB4C8, kCapColour = 0xFF8C1E;

class ClientSampleGuises : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tree_.ok()) << tree_.error();
    q5Kernel_GetKernelServer()->Initialize();
    orvix::basic::RegisterImageClasses();
    // The skin's slots are texture-map groups made by class name.
    glrender::RegisterTexMapClasses();
    client::characters::ResetCharModelConfigForTest();
    ASSERT_TRUE(
        client::characters::LoadCharModelConfigText(tree_.served("/data/config/charlook.xml")));
  }
  void TearDown() override { client::characters::ResetCharModelConfigForTest(); }

  // The 0xRRGGBB of every pixel of a served picture, with a failure for a
  // picture that does not decode or is not of one colour.
  uint32_t flatColour(const std::string& name) {
    std::string bytes = tree_.served(name);
    orvix::basic::BaseImage image;
    orvix::kernel::IRWopsMem source(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (!image.Init(&source, orvix::basic::IMAGE_PNG) || image.getData() == nullptr) {
      ADD_FAILURE() << name << " does not decode";
      return 0;
    }
    std::set<uint32_t> colours;
    const uint8_t* p = image.getData();
    for (size_t at = 0; at + 4 <= image.getDataSize(); at += 4)
      colours.insert(static_cast<uint32_t>(p[at]) << 16 | p[at + 1] << 8 | p[at + 2]);
    EXPECT_EQ(colours.size(), 1u) << name;
    return colours.empty() ? 0 : *colours.begin();
  }

  test::SampleTree tree_;
};

TEST_F(ClientSampleGuises, TheGuiseAndTheStallLookAreTheFigureInColoursOfTheirOwn) {
  struct Case {
    uint32_t look;
    const char* file;
    const char* picture;
    uint32_t colour;
  };
  for (const Case& c :
       {Case{4, "/data/char/figure/guise.charsimple", "guise.png", kGuiseColour},
        Case{35000, "/data/char/figure/stall.charsimple", "stall.png", kStallColour}}) {
    SCOPED_TRACE(c.look);
    const client::characters::CharModelConfig* look = client::characters::GetModelConfig(c.look);
    ASSERT_NE(look, nullptr);
    ASSERT_EQ(look->_nLookID, c.look) << "not the fallback look 0";
    EXPECT_STREQ(look->_xmlNode.Attribute("file"), c.file);
    EXPECT_STREQ(look->_xmlNode.Attribute("actorlua_type"), "characterplayer");
    EXPECT_FLOAT_EQ(look->_fHeight, 1.8f);
    EXPECT_EQ(look->_bCanAttachEquipInCosplay, 0) << "a guise shows no equipment";

    engine::CoreCharacterSimple core;
    core.setBaseDirectory("/data/char/figure/");
    const std::string text = tree_.served(c.file);
    ASSERT_TRUE(core.readText(text.data(), text.size(), c.file));
    const engine::CharShow* show = core.findShow(0);
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->meshes, std::vector<std::string>{"/data/char/figure/figure.cmf"});
    ASSERT_EQ(show->skins.size(), 1u);
    ASSERT_EQ(show->skins[0].files.size(), 1u);
    EXPECT_EQ(show->skins[0].files[0], std::string("/data/char/figure/") + c.picture);
    ASSERT_NE(core.findAction(0), nullptr) << "it stands";
    EXPECT_EQ(core.findAction(0)->animation, "/data/char/figure/idle.caf");
    EXPECT_EQ(flatColour(std::string("/data/char/figure/") + c.picture), c.colour);
  }
  EXPECT_EQ(flatColour("/data/char/figure/figure.png"), kFigureColour);
  EXPECT_EQ(
      std::set<uint32_t>({kFigureColour, kGroundColour, kGuiseColour, kStallColour, kCapColour})
          .size(),
      5u);
}

// Look 1's model names the looks of its weapon and off-hand, which a
// character's getCosplayEquipLook reads; the other looks name none.
TEST_F(ClientSampleGuises, LookOneNamesItsWeaponAndOffHandLooks) {
  const client::characters::CharModelConfig* one = client::characters::GetModelConfig(1);
  ASSERT_NE(one, nullptr);
  int weapon = 0, offhand = 0;
  EXPECT_EQ(one->_xmlNode.QueryIntAttribute("Weapon", &weapon), TIXML_SUCCESS);
  EXPECT_EQ(one->_xmlNode.QueryIntAttribute("Offhand", &offhand), TIXML_SUCCESS);
  EXPECT_GT(weapon, 0);
  EXPECT_GT(offhand, 0);
  EXPECT_NE(weapon, offhand);
  const client::characters::CharModelConfig* guise = client::characters::GetModelConfig(4);
  ASSERT_NE(guise, nullptr);
  EXPECT_EQ(guise->_xmlNode.Attribute("Weapon"), nullptr);
}

// The cap: a keyframe cube 0.4 high of one still frame, whose skin (the
// sample's opaque shader over one texture map) names its picture.
TEST_F(ClientSampleGuises, TheCapIsASmallCubeInAPictureOfItsOwnColour) {
  const std::string folder = "/data/char/figure/";
  const std::string bytes = tree_.served(folder + "cap.kfm");
  engine::KeyframeModel model;
  kernel::MemoryStreamBuffer buffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
  ASSERT_TRUE(model.load(&buffer));
  ASSERT_EQ(model.meshes.size(), 1u);
  EXPECT_EQ(model.meshes[0].faces.size(), 12u);
  EXPECT_FLOAT_EQ(model.boxSize.y, 0.4f);
  ASSERT_EQ(model.actions.count("still"), 1u);
  ASSERT_EQ(model.skinRefs.size(), 1u);
  ASSERT_EQ(model.skinRefs[0].skinNames, std::vector<std::string>{"cap.skin"});

  const std::string script = tree_.served(folder + "cap.skin");
  engine::Skin skin;
  int errorLine = -1;
  ASSERT_TRUE(engine::parseSkinScript(&skin, script.data(), script.size(), &errorLine))
      << errorLine;
  EXPECT_STREQ(skin.getShaderName(), "sample_opaque");
  ASSERT_NE(skin.firstGroupLayerName(0), nullptr);
  EXPECT_STREQ(skin.firstGroupLayerName(0), "cap");
  EXPECT_NE(tree_.served(folder + "cap.texmap").find(folder + "cap.texture"), std::string::npos);
  EXPECT_NE(tree_.served(folder + "cap.texture").find(folder + "cap.png"), std::string::npos);
  EXPECT_EQ(flatColour(folder + "cap.png"), kCapColour);
}

}  // namespace
}  // namespace orvix::sample
