// The sample's character effect tables: magiceffect.xml's hit with its red
// number and its dodge word, hit_modeleffect.xml's red flash, chartag.xml's
// name colours and head tag, and embed_effect.xml's HP gems naming effects
// of the effect table (read as XML, since their readers land with the
// characters' effects); the engine configuration names the fonts of the
// combat and head texts.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "sample_tree.h"

namespace orvix::sample {
namespace {

class SampleCharEffectTablesTest : public ::testing::Test {
 protected:
  // The elements of the name under the file's root, which has the root's
  // name.
  std::vector<const TiXmlElement*> records(const char* file, const char* root, const char* name) {
    std::vector<const TiXmlElement*> out;
    documents_.push_back(std::make_unique<TiXmlDocument>());
    TiXmlDocument& document = *documents_.back();
    document.Parse(tree_.served(file).c_str());
    if (document.Error()) {
      ADD_FAILURE() << file << ": " << document.ErrorDesc();
      return out;
    }
    EXPECT_STREQ(document.RootElement()->Value(), root) << file;
    for (const TiXmlElement* one = document.RootElement()->FirstChildElement(name); one != nullptr;
         one = one->NextSiblingElement(name))
      out.push_back(one);
    return out;
  }
  static std::string text(const TiXmlElement* element, const char* name) {
    const char* value = element->Attribute(name);
    return value != nullptr ? value : "";
  }
  static double number(const TiXmlElement* element, const char* name) {
    double value = -1;
    return element->QueryDoubleAttribute(name, &value) == TIXML_SUCCESS ? value : -1;
  }

  test::SampleTree tree_;
  std::vector<std::unique_ptr<TiXmlDocument>> documents_;
};

TEST_F(SampleCharEffectTablesTest, TheHitShowsARedNumberAndTheDodgeItsWord) {
  ASSERT_TRUE(tree_.ok()) << tree_.error();
  const auto effects = records("/data/config/magiceffect.xml", "effects", "effect");
  ASSERT_EQ(effects.size(), 2u);
  EXPECT_EQ(number(effects[0], "func"), 1);
  EXPECT_EQ(number(effects[0], "havevalue"), 1);
  EXPECT_EQ(number(effects[0], "color"), 0xFF0000);
  EXPECT_EQ(text(effects[0], "effecttext"), "%d");
  EXPECT_EQ(number(effects[1], "func"), 151);
  EXPECT_EQ(text(effects[1], "effecttext"), "Dodge");
  EXPECT_EQ(number(effects[1], "modetext"), 1);
  EXPECT_EQ(effects[1]->Attribute("havevalue"), nullptr);
  const auto flashes = records("/data/config/hit_modeleffect.xml", "effects", "effect");
  ASSERT_EQ(flashes.size(), 1u);
  for (const auto& [name, value] : std::vector<std::pair<const char*, double>>{
           {"func", 16}, {"r", 1}, {"g", 0}, {"b", 0}, {"blend", 1}, {"time", 200}})
    EXPECT_EQ(number(flashes[0], name), value) << name;
}

TEST_F(SampleCharEffectTablesTest, TheNameColoursAndTheHeadTagAreDefined) {
  ASSERT_TRUE(tree_.ok()) << tree_.error();
  std::set<int> ids;
  for (const TiXmlElement* colour : records("/data/config/chartag.xml", "root", "fontcolor"))
    ids.insert(static_cast<int>(number(colour, "id")));
  EXPECT_EQ(ids, (std::set<int>{0, 1, 2, 3, 4, 19, 20, 21, 22, 33, 39, 40, 41, 42, 43}));
  // Tag 1 and the guide's tag 5 (Task.onNPCShowTag), each a billboard of
  // a model the sample serves, placed by a matrix the scene reader reads.
  std::set<int> tagIds;
  for (const TiXmlElement* tag : records("/data/config/chartag.xml", "root", "tag")) {
    tagIds.insert(static_cast<int>(number(tag, "id")));
    EXPECT_EQ(text(tag, "class"), "Nbillboard");
    // Its placement: sixteen floats, each as eight hex digits.
    const std::string matrix = text(tag, "matrix");
    EXPECT_EQ(matrix.size(), 128u) << matrix;
    EXPECT_EQ(matrix.find_first_not_of("0123456789abcdef"), std::string::npos) << matrix;
    const TiXmlElement* model = tag->FirstChildElement("node");
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(tree_.served(text(model, "file").c_str()).empty());
  }
  EXPECT_EQ(tagIds, (std::set<int>{1, 5}));
}

TEST_F(SampleCharEffectTablesTest, TheHpGemsNameTwoLevelsOfTheEffectTable) {
  ASSERT_TRUE(tree_.ok()) << tree_.error();
  const auto types = records("/data/config/embed_effect.xml", "root", "effect");
  ASSERT_EQ(types.size(), 1u);
  EXPECT_EQ(text(types[0], "type"), "hp");
  const std::string table = tree_.served("/data/config/texiao.xml");
  for (const char* level : {"level_1", "level_2"}) {
    SCOPED_TRACE(level);
    const std::string effect = text(types[0], level);
    ASSERT_FALSE(effect.empty());
    EXPECT_NE(table.find("effectname=\"" + effect + "\""), std::string::npos);
  }
  EXPECT_EQ(number(types[0], "level_1_start"), 1);
  EXPECT_EQ(number(types[0], "level_1_end"), 10);
  EXPECT_EQ(number(types[0], "level_2_start"), 11);
  EXPECT_EQ(number(types[0], "level_2_end"), 250);
}

TEST_F(SampleCharEffectTablesTest, TheEngineConfigurationNamesTheCharactersFonts) {
  ASSERT_TRUE(tree_.ok()) << tree_.error();
  std::set<std::string> fonts;
  for (const auto* group : records("/data/config/engine.xml", "engine", "configfont"))
    for (const TiXmlElement* font = group->FirstChildElement("font"); font != nullptr;
         font = font->NextSiblingElement("font"))
      fonts.insert(text(font, "name"));
  EXPECT_EQ(fonts.count("effecttext"), 1u);
  EXPECT_EQ(fonts.count("charname"), 1u);
}

}  // namespace
}  // namespace orvix::sample
