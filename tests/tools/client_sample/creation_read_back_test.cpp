// The sample's role creation read back through the client's readers:
// select_newchar.xml names every control the creation dialog binds, as the
// kind of control it binds it as; newchar.xml reads whole, its flights'
// camera paths are files of the set with eye keys, and its looks and their
// choices are in charlook.xml; the creation map's scene has a floor under
// and a wall behind every figure and flight.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "client/characters/char_model_config.h"
#include "client/shell/new_char_scene.h"
#include "orvix/kernel/attrib_text.h"
#include "orvix/kernel/attrib_value.h"
#include "sample_tree.h"
#include "support/capture_appender.h"
#include "support/new_char_fixtures.h"

namespace orvix::sample {
namespace {

void collectCreationControls(const TiXmlElement& element, std::map<std::string, std::string>& out) {
  if (const char* id = element.Attribute("id")) out[id] = element.Value();
  for (const TiXmlElement* child = element.FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement())
    collectCreationControls(*child, out);
}

TEST(ClientSampleCreation, TheLayoutNamesEveryControlTheDialogBinds) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  TiXmlDocument document;
  document.Parse(tree.served("/data/gui/select_newchar.xml").c_str());
  ASSERT_FALSE(document.Error()) << document.ErrorDesc();
  std::map<std::string, std::string> controls;
  ASSERT_NE(document.FirstChildElement("window"), nullptr);
  collectCreationControls(*document.FirstChildElement("window"), controls);
  // The tests' layout holds exactly the controls the dialog looks up.
  const std::vector<orvix::test::LayoutControl> layout = orvix::test::NewCharControls();
  for (const orvix::test::LayoutControl& control : layout[0].children) {
    const auto found = controls.find(control.id);
    ASSERT_NE(found, controls.end()) << control.id;
    EXPECT_EQ(found->second, control.type) << control.id;
  }
}

TEST(ClientSampleCreation, TheSceneFileItsFlightsAndItsLooksReadWhole) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  int32_t scene = 0;
  std::vector<client::shell::NewCharClass> classes;
  std::vector<client::shell::NewCharFly> flies;
  ASSERT_TRUE(client::shell::ReadNewCharText(tree.served("/data/config/newchar.xml"), scene,
                                             classes, flies));
  // The creation map of the level table, with its own scene.
  EXPECT_EQ(scene, 2);
  EXPECT_EQ(classes.size(), 3u);
  EXPECT_EQ(flies.size(), 2u);
  for (const char* file :
       {"/data/config/newchar_fly_1_2.xml", "/data/config/newchar_fly_2_1.xml"}) {
    TiXmlDocument path;
    path.Parse(tree.served(file).c_str());
    ASSERT_FALSE(path.Error()) << file;
    const TiXmlElement* root = path.FirstChildElement("path");
    ASSERT_NE(root, nullptr) << file;
    ASSERT_NE(root->FirstChildElement("eye"), nullptr) << file;
    EXPECT_NE(root->FirstChildElement("eye")->FirstChildElement("key"), nullptr) << file;
  }
  client::characters::ResetCharModelConfigForTest();
  ASSERT_TRUE(
      client::characters::LoadCharModelConfigText(tree.served("/data/config/charlook.xml")));
  for (const client::shell::NewCharClass& entry : classes)
    for (const client::shell::NewCharSexRecord& sex : entry.sexes) {
      ASSERT_NE(client::characters::GetModelConfig(sex.look), nullptr) << sex.look;
      const client::characters::CharModelConfig* detail =
          client::characters::GetModelConfig(sex.detail);
      ASSERT_NE(detail, nullptr) << sex.detail;
      EXPECT_EQ(detail->_nLookID, static_cast<uint32_t>(sex.detail));
      EXPECT_FALSE(detail->_detail.hairStyles.empty()) << sex.detail;
      EXPECT_FALSE(detail->_detail.heads.empty()) << sex.detail;
    }
  client::characters::ResetCharModelConfigForTest();
}

// The x of a translation-only matrix of the scene, read as the scene
// reader reads it; false when it moves along y or z other than to the z
// given.
bool translationX(const TiXmlElement& node, float z, float& x) {
  kernel::AttribValue matrix{kernel::AttribMat44{}};
  if (kernel::ReadAttribXml(node, "matrix", matrix) != kernel::AttribReadResult::Loaded)
    return false;
  const float* m = matrix.get<kernel::AttribMat44>()->m;
  x = m[3];
  return m[7] == 0.0f && m[11] == z;
}

// The creation map's scene lays the selection's floor (12 units square,
// centred) under every place a creation figure stands and the camera
// flies over, and its wall (a block of 8 whose front stands 4 before its
// centre) behind them; every keyframe model hangs under a translation, so
// that the camera sees its origin from a race's place or its flight.
TEST(ClientSampleCreation, TheScenesFloorsAndWallsStandUnderAndBehindEveryFigure) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  TiXmlDocument document;
  document.Parse(tree.served("/data/level/newchar/newchar.3sg").c_str());
  ASSERT_FALSE(document.Error()) << document.ErrorDesc();
  std::vector<float> floors, walls;
  for (const TiXmlElement* node = document.FirstChildElement("node"); node != nullptr;
       node = node->NextSiblingElement("node")) {
    ASSERT_STREQ(node->Attribute("class"), "Ntransform");
    const TiXmlElement* model = node->FirstChildElement("node");
    ASSERT_NE(model, nullptr);
    EXPECT_STREQ(model->Attribute("class"), "Nkeyframe");
    const std::string file = model->Attribute("file") != nullptr ? model->Attribute("file") : "";
    EXPECT_FALSE(tree.served(file).empty()) << file;
    float x = 0.0f;
    if (file == "/data/level/select/floor.kfm") {
      ASSERT_TRUE(translationX(*node, 0.0f, x)) << file;
      floors.push_back(x);
    } else {
      EXPECT_EQ(file, "/data/level/select/wall.kfm");
      ASSERT_TRUE(translationX(*node, -6.0f, x)) << file;
      walls.push_back(x);
    }
  }
  const auto covered = [](const std::vector<float>& centres, float half, float x) {
    return std::any_of(centres.begin(), centres.end(),
                       [&](float c) { return x >= c - half && x <= c + half; });
  };
  int32_t scene = 0;
  std::vector<client::shell::NewCharClass> classes;
  std::vector<client::shell::NewCharFly> flies;
  ASSERT_TRUE(client::shell::ReadNewCharText(tree.served("/data/config/newchar.xml"), scene,
                                             classes, flies));
  // Every figure's place, with room for its width, and every point of a
  // flight's path, a step of 0.5 apart.
  std::vector<float> places;
  for (const client::shell::NewCharClass& entry : classes) {
    EXPECT_EQ(entry.position.z, 0.0f);
    for (const float side : {-0.5f, 0.5f}) places.push_back(entry.position.x + side);
  }
  for (const char* file :
       {"/data/config/newchar_fly_1_2.xml", "/data/config/newchar_fly_2_1.xml"}) {
    TiXmlDocument path;
    path.Parse(tree.served(file).c_str());
    const TiXmlElement* eye = path.FirstChildElement("path")->FirstChildElement("eye");
    std::vector<float> keys;
    for (const TiXmlElement* key = eye->FirstChildElement("key"); key != nullptr;
         key = key->NextSiblingElement("key"))
      keys.push_back(static_cast<float>(std::atof(key->Attribute("x"))));
    ASSERT_EQ(keys.size(), 2u) << file;
    for (float x = std::min(keys[0], keys[1]); x <= std::max(keys[0], keys[1]); x += 0.5f)
      places.push_back(x);
  }
  for (const float x : places) {
    EXPECT_TRUE(covered(floors, 6.0f, x)) << "no floor under x = " << x;
    EXPECT_TRUE(covered(walls, 4.0f, x)) << "no wall behind x = " << x;
  }
}

// Look 0 is the look of a character whose look the table does not hold:
// the sample's figure, reached by any unknown id with the reader's line.
TEST(SampleLooks, AnUnknownLookShowsLookZero) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  client::characters::ResetCharModelConfigForTest();
  ASSERT_TRUE(
      client::characters::LoadCharModelConfigText(tree.served("/data/config/charlook.xml")));
  const client::characters::CharModelConfig* zero = client::characters::GetModelConfig(0);
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(zero->_nLookID, 0u);
  orvix::test::CaptureAppender log;
  // (Look 3 is the player avatar's.)
  for (const uint32_t unknown : {9u, 77u, 100000u}) {
    log.clear();
    EXPECT_EQ(client::characters::GetModelConfig(unknown), zero) << unknown;
    EXPECT_TRUE(log.contains("[CClientCharBase::GetModelConfig]:Can't find char lookid = " +
                             std::to_string(unknown) + "!"))
        << unknown;
  }
  client::characters::ResetCharModelConfigForTest();
}

}  // namespace
}  // namespace orvix::sample
