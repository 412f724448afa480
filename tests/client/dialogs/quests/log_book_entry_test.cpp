// The log book's entry state against the quest log: quest B finished
// completes the entry, otherwise the stage quest A reached unlocks it when
// it is at least the entry's threshold.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "client/data/mob_db.h"
#include "client/dialogs/character/log_book_entry.h"
#include "quest_log_fixture.h"

namespace client::dialogs::test {
namespace {

constexpr uint16_t kQuestA = 5;
constexpr uint16_t kQuestB = 9;

// Where quest A stands.
enum class A { NotTaken, Running, Complete, Failed, Finished };

struct Case {
  A a;
  bool bFinished;
  uint8_t threshold;
  int32_t state;
};

class LogBookEntryTest : public QuestLogTest {
 public:
  void put(A a) {
    if (a == A::Finished) finish(kQuestA);
    if (a == A::NotTaken || a == A::Finished) return;
    // A time limit already past fails the task.
    const TaskRecord record =
        a == A::Failed ? Task(kQuestA, {}, 1, static_cast<int32_t>(now) - 10) : Task(kQuestA);
    if (a == A::Complete) complete.insert(kQuestA);
    const Bytes list = TaskList({record});
    ASSERT_TRUE(log().OnA2CGetTaskListMsg(list.data(), static_cast<uint32_t>(list.size())));
  }
  void finish(uint16_t task) {
    cvgame::msg::QuestFinishedAdd add;
    add.task = task;
    const Bytes bytes = Encoded(add);
    ASSERT_TRUE(log().OnA2CAddCompleteTaskMsg(bytes.data(), static_cast<uint32_t>(bytes.size())));
  }
};

TEST_F(LogBookEntryTest, StageOfQuestAAgainstTheThresholdAndQuestBCompletes) {
  const Case cases[] = {
      // Quest B finished completes the entry while A still runs or is not
      // even taken.
      {A::Running, true, 3, 2},
      {A::NotTaken, true, 0, 2},
      {A::Finished, true, 3, 2},
      // A threshold of 0 unlocks before quest A is taken.
      {A::NotTaken, false, 0, 1},
      {A::NotTaken, false, 1, 0},
      {A::Running, false, 1, 1},
      {A::Running, false, 2, 0},
      {A::Complete, false, 2, 1},
      {A::Complete, false, 3, 0},
      // A failed task reached no stage.
      {A::Failed, false, 0, 1},
      {A::Failed, false, 1, 0},
      {A::Finished, false, 3, 1},
      {A::Finished, false, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("A " + std::to_string(static_cast<int>(c.a)) + " B " +
                 std::to_string(c.bFinished) + " threshold " + std::to_string(c.threshold));
    log().clearAllTask();
    complete.clear();
    put(c.a);
    if (c.bFinished) finish(kQuestB);
    cvdata::LogBookEntry entry;
    entry.quest1 = kQuestA;
    entry.condition1 = c.threshold;
    entry.quest2 = kQuestB;
    EXPECT_EQ(LogBookEntryState(&entry, log()), c.state);
  }
}

TEST_F(LogBookEntryTest, NoEntryIsLocked) { EXPECT_EQ(LogBookEntryState(nullptr, log()), 0); }

}  // namespace
}  // namespace client::dialogs::test
