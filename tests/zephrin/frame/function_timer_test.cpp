#include "zephrin/function_timer.h"
#include "zephrin/logic_fixture.h"

namespace zephrin::test {
namespace {

using FunctionTimerTest = LogicTest;

std::string timerLine(int ms, const std::string& label) {
  return "[CFunctionTimer::check]<time log>It takes " + std::to_string(ms) + " ms to execute " +
         label + "\r\n";
}

TEST_F(FunctionTimerTest, WritesOnlyPastTheLimit) {
  struct Case {
    uint32_t start;
    uint32_t elapsed;
    bool writes;
  };
  const Case cases[] = {
      {1000, 100, false},        {1000, 101, true},        {1000, 0, false},
      {0xFFFFFFF0u, 100, false}, {0xFFFFFFF0u, 101, true},  // across the wrap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elapsed);
    log_.clear();
    TestClock::now = c.start;
    {
      const CFunctionTimer timer("work", 100);
      TestClock::now = c.start + c.elapsed;
    }
    EXPECT_EQ(messages(), c.writes ? std::vector<std::string>{timerLine(c.elapsed, "work")}
                                   : std::vector<std::string>{});
  }
}

TEST_F(FunctionTimerTest, CheckNamesTheGivenLabelElseItsOwn) {
  {
    const CFunctionTimer timer(nullptr, 10);
    TestClock::now += 11;
    timer.check("");
    timer.check("step two");
    EXPECT_EQ(messages(), (std::vector<std::string>{timerLine(11, ""), timerLine(11, "step two")}));
    log_.clear();
  }
  EXPECT_EQ(messages(), std::vector<std::string>{timerLine(11, "")});
}

}  // namespace
}  // namespace zephrin::test
