// The stage tables over generated skillres.xml files: turns with their
// stages and effects, resources with their two modification slots and the
// fields each modification gives, the keyword codes, unknown keywords,
// files that cannot be read, and a second load over the first.
#include <gtest/gtest.h>

#include <string>

#include "client/dialogs/character/skill_stages.h"
#include "client/dialogs/skills/skill_files_fixture.h"
#include "support/non_finite_cases.h"

namespace client::dialogs::test {
namespace {

// The path as the loader sees it. write() takes the bare file name, and the loader's log lines
// quote this full path, which is why the expected lines below repeat it.
constexpr const char* kFile = "/data/config/skillres.xml";

// The loader refuses a file whose root is not <skillres>, so the texts for good loads are built
// through here.
std::string skillres(const std::string& children) {
  return "<skillres>\n" + children + "</skillres>\n";
}

// A turn 1 of one stage with the attributes, and a resource 1 whose slot 0
// holds one modification stage with the same attributes.
std::string oneStage(const std::string& attributes) {
  // Giving both stages the same text lets one load show where the two kinds differ: speed="2.5"
  // stays 2.5 in a turn's stage but is read as 2 in a modification's.
  return skillres("<turn id=\"1\"><stage " + attributes + "/></turn>\n" +
                  "<res id=\"1\"><turnmod turn=\"1\"><stage " + attributes +
                  "/></turnmod></res>\n");
}

// tables_ lives as long as the test, so several calls of load() in one test go over the same
// tables and must replace what the earlier call stored.
class SkillStagesTest : public SkillFilesTest {
 protected:
  // Loads the text; the turn stage and the modification stage it gave.
  bool load(const std::string& text) {
    write("skillres.xml", text);
    return tables_.load(kFile);
  }
  // Both getters expect id 1, as oneStage() writes it. at() throws when the turn or the stage is
  // missing, which fails the test instead of reading past the end. The reference points into
  // tables_, so fetch it again after each load.
  const SkillStage& turnStage() { return tables_.turns().at(1).stages.at(0); }
  const SkillStageMod& modStage() { return tables_.resources().at(1).slots[0].stages.at(0); }

  SkillStageTables tables_;
};

TEST_F(SkillStagesTest, ATurnHoldsItsStagesAndEffectsInOrder) {
  ASSERT_TRUE(load(skillres(
      "<turn id=\"7\" name=\"strike\">"
      "<stage func=\"gototarget\" para=\"3\" duration=\"0.5\" speed=\"2.5\" result=\"1.25\" "
      "limit=\"escapefail\" affectedaction=\"4\" diemode=\"2\">"
      "<effect type=\"snd_on_target\" pos=\"-2\" start=\"0.25\" duration=\"1.5\" name=\"hit.wav\"/>"
      "<effect type=\"cam_on_center\"/></stage>"
      "<stage func=\"target_goback\"/></turn>\n")));
  const SkillTurn& turn = tables_.turns().at(7);
  EXPECT_EQ(turn.id, 7);
  EXPECT_EQ(turn.name, "strike");
  ASSERT_EQ(turn.stages.size(), 2u);
  const SkillStage& first = turn.stages[0];
  EXPECT_EQ(first.function, 1u);
  EXPECT_EQ(first.parameter, 3);
  EXPECT_FLOAT_EQ(first.duration, 0.5f);
  EXPECT_FLOAT_EQ(first.speed, 2.5f);
  EXPECT_FLOAT_EQ(first.result, 1.25f);
  EXPECT_EQ(first.limit, 2u);
  EXPECT_EQ(first.affectedAction, 4);
  EXPECT_EQ(first.dieMode, 2);
  // The text has no attribute for either field; 0 and 4 are what a loaded stage holds without one.
  EXPECT_EQ(first.flag, 0);
  EXPECT_EQ(first.count, 4u);
  ASSERT_EQ(first.effects.size(), 2u);
  EXPECT_EQ(first.effects[0].target, 11u);
  EXPECT_EQ(first.effects[0].position, -2);
  EXPECT_FLOAT_EQ(first.effects[0].start, 0.25f);
  EXPECT_FLOAT_EQ(first.effects[0].duration, 1.5f);
  EXPECT_EQ(first.effects[0].name, "hit.wav");
  // This effect gives nothing but its type, so its name has to come out empty and must not be
  // carried over from the effect before it.
  EXPECT_EQ(first.effects[1].target, 16u);
  EXPECT_EQ(first.effects[1].name, "");
  const SkillStage& second = turn.stages[1];
  EXPECT_EQ(second.function, 11u) << "target_goback is 11, not 8";
  // A missing speed or result is -1, not 0, while a missing duration is 0; code that reads a stage
  // has to tell these apart.
  EXPECT_FLOAT_EQ(second.speed, -1.0f);
  EXPECT_FLOAT_EQ(second.result, -1.0f);
  EXPECT_TRUE(second.effects.empty());
}

TEST_F(SkillStagesTest, EachKeywordGivesItsCode) {
  // "effect" in the first column is not an attribute of a stage: such a row puts its keyword into
  // the type of an <effect> child. The limit "invalid" is a known keyword with a code of its own,
  // 7, unlike an unknown word, which leaves the field at 0.
  const struct {
    const char* attribute;
    const char* keyword;
    uint32_t code;
  } cases[] = {{"func", "none", 0},
               {"func", "pet_callback", 7},
               {"func", "target_setaction", 12},
               {"func", "tame_success", 20},
               {"func", "target_goback_speed", 19},
               {"limit", "invalid", 7},
               {"limit", "counterstrike", 1},
               {"effect", "eff_with_affected", 8},
               {"effect", "eff_on_actor_to_affected", 9},
               {"effect", "cam_with_target", 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keyword);
    const std::string attribute = std::string(c.attribute) + "=\"" + c.keyword + "\"";
    const bool effect = std::string(c.attribute) == "effect";
    // The row func/none gives <turn id="1"><stage func="none"/></turn>, and an effect row gives
    // <turn id="1"><stage><effect type="..."/></stage></turn>.
    ASSERT_TRUE(load(skillres(effect ? "<turn id=\"1\"><stage><effect type=\"" +
                                           std::string(c.keyword) + "\"/></stage></turn>"
                                     : "<turn id=\"1\"><stage " + attribute + "/></turn>")));
    const SkillStage& stage = turnStage();
    const uint32_t code = effect                               ? stage.effects.at(0).target
                          : std::string(c.attribute) == "func" ? stage.function
                                                               : stage.limit;
    EXPECT_EQ(code, c.code);
  }
}

// Each attribute of a modification's stage: the field and the bit of
// present it gives; speed and the integers read as integers.
TEST_F(SkillStagesTest, AModificationStageMarksTheFieldsItGives) {
  // The first row shows the defaults -1, 0 and -1, and the other rows change only what their
  // attribute gives. speed goes through an integer, so 2.5 becomes 2. The unknown keyword "fly"
  // still sets its bit, since the attribute is there, whereas the refused "nan" and "inf" set
  // none.
  const struct {
    const char* attributes;
    uint32_t present;
    float speed;
    float duration;
    float result;
  } cases[] = {
      {"", 0, -1.0f, 0.0f, -1.0f},
      {"func=\"escape\"", kStageFunction, -1.0f, 0.0f, -1.0f},
      {"para=\"9\"", kStageParameter, -1.0f, 0.0f, -1.0f},
      {"duration=\"0.75\"", kStageDuration, -1.0f, 0.75f, -1.0f},
      {"result=\"0.5\"", kStageResult, -1.0f, 0.0f, 0.5f},
      {"limit=\"protect\"", kStageLimit, -1.0f, 0.0f, -1.0f},
      {"affectedaction=\"3\"", kStageAffectedAction, -1.0f, 0.0f, -1.0f},
      {"diemode=\"1\"", kStageDieMode, -1.0f, 0.0f, -1.0f},
      {"speed=\"2.5\"", kStageSpeed, 2.0f, 0.0f, -1.0f},
      {"speed=\"-3\"", kStageSpeed, -3.0f, 0.0f, -1.0f},
      {"func=\"fly\"", kStageFunction, -1.0f, 0.0f, -1.0f},
      {"duration=\"nan\" result=\"inf\"", 0, -1.0f, 0.0f, -1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attributes);
    ASSERT_TRUE(load(oneStage(c.attributes)));
    const SkillStageMod& stage = modStage();
    EXPECT_EQ(stage.present, c.present);
    EXPECT_FLOAT_EQ(stage.speed, c.speed);
    EXPECT_FLOAT_EQ(stage.duration, c.duration);
    EXPECT_FLOAT_EQ(stage.result, c.result);
  }
  ASSERT_TRUE(
      load(oneStage("func=\"escape\" para=\"9\" limit=\"protect\" affectedaction=\"3\" "
                    "diemode=\"1\" index=\"2\" operate=\"delete\"")));
  // escape, protect and delete each have the code 3, but in three separate lists of keywords:
  // function, limit and operation.
  EXPECT_EQ(modStage().function, 3u);
  EXPECT_EQ(modStage().parameter, 9);
  EXPECT_EQ(modStage().limit, 3u);
  EXPECT_EQ(modStage().affectedAction, 3);
  EXPECT_EQ(modStage().dieMode, 1);
  EXPECT_EQ(modStage().index, 2);
  EXPECT_EQ(modStage().operation, 3u);
  // The turn's stage had the same attributes, none of them a speed, so its default stays.
  EXPECT_FLOAT_EQ(turnStage().speed, -1.0f);
}

// Texts that read as no number that a float holds count as missing, each
// with its line.
TEST_F(SkillStagesTest, ANonFiniteDecimalIsRefusedAndKeepsTheDefault) {
  for (const char* text : orvix::test::kNonFiniteTexts) {
    SCOPED_TRACE(text);
    // The counts below are meant for one text at a time; without this they would add up over the
    // loop.
    log_.clear();
    const std::string value = std::string("\"") + text + "\"";
    ASSERT_TRUE(
        load(skillres("<turn id=\"1\"><stage speed=" + value + " result=" + value +
                      " duration=" + value + "><effect start=" + value + "/></stage></turn>")));
    EXPECT_FLOAT_EQ(turnStage().speed, -1.0f);
    EXPECT_FLOAT_EQ(turnStage().result, -1.0f);
    EXPECT_FLOAT_EQ(turnStage().duration, 0.0f);
    EXPECT_FLOAT_EQ(turnStage().effects.at(0).start, 0.0f);
    // The message names the attribute and repeats the text as it stood in the file. The second
    // count of 4 stands for speed, result, duration and the effect's start, one line each.
    EXPECT_EQ(logLines(std::string("[CDlgSkill::LoadSkillRes]stage speed=") + text +
                       " is no finite number"),
              1);
    EXPECT_EQ(logLines("is no finite number"), 4);
  }
}

TEST_F(SkillStagesTest, TheTurnmodTypeChoosesTheSlotAndALaterOneReplacesAnEarlier) {
  // A turnmod without a type goes to slot 0, as type 0 does, and type 5 goes to slot 1, as type 1
  // does. Turn 11 therefore takes the slot from turn 10, and the two stages of turn 10 go with it:
  // one stage with index 3 is left.
  ASSERT_TRUE(load(
      skillres("<res id=\"4\">"
               "<turnmod turn=\"10\"><stage index=\"1\"/><stage index=\"2\"/></turnmod>"
               "<turnmod turn=\"11\" type=\"0\"><stage index=\"3\" operate=\"append\"/></turnmod>"
               "<turnmod turn=\"12\" type=\"5\"><stage index=\"4\" operate=\"insert\"/></turnmod>"
               "</res>\n"
               "<res id=\"5\"><turnmod turn=\"13\" type=\"1\"/></res>\n")));
  const SkillResMod& four = tables_.resources().at(4);
  EXPECT_EQ(four.id, 4);
  EXPECT_TRUE(four.slots[0].present);
  EXPECT_EQ(four.slots[0].turn, 11) << "the second turnmod of type 0";
  ASSERT_EQ(four.slots[0].stages.size(), 1u);
  EXPECT_EQ(four.slots[0].stages[0].index, 3);
  // The operations' codes are insert 1, append 2 and delete 3; an unknown word leaves 0.
  EXPECT_EQ(four.slots[0].stages[0].operation, 2u);
  EXPECT_TRUE(four.slots[1].present);
  EXPECT_EQ(four.slots[1].turn, 12);
  EXPECT_EQ(four.slots[1].stages.at(0).operation, 1u);
  const SkillResMod& five = tables_.resources().at(5);
  // Resource 5 has a single turnmod without any stage. That is enough to mark slot 1 as present,
  // and slot 0 must stay unmarked.
  EXPECT_FALSE(five.slots[0].present);
  EXPECT_TRUE(five.slots[1].present);
  EXPECT_EQ(five.slots[1].turn, 13);
}

TEST_F(SkillStagesTest, UnknownKeywordsAreLoggedAndKeepTheField) {
  // The resource pairs an unknown operate with the known func "tame", so the test also shows that
  // a bad keyword doesn't stop the reading of the stage's other attributes.
  ASSERT_TRUE(load(skillres(
      "<turn id=\"1\"><stage func=\"fly\" limit=\"never\">"
      "<effect type=\"eff_nowhere\" name=\"x\"/></stage></turn>\n"
      "<res id=\"1\"><turnmod><stage operate=\"twist\" func=\"tame\"/></turnmod></res>\n")));
  EXPECT_EQ(turnStage().function, 0u);
  EXPECT_EQ(turnStage().limit, 0u);
  EXPECT_EQ(turnStage().effects.at(0).target, 0u);
  EXPECT_EQ(modStage().operation, 0u);
  EXPECT_EQ(modStage().function, 16u);
  // The line end belongs to the expected text, so nothing may follow the keyword in the log.
  EXPECT_EQ(logLines("[CDlgSkill::LoadSkillRes]Unknown stage func=fly\r\n"), 1);
  EXPECT_EQ(logLines("[CDlgSkill::LoadSkillRes]Unknown stage limit=never\r\n"), 1);
  EXPECT_EQ(logLines("[CDlgSkill::LoadSkillRes]Unknown stage operate=twist\r\n"), 1);
  EXPECT_EQ(logLines("eff_nowhere"), 0) << "an unknown effect target is not logged";
}

TEST_F(SkillStagesTest, ASecondLoadGivesTheSameTables) {
  // The text has content at each level where a second load could append: turns, stages, effects,
  // resources and the stages of a slot.
  const std::string text = skillres(
      "<turn id=\"1\" name=\"a\"><stage func=\"goback\"><effect type=\"eff_on_all\"/></stage>"
      "</turn>\n<turn id=\"2\"><stage/></turn>\n"
      "<res id=\"3\"><turnmod turn=\"1\"><stage index=\"0\" speed=\"4\"/></turnmod></res>\n");
  ASSERT_TRUE(load(text));
  ASSERT_TRUE(load(text));
  ASSERT_EQ(tables_.turns().size(), 2u);
  ASSERT_EQ(tables_.resources().size(), 1u);
  EXPECT_EQ(tables_.turns().at(1).stages.size(), 1u) << "the stages are not appended twice";
  EXPECT_EQ(tables_.turns().at(1).stages[0].effects.size(), 1u);
  EXPECT_EQ(tables_.resources().at(3).slots[0].stages.size(), 1u);
}

TEST_F(SkillStagesTest, AFileThatCannotBeReadLeavesBothTablesEmpty) {
  // In the "malformed" case the turn is never closed. That case and "empty" fail in the XML
  // reading itself, hence the other prefix of their lines.
  const struct {
    const char* name;
    const char* text;  // null: no file
    const char* line;
  } cases[] = {
      {"no file", nullptr, "[CDlgSkill::LoadSkillRes]open /data/config/skillres.xml failed\r\n"},
      {"no root", "<skills><turn id=\"1\"/></skills>",
       "[CDlgSkill::LoadSkillRes]</data/config/skillres.xml> is invalid, no root <skillres>"},
      {"malformed", "<skillres><turn id=\"1\"><stage/></skillres>", "[LoadXML]"},
      {"empty", "", "[LoadXML]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Fills both tables first, so that finding them empty afterwards proves that the failed load
    // dropped the old content.
    ASSERT_TRUE(load(skillres("<turn id=\"1\"/><res id=\"1\"/>")));
    log_.clear();
    // The file system under the mount knows the file as /skillres.xml, without the folder that
    // kFile carries.
    if (c.text != nullptr)
      write("skillres.xml", c.text);
    else
      mount_->fs()->Delete("/skillres.xml");
    EXPECT_FALSE(tables_.load(kFile));
    EXPECT_TRUE(tables_.turns().empty());
    EXPECT_TRUE(tables_.resources().empty());
    EXPECT_EQ(logLines(c.line), 1);
  }
}

}  // namespace
}  // namespace client::dialogs::test
