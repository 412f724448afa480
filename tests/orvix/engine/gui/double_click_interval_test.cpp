// The double-click interval: one value of the manager, 500 ms unless it is
// given another, which the widgets read rather than a constant of their own.
#include "support/gui_test_fixture.h"

namespace {

using namespace orvix::engine;
using orvix::test::GuiTest;

using DoubleClickInterval = GuiTest;

TEST_F(DoubleClickInterval, WidgetsFollowTheManagersInterval) {
  EXPECT_EQ(manager_->getDoubleClickTime(), 500u);
  make("button", {10, 10, 50, 20}, nullptr, 3, "ok");
  struct Case {
    uint32_t interval;
    uint32_t gap;
    bool doubleClick;
  };
  const Case cases[] = {{500, 500, true},  {500, 501, false}, {300, 300, true},
                        {300, 301, false}, {800, 700, true},  {800, 801, false}};
  for (const Case& c : cases) {
    manager_->setDoubleClickTime(c.interval);
    clock_.advance(10000);  // well apart from the case before
    click(20, 20);
    EXPECT_EQ(drainTypes().back(), kEventClick);
    clock_.advance(c.gap);
    click(20, 20);
    EXPECT_EQ(drainTypes().back(), c.doubleClick ? kEventDoubleClick : kEventClick)
        << "interval " << c.interval << ", gap " << c.gap;
  }
}

}  // namespace
