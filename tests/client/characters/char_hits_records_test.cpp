// The records of the effect cases, the magic effects and the hit model
// effects: their defaults and carried values, the tables' loaders (the
// second element winning, the first one without func skipped, no root),
// the file read from the data folder, and the format of a hit's text.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

#include "char_hits_fixture.h"
#include "client/characters/char_model_config.h"
#include "client/characters/client_char_base.h"
#include "client/characters/effect_config_records.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharBase;
using client::characters::EffectCase;
using client::characters::HitModelEffectConfig;
using client::characters::MagicEffectConfig;

// Hands back a copy, because the document owns its root element and is destroyed when the function
// returns. Text that gives no root yields an element named "none" without attributes, so a typo in
// a test's XML shows up as unexpected default values and not as a crash.
TiXmlElement parsed(const std::string& text) {
  TiXmlDocument document;
  document.Parse(text.c_str());
  const TiXmlElement* root = document.RootElement();
  return root != nullptr ? *root : TiXmlElement("none");
}

// The effect tables are reached through free functions and static members, not through an object
// of the test, so their rows would outlast a test. They are emptied on both sides: before, against
// rows left by another suite, and after, so that this suite leaves none.
class CharHitsRecordsTest : public ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    client::characters::resetEffectTablesForTest();
  }
  void TearDown() override {
    client::characters::resetEffectTablesForTest();
    ActorTest::TearDown();
  }
};

// The same record is loaded twice. The first load checks what missing attributes give, the second
// that given attributes replace those values.
TEST_F(CharHitsRecordsTest, AnEffectCaseWithOnlyItsIdTakesTheDefaults) {
  EffectCase record;
  client::characters::loadEffectCase(parsed("<effectcase id=\"4\"/>"), record);
  EXPECT_EQ(record.id, 4);
  EXPECT_EQ(record.foot_flag, 0);
  EXPECT_EQ(record.shadow, "");
  EXPECT_EQ(record.footprint, "");
  // The index is streamed into the message so that a failure tells which kind kept a value. The
  // checks on effect[6] below need at least seven kinds.
  for (int k = 0; k < client::characters::kEffectCaseKinds; ++k) {
    EXPECT_EQ(record.effect[k], "") << k;
    EXPECT_EQ(record.sound[k], "") << k;
  }
  EXPECT_FLOAT_EQ(record.foot_scale, 1.0f);
  // The number at the end of an attribute's name is the index in the array: effect_6 fills
  // effect[6] and sound_3 fills sound[3].
  client::characters::loadEffectCase(
      parsed("<effectcase id=\"5\" foot_flag=\"96\" shadow=\"s.dds\" footprint=\"f.dds\" "
             "effect_0=\"e0\" effect_6=\"e6\" sound_3=\"w3\" foot_scale=\"0.5\"/>"),
      record);
  EXPECT_EQ(record.id, 5);
  EXPECT_EQ(record.foot_flag, 96);
  EXPECT_EQ(record.shadow, "s.dds");
  EXPECT_EQ(record.footprint, "f.dds");
  EXPECT_EQ(record.effect[0], "e0");
  EXPECT_EQ(record.effect[6], "e6");
  EXPECT_EQ(record.sound[3], "w3");
  EXPECT_FLOAT_EQ(record.foot_scale, 0.5f);
}

// Both "with" flags are on unless switched off with 0, while havevalue is off unless given, and
// the value 2 counts as on. A colour may be hexadecimal or decimal: "0xFF0000" is read as 0xFF0000
// with no alpha added, "255" as 255, and a missing one is 0xFFFFFFFF.
TEST_F(CharHitsRecordsTest, MagicEffectAttributesAndTheirDefaults) {
  struct Case {
    const char* element;
    bool with1, with2, havevalue;
    uint32_t color;
    int32_t modetext, playflag;
  } cases[] = {
      {"<effect func=\"1\"/>", true, true, false, 0xFFFFFFFFu, 0, 0},
      {"<effect func=\"1\" with1=\"0\"/>", false, true, false, 0xFFFFFFFFu, 0, 0},
      {"<effect func=\"1\" with2=\"0\" havevalue=\"2\"/>", true, false, true, 0xFFFFFFFFu, 0, 0},
      {"<effect func=\"1\" color=\"0xFF0000\" modetext=\"3\"/>", true, true, false, 0xFF0000u, 3,
       0},
      {"<effect func=\"1\" color=\"255\" playflag=\"15\"/>", true, true, false, 255u, 0, 15},
  };
  for (const Case& c : cases) {
    // A new record for each case, because the loader leaves func alone when the attribute is
    // missing; a shared record could hide a func that was not read.
    MagicEffectConfig record;
    client::characters::loadMagicEffect(parsed(c.element), record);
    EXPECT_EQ(record.func, 1) << c.element;
    EXPECT_EQ(record.with1, c.with1) << c.element;
    EXPECT_EQ(record.with2, c.with2) << c.element;
    EXPECT_EQ(record.havevalue, c.havevalue) << c.element;
    EXPECT_EQ(record.color, c.color) << c.element;
    EXPECT_EQ(record.modetext, c.modetext) << c.element;
    EXPECT_EQ(record.playflag, c.playflag) << c.element;
  }
  MagicEffectConfig record;
  client::characters::loadMagicEffect(
      parsed("<effect func=\"16\" fx1=\"a\" pos1=\"1\" fx2=\"b\" pos2=\"3\" sound=\"s.wav\" "
             "effecttext=\"-%d\"/>"),
      record);
  EXPECT_EQ(record.fx1, "a");
  EXPECT_EQ(record.pos1, 1);
  EXPECT_EQ(record.fx2, "b");
  EXPECT_EQ(record.pos2, 3);
  EXPECT_EQ(record.sound, "s.wav");
  EXPECT_EQ(record.effecttext, "-%d");
  // Without "func" the record keeps the func it held; every other field
  // takes its default again.
  client::characters::loadMagicEffect(parsed("<effect/>"), record);
  EXPECT_EQ(record.func, 16);
  EXPECT_EQ(record.fx1, "");
  EXPECT_EQ(record.effecttext, "");
}

// An empty effect attribute counts the same as a missing one, so hasEffect can be asked without
// looking at the name itself.
TEST_F(CharHitsRecordsTest, HitModelEffectHasAnEffectOnlyWithANonEmptyName) {
  struct Case {
    const char* element;
    bool hasEffect;
  } cases[] = {{"<effect func=\"1\"/>", false},
               {"<effect func=\"1\" effect=\"\"/>", false},
               {"<effect func=\"1\" effect=\"spark\"/>", true}};
  for (const Case& c : cases) {
    HitModelEffectConfig record;
    client::characters::loadHitModelEffect(parsed(c.element), record);
    EXPECT_EQ(record.hasEffect, c.hasEffect) << c.element;
  }
  HitModelEffectConfig record;
  client::characters::loadHitModelEffect(
      parsed("<effect func=\"1\" r=\"1\" g=\"0.5\" b=\"0.25\" blend=\"0.8\" time=\"200\" "
             "effect=\"spark\" effectpos=\"3\"/>"),
      record);
  EXPECT_FLOAT_EQ(record.r, 1.0f);
  EXPECT_FLOAT_EQ(record.g, 0.5f);
  EXPECT_FLOAT_EQ(record.b, 0.25f);
  EXPECT_FLOAT_EQ(record.blend, 0.8f);
  EXPECT_EQ(record.time, 200);
  EXPECT_EQ(record.effectpos, 3);
  // Loading an element without attributes into the filled record clears the colour, the time and
  // the effect, but func stays 1, the same rule as for the magic effects.
  client::characters::loadHitModelEffect(parsed("<effect/>"), record);
  EXPECT_EQ(record.func, 1);
  EXPECT_EQ(record.r, 0.0f);
  EXPECT_EQ(record.time, 0);
  EXPECT_FALSE(record.hasEffect);
}

// Traced through the table: "lost" comes first with no func to carry and is dropped, "old" is
// stored under 5, "new" replaces it, "carried" replaces that, and 7 gets its own row. Two rows
// remain from five elements.
TEST_F(CharHitsRecordsTest, TheTablesKeepTheLastElementOfAFuncAndSkipAnUnkeyedFirst) {
  ASSERT_TRUE(client::characters::loadMagicEffectTableText(
      "<effects><effect fx1=\"lost\"/><effect func=\"5\" fx1=\"old\"/>"
      "<effect func=\"5\" fx1=\"new\"/><effect fx1=\"carried\"/>"
      "<effect func=\"7\" effecttext=\"%s%n%x\"/></effects>"));
  // The count is 1 although two elements have no func: the later one is stored under the func
  // before it and so is not reported as skipped.
  EXPECT_EQ(linesWith("[CClientCharBase::LoadMagicEffectConfig] an effect without func is "
                      "skipped"),
            1);
  // The unkeyed element after func 5 carries that func and replaces it.
  ASSERT_NE(CClientCharBase::getMagicEffectConfig(5), nullptr);
  EXPECT_EQ(CClientCharBase::getMagicEffectConfig(5)->fx1, "carried");
  EXPECT_EQ(client::characters::magicEffectTable().size(), 2u);
  // A hostile format is kept as written; only formatEffectText fills it.
  EXPECT_EQ(CClientCharBase::getMagicEffectConfig(7)->effecttext, "%s%n%x");
  // A func without a row gives null, so a caller has to check the pointer before reading a field.
  EXPECT_EQ(CClientCharBase::getMagicEffectConfig(8), nullptr);

  ASSERT_TRUE(client::characters::loadHitModelEffectTableText(
      "<effects><effect func=\"1\" time=\"100\"/><effect func=\"1\" time=\"200\"/></effects>"));
  EXPECT_EQ(client::characters::hitModelEffectTable().at(1).time, 200);
}

// The root has to be named "effects"; a well-formed document with another root is refused just
// like broken text. Two of the three loads go to the magic table, yet its line is expected once,
// so only one of those two failures counts towards it.
TEST_F(CharHitsRecordsTest, ATableWithoutItsRootStaysEmptyWithItsErrorLine) {
  EXPECT_FALSE(client::characters::loadMagicEffectTableText("<root><effect func=\"1\"/></root>"));
  EXPECT_FALSE(client::characters::loadHitModelEffectTableText("<other/>"));
  EXPECT_FALSE(client::characters::loadMagicEffectTableText("<effects><unclosed"));
  EXPECT_TRUE(client::characters::magicEffectTable().empty());
  EXPECT_TRUE(client::characters::hitModelEffectTable().empty());
  EXPECT_EQ(linesWith("[CClientCharBase::LoadMagicEffectConfig] No Root Element\r\n"), 1);
  EXPECT_EQ(linesWith("[CClientCharBase::loadHitModelEffectMap] No Root Element\r\n"), 1);
}

TEST_F(CharHitsRecordsTest, TheLoadersReadTheFilesOfTheDataFolder) {
  // Declared outside the inner block because the recorder inside HitTables is built on this list,
  // which must outlive both objects.
  std::vector<std::string> lines;
  {
    // The block ends this object before the next one is made. The destructor unmounts the folder
    // and sets the effect manager to null, so an overlap would take both away from the second
    // object.
    HitTables tables(lines, {}, {});
    ASSERT_TRUE(tables.mounted());
    EXPECT_FALSE(CClientCharBase::LoadMagicEffectConfig());  // no file: stays empty
    EXPECT_FALSE(CClientCharBase::loadHitModelEffectMap());
    EXPECT_TRUE(client::characters::magicEffectTable().empty());
  }
  HitTables tables(
      lines, {},
      {{"magiceffect.xml",
        "<effects><effect func=\"151\" effecttext=\"Dodge\" "
        "modetext=\"1\"/></effects>"},
       {"hit_modeleffect.xml", "<effects><effect func=\"1\" r=\"1\" time=\"200\"/></effects>"}});
  EXPECT_TRUE(CClientCharBase::LoadMagicEffectConfig());
  EXPECT_TRUE(CClientCharBase::loadHitModelEffectMap());
  ASSERT_NE(CClientCharBase::getMagicEffectConfig(151), nullptr);
  EXPECT_EQ(CClientCharBase::getMagicEffectConfig(151)->effecttext, "Dodge");
  EXPECT_EQ(CClientCharBase::getMagicEffectConfig(151)->modetext, 1);
  EXPECT_EQ(client::characters::hitModelEffectTable().at(1).time, 200);
}

// The order of choice: the sub record's text wins if it has one, then the record's own text, then
// "%d" for a record that has a value but no text. A record with havevalue shows nothing at value
// 0, while a plain word such as "Dodge" does not depend on the value.
TEST_F(CharHitsRecordsTest, TheFormatOfAHitsText) {
  // silentCritical keeps its defaults. It serves as a sub record that has no text to offer and, in
  // the last case, as a record with neither text nor value.
  MagicEffectConfig valued, worded, plain, critical, silentCritical;
  valued.havevalue = true;
  valued.effecttext = "-%d";
  worded.effecttext = "Dodge";
  plain.havevalue = true;
  critical.effecttext = "crit %d!";
  struct Case {
    const MagicEffectConfig* record;
    const MagicEffectConfig* sub;
    int32_t func, value;
    const char* format;  // null: no text
  } cases[] = {
      {&valued, nullptr, 16, 12, "-%d"},        {&plain, nullptr, 16, 12, "%d"},
      {&valued, &critical, 16, 12, "crit %d!"}, {&valued, &silentCritical, 16, 12, "-%d"},
      {&valued, nullptr, 150, 12, ""},          {&valued, nullptr, 16, 0, nullptr},
      {&worded, nullptr, 151, 0, "Dodge"},      {&silentCritical, nullptr, 16, 5, nullptr},
  };
  for (const Case& c : cases) {
    const char* format = client::characters::hitTextFormat(*c.record, c.sub, c.func, c.value);
    // Null and the empty string are different answers: func 150 gives "" although its record has a
    // text, while null means that there is no text to show.
    if (c.format == nullptr) {
      EXPECT_EQ(format, nullptr) << c.func << " " << c.value;
    } else {
      ASSERT_NE(format, nullptr) << c.func << " " << c.value;
      EXPECT_STREQ(format, c.format);
    }
  }
}

}  // namespace
}  // namespace cvchars::test
