// The sample's role creation read back through the client's readers:
// select_newchar.xml names every control the creation dialog binds, as the
// kind of control it binds it as; newchar.xml reads whole, its flights'
// camera paths are files of the set with eye keys, and its looks and their
// choices are in charlook.xml.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <map>
#include <string>
#include <vector>

#include "client/characters/char_model_config.h"
#include "client/shell/new_char_scene.h"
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
  EXPECT_EQ(scene, 1);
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
