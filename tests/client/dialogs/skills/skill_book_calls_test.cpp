// The game's calls of the skill book through its dialogs point: the shown
// state and the toggle, the key of a learned entry, whether a key has a
// record, the record's type flags, and the reloads; other operations are
// not the book's.
#include <gtest/gtest.h>

#include <cstdint>

#include "skill_messages_fixture.h"

namespace client::dialogs::test {
namespace {

int64_t Call(const char* operation, int64_t value, bool* answered = nullptr) {
  int64_t answer = -7;
  const bool taken = SkillBookDialogCall(operation, value, answer);
  if (answered != nullptr) *answered = taken;
  return answer;
}

constexpr int64_t Key(uint16_t id, uint8_t level) { return static_cast<int64_t>(id) << 8 | level; }

TEST_F(SkillMessagesTest, TheDialogsPointAsksTheBookByKey) {
  SkillInfoClient passive = SkillRecord(7, 2, "Guard");
  passive._wProperty = 0x201;
  book().tables().storeSkill(passive);
  ASSERT_EQ(apply(SkillListMessage({Learned(4, 7, 2)})), 0);

  struct Case {
    const char* operation;
    int64_t value, answer;
  } const cases[] = {
      {"getSkill", 4, Key(7, 2)},   {"getSkill", 5, 0},          {"getSkill", 78, 0},
      {"hasRecord", Key(7, 2), 1},  {"hasRecord", Key(7, 3), 0}, {"typeFlags", Key(7, 2), 0x201},
      {"typeFlags", Key(7, 1), -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Call(c.operation, c.value), c.answer) << c.operation << " " << c.value;
  bool answered = true;
  Call("useTest", Key(7, 2), &answered);
  EXPECT_FALSE(answered) << "the use test goes through the game's own service";
}

TEST_F(SkillMessagesTest, TheDialogsPointShowsAndHidesTheBook) {
  EXPECT_EQ(Call("shown", 0), 0);
  Call("show", 1);
  EXPECT_EQ(Call("shown", 0), 1);
  Call("show", 0);
  EXPECT_EQ(Call("shown", 0), 0);
}

}  // namespace
}  // namespace client::dialogs::test
