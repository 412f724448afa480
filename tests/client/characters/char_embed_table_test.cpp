// The embed effect table of "embed_effect.xml": the values each effect
// carries, a type named twice, a document without root, and the file read
// once, tried again while it cannot be opened.
#include <gtest/gtest.h>

#include <string>

#include "char_embed_fixture.h"
#include "client/characters/client_char_player.h"

namespace cvchars::test {
namespace {

using client::characters::EmbedEffectDef;
using client::characters::embedEffectTable;
using client::characters::embedEffectTableLoaded;
using client::characters::loadEmbedEffectTableText;

// The scene is a member, so it exists before SetUp runs and goes only after TearDown. A character
// declared in a test body is therefore destroyed while the tables and the data folder still stand.
// Each test starts with an empty embed effect table.
class EmbedTableTest : public EmbedEffectTest {
 protected:
  void SetUp() override {
    EmbedEffectTest::SetUp();
    ASSERT_TRUE(scene_.mounted());
  }
  // The file map is empty, so embed_effect.xml does not exist until a test writes it.
  EmbedScene scene_{{}};
};

TEST_F(EmbedTableTest, AnEffectCarriesItsBoneRangesAndTexts) {
  // A level's text is cut at its first comma for the effect name, and the whole text is kept as
  // skill text only when it holds a comma: "glow2,skill 2,more" gives effect "glow2" plus the full
  // text, "glow1" gives no skill text, and a leading comma leaves the effect name empty.
  ASSERT_TRUE(loadEmbedEffectTableText(
      "<root><effect type=\"attack\" bone=\"Bip01 R Hand\""
      " level_1=\"glow1\" level_1_start=\"1\" level_1_end=\"3\""
      " level_2=\"glow2,skill 2,more\" level_2_start=\"4\" level_2_end=\"6\""
      " level_3=\",lead comma\" level_3_start=\"-7\""
      " level_4=\"glow4,\" level_4_end=\"4000000000\""
      " level_5=\"glow5\" level_5_start=\"10\" level_5_end=\"12\"/></root>"));
  ASSERT_EQ(embedEffectTable().size(), 1u);
  const EmbedEffectDef& def = embedEffectTable().at("attack");
  EXPECT_EQ(def.bone, "Bip01 R Hand");
  const int32_t starts[] = {1, 4, -7, 0, 10};
  // A bound that is not given reads as 0, as for the end of level 3. 4000000000 does not fit a
  // signed 32-bit value and wraps to -294967296 instead of being clamped or refused.
  const int32_t ends[] = {3, 6, 0, static_cast<int32_t>(4000000000u), 12};
  const char* effects[] = {"glow1", "glow2", "", "glow4", "glow5"};
  const char* skills[] = {"", "glow2,skill 2,more", ",lead comma", "glow4,", ""};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(def.levelStart[i], starts[i]) << i;
    EXPECT_EQ(def.levelEnd[i], ends[i]) << i;
    EXPECT_EQ(def.levelEffect[i], effects[i]) << i;
    EXPECT_EQ(def.levelSkillText[i], skills[i]) << i;
  }
}

TEST_F(EmbedTableTest, ATypeNamedTwiceKeepsTheLaterAndANewTextReplacesTheTable) {
  ASSERT_TRUE(loadEmbedEffectTableText(
      "<root><effect type=\"hp\" bone=\"a\" level_1=\"first\"/>"
      "<effect type=\"mp\"/><effect type=\"hp\" level_2=\"second\"/></root>"));
  ASSERT_EQ(embedEffectTable().size(), 2u);
  const EmbedEffectDef& hp = embedEffectTable().at("hp");
  // The later entry replaces the earlier one whole and nothing is merged, so bone "a" and "first"
  // are gone.
  EXPECT_EQ(hp.bone, "");
  EXPECT_EQ(hp.levelEffect[0], "");
  EXPECT_EQ(hp.levelEffect[1], "second");
  ASSERT_TRUE(loadEmbedEffectTableText("<root><effect type=\"pk\"/></root>"));
  EXPECT_EQ(embedEffectTable().size(), 1u);
  EXPECT_EQ(embedEffectTable().count("pk"), 1u);
}

TEST_F(EmbedTableTest, ATextWithoutRootLeavesTheTable) {
  ASSERT_TRUE(loadEmbedEffectTableText("<root><effect type=\"hp\"/></root>"));
  const char* texts[] = {"<other><effect type=\"mp\"/></other>", "", "<root><effect",
                         "not xml at all"};
  for (const char* text : texts) {
    // Each text meets a freshly filled table, so an entry lost to one text cannot blur the result
    // of the next.
    client::characters::resetEmbedEffectTable();
    ASSERT_TRUE(loadEmbedEffectTableText("<root><effect type=\"hp\"/></root>"));
    log_.clear();
    EXPECT_FALSE(loadEmbedEffectTableText(text)) << text;
    EXPECT_EQ(linesWith("[CClientCharBase::changeEmbedEffect]no root item. "), 1) << text;
    EXPECT_EQ(embedEffectTable().count("hp"), 1u) << text;
  }
}

TEST_F(EmbedTableTest, TheFileIsReadOnceAndTriedAgainWhileMissing) {
  client::characters::CClientCharPlayer player(0);
  EmbedScene::giveAvatar(player);
  // Both effects are defined, so a second read of the changed file would be able to hang fx_other;
  // the last check depends on that.
  scene_.write("texiao.xml", EmbedScene::effectsXml({"fx_banner", "fx_other"}));
  player._buffers.entries[0]._nID = 1;  // the banner buff
  log_.clear();
  EXPECT_FALSE(player.changeEmbedEffect());
  EXPECT_FALSE(player.changeEmbedEffect());
  EXPECT_EQ(
      linesWith(
          "[CClientCharBase::changeEmbedEffect]Create failed, open /data/config/embed_effect.xml "
          "failed"),
      1);  // once until a read succeeds
  // A failed open does not count as loaded, which is why the next call tries the file again.
  EXPECT_FALSE(embedEffectTableLoaded());
  EXPECT_EQ(EmbedScene::inSlot(player, 13), "");
  scene_.write("embed_effect.xml",
               "<root><effect type=\"biaoqi\" bone=\"Back\" level_1=\"fx_banner\""
               " level_1_start=\"1\" level_1_end=\"1\"/></root>");
  EXPECT_TRUE(player.changeEmbedEffect());
  EXPECT_EQ(EmbedScene::inSlot(player, 13), "fx_banner");
  // Read once per run: a changed file is not read again.
  scene_.write("embed_effect.xml",
               "<root><effect type=\"biaoqi\" bone=\"Back\" level_1=\"fx_other\""
               " level_1_start=\"1\" level_1_end=\"1\"/></root>");
  EXPECT_TRUE(player.changeEmbedEffect());
  EXPECT_EQ(EmbedScene::inSlot(player, 13), "fx_banner");
}

TEST_F(EmbedTableTest, AFileWithoutRootChangesNoSlot) {
  client::characters::CClientCharPlayer player(0);
  EmbedScene::giveAvatar(player);
  scene_.write("texiao.xml", EmbedScene::effectsXml({"fx_banner"}));
  ASSERT_TRUE(
      loadEmbedEffectTableText("<root><effect type=\"biaoqi\" bone=\"Back\" level_1=\"fx_banner\""
                               " level_1_start=\"1\" level_1_end=\"1\"/></root>"));
  ASSERT_TRUE(player.showEmbedEffect("biaoqi", 1, 13));
  // Emptying the table makes the next change turn to the file; with the table still loaded, the
  // file would not be read. The effect already in slot 13 is not touched by this.
  client::characters::resetEmbedEffectTable();
  scene_.write("embed_effect.xml", "<table/>");
  log_.clear();
  EXPECT_FALSE(player.changeEmbedEffect());  // no banner buff: a rebuild would take it off
  EXPECT_EQ(linesWith("[CClientCharBase::changeEmbedEffect]no root item. "), 1);
  // The failed read has to return before any slot is rebuilt, so the effect shown earlier stays.
  EXPECT_EQ(EmbedScene::inSlot(player, 13), "fx_banner");
}

}  // namespace
}  // namespace cvchars::test
