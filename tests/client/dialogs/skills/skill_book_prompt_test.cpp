// The skill tooltips: the name, kind and level lines, the learning
// requirements coloured by the player's level, the next level's part and
// the red last-level line, and the book's cells' tooltips.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "skill_book_fixture.h"

namespace client::dialogs::test {
namespace {

// The prompt's colours as it keeps them (0xAARRGGBB): the book's green
// 0x00FF00FF, red 0xFF0000FF and white.
constexpr uint32_t kGreen = 0xFF00FF00u;
// The alpha byte moves from the end to the front: the book's 0xFF0000FF becomes 0xFFFF0000.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

using Lines = std::vector<std::pair<std::string, uint32_t>>;

// Turns a tooltip into pairs of text and colour, so that a test compares the whole of it, the
// order and number of lines included.
class SkillBookPrompt : public SkillBookTest {
 public:
  // Expects the tooltip to be made, so a refused one has to be tested by calling CreateSkillPrompt
  // directly. The 7 and the false between shortForm and showNext are the same for each call made
  // here.
  Lines prompt(uint16_t id, uint8_t level, bool learned, bool shortForm = false,
               bool showNext = true) {
    orvix::engine::SuPrompt content;
    EXPECT_TRUE(
        book().CreateSkillPrompt(id, level, 7, &content, learned, shortForm, false, showNext));
    return linesOf(content);
  }
  static Lines linesOf(const orvix::engine::SuPrompt& content) {
    Lines lines;
    for (const auto& line : content.lines) lines.emplace_back(LineText(line), line.colour);
    return lines;
  }
};

TEST_F(SkillBookPrompt, TheLastLevelEndsInRedLevelMax) {
  // Records exist for levels 1 and 2 only. Asked for level 2, the book finds no level 3 and ends
  // with the red line in place of a next-level part.
  storeLevels(3, 2);
  EXPECT_EQ(prompt(3, 2, true), (Lines{{"NAME skill3.2", kWhite},
                                       {"ACTIVE LV 2", kWhite},
                                       {"STRING_SKILLTREE_LEVELMAX", kRed}}));
  // With showNext off both endings go, the next level's part and the last-level line.
  EXPECT_EQ(prompt(3, 2, true, false, false),
            (Lines{{"NAME skill3.2", kWhite}, {"ACTIVE LV 2", kWhite}}))
      << "without the next level: done";
}

TEST_F(SkillBookPrompt, ALevelWithANextOneShowsTheNextLevelsRequirements) {
  SKILL_BOOK_NEEDS_LEARN_LIMITS();
  storeSkill(3, 1);
  // Only level 2 asks for a player level, 10, so the single requirement line belongs to the next
  // level's part. Player level 12 meets it and gives green, 9 gives red.
  storeSkill(3, 2, 0, 10);
  setUserLevel(12);
  EXPECT_EQ(prompt(3, 1, true), (Lines{{"NAME skill3.1", kWhite},
                                       {"ACTIVE LV 1", kWhite},
                                       {"NEXTPROMPT", kWhite},
                                       {"NAME skill3.2", kWhite},
                                       {"ACTIVE LV 2", kWhite},
                                       {"LEVELUP 10", kGreen}}));
  setUserLevel(9);
  EXPECT_EQ(prompt(3, 1, true).back(), (std::pair<std::string, uint32_t>{"LEVELUP 10", kRed}));
}

TEST_F(SkillBookPrompt, TheRequirementsOfASkillNotLearnedAreColouredByThePlayersLevel) {
  SKILL_BOOK_NEEDS_LEARN_LIMITS();
  SkillInfoClient record;
  record._wID = 4;
  record._cLevel = 1;
  std::strncpy(record.name, "four", sizeof record.name - 1);
  // Each requirement is coloured on its own: at player level 10 the 5 is met and green, the 20 is
  // not and red. The entry between them adds no line and must not end the listing either.
  record.setLearnLimit(0, 1, 5);
  record.setLearnLimit(1, 2, 99);  // not a level: no line
  record.setLearnLimit(2, 1, 20);
  book().tables().storeSkill(record);
  setUserLevel(10);
  EXPECT_EQ(prompt(4, 1, false), (Lines{{"NAME four", kWhite},
                                        {"ACTIVE LV 1", kWhite},
                                        {"LEARNED_LV 5", kGreen},
                                        {"LEARNED_LV 20", kRed}}));
  // The short form also drops the kind line and puts the plain not-learned line where the
  // requirements stood.
  EXPECT_EQ(prompt(4, 1, false, true), (Lines{{"NAME four", kWhite}, {"NOTLEARNED", kWhite}}))
      << "the short form names no requirement";
  // Without any level requirement the full form falls back to the plain not-learned line; for
  // skill 4 above, the requirements took its place.
  storeSkill(6, 1);
  EXPECT_EQ(prompt(6, 1, false).back(), (std::pair<std::string, uint32_t>{"NOTLEARNED", kWhite}));
}

TEST_F(SkillBookPrompt, ThePlayerLevelIsZeroWithoutTheEquipmentsRecord) {
  SKILL_BOOK_NEEDS_LEARN_LIMITS();
  // The requirement is 1, the lowest that a player level of 0 fails. Any level from 1 up would
  // turn the line green.
  storeSkill(4, 1, 0, 1);
  CDlgEquip::destroy();
  EXPECT_EQ(prompt(4, 1, false).back(), (std::pair<std::string, uint32_t>{"LEARNED_LV 1", kRed}));
}

// The player's entry of the skill at the asked level or above, with an
// enchant skill, adds the enchant skill's level 0 description with the
// entry's rate divided by ten, after the kind line.
TEST_F(SkillBookPrompt, AnEnchantedEntryAddsTheEnchantSkillsLineWithItsRateInTenths) {
  SKILL_BOOK_NEEDS_LEARNED_SKILLS();
  // Level 3 has a record although the entry below is learned only up to 2, so the case asking for
  // level 3 fails on the learned level and not on a missing record.
  storeLevels(3, 3);
  SkillInfoClient enchant;
  enchant._wID = 40;
  enchant._cLevel = 0;
  enchant._sDesc = "ENCHANT +%d";
  book().tables().storeSkill(enchant);
  struct EnchantCase {
    const char* name;
    uint8_t learnedTop;  // 0: not learned
    uint16_t enchantId;
    uint16_t rate;
    uint8_t askedLevel;
    const char* line;  // null: no enchant line
  };
  // The division is on whole numbers: 250 and 259 both give 25, and 9 gives 0 with the line still
  // shown. An entry learned to level 2 covers questions for levels 1 and 2, but not for 3.
  const std::vector<EnchantCase> cases = {
      {"the rate in whole tenths", 2, 40, 250, 2, "ENCHANT +25"},
      {"the fraction is dropped", 2, 40, 259, 1, "ENCHANT +25"},
      {"a rate below ten", 2, 40, 9, 2, "ENCHANT +0"},
      {"no enchant skill", 2, 0, 250, 2, nullptr},
      {"learned below the asked level", 2, 40, 250, 3, nullptr},
      {"not learned", 0, 40, 250, 1, nullptr},
  };
  for (const EnchantCase& c : cases) {
    SCOPED_TRACE(c.name);
    // An entry left from the case before would still carry its enchant values, and the last case
    // needs a player without the skill.
    book().learned().reset();
    if (c.learnedTop != 0) {
      // The skill with id 3 sits in slot 4, so a lookup that took the id for the slot would not
      // find it. setSkillEnchant below takes the slot.
      learn(4, 3, c.learnedTop, c.learnedTop);
      ASSERT_TRUE(book().learned().setSkillEnchant(4, c.enchantId, c.rate));
    }
    const Lines lines = prompt(3, c.askedLevel, c.learnedTop != 0, false, false);
    const std::string kind = "ACTIVE LV " + std::to_string(c.askedLevel);
    Lines expected = {{"NAME skill3." + std::to_string(c.askedLevel), kWhite}, {kind, kWhite}};
    if (c.line != nullptr) expected.emplace_back(c.line, kWhite);
    // The not-learned line comes from the learned flag passed to the prompt, not from the empty
    // entries; the case sets both alike.
    if (c.learnedTop == 0) expected.emplace_back("NOTLEARNED", kWhite);
    EXPECT_EQ(lines, expected);
  }
  book().learned().reset();
  learn(4, 3, 2, 2);
  ASSERT_TRUE(book().learned().setSkillEnchant(4, 40, 250));
  // The entry is enchanted and learned high enough, so only the short form can be the reason that
  // nothing but the name is left.
  EXPECT_EQ(prompt(3, 2, true, true, false), (Lines{{"NAME skill3.2", kWhite}}))
      << "the short form has no enchant line";
}

TEST_F(SkillBookPrompt, TheKindLineTellsCouplePassiveAndActiveAndHidesTheLevelWhenAsked) {
  struct KindCase {
    uint16_t id;
    uint8_t level;
    uint16_t property;
    const char* line;
  };
  // The first two share the passive bit and differ only in the id: from 60000 on the couple kind
  // wins over passive. The level is left out for level 0 and for the property 0x4000.
  const std::vector<KindCase> cases = {
      {60000, 1, 0x0001, "COUPLE LV 1"}, {59999, 1, 0x0001, "PASSIVE LV 1"},
      {7, 1, 0, "ACTIVE LV 1"},          {7, 0, 0, "ACTIVE"},
      {8, 1, 0x4000, "ACTIVE"},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.line);
    storeSkill(c.id, c.level, c.property);
    const Lines lines = prompt(c.id, c.level, true, false, false);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].first, c.line);
  }
  // Level 1 is still stored from the last case above. With level 2 beside it a next-level part
  // would be due, so the two lines show that 0x4000 suppresses it.
  storeSkill(8, 2, 0x4000);
  EXPECT_EQ(prompt(8, 1, true).size(), 2u) << "no next-level part";
}

TEST_F(SkillBookPrompt, ACellsTooltipIsTheSkillOfItsRow) {
  storeLevels(9, 2);
  book().addToPageList(9);
  book().UpdatePage(luabind::object());
  orvix::engine::SuPrompt content;
  ASSERT_TRUE(book().OnPrompt(book().getCell(0), &content));
  // Two levels are stored and none is learned, so the cell describes level 1.
  EXPECT_EQ(linesOf(content).front().first, "NAME skill9.1");
  EXPECT_EQ(linesOf(content).back().first, "NOTLEARNED") << "not learned: the first level";
  // One prompt serves both refusals, so its empty line list at the end shows that neither wrote
  // anything before returning false.
  orvix::engine::SuPrompt none;
  EXPECT_FALSE(book().OnPrompt(book().getCell(1), &none)) << "past the list";
  EXPECT_FALSE(book().OnPrompt(control("skill.label.page"), &none));
  EXPECT_TRUE(none.lines.empty());
  // A null prompt is refused with false and leaves one line in the log naming the skill and the
  // level.
  EXPECT_FALSE(book().CreateSkillPrompt(9, 1, 7, nullptr, true, false, false, true));
  EXPECT_EQ(logLines("[CDlgSkill::CreateSkillPrompt] skill 9 level 1: no tooltip"), 1);
  orvix::engine::SuPrompt script;
  // This call has no switch for the short form or the next level. The red last line shows that the
  // next level is looked for by default.
  book().CreateLuaSkillPrompt(9, 2, 7, &script, true);
  EXPECT_EQ(linesOf(script).back(),
            (std::pair<std::string, uint32_t>{"STRING_SKILLTREE_LEVELMAX", kRed}));
}

TEST_F(SkillBookPrompt, ALearnedCellsTooltipIsItsUsedLevel) {
  SKILL_BOOK_NEEDS_LEARNED_SKILLS();
  storeLevels(9, 3);
  learn(0, 9, 3, 3);
  // No UpdatePage follows, so the rebuild alone must be enough for the cell's tooltip to find its
  // skill. The used level 3 picks the record, where a skill not learned would show level 1.
  book().rebuildSkillList();
  orvix::engine::SuPrompt content;
  ASSERT_TRUE(book().OnPrompt(book().getCell(0), &content));
  EXPECT_EQ(linesOf(content).front().first, "NAME skill9.3");
  EXPECT_EQ(linesOf(content).back(),
            (std::pair<std::string, uint32_t>{"STRING_SKILLTREE_LEVELMAX", kRed}));
}

}  // namespace
}  // namespace client::dialogs::test
