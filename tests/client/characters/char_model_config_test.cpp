// The look table from charlook.xml files in a mounted data folder: each
// attribute's default and reading, the script kinds by class, the effect
// cases kept raw, the detail lists, replaced ids, the fallback to look 0,
// and the files that load nothing (and are tried again).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "client/characters/char_model_config.h"
#include "support/capture_appender.h"
#include "support/char_look_writer.h"
#include "support/data_config_mount.h"
#include "support/temp_dir.h"

namespace char_model_config_tests {

using client::characters::CharModelConfig;
using client::characters::GetModelConfig;
using client::characters::LoadCharModelConfig;
using orvix::test::CharLookWriter;
using orvix::test::XmlAttributes;

// The look table is shared by the whole process, so the fixture empties it before and after each
// test; otherwise a look loaded by one test would be found by the next. Loading goes through a
// real file in a temporary folder that is mounted as the data folder.
class CharLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    client::characters::ResetCharModelConfigForTest();
    ASSERT_TRUE(mount_.mounted());
  }
  void TearDown() override { client::characters::ResetCharModelConfigForTest(); }

  // Truncates, so a second call replaces the former file instead of adding to it. The stream
  // closes when the function returns, which puts the text on disk before a load reads it.
  void write(const std::string& text) {
    std::ofstream out(disk_.path() / "charlook.xml", std::ios::binary | std::ios::trunc);
    out << text;
  }
  // Loads a file of one look with the attributes (id 5 first).
  const CharModelConfig* oneLook(XmlAttributes attributes) {
    // The list was passed by value, so putting the id in front does not change the caller's table
    // of cases. An empty list works too and gives a look with nothing but its id.
    attributes.insert(attributes.begin(), {"id", "5"});
    write(CharLookWriter().look(attributes).text());
    // An ASSERT macro returns without a value and so does not compile in a function that returns a
    // pointer. A failed load is recorded here, and callers check the pointer themselves.
    EXPECT_TRUE(LoadCharModelConfig());
    return GetModelConfig(5);
  }
  bool logged(const std::string& text) const { return log_.contains(text); }

  orvix::test::TempDir disk_;
  // Built from the folder of disk_, so it must stay declared after it. Members are destroyed in
  // reverse order, so the mount goes before the folder does.
  orvix::test::DataConfigMount mount_{disk_.root()};
  orvix::test::CaptureAppender log_;
};

TEST_F(CharLookTest, AttributesFillTheEntryOverItsDefaults) {
  // Each row lists the full set of expected values, not just the one its attribute changes, so an
  // attribute that disturbs a neighbouring field is caught as well.
  struct Case {
    const char* name;
    XmlAttributes attributes;
    float scale[3];
    float height, deadHeight;
    uint32_t hitTime;
    int32_t rect[4];
  };
  // A list is read up to its first part that is no number: "3,x,9" gives 3 and then the default 1
  // twice, so the 9 is lost. A height of 2 makes the dead height 1 unless deadheight is given. The
  // rectangle starts as 1,0,0,0, but a portrait without a rectangle makes it all zeros, and "9,8"
  // leaves the last two at 0.
  const Case cases[] = {
      {"defaults", {}, {1, 1, 1}, 0, 0, 500, {1, 0, 0, 0}},
      {"scale alone", {{"scale", "2"}}, {2, 2, 2}, 0, 0, 500, {1, 0, 0, 0}},
      {"scale3 wins", {{"scale", "2"}, {"scale3", "1,3,4"}}, {1, 3, 4}, 0, 0, 500, {1, 0, 0, 0}},
      {"scale3 cut", {{"scale3", "3,x,9"}}, {3, 1, 1}, 0, 0, 500, {1, 0, 0, 0}},
      {"half height", {{"height", "2"}}, {1, 1, 1}, 2, 1, 500, {1, 0, 0, 0}},
      {"dead height",
       {{"height", "2"}, {"deadheight", "0.25"}},
       {1, 1, 1},
       2,
       0.25f,
       500,
       {1, 0, 0, 0}},
      {"hittime 0 keeps", {{"hittime", "0"}}, {1, 1, 1}, 0, 0, 500, {1, 0, 0, 0}},
      {"hittime", {{"hittime", "750"}}, {1, 1, 1}, 0, 0, 750, {1, 0, 0, 0}},
      {"portrait alone", {{"portrait", "p"}}, {1, 1, 1}, 0, 0, 500, {0, 0, 0, 0}},
      {"portrait rect",
       {{"portrait", "p"}, {"portrait_rect", "4,5,6,7"}},
       {1, 1, 1},
       0,
       0,
       500,
       {4, 5, 6, 7}},
      {"rect cut", {{"portrait_rect", "9,8"}}, {1, 1, 1}, 0, 0, 500, {9, 8, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every row uses id 5, so without the reset a row could be checked against the entry of the
    // row before it.
    client::characters::ResetCharModelConfigForTest();
    const CharModelConfig* entry = oneLook(c.attributes);
    // Stops the whole test, not just this row, because the lines below read through the pointer.
    ASSERT_NE(entry, nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(entry->_vScale3[i], c.scale[i]);
    EXPECT_FLOAT_EQ(entry->_fHeight, c.height);
    EXPECT_FLOAT_EQ(entry->_fDeadHeight, c.deadHeight);
    EXPECT_EQ(entry->_nHitTime, c.hitTime);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(entry->_aPortraitRect[i], c.rect[i]) << i;
  }
}

TEST_F(CharLookTest, TheOtherFieldsAndTheirAbsentValues) {
  const CharModelConfig* entry = oneLook({{"effectscale", "2.5"},
                                          {"tanground", "1"},
                                          {"sound", "1,2,3"},
                                          {"weapontype", "3"},
                                          {"armortype", "4"},
                                          {"speakhi", "hi"},
                                          {"diespeak", "bye"},
                                          {"idleaction", "9"},
                                          {"idleactionintervalmin", "100"},
                                          {"idleactionintervalmax", "200"},
                                          {"canRide", "1"},
                                          {"canAttachEquipInCosplay", "2"},
                                          {"speakintervalmin", "30"}});
  ASSERT_NE(entry, nullptr);
  EXPECT_FLOAT_EQ(entry->_fEffectScale, 2.5f);
  EXPECT_EQ(entry->_bTanGround, 1);
  EXPECT_EQ(entry->_anSound[0], 1);
  EXPECT_EQ(entry->_anSound[2], 3);
  // Three numbers were given, so the slot after them shows the value of a sound that the list does
  // not reach.
  EXPECT_EQ(entry->_anSound[3], 0);
  EXPECT_EQ(entry->_nWeaponType, 3u);
  EXPECT_EQ(entry->_nArmorType, 4u);
  EXPECT_EQ(entry->_strSpeakHi, "hi");
  EXPECT_EQ(entry->_strDieSpeak, "bye");
  // A speech attribute that is left out reads as an empty string.
  EXPECT_EQ(entry->_strRunSpeak, "");
  EXPECT_EQ(entry->_nIdleAction, 9);
  EXPECT_EQ(entry->_nIdleActionIntervalMin, 100);
  EXPECT_EQ(entry->_nIdleActionIntervalMax, 200);
  EXPECT_EQ(entry->_bCanRide, 1);
  EXPECT_EQ(entry->_bCanAttachEquipInCosplay, 0);  // only 1 sets it
  EXPECT_EQ(entry->_nSpeakIntervalMin, 30);
  EXPECT_EQ(entry->_nSpeakIntervalMax, 0);  // absent: the timer stays off
  // The look names no effect case, so there is nothing to link and the pointer stays null.
  EXPECT_EQ(entry->_pEffectCase, nullptr);
}

TEST_F(CharLookTest, TheCopyOfTheElementGetsItsScriptKind) {
  struct Case {
    XmlAttributes attributes;
    const char* kind;  // null: none set
  };
  // An actorlua_type in the file beats the class. Otherwise the class decides: "Ncharsimple" loses
  // its N, and with vehicle set to 1 becomes "vehicle". "Ncluster" becomes "vehicle" just when
  // cluster_as_charsimple is set as well; with vehicle alone it falls to "common", the kind of
  // unknown classes too. Without a class no kind is written.
  const Case cases[] = {
      {{{"class", "CharacterPlayer"}}, "characterplayer"},
      {{{"class", "Ncharsimple"}}, "charsimple"},
      {{{"class", "Ncharsimple"}, {"vehicle", "1"}}, "vehicle"},
      {{{"class", "Ncluster"}, {"cluster_as_charsimple", "1"}, {"vehicle", "1"}}, "vehicle"},
      {{{"class", "Ncluster"}, {"cluster_as_charsimple", "1"}}, "cluster"},
      {{{"class", "Ncluster"}, {"vehicle", "1"}}, "common"},
      {{{"class", "Nkeyframe"}}, "keyframe"},
      {{{"class", "CharacterKey"}}, "keyframe"},
      {{{"class", "Nsomething"}}, "common"},
      {{{"class", "Ncharsimple"}, {"actorlua_type", "mine"}}, "mine"},
      {{{"file", "a.cfg"}}, nullptr},
  };
  for (const Case& c : cases) {
    // Names the row by the value of its first attribute, so a row needs at least one attribute.
    SCOPED_TRACE(c.attributes.front().second);
    client::characters::ResetCharModelConfigForTest();
    XmlAttributes attributes = c.attributes;
    attributes.push_back({"Weapon", "12"});
    attributes.insert(attributes.begin(), {"id", "5"});
    // The child element is there to show that the entry keeps a copy of the whole element, with
    // its children and not just its attributes.
    write(CharLookWriter().look(attributes, "<part name=\"x\" />").text());
    ASSERT_TRUE(LoadCharModelConfig());
    const CharModelConfig* entry = GetModelConfig(5);
    ASSERT_NE(entry, nullptr);
    // The kept copy is named "node", whatever the element was called in the file, so code that
    // looks for it by name must use that.
    EXPECT_STREQ(entry->_xmlNode.Value(), "node");
    const char* kind = entry->_xmlNode.Attribute("actorlua_type");
    if (c.kind == nullptr)
      EXPECT_EQ(kind, nullptr);
    else
      EXPECT_STREQ(kind, c.kind);
    EXPECT_STREQ(entry->_xmlNode.Attribute("Weapon"), "12");
    ASSERT_NE(entry->_xmlNode.FirstChildElement("part"), nullptr);
  }
}

TEST_F(CharLookTest, EffectCasesAreReadAndLinkedFromTheirLooks) {
  write(CharLookWriter()
            .effectCase({{"id", "3"}, {"footprint", "old"}})
            .effectCase({{"id", "3"}, {"footprint", "new"}, {"effect_1", "8"}})
            .look({{"id", "1"}, {"effectcase", "3"}})
            .look({{"id", "2"}, {"effectcase", "4"}})
            .text());
  ASSERT_TRUE(LoadCharModelConfig());
  // Two elements with id 3 leave one record, because the later one takes the place of the earlier.
  EXPECT_EQ(client::characters::EffectCaseCount(), 1u);
  const client::characters::EffectCase* effect = client::characters::GetEffectCase(3);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->footprint, "new");
  EXPECT_EQ(effect->effect[1], "8");
  EXPECT_EQ(effect->effect[0], "");  // the second element replaced the whole record
  // The look holds the address of the table's own record, not a copy. Look 2 names case 4, which
  // the file does not define, and gets null without making the load fail.
  EXPECT_EQ(GetModelConfig(1)->_pEffectCase, effect);
  EXPECT_EQ(GetModelConfig(2)->_pEffectCase, nullptr);
}

TEST_F(CharLookTest, DetailsGiveTheChoiceListsOfTheirLook) {
  using Option = CharLookWriter;
  // Look 7 has two detail elements, and their options add up: two hair styles from the first and
  // an empty one from the second make three. Shoulders are keyed by id instead, so the second with
  // id 1 replaces look 5 by 6.
  write(CharLookWriter()
            .look({{"id", "7"}, {"speakhi", "first"}})
            .look({{"id", "7"}, {"speakhi", "second"}})
            .detail(7, Option::option("hairstyle", {{"show", "11"}, {"icon", "2"}, {"desc", "a"}}) +
                           Option::option("hairstyle", {{"show", "12"}}) +
                           Option::option("haircolor", {{"r", "0.5"}, {"a", "1"}}) +
                           Option::option("head", {{"show", "4"}, {"desc", "h"}}) +
                           Option::option("shoulder", {{"id", "1"}, {"lookid", "5"}}) +
                           Option::option("shoulder", {{"id", "1"}, {"lookid", "6"}}))
            .detail(7, Option::option("eyecolor", {{"b", "0.25"}}) +
                           Option::option("skincolor", {}) + Option::option("hairstyle", {}))
            .detail(999, Option::option("head", {{"show", "1"}}))
            .text());
  ASSERT_TRUE(LoadCharModelConfig());
  EXPECT_TRUE(logged("[CClientCharBase::LoadCharModelConfig]Detail.look=999.\r\n"));
  // Both elements of id 7 share one entry, and the detail for 999 adds none: a detail can extend a
  // look but does not create one.
  EXPECT_EQ(client::characters::CharModelConfigCount(), 1u);
  const CharModelConfig* entry = GetModelConfig(7);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->_strSpeakHi, "second");  // the later element replaced the first
  const auto& detail = entry->_detail;
  ASSERT_EQ(detail.hairStyles.size(), 3u);
  EXPECT_EQ(detail.hairStyles[0].show, 11);
  EXPECT_EQ(detail.hairStyles[0].icon, 2);
  EXPECT_EQ(detail.hairStyles[0].desc, "a");
  EXPECT_EQ(detail.hairStyles[1].show, 12);
  ASSERT_EQ(detail.hairColors.size(), 1u);
  EXPECT_FLOAT_EQ(detail.hairColors[0].r, 0.5f);
  EXPECT_FLOAT_EQ(detail.hairColors[0].a, 1.0f);
  ASSERT_EQ(detail.heads.size(), 1u);
  EXPECT_EQ(detail.heads[0].show, 4);
  // An option without attributes still counts as a choice, so the empty skin colour gives a list
  // of one.
  EXPECT_EQ(detail.skinColors.size(), 1u);
  ASSERT_EQ(detail.eyeColors.size(), 1u);
  EXPECT_FLOAT_EQ(detail.eyeColors[0].b, 0.25f);
  ASSERT_EQ(detail.shoulders.size(), 1u);
  EXPECT_EQ(detail.shoulders.at(1), 6);
}

TEST_F(CharLookTest, UnknownLooksFallBackToLookZero) {
  write(CharLookWriter().look({{"id", "3"}}).text());
  ASSERT_TRUE(LoadCharModelConfig());
  // Look 8 is not in the file and neither is look 0, so there is nothing to fall back to and the
  // caller gets null.
  EXPECT_EQ(GetModelConfig(8), nullptr);
  EXPECT_TRUE(logged("[CClientCharBase::GetModelConfig]:Can't find char lookid = 8!\r\n"));
  client::characters::ResetCharModelConfigForTest();
  write(CharLookWriter().look({{"id", "0"}, {"speakhi", "zero"}}).look({{"id", "3"}}).text());
  ASSERT_TRUE(LoadCharModelConfig());
  ASSERT_NE(GetModelConfig(8), nullptr);
  EXPECT_EQ(GetModelConfig(8)->_strSpeakHi, "zero");
  // The fallback serves missing ids; a look that is in the table still gives its own entry
  // although look 0 is there.
  EXPECT_EQ(GetModelConfig(3)->_nLookID, 3u);
}

TEST_F(CharLookTest, FilesThatLoadNothingAreTriedAgain) {
  // No file at all, XML that is cut off, and well-formed XML under the wrong root. The last one
  // holds a look 1, which must not be found.
  const char* bad[] = {nullptr, "<root><look id=\"1\"", "<other><look id=\"1\" /></other>"};
  for (const char* text : bad) {
    SCOPED_TRACE(text != nullptr ? text : "missing");
    client::characters::ResetCharModelConfigForTest();
    // Removing a file that is not there is no error, which matters in the first round, where none
    // has been written yet.
    std::filesystem::remove(disk_.path() / "charlook.xml");
    if (text != nullptr) write(text);
    // Empties the record so that the log line expected below must come from this round's load.
    log_.clear();
    EXPECT_FALSE(LoadCharModelConfig());
    EXPECT_FALSE(client::characters::CharModelConfigLoaded());
    EXPECT_EQ(client::characters::CharModelConfigCount(), 0u);
    EXPECT_FALSE(log_.lines().empty());
    EXPECT_EQ(GetModelConfig(1), nullptr);
    // There is no reset between the failed load and this one. The good file is read because a
    // failure leaves the table marked as not loaded.
    write(CharLookWriter().look({{"id", "1"}}).text());
    EXPECT_TRUE(LoadCharModelConfig());
    EXPECT_NE(GetModelConfig(1), nullptr);
  }
}

TEST_F(CharLookTest, AManyLookTableReadsWhole) {
  write(CharLookWriter::manyLooks(200));
  ASSERT_TRUE(LoadCharModelConfig());
  EXPECT_EQ(client::characters::CharModelConfigCount(), 200u);
  // Look 200 is the highest id of a table of 200, and its details, script kind and effect link are
  // checked to show that the large file was read in full.
  const CharModelConfig* entry = GetModelConfig(200);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->_detail.hairStyles.size(), 3u);
  EXPECT_STREQ(entry->_xmlNode.Attribute("actorlua_type"), "charsimple");
  EXPECT_NE(entry->_pEffectCase, nullptr);
}

}  // namespace char_model_config_tests
