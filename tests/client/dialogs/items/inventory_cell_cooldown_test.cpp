// The cool-down a cell shows: the whole time and what has run of it, in
// seconds, from the user's cool-down object of the item's type.
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include "inventory_fixture.h"
#include "orvix/engine/gui/gui_cell.h"

namespace client::dialogs::test {
namespace {

// Follows one cool-down from the script tables to the overlay of a grid cell. The user's actor
// table yields a manager table, whose get returns the global cd; updateCell asks that object for
// its whole and remaining time. Because cd is looked up at each call, a case replaces that one
// global and leaves the chain alone.
class InventoryCooldownTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    auto* user = new cvgame::world::test::NotedUser(recorder_, "user", cvgame::world::bxMPID{1, 1});
    game_->setUser(user);
    runScript(
        "actorTable = { getCDManagerTable = function(self) return cdTable end } "
        "cdTable = { get = function(self, id) return cd end }");
    user->_objActor = LuaManager::getInstance()->getGlobals()["actorTable"];
  }
  void TearDown() override {
    runScript("actorTable = nil cdTable = nil cd = nil");
    InventoryTest::TearDown();
  }
};

// Milliseconds become whole seconds: 5500 gives 5, and (5500 - 2500) / 1000 gives 3. A remaining
// time that is no number counts as 0. Held at the 32-bit limits, the difference is 4294967295,
// hence 4294967.
TEST_F(InventoryCooldownTest, ACellShowsTheCooldownOfAValidObjectOnly) {
  const struct {
    const char* name;
    const char* script;
    bool shown;
    float total, elapsed;
  } cases[] = {
      {"running",
       "cd = { getTime = function(self) return 5500 end, "
       "check = function(self) return self == cd and 2500 or 0 end }",
       true, 5, 3},
      {"the remaining time no number",
       "cd = { getTime = function(self) return 4000 end, check = function() return 'soon' end }",
       true, 4, 4},
      {"times beyond 32 bits held at the range",
       "cd = { getTime = function() return 1e300 end, check = function() return -1e300 end }", true,
       2147483, 4294967},
      {"no time", "cd = { getTime = 7, check = function() return 1000 end }", false, 0, 0},
      {"nil", "cd = nil", false, 0, 0},
      {"false", "cd = false", false, 0, 0},
      {"raising", "cd = { getTime = function() error('boom') end }", false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    runScript(c.script);
    CDlgItem& items = inventory();
    // Slot 4 is cell 4 on the first page.
    items.setPage(0);
    *items.GetInvItem(4) = record(kPotion, 4, 3);
    items.updateCell(4);
    const orvix::engine::GUI_cell_data* item = items.getCellGrid()->getItemAt(4);
    ASSERT_NE(item, nullptr);
    const orvix::engine::GUI_cooldown* overlay = item->existingCooldown();
    EXPECT_EQ(overlay != nullptr && overlay->isShown(), c.shown);
    if (c.shown) {
      EXPECT_EQ(overlay->getTotal(), c.total);
      EXPECT_EQ(overlay->getElapsed(), c.elapsed);
    }
    // The next case needs a new grid, or an overlay shown earlier could still be there.
    CDlgItem::destroy();
  }
  EXPECT_GE(logLines("[LUA]error occurred when call CDlgItem::showCellCooldown. bug: "), 1);
}

}  // namespace
}  // namespace client::dialogs::test
