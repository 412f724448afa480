// The display of embed effects: the level ranges of a type, an effect
// shown into a slot (on the transform for "hp" and "mp", on its bone
// otherwise), replaced, taken off, the refused slots, and the weapon and
// armour glows of the avatar with their changed flags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "char_embed_fixture.h"
#include "client/characters/client_char_player.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharPlayer;
using client::characters::embedEffectTable;
using client::characters::loadEmbedEffectTableText;
using EmbedLines = std::vector<std::string>;

// "ranged" has a gap from 7 to 9, and "overlap" has two levels that share 3 to 5. A level left out
// reads as 0 to 0. The fifth level is open upwards even where an end is written, as with the 12 in
// "ranged". The second text of "defence" is not a number, and "boneless" names no bone.
constexpr const char* kDisplayTable =
    "<root>"
    "<effect type=\"ranged\" level_1=\"one\" level_1_start=\"1\" level_1_end=\"3\""
    " level_2=\"two\" level_2_start=\"4\" level_2_end=\"6\""
    " level_5=\"five,skill five\" level_5_start=\"10\" level_5_end=\"12\"/>"
    "<effect type=\"overlap\" level_1=\"a\" level_1_start=\"1\" level_1_end=\"5\""
    " level_2=\"b\" level_2_start=\"3\" level_2_end=\"8\"/>"
    "<effect type=\"hp\" bone=\"Bip01\" level_1=\"fx_hp\" level_1_start=\"1\" level_1_end=\"9\"/>"
    "<effect type=\"velocity\" bone=\"Bip01 Spine\" level_1=\"fx_v1\" level_1_start=\"1\""
    " level_1_end=\"1\" level_2=\"fx_v2,skill of two\" level_2_start=\"2\" level_2_end=\"2\""
    " level_3=\"fx_absent\" level_3_start=\"3\" level_3_end=\"3\"/>"
    "<effect type=\"boneless\" level_1=\"fx_v1\" level_1_start=\"1\" level_1_end=\"9\"/>"
    "<effect type=\"defence\" level_1=\"3\" level_1_start=\"1\" level_1_end=\"9\""
    " level_2=\"glow\" level_2_start=\"10\" level_2_end=\"19\" level_5=\"5\""
    " level_5_start=\"100\"/>"
    "</root>";

class EmbedDisplayTest : public EmbedEffectTest {
 protected:
  void SetUp() override {
    EmbedEffectTest::SetUp();
    ASSERT_TRUE(scene_.mounted());
    // The table is passed in as text; scene_ mounts only the effect descriptions.
    ASSERT_TRUE(loadEmbedEffectTableText(kDisplayTable));
    EmbedScene::giveAvatar(player_);
  }
  // Declared before player_, so it outlives the player. "fx_absent" is not among the descriptions,
  // which gives the tests a valid level without a scene.
  EmbedScene scene_{{{"texiao.xml", EmbedScene::effectsXml({"fx_hp", "fx_v1", "fx_v2"})}}};
  CClientCharPlayer player_{0};
};

// The first argument carries the type in and the effect name out, and the skill text is the whole
// level text if it has a comma, else empty. On failure both keep their values, which the "-" makes
// visible. Level 4 of "overlap" lies in 1 to 5 and in 3 to 8, and the earlier level gives "a";
// level 6 is left to "b".
TEST_F(EmbedDisplayTest, TheFirstRangeHoldingTheLevelWins) {
  struct Case {
    const char* type;
    int32_t level;
    bool fits;
    const char* effect;
    const char* skillText;
  } cases[] = {
      {"ranged", 0, true, "", ""},  // levels 3 and 4 read the range 0..0
      {"ranged", 1, true, "one", ""},
      {"ranged", 3, true, "one", ""},
      {"ranged", 4, true, "two", ""},
      {"ranged", 6, true, "two", ""},
      {"ranged", 7, false, "ranged", "-"},
      {"ranged", 9, false, "ranged", "-"},
      {"ranged", 10, true, "five", "five,skill five"},
      {"ranged", 250, true, "five", "five,skill five"},  // no upper bound
      {"ranged", -1, false, "ranged", "-"},
      {"overlap", 4, true, "a", ""},
      {"overlap", 6, true, "b", ""},
      {"unknown", 0, true, "", ""},  // an empty definition: every range 0
      {"unknown", 5, true, "", ""},
      {"unknown", -1, false, "unknown", "-"},
  };
  for (const auto& k : cases) {
    std::string name = k.type, skill = "-";
    EXPECT_EQ(player_.selectEmbedLevel(name, k.level, &skill), k.fits) << k.type << k.level;
    EXPECT_EQ(name, k.effect) << k.type << " " << k.level;
    EXPECT_EQ(skill, k.skillText) << k.type << " " << k.level;
  }
  // Asking for an unknown type adds an empty definition to the table. Its fifth level runs from 0
  // upwards, which is why level 5 fits it as well.
  EXPECT_EQ(embedEffectTable().count("unknown"), 1u);
}

TEST_F(EmbedDisplayTest, WholeBodyEffectsHangOnTheTransformOthersOnTheirBone) {
  EXPECT_TRUE(player_.showEmbedEffect("hp", 3, 0));
  EXPECT_EQ(EmbedScene::onTransform(player_), EmbedLines{"fx_hp"});  // not on "Bip01"
  EXPECT_TRUE(player_.showEmbedEffect("velocity", 1, 6));
  EXPECT_EQ(EmbedScene::boneRequests(player_), EmbedLines{"attach Bip01 Spine fx_v1"});
  EXPECT_EQ(EmbedScene::inSlot(player_, 0), "fx_hp");
  EXPECT_EQ(EmbedScene::inSlot(player_, 6), "fx_v1");
  // A level text with a comma shows the effect before it.
  EXPECT_TRUE(player_.showEmbedEffect("velocity", 2, 6));
  // The requests pile up over the test. On a replacement the old effect's detach comes before the
  // new one's attach.
  EXPECT_EQ(EmbedScene::boneRequests(player_),
            (EmbedLines{"attach Bip01 Spine fx_v1", "detach Bip01 Spine fx_v1",
                        "attach Bip01 Spine fx_v2"}));
  EXPECT_EQ(EmbedScene::inSlot(player_, 6), "fx_v2");
  player_.detachEmbedEffect("hp", 0);
  EXPECT_EQ(EmbedScene::onTransform(player_), EmbedLines{});
  EXPECT_EQ(EmbedScene::inSlot(player_, 0), "");
}

// The plain pointer stays usable after the replacement because the queued detach request holds a
// reference. The slot gives one up and the request adds one, so the count equals the earlier one;
// a slot that kept its reference would make it one higher.
TEST_F(EmbedDisplayTest, ReplacingReleasesTheSlotsEarlierNode) {
  ASSERT_TRUE(player_.showEmbedEffect("velocity", 1, 6));
  orvix::engine::Node* first = player_._aEmbedEffect[6].get();
  const int32_t held = first->getRefCount();
  ASSERT_TRUE(player_.showEmbedEffect("velocity", 2, 6));
  // The slot's reference went, the detach request holds one more.
  EXPECT_EQ(first->getRefCount(), held);
  EXPECT_NE(player_._aEmbedEffect[6].get(), first);
}

// A show that finds no scene still takes off what the slot held, and false reports that nothing
// took its place.
TEST_F(EmbedDisplayTest, NoLevelOrNoSceneEmptiesTheSlot) {
  struct Case {
    const char* type;
    int32_t level;
  } cases[] = {
      {"velocity", 7},  // in no range
      {"velocity", 3},  // "fx_absent" has no scene description
      {"unknown", 0},   // an empty definition finds no scene for ""
      {"unknown", -4},  // no range at all
      {"velocity", -1},
  };
  for (const auto& k : cases) {
    // The slot is filled anew in each round, so finding it empty is the work of the failed call
    // and not a leftover of the round before.
    ASSERT_TRUE(player_.showEmbedEffect("velocity", 1, 6));
    EXPECT_FALSE(player_.showEmbedEffect(k.type, k.level, 6)) << k.type << k.level;
    EXPECT_EQ(EmbedScene::inSlot(player_, 6), "") << k.type << k.level;
  }
}

// True and a filled slot mean that the effect's node was made and is held, not that it hangs on
// the model.
TEST_F(EmbedDisplayTest, ADefinitionWithoutBoneKeepsItsNodeUnhung) {
  EXPECT_TRUE(player_.showEmbedEffect("boneless", 1, 4));
  EXPECT_EQ(EmbedScene::inSlot(player_, 4), "fx_v1");
  EXPECT_EQ(EmbedScene::boneRequests(player_), EmbedLines{});  // the model refused it
}

TEST_F(EmbedDisplayTest, AModelThatIsNoAvatarShowsNothingButDetachStillEmpties) {
  ASSERT_TRUE(player_.showEmbedEffect("velocity", 1, 6));
  player_._model =
      orvix::utils::AutoRef<orvix::engine::Character>(q5Kernel_CreateObject("ActorTestFigure"));
  ASSERT_NE(player_._model.get(), nullptr);
  // Here the slot keeps its effect, unlike with a level that has no scene: the call gives up
  // before it touches the slot.
  EXPECT_FALSE(player_.showEmbedEffect("velocity", 2, 6));
  EXPECT_EQ(EmbedScene::inSlot(player_, 6), "fx_v1");
  // Taking off needs no avatar, so a slot can still be emptied after the model has changed.
  player_.detachEmbedEffect("velocity", 6);
  EXPECT_EQ(EmbedScene::inSlot(player_, 6), "");
  // A type without definition leaves the slot.
  player_._model = nullptr;
  EmbedScene::giveAvatar(player_);
  ASSERT_TRUE(player_.showEmbedEffect("velocity", 1, 6));
  player_.detachEmbedEffect("not in the table", 6);
  EXPECT_EQ(EmbedScene::inSlot(player_, 6), "fx_v1");
}

TEST_F(EmbedDisplayTest, SlotsOutsideTheTwentyThreeAreRefused) {
  ASSERT_TRUE(player_.showEmbedEffect("velocity", 1, 22));
  // -1 and 23 lie just outside the valid slots, the other two far outside.
  for (int32_t slot : {-1, 23, 1000, INT32_MIN}) {
    log_.clear();
    EXPECT_FALSE(player_.showEmbedEffect("velocity", 1, slot)) << slot;
    player_.detachEmbedEffect("velocity", slot);
    // One line comes from the show and one from the detach, as the log is cleared in each round.
    EXPECT_EQ(linesWith("is not 0..22; refused"), 2) << slot;
  }
  EXPECT_EQ(EmbedScene::inSlot(player_, 22), "fx_v1");
  // Only the first show, into slot 22, reached the model.
  EXPECT_EQ(EmbedScene::boneRequests(player_).size(), 1u);
  // The script methods reach the same refusal.
  luabind::globals(L)["A"] = player_._objActor;
  EXPECT_EQ(shown("A._pUnit:showEmbedEffect('velocity', 2, 23)"), "false");
  ASSERT_TRUE(run("A._pUnit:detachEmbedEffect('velocity', -1)"));
  EXPECT_EQ(EmbedScene::inSlot(player_, 22), "fx_v1");
  EXPECT_EQ(shown("A._pUnit:showEmbedEffect('velocity', 2, 22)"), "true");
  EXPECT_EQ(EmbedScene::inSlot(player_, 22), "fx_v2");
}

// Taking a flag also resets it, so each check sees only the call before it. Levels 4 and 5 both
// lie in 1 to 9 and give 3. Level 30 lies between the ranges ending at 19 and starting at 100, so
// the glow goes to -1, and the last call finds it there already.
TEST_F(EmbedDisplayTest, AGlowIsSetOnceAndClearedOnce) {
  for (const bool armour : {false, true}) {
    orvix::engine::CharacterPlayer& avatar = *EmbedScene::avatarOf(player_);
    const auto glow = [&] { return armour ? avatar.armourEffect() : avatar.attribWeaponEffect(); };
    const auto changed = [&] {
      return armour ? avatar.takeArmourEffectChanged() : avatar.takeWeaponEffectChanged();
    };
    player_.showEmbedGlow("defence", 4, armour);
    EXPECT_EQ(glow(), 3) << armour;
    EXPECT_TRUE(changed()) << armour;
    player_.showEmbedGlow("defence", 5, armour);
    EXPECT_EQ(glow(), 3) << armour;
    EXPECT_FALSE(changed()) << armour;  // the same index raises no flag
    player_.showEmbedGlow("defence", 30, armour);
    EXPECT_EQ(glow(), -1) << armour;
    EXPECT_TRUE(changed()) << armour;
    player_.showEmbedGlow("defence", -1, armour);
    EXPECT_FALSE(changed()) << armour;
  }
  // The other glow stays as it was.
  EmbedScene::giveAvatar(player_);
  player_.showEmbedGlow("defence", 4, true);
  // The avatar is looked up again here because giveAvatar has been called since the loop.
  EXPECT_EQ(EmbedScene::avatarOf(player_)->attribWeaponEffect(), -1);
  EXPECT_FALSE(EmbedScene::avatarOf(player_)->takeWeaponEffectChanged());
}

// Level 12 lies in 10 to 19, whose text is "glow". The glow stays at 3 and, though the call is
// made twice, the message is logged once.
TEST_F(EmbedDisplayTest, AGlowTextThatIsNoNumberKeepsTheGlow) {
  orvix::engine::CharacterPlayer& avatar = *EmbedScene::avatarOf(player_);
  player_.showEmbedGlow("defence", 4, true);
  // Takes the flag raised by level 4, which the later check would otherwise see.
  ASSERT_TRUE(avatar.takeArmourEffectChanged());
  log_.clear();
  player_.showEmbedGlow("defence", 12, true);
  player_.showEmbedGlow("defence", 12, true);
  EXPECT_EQ(avatar.armourEffect(), 3);
  EXPECT_FALSE(avatar.takeArmourEffectChanged());
  EXPECT_EQ(linesWith("glow <glow> of <defence> is no number"), 1);
}

// Showing a glow only looks the type up, so the count stays 0, whereas selectEmbedLevel adds an
// empty definition for a type it does not know.
TEST_F(EmbedDisplayTest, AGlowNeedsADefinitionAndAnAvatar) {
  player_.showEmbedGlow("not in the table", 4, true);
  EXPECT_EQ(embedEffectTable().count("not in the table"), 0u);
  EXPECT_FALSE(EmbedScene::avatarOf(player_)->takeArmourEffectChanged());
  player_._model =
      orvix::utils::AutoRef<orvix::engine::Character>(q5Kernel_CreateObject("ActorTestFigure"));
  player_.showEmbedGlow("defence", 4, true);  // nothing to set, nothing broken
  SUCCEED();
}

}  // namespace
}  // namespace cvchars::test
