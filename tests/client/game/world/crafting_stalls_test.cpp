// Crafting, professions and stalls on the headless game object: making
// with its script calls for the user and another player, the stop by the
// maker's state, enchanting with its sound and state, the profession
// records, stall names by their length, the stall's close and its sales.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/game/messages/craft_messages.h"
#include "item_trade_fixture.h"

namespace cvgame::world::test::crafting {
namespace {

using cvgame::msg::Bytes;
namespace msgs = cvgame::msg;

// The two starts are handled before any check, so the exact lists below also show what ann's start
// must not do. Her message reaches the scripts but adds nothing to the port calls, which hold just
// the user's dialog start followed by the equipment lock.
TEST_F(ItemTradeGameTest, MakingGoesToTheManufactureDialogForTheUserAndToTheScriptsForAll) {
  CClientCharUser* me = user(1);
  CClientCharPlayer* ann = player("ann", 7);
  ASSERT_EQ(handle(msgs::MakeStart{
                .maker = wire(me->MPID), .professionType = 31, .recipeId = 2, .makeMs = 4000}),
            0);
  ASSERT_EQ(handle(msgs::MakeStart{.maker = wire(ann->MPID), .professionType = 32, .recipeId = 3}),
            0);
  EXPECT_EQ(portCalls(),
            (std::vector<std::string>{"port:OnA2CMakeStart 31,2,4000", "port:lockEquipForMaking"}));
  EXPECT_EQ(scriptsNoted("startMake"),
            (std::vector<std::string>{"startMake,me,2", "startMake,ann,3"}));
  // The stop: the user's bar ends with the result and the user idles;
  // another maker idles only from casting or gathering.
  struct Case {
    // The state is forced on the maker before the stop and compared with the last number
    // afterwards. For example ann goes from 11 to 2 but stays in 7, because a stop must not break
    // off a state that has nothing to do with making.
    CClientCharBase* maker;
    int32_t state;
    int32_t after;
  } cases[] = {{me, 5, 2}, {ann, 5, 2}, {ann, 11, 2}, {ann, 2, 2}, {ann, 7, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maker->Name + " in " + std::to_string(c.state));
    c.maker->_eState = c.state;
    // Script calls and recorder notes are kept in two separate records, so both are emptied.
    // Without this a row would also find the calls of the rows before it.
    run("calls = {}");
    recorder_.calls.clear();
    ASSERT_EQ(handle(msgs::ProfessionStop{.maker = wire(c.maker->MPID), .result = 1}), 0);
    EXPECT_EQ(c.maker->_eState, c.after);
    EXPECT_EQ(scriptsNoted("stopMake"), std::vector<std::string>{"stopMake," + c.maker->Name});
    // The 1 is the result carried by the message, handed on to the user's bar. For ann the count
    // must be 0, since the bar belongs to the user alone.
    EXPECT_EQ(noted("DlgWait:onResult 1").size(), c.maker == me ? 1u : 0u);
    EXPECT_EQ(portCalls(), c.maker == me ? std::vector<std::string>{"port:unlockEquipForMaking"}
                                         : std::vector<std::string>{});
  }
  // The last row above already noted "stopMake,ann", the very line expected next. The record is
  // emptied so that the cancel has to produce its own.
  run("calls = {}");
  ASSERT_EQ(handle(msgs::ProfessionMakeCancel{.maker = wire(ann->MPID)}), 0);
  EXPECT_EQ(scriptsNoted("stopMake"), std::vector<std::string>{"stopMake,ann"});
}

// Whoever enchants, the sound is played and the character ends in state 5. The bar in the dialog
// moves for the user only, and the script's cast action is left out when another player is in
// state 5 already.
TEST_F(ItemTradeGameTest, EnchantingPlaysItsSoundAndCastsUnlessAnotherAlreadyCasts) {
  CClientCharUser* me = user(1);
  CClientCharPlayer* ann = player("ann", 7);
  struct Case {
    const char* name;
    CClientCharBase* who;
    int32_t state;
    // Encoded bytes let two different message types share one array and one loop through
    // handleBytes.
    Bytes message;
    // Enchanting plays 2, while disenchanting plays 1000 plus the kind of the message: kind 3
    // gives 1003 and kind 7 gives 1007.
    const char* sound;
    bool casts;
    std::vector<std::string> bar;  // the user's dialog's bar
  } cases[] = {
      {"the user enchants",
       me,
       2,
       bytesOf(msgs::EnchantStart{.player = wire(me->MPID)}),
       "CSoundManager:play3D 2",
       true,
       {"port:startEnchantProgress"}},
      {"another enchants",
       ann,
       2,
       bytesOf(msgs::EnchantStart{.player = wire(ann->MPID)}),
       "CSoundManager:play3D 2",
       true,
       {}},
      {"another already casts",
       ann,
       5,
       bytesOf(msgs::EnchantStart{.player = wire(ann->MPID)}),
       "CSoundManager:play3D 2",
       false,
       {}},
      {"the user disenchants",
       me,
       2,
       bytesOf(msgs::DisenchantStart{.player = wire(me->MPID), .kind = 3}),
       "CSoundManager:play3D 1003",
       true,
       {"port:startDisenchantProgress"}},
      {"another disenchants",
       ann,
       2,
       bytesOf(msgs::DisenchantStart{.player = wire(ann->MPID), .kind = 7}),
       "CSoundManager:play3D 1007",
       true,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row leaves its character in state 5, so the starting state has to be set again.
    // Otherwise ann's disenchanting would begin as if she were casting already.
    c.who->_eState = c.state;
    run("calls = {}");
    recorder_.calls.clear();
    ASSERT_EQ(handleBytes(c.message), 0);
    EXPECT_EQ(noted("CSoundManager:"), std::vector<std::string>{c.sound});
    EXPECT_EQ(c.who->_eState, 5);
    // The state is 5 in either case, so only this count tells a cast newly started from one that
    // was already running. The noted name is the character's name, a dot and the action method's
    // name at index 27.
    EXPECT_EQ(scriptsNoted(c.who->Name + "." + client::characters::kActionMethodNames[27]).size(),
              c.casts ? 1u : 0u);
    EXPECT_EQ(portCalls(), c.bar);
  }
}

TEST_F(ItemTradeGameTest, TheProfessionRecordsGoToTheProfessionDialog) {
  npc("keeper", 30);
  // The port answers that a teacher is shown, so the learnt recipe is followed by openTeachList as
  // the last call.
  port_.teachShows = true;
  ASSERT_EQ(handle(msgs::ProfessionExp{.profession = 2, .value = 300}), 0);
  ASSERT_EQ(handle(msgs::ProfessionExpLimit{.profession = 2, .value = 900}), 0);
  ASSERT_EQ(handle(msgs::ProfessionSubType{.profession = 2, .value = 3}), 0);
  ASSERT_EQ(handle(msgs::ProfessionAddRecipe{.profession = 2, .recipe = 77}), 0);
  // Only the experience record refreshes the recipes and materials of the manufacture dialog. The
  // limit and the sub type each make a single call.
  EXPECT_EQ(portCalls(),
            (std::vector<std::string>{"port:setExp 2,300", "port:refreshManufactureRecipes",
                                      "port:refreshManufactureMaterials", "port:setExpLimit 2,900",
                                      "port:setSubType 2,3", "port:addRecipe 2,77",
                                      "port:openTeachList 1"}));
  EXPECT_EQ(port_.questLogRefreshes, 4) << "each record refreshes the NPCs' quests";
  // A recipe learnt while no teacher is shown opens no list.
  port_.teachShows = false;
  recorder_.calls.clear();
  ASSERT_EQ(handle(msgs::ProfessionAddRecipe{.profession = 2, .recipe = 78}), 0);
  EXPECT_EQ(portCalls(), std::vector<std::string>{"port:addRecipe 2,78"});
}

// No cancel comes between the rows, so from the second row on the start reaches a player whose
// stall is already open and has to replace the old name.
TEST_F(ItemTradeGameTest, AStallsNameKeepsAtMost45BytesAndAnEmptyOneIsTheDefault) {
  CClientCharPlayer* ann = player("ann", 7);
  // Only the player's name is filled in. The %d stays as it is in the default name, which is why
  // the first row expects "ann's stall %d".
  notices_.texts["STRING_STALL_NAME"] = "%s's stall %d";
  struct Case {
    // 45 bytes is the longest name kept whole. At 60 bytes the last 15 are cut off and the start
    // still succeeds.
    size_t size;
    std::string name;
  } cases[] = {
      {0, "ann's stall %d"},
      {1, "a"},
      {45, std::string(45, 'a')},
      {60, std::string(45, 'a')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    ASSERT_EQ(handle(msgs::StallStart{.player = wire(ann->MPID), .name = Bytes(c.size, 'a')}), 0);
    EXPECT_EQ(ann->_strStallName, c.name);
    EXPECT_EQ(ann->_eState, 10);
  }
  // Nobody has this id, so both the start and the cancel answer -1.
  EXPECT_EQ(handle(msgs::StallStart{.player = wire(bxMPID{99, 1})}), -1);
  EXPECT_EQ(handle(msgs::StallCancel{.player = wire(bxMPID{99, 1})}), -1);
}

TEST_F(ItemTradeGameTest, AStallsCloseAndSalesTellTheStallDialogsOfTheUsersSide) {
  CClientCharUser* me = user(1);
  CClientCharPlayer* ann = player("ann", 7);
  CClientCharPlayer* bob = player("bob", 8);
  ASSERT_EQ(handle(msgs::StallStart{.player = wire(me->MPID), .name = Bytes{'m'}}), 0);
  EXPECT_EQ(portCalls(), std::vector<std::string>{"port:setStallOpened 1"});
  // The buy dialog is made to show ann's stall, so her cancel has to hide it.
  port_.stallBuyShows = ann->MPID;
  recorder_.calls.clear();
  ASSERT_EQ(handle(msgs::StallStart{.player = wire(ann->MPID), .name = Bytes{'a'}}), 0);
  ASSERT_EQ(handle(msgs::StallCancel{.player = wire(ann->MPID)}), 0);
  EXPECT_TRUE(ann->_strStallName.empty());
  EXPECT_EQ(portCalls(), std::vector<std::string>{"port:hideStallBuy"})
      << "another's stall neither opens nor closes the user's";
  recorder_.calls.clear();
  // In a sale by the user the port gets the message's two numbers, then the buyer's 7 and the item
  // 900. In a purchase by the user the seller's 7 comes first, followed by 3 and 4.
  ASSERT_EQ(handle(msgs::StallSaleOut{.seller = wire(me->MPID),
                                      .buyer = wire(ann->MPID),
                                      .first = 1,
                                      .second = 2,
                                      .itemId = 900}),
            0);
  ASSERT_EQ(handle(msgs::StallSaleOut{
                .seller = wire(ann->MPID), .buyer = wire(me->MPID), .first = 3, .second = 4}),
            0);
  EXPECT_EQ(portCalls(),
            (std::vector<std::string>{"port:onSaleOut 1,2,7,900", "port:onBought 7,3,4"}));
  recorder_.calls.clear();
  // The user is neither seller nor buyer here, so the message is refused and no dialog hears of
  // it.
  EXPECT_EQ(handle(msgs::StallSaleOut{.seller = wire(ann->MPID), .buyer = wire(bob->MPID)}), -1);
  EXPECT_TRUE(portCalls().empty());
  EXPECT_EQ(handle(msgs::StallStartError{}), 0);
  EXPECT_EQ(notices_.shown.back(), "hint STRING_STALL_GOOD_ERROR");
  // The recorder was last emptied before the refused sale, so the single call expected below also
  // shows that the start error made no port call.
  ASSERT_EQ(handle(msgs::StallCancel{.player = wire(me->MPID)}), 0);
  EXPECT_EQ(portCalls(), std::vector<std::string>{"port:setStallOpened 0"});
}

}  // namespace
}  // namespace cvgame::world::test::crafting
