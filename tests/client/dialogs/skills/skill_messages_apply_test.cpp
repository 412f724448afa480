// The learned skills' messages on the skill book: the whole list (220)
// and one learned or levelled skill (386) into the entries, the count,
// the scripts' callbacks, the hints and effects, the action bar's entries
// and the custom event; messages of a wrong length and slots beyond the
// entries change nothing; the message table reaches the book once linked.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "client/game/handlers/message_handlers.h"
#include "client/hud/actionbar/speed_bar.h"
#include "skill_messages_fixture.h"

namespace client::dialogs::test {
namespace {

using Event = std::tuple<uint32_t, int32_t, int32_t>;
using Entry = std::tuple<int32_t, uint16_t, uint8_t>;  // slot, skill id, level

std::vector<Entry> entriesOf(const LearnedSkills& skills) {
  std::vector<Entry> entries;
  for (int32_t slot = 0; slot < kLearnedSkillSlots; ++slot) {
    const client::hud::ActionBarInfo* entry = skills.getSkill(slot);
    if (entry->_wSkillId != 0) entries.emplace_back(slot, entry->_wSkillId, entry->_cSkillLvl);
  }
  return entries;
}

Bytes cut(Bytes message, size_t size) {
  message.resize(size);
  return message;
}
Bytes padded(Bytes message) {
  message.push_back(0);
  return message;
}

const Bytes kThree = SkillListMessage({Learned(0, 1, 1), Learned(1, 2, 2), Learned(5, 3, 1)});

// Each case: the messages applied before, the message, what it answers and
// what the book holds after it, the scripts' calls and events it made and
// the Info lines it wrote.
TEST_F(SkillMessagesTest, MessagesBecomeEntriesCallsAndEvents) {
  std::vector<zephrin::SkillData> tooMany;
  for (uint8_t slot = 0; slot <= 78; ++slot) tooMany.push_back(Learned(slot % 78, 100, 1));
  struct Case {
    const char* name;
    std::vector<Bytes> before;
    Bytes message;
    int32_t answer;
    std::vector<Entry> entries;
    int32_t count;
    std::string calls;
    std::vector<Event> events;
    std::string line;  // a line the message writes, once
  } cases[] = {
      {"the list", {}, kThree, 0, {{0, 1, 1}, {1, 2, 2}, {5, 3, 1}}, 3, "", {}, ""},
      {"two records for one slot keep the second",
       {kThree},
       SkillListMessage({Learned(2, 7, 1), Learned(2, 8, 3)}),
       0,
       {{2, 8, 3}},
       1,
       "",
       {},
       ""},
      {"a slot beyond the entries",
       {},
       SkillListMessage({Learned(78, 9, 1), Learned(4, 6, 2)}),
       0,
       {{4, 6, 2}},
       1,
       "",
       {},
       "[CDlgSkill::OnA2CSkillList] slot 78 is beyond the 78 entries"},
      {"more records than entries",
       {kThree},
       SkillListMessage(tooMany),
       -1,
       {{0, 1, 1}, {1, 2, 2}, {5, 3, 1}},
       3,
       "",
       {},
       "[CDlgSkill::OnA2CSkillList] 79 skills are more than the 78 entries"},
      {"a list cut inside a record",
       {kThree},
       cut(kThree, kThree.size() - 1),
       -1,
       {{0, 1, 1}, {1, 2, 2}, {5, 3, 1}},
       3,
       "",
       {},
       "[GMA2C_PLAYER_SKILLEXPLIST] bad length 27"},
      {"a list with a byte after its records",
       {kThree},
       padded(kThree),
       -1,
       {{0, 1, 1}, {1, 2, 2}, {5, 3, 1}},
       3,
       "",
       {},
       "[GMA2C_PLAYER_SKILLEXPLIST] bad length 29"},
      {"a list without its count",
       {},
       Bytes{0xDC, 0x00, 0x01},
       -1,
       {},
       0,
       "",
       {},
       "[GMA2C_PLAYER_SKILLEXPLIST] bad length 3"},
      {"an empty list", {kThree}, SkillListMessage({}), 0, {}, 0, "", {}, ""},
      {"a new skill",
       {kThree},
       SkillLearnMessage(2, 4, 1),
       0,
       {{0, 1, 1}, {1, 2, 2}, {2, 4, 1}, {5, 3, 1}},
       4,
       "remove user 2, add user 2",
       {{3, 4, 1}},
       ""},
      {"a level up",
       {kThree},
       SkillLearnMessage(1, 2, 3),
       0,
       {{0, 1, 1}, {1, 2, 3}, {5, 3, 1}},
       3,
       "remove user 1, add user 1",
       {{3, 2, 3}},
       ""},
      {"another skill in a used slot",
       {kThree},
       SkillLearnMessage(0, 9, 1),
       0,
       {{0, 9, 1}, {1, 2, 2}, {5, 3, 1}},
       3,
       "remove user 0, add user 0",
       {{3, 9, 1}},
       ""},
      {"a learned skill in a slot beyond the entries",
       {kThree},
       SkillLearnMessage(78, 4, 1),
       -1,
       {{0, 1, 1}, {1, 2, 2}, {5, 3, 1}},
       3,
       "",
       {},
       "[CDlgSkill::OnA2CSkillLearn] slot 78 is beyond the 78 entries"},
      {"a short learned skill",
       {kThree},
       cut(SkillLearnMessage(2, 4, 1), 5),
       -1,
       {{0, 1, 1}, {1, 2, 2}, {5, 3, 1}},
       3,
       "",
       {},
       "[GMA2C_PLAYER_SKILLLEARN] bad length 5"},
      {"a long learned skill",
       {kThree},
       padded(SkillLearnMessage(2, 4, 1)),
       -1,
       {{0, 1, 1}, {1, 2, 2}, {5, 3, 1}},
       3,
       "",
       {},
       "[GMA2C_PLAYER_SKILLLEARN] bad length 7"},
  };
  runScript(kCallBackStub);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    book().learned().reset();
    for (const Bytes& message : c.before) ASSERT_EQ(apply(message), 0);
    takeCalls();
    events.clear();
    log_.clear();
    EXPECT_EQ(apply(c.message), c.answer);
    EXPECT_EQ(entriesOf(book().learned()), c.entries);
    EXPECT_EQ(book().learned().count(), c.count);
    EXPECT_EQ(takeCalls(), c.calls);
    EXPECT_EQ(events, c.events);
    if (c.line[0] != '\0') {
      EXPECT_EQ(logLines(c.line), 1);
    }
  }
}

// The wire forms, little-endian: 220's count and 8-byte records, 386's
// slot, id and level.
TEST_F(SkillMessagesTest, TheMessagesAreReadFieldByField) {
  ASSERT_EQ(apply({0xDC, 0x00, 0x01, 0x00, 5, 0x34, 0x12, 3, 0x78, 0x56, 0x10, 0x00}), 0);
  const client::hud::ActionBarInfo& entry = *book().getSkill(5);
  EXPECT_EQ(entry._wSkillId, 0x1234);
  EXPECT_EQ(entry._cSkillLvl, 3);
  EXPECT_EQ(entry._cSkillMaxLvl, 3);
  EXPECT_EQ(entry._nRefPos, 5);
  EXPECT_EQ(book().learned().enchantSkillId(5), 0x5678);
  EXPECT_EQ(book().learned().enchantRate(5), 16);
  EXPECT_EQ(SkillListMessage({Learned(5, 0x1234, 3, 0x5678, 16)}),
            (Bytes{0xDC, 0x00, 0x01, 0x00, 5, 0x34, 0x12, 3, 0x78, 0x56, 0x10, 0x00}));

  ASSERT_EQ(apply({0x82, 0x01, 9, 0x21, 0x43, 2}), 0);
  EXPECT_EQ(book().findSkillIndex(0x4321, 2), 9);
  EXPECT_EQ(SkillLearnMessage(9, 0x4321, 2), (Bytes{0x82, 0x01, 9, 0x21, 0x43, 2}));
}

TEST_F(SkillMessagesTest, TheListKeepsTheEnchantValuesAndALearnedSkillLeavesThem) {
  ASSERT_EQ(apply(SkillListMessage({Learned(3, 5, 1, 900, 120)})), 0);
  EXPECT_EQ(book().learned().enchantSkillId(3), 900);
  EXPECT_EQ(book().learned().enchantRate(3), 120);
  ASSERT_EQ(apply(SkillLearnMessage(3, 5, 2)), 0);
  EXPECT_EQ(book().learned().enchantSkillId(3), 900);
  EXPECT_EQ(book().learned().enchantRate(3), 120);
  ASSERT_EQ(apply(SkillListMessage({Learned(3, 5, 2)})), 0);
  EXPECT_EQ(book().learned().enchantSkillId(3), 0);
}

// The list refreshes the HP and MP display only with a local player, and
// the action bars each time; a learned skill refreshes the NPCs' marks,
// the teachers, the bars and the display.
TEST_F(SkillMessagesTest, TheMessagesRefreshTheirNeighbours) {
  ASSERT_EQ(apply(kThree), 0);
  EXPECT_EQ(hpMpRefreshes, 1);
  EXPECT_EQ(barRefreshes, 1);
  hasUser = false;
  ASSERT_EQ(apply(kThree), 0);
  EXPECT_EQ(hpMpRefreshes, 1);
  EXPECT_EQ(barRefreshes, 2);
  EXPECT_EQ(npcRefreshes, 0);

  ASSERT_EQ(apply(SkillLearnMessage(2, 4, 1)), 0);
  EXPECT_EQ(npcRefreshes, 1);
  EXPECT_EQ(teachRebuilds, 1);
  EXPECT_EQ(barRefreshes, 3);
  EXPECT_EQ(hpMpRefreshes, 2);
  EXPECT_EQ(apply(SkillLearnMessage(78, 4, 1)), -1);
  EXPECT_EQ(npcRefreshes, 1);
  EXPECT_EQ(hpMpRefreshes, 2);
}

TEST_F(SkillMessagesTest, WithoutTheCharacterPanelTheRefreshIsNotedOnce) {
  Neighbours().characterPanel.refreshHpMp = nullptr;
  ASSERT_EQ(apply(kThree), 0);
  ASSERT_EQ(apply(SkillLearnMessage(2, 4, 1)), 0);
  EXPECT_EQ(logLines("[DialogNeighbours] characterPanel is not there yet"), 1);
}

// Learned at level 1: "SKILL_LEARN" with the name and "skill_learnt".
// The same slot at level 2: "SKILL_LEVELUP" with the name and level,
// "skill_levelup", the bar's entries of the book's skill at level 1 follow
// with one 241 each, and event 3 (id, 2).
TEST_F(SkillMessagesTest, ALearnedSkillThenItsLevelUpHintMoveTheBarAndPostTheEvent) {
  storeSkill(9, 1, "Fire");
  storeSkill(9, 2, "Fire II");
  runScript(kCallBackStub);
  client::hud::ActionBarTable& bar = client::hud::ActionBarTable::instance();
  struct BarEntry {
    int32_t position;
    uint8_t kind;
    uint16_t id;
    uint8_t level;
    uint8_t from;
    uint8_t after;  // the level after the level-up
  } barEntries[] = {
      {3, 1, 9, 1, kFromSkillBook, 2},
      {10, 1, 9, 1, kFromSkillBook, 2},
      {4, 1, 9, 1, 2, 1},
      {5, 2, 9, 1, kFromSkillBook, 1},
      {6, 1, 8, 1, kFromSkillBook, 1},
      {7, 1, 9, 2, kFromSkillBook, 2},
  };
  for (const BarEntry& e : barEntries) {
    client::hud::ActionBarInfo& entry = bar.at(e.position);
    entry._cType = e.kind;
    entry._wSkillId = e.id;
    entry._cSkillLvl = e.level;
    entry._cSkillMaxLvl = e.level;
    entry._cFrom = e.from;
  }

  ASSERT_EQ(apply(SkillLearnMessage(4, 9, 1)), 0);
  using Hint = std::tuple<std::string, std::string, int32_t>;
  EXPECT_EQ(skillHints, (std::vector<Hint>{{"SKILL_LEARN", "Fire", 0}}));
  EXPECT_EQ(effects, (std::vector<std::string>{"skill_learnt"}));
  EXPECT_EQ(takeCalls(), "remove user 4, add user 4");
  EXPECT_EQ(events, (std::vector<Event>{{3, 9, 1}}));
  EXPECT_TRUE(world_.sent.empty());

  ASSERT_EQ(apply(SkillLearnMessage(4, 9, 2)), 0);
  EXPECT_EQ(skillHints,
            (std::vector<Hint>{{"SKILL_LEARN", "Fire", 0}, {"SKILL_LEVELUP", "Fire II", 2}}));
  EXPECT_EQ(effects, (std::vector<std::string>{"skill_learnt", "skill_levelup"}));
  EXPECT_EQ(events, (std::vector<Event>{{3, 9, 1}, {3, 9, 2}}));
  EXPECT_EQ(world_.sent, (std::vector<Bytes>{{0xF1, 0x00, 3, 1, 9, 0, 2, 7, 0, 0, 0, 0},
                                             {0xF1, 0x00, 10, 1, 9, 0, 2, 7, 0, 0, 0, 0}}));
  for (const BarEntry& e : barEntries) {
    SCOPED_TRACE(e.position);
    EXPECT_EQ(bar.at(e.position)._cSkillLvl, e.after);
    EXPECT_EQ(bar.at(e.position)._cSkillMaxLvl, e.after);
  }
  EXPECT_EQ(book().findSkillIndex(9, 3), -1);
  EXPECT_EQ(book().findSkillIndex(9, 0), 4);
  EXPECT_EQ(book().GetSkillMaxLevel(9), 2);
  EXPECT_EQ(book().learned().count(), 1);
}

// Without a local player the scripts hear nothing and no effect is
// added; the hint and the event still come.
TEST_F(SkillMessagesTest, WithoutALocalPlayerTheScriptsAreNotToldAndNoEffectIsAdded) {
  runScript(kCallBackStub);
  hasUser = false;
  ASSERT_EQ(apply(SkillLearnMessage(1, 6, 1)), 0);
  EXPECT_EQ(takeCalls(), "");
  EXPECT_TRUE(effects.empty());
  EXPECT_EQ(skillHints.size(), 1u);
  EXPECT_EQ(events, (std::vector<Event>{{3, 6, 1}}));
}

// The callbacks' table or functions missing or of another type are
// skipped; a raising callback is logged with the book's label; the skill
// is learned all the same.
TEST_F(SkillMessagesTest, CallbacksMissingOfAnotherTypeOrRaisingDoNotStopTheLearning) {
  struct Case {
    const char* script;
    int failures;
  } cases[] = {
      {"CallBack = nil", 0},
      {"CallBack = 5", 0},
      {"CallBack = {luaSetActorLuaAttributeByAddSkill = 'x'}", 0},
      {"CallBack = {luaSetActorLuaAttributeByRemoveSkill = function() error('boom') end,"
       " luaSetActorLuaAttributeByAddSkill = function() error('boom') end}",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    book().learned().reset();
    events.clear();
    log_.clear();
    runScript(c.script);
    ASSERT_EQ(apply(SkillLearnMessage(2, 6, 1)), 0);
    EXPECT_EQ(book().findSkillIndex(6, 1), 2);
    EXPECT_EQ(events, (std::vector<Event>{{3, 6, 1}}));
    EXPECT_EQ(logLines("[LUA]error occurred when call CDlgSkill::OnA2CSkillLearn"), c.failures);
  }
}

TEST_F(SkillMessagesTest, TheRecordOfAnEntryIsItsSkillAtTheLevelInUse) {
  storeSkill(2, 2, "Ice II");
  ASSERT_EQ(apply(kThree), 0);
  const SkillInfoClient* record = book().getSkillInfoByIndex(1);
  ASSERT_NE(record, nullptr);
  EXPECT_STREQ(record->name, "Ice II");
  EXPECT_TRUE(book().tables().isDefault(book().getSkillInfoByIndex(0)));
  EXPECT_TRUE(book().tables().isDefault(book().getSkillInfoByIndex(77)));
  EXPECT_EQ(book().getSkillInfoByIndex(78), nullptr);
  EXPECT_EQ(book().getSkillInfoByIndex(-1), nullptr);
}

// Linked, the message table's rows 220 and 386 reach the book; unlinked,
// they do not.
TEST_F(SkillMessagesTest, TheMessageTableReachesTheBookOnceLinked) {
  cvgame::handlers::setScriptListeners([](const uint8_t*, uint32_t) { return false; });
  const auto process = [](const Bytes& message) {
    const uint16_t id = static_cast<uint16_t>(message[0] | message[1] << 8);
    const cvgame::handlers::MessageRow* row = cvgame::handlers::findRow(id);
    EXPECT_NE(row, nullptr) << id;
    return row != nullptr && cvgame::handlers::processRow(*row, nullptr, message.data(),
                                                          static_cast<uint32_t>(message.size()));
  };
  LinkSkillMessages(true);
  EXPECT_TRUE(process(kThree));
  EXPECT_TRUE(process(SkillLearnMessage(2, 4, 1)));
  EXPECT_EQ(book().learned().count(), 4);
  EXPECT_FALSE(process(cut(kThree, 5)));

  LinkSkillMessages(false);
  book().learned().reset();
  EXPECT_FALSE(process(kThree));
  EXPECT_EQ(book().learned().count(), 0);
  cvgame::handlers::setScriptListeners(nullptr);
}

}  // namespace
}  // namespace client::dialogs::test
