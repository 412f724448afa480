// The NPC dialog's service menus: each choice of the item, pet, mount,
// guild base door, social, battlefield and guild NPCs with what it opens,
// sends, and whether the dialog hides (contact kept) or closes.
#include "client/scripts/cached_functions.h"
#include "npc_dialog_fixture.h"

namespace client::dialogs::test {
namespace {

// One menu choice and what it must leave behind. A row with shown false and contactKept true is a
// hide, one with both false is a close, and one with both true leaves the dialog open.
struct MenuCase {
  int32_t value;
  uint32_t npcType;
  std::vector<std::string> seen;
  std::vector<std::string> requests;
  bool shown;
  bool contactKept;
};

class NpcMenuTest : public NpcDialogTest {
 protected:
  // The function goes into the script table and also, by hand, into the cache entry that
  // cachedFunction hands out by reference, so the dialog finds this recorder there.
  void SetUp() override {
    NpcDialogTest::SetUp();
    runScript(
        "GuildBuilding = {processBaseDoorLink = function(v) table.insert(calls, 'baseDoor ' .. "
        "string.format('%d', v)) end}");
    baseDoor() = LuaManager::getInstance()->getGlobals()["GuildBuilding"]["processBaseDoorLink"];
  }
  // The cached object refers to a function in the Lua state and outlives the fixture, so it is
  // emptied before the base teardown runs.
  void TearDown() override {
    baseDoor() = luabind::object();
    runScript("GuildBuilding = nil");
    NpcDialogTest::TearDown();
  }
  static luabind::object& baseDoor() {
    return client::scripts::cachedFunction("GuildBuilding.processBaseDoorLink");
  }
};

TEST_F(NpcMenuTest, EachChoiceOpensItsWindowThenHidesOrCloses) {
  // The request that ends the contact. It stands in exactly those rows whose contactKept is false,
  // and comes last where another request precedes it, as for 361 and 362.
  const std::string close = "254 0 77 0 0 0 2 0 0 0";
  // The same value means different things by NPC type: 11 strengthens at type 18, opens the mount
  // illusion at 27 and contacts an NPC at 33. In both pet rows the composite mode is the value
  // less 16, so 21 gives 5 and 26 gives 10.
  const MenuCase cases[] = {
      {10, 18, {"startEquipTransfer"}, {}, false, true},
      {11, 18, {"startEquipStrengthen"}, {}, false, true},
      {12, 18, {"startWeaponRefining"}, {}, false, true},
      {13, 18, {"compositeMode 1", "compositeShow"}, {}, false, true},
      {14, 18, {"compositeMode 2", "compositeShow"}, {}, false, true},
      {15, 18, {"compositeMode 4", "compositeShow"}, {}, false, true},
      {16, 18, {"gemRemovalShow"}, {}, false, true},
      {17, 18, {"startMaterialCompose"}, {}, false, true},
      {18, 18, {}, {close}, false, false},
      {19, 18, {}, {}, true, true},
      {21, 19, {"compositeMode 5", "compositeShow", "petShow"}, {}, false, true},
      {26, 19, {"compositeMode 10", "compositeShow", "petShow"}, {}, false, true},
      {27, 19, {"openFuseWin"}, {}, false, true},
      {28, 19, {}, {close}, false, false},
      {20, 19, {}, {}, true, true},
      {11, 27, {"startMountIllusion"}, {}, false, true},
      {12, 27, {}, {}, false, true},
      {5, 31, {"baseDoor 5"}, {}, false, true},
      {11, 33, {"contactWithNPC 1001 1"}, {}, false, true},
      {12, 33, {"contactWithNPC 1001 2"}, {}, false, true},
      {13, 33, {}, {close}, false, false},
      {14, 33, {}, {}, false, true},
      {11, 39, {"falseBattlefield"}, {close}, false, false},
      {12, 39, {}, {}, false, true},
      {12, 20, {}, {close}, false, false},
      {315, 20, {}, {close}, false, false},
      {341, 20, {"compositeMode 4", "compositeShow"}, {}, false, true},
      {361, 20, {}, {"196 1 2", close}, false, false},
      {362, 20, {}, {"196 1 0", close}, false, false},
      {316, 20, {}, {}, true, true},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE("value " + std::to_string(c.value) + ", NPC type " + std::to_string(c.npcType));
    // A closing row drops the contact and most rows hide the dialog, so both are set up again
    // before the next choice.
    contactNpc(c.npcType);
    shown();
    // Whatever showing the dialog recorded is thrown away here, leaving the choice's own calls to
    // compare.
    takeSeen();
    connection_.requests.clear();
    bool handled = false;
    EXPECT_TRUE(dialog()._onItemPetGuildNPCMenu(c.value, c.npcType, handled));
    EXPECT_TRUE(handled);
    EXPECT_EQ(takeSeen(), c.seen);
    EXPECT_EQ(sentRequests(), c.requests);
    EXPECT_EQ(CDlgNPC::isShow(), c.shown);
    EXPECT_EQ(user_->getCurrContactNPCMPID() != orvix::kernel::bxMPID{}, c.contactKept);
  }
}

// Just the cache entry is emptied while the GuildBuilding table stays, so a call made through the
// table would still be recorded and fail the test.
TEST_F(NpcMenuTest, ABaseDoorWithoutItsScriptOnlyHides) {
  baseDoor() = luabind::object();
  contactNpc(31);
  shown();
  takeSeen();
  click("5");
  EXPECT_TRUE(takeSeen().empty());
  EXPECT_FALSE(CDlgNPC::isShow());
  EXPECT_NE(user_->getCurrContactNPCMPID(), orvix::kernel::bxMPID{});
}

TEST_F(NpcMenuTest, ATypeWithoutMenusIsNotHandled) {
  contactNpc(13);
  shown();
  takeSeen();
  for (uint32_t type : {0u, 13u, 21u, 22u, 40u}) {
    // Starts as true, so the false expected below must have been written by the call.
    bool handled = true;
    EXPECT_FALSE(dialog()._onItemPetGuildNPCMenu(11, type, handled)) << type;
    EXPECT_FALSE(handled) << type;
  }
  EXPECT_TRUE(takeSeen().empty());
  EXPECT_TRUE(sentRequests().empty());
  EXPECT_TRUE(CDlgNPC::isShow());
}

// Three failures in turn: the script table is nil, the table lacks the function, and the function
// raises an error. The first two are logged by script name, the third as a Lua error.
TEST_F(NpcMenuTest, AMissingScriptIsLoggedAndTheDialogStillHides) {
  runScript("ItemStrengthen = nil Sociality = {}");
  contactNpc(18);
  shown();
  click("10");
  EXPECT_EQ(errorLines("[CDlgNPC::_onItemPetGuildNPCMenu] - ItemStrengthen"), 1u);
  EXPECT_FALSE(CDlgNPC::isShow());
  contactNpc(33);
  shown();
  click("11");
  EXPECT_EQ(errorLines("[CDlgNPC::_onItemPetGuildNPCMenu] - Sociality.ContactWithNPC"), 1u);
  EXPECT_FALSE(CDlgNPC::isShow());
  runScript("pet_fuse = {openFuseWin = function() error('broken') end}");
  contactNpc(19);
  shown();
  click("27");
  EXPECT_EQ(logLines("[LUA]error occurred when call [CDlgNPC::_onItemPetGuildNPCMenu]"), 1);
  EXPECT_FALSE(CDlgNPC::isShow());
}

}  // namespace
}  // namespace client::dialogs::test
