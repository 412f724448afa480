// Trades and gifts on the headless game object: the user's trade request
// refused at each of its steps, sent when near and walked to when far (by
// a team member only with its captain near the target);
// another player's request with its box, the blacklist's refusal and the
// trade's start; the user's gift refused at each step, with a locked item,
// and a proposal item; another player's gift over counts and gold, from a
// blacklisted giver, of an unknown item.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/characters/char_teams.h"
#include "client/game/messages/trade_messages.h"
#include "item_trade_fixture.h"
#include "zephrin/team_manager.h"

namespace cvgame::world::test::trades {
namespace {

using cvgame::msg::Bytes;
namespace msgs = cvgame::msg;
using orvix::engine::CMsgBox;
using orvix::math::Vector3f;

// The bit in _nPlayerSwitch that lets others ask for a trade. Team requests use a different bit,
// so the two can be switched separately.
constexpr uint64_t kAcceptsTrades = 0x04;

class TradeTest : public ItemTradeGameTest {
 protected:
  // Ann stands 5 units from the user, idle and open to trades. This is near enough to ask at once,
  // so a test has to change something to get a refusal or a walk.
  void SetUp() override {
    ItemTradeGameTest::SetUp();
    me_ = user(1);
    ann_ = player("ann", 7);
    ann_->_vPosition = Vector3f(5, 0, 0);
    ann_->_nPlayerSwitch = kAcceptsTrades;
    recorder_.calls.clear();
  }
  std::vector<std::string> hints() const {
    std::vector<std::string> out;
    // Only plain hints are kept and their prefix is dropped. Lines that start with "hintM " do not
    // match, because the fifth character must be a space.
    for (const std::string& line : notices_.shown)
      if (line.rfind("hint ", 0) == 0) out.push_back(line.substr(5));
    return out;
  }
  CClientCharUser* me_ = nullptr;
  CClientCharPlayer* ann_ = nullptr;
};

TEST_F(TradeTest, ATradeRequestIsRefusedAtEachStepWithItsHint) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    const char* hint;  // null: none
    // Set by one case only, where requestTrade gets a null pointer. The answer is the hint for a
    // busy target, not a crash.
    bool noTarget = false;
  } cases[] = {
      {"a running trade", [this] { me_->_bTradeFlag = 1; }, nullptr},
      {"the user's stall", [this] { me_->_eState = 10; }, "FAILED_IN_STATE_STALL"},
      {"the user's state", [this] { me_->_eState = 5; }, "TRADE_INVALID_STATE"},
      {"the user in battle", [this] { me_->_bBattling = 1; }, "TRADE_INVALID_IN_BATTLE"},
      {"no target", [] {}, "TARGET_BUSY_NOW", true},
      {"the target's state", [this] { ann_->_eState = 5; }, "TARGET_BUSY_NOW"},
      {"the target in battle", [this] { ann_->_bBattling = 1; }, "TRADE_INVALID_TARGET_IN_BATTLE"},
      {"the target's switch", [this] { ann_->_nPlayerSwitch = 0; }, "TRADE_SWITCH_IS_OFF"},
      {"the scripts say no", [this] { run("CAN_TRADE = false"); }, nullptr},
      {"far, and the user may not walk",
       [this] {
         // Both changes are needed: 12 units is too far to ask directly, and the emptied row takes
         // away the moves allowed from state 2. With the row in place the user would walk there
         // and the request would return true.
         ann_->_vPosition = Vector3f(12, 0, 0);
         run("STATE.EntityFSM[2] = {}");
       },
       "TRADEPLAYER_OVERDISTANCE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts again from a pair that could trade, so only its own change can cause the
    // refusal. The state table and the script's answer live in Lua and have to be restored as
    // well.
    me_->_bTradeFlag = 0;
    me_->_eState = 2;
    me_->_bBattling = 0;
    ann_->_eState = 2;
    ann_->_bBattling = 0;
    ann_->_nPlayerSwitch = kAcceptsTrades;
    ann_->_vPosition = Vector3f(5, 0, 0);
    run("CAN_TRADE = true; STATE.EntityFSM[2] = {[2] = 2}");
    notices_.shown.clear();
    c.arrange();
    // Two refusals show no hint, a trade already running and the script's no, so the empty list is
    // as much a part of the expectation as the keys.
    EXPECT_FALSE(game_->requestTrade(c.noTarget ? nullptr : ann_));
    EXPECT_EQ(hints(),
              c.hint != nullptr ? std::vector<std::string>{c.hint} : std::vector<std::string>{});
    EXPECT_TRUE(connection_.requests.empty());
  }
}

TEST_F(TradeTest, ANearTargetIsAskedAndAFarOneWalkedToWithTheTradeRemembered) {
  ASSERT_TRUE(game_->requestTrade(ann_));
  // A near target gets the request at once. The script is asked with both names first, and the
  // automatic walk is switched off so that the user stays within reach.
  EXPECT_EQ(requests(),
            std::vector<std::vector<uint8_t>>{wireOf(msgs::TradeAsk{.target = wire(ann_->MPID)})});
  EXPECT_EQ(hints(), std::vector<std::string>{"TRADEPLAYER_APPLY_OK"});
  EXPECT_EQ(scriptsNoted("canTrade"), std::vector<std::string>{"canTrade,me,ann"});
  EXPECT_EQ(noted("CDlgMap:setAutoMoveState"),
            std::vector<std::string>{"CDlgMap:setAutoMoveState 0"});
  // 12 units away: the user walks and nothing is sent.
  connection_.requests.clear();
  notices_.shown.clear();
  ann_->_vPosition = Vector3f(12, 0, 0);
  // True here means only that the request was taken up. Nothing has been sent yet, which the empty
  // request list below confirms.
  ASSERT_TRUE(game_->requestTrade(ann_));
  EXPECT_TRUE(connection_.requests.empty());
  EXPECT_TRUE(hints().empty());
  EXPECT_EQ(noted("walk "), std::vector<std::string>{"walk 12 5.000000"});
  // The action, the target's id and its kind are stored together, so that the trade can be taken
  // up again once the walk is over.
  EXPECT_EQ(me_->_nPendingAction, 3);
  EXPECT_EQ(me_->_mpidPendingTarget, ann_->MPID);
  EXPECT_EQ(me_->_nPendingTargetKind, client::characters::CHARTYPE_PLAYER);
  // A failing script lets the request go on.
  connection_.requests.clear();
  // Ann has to be near again, otherwise the request would turn into another walk and the script
  // error could not be shown to let the message through.
  ann_->_vPosition = Vector3f(5, 0, 0);
  run("CallBack.canTrade = function() error('no') end");
  ASSERT_TRUE(game_->requestTrade(ann_));
  EXPECT_EQ(connection_.requests.size(), 1u);
  EXPECT_EQ(loggedStartingWith("[LUA]error occurred when call CGame::requestTrade"), 1u);
}

// A team member other than the captain walks to a far target only when
// its captain is in view within 10 units of the target.
TEST_F(TradeTest, AMemberWalksToAFarTargetOnlyWithItsCaptainNearTheTarget) {
  zephrin::TeamManager_Local teams;
  const bxMPID team{0x10, 0x20};
  zephrin::TeamMember member;
  member._mpidTeam = team;
  // Both members carry the same team id. The one with database id 70 takes place 0, the captain's,
  // and 71 takes place 1, which the user is given below.
  for (const auto& [place, dbid] : {std::pair<uint8_t, uint32_t>{0, 70}, {1, 71}}) {
    member._cIndex = place;
    member._nDBID = dbid;
    ASSERT_TRUE(teams.addTeamMember(&member));
  }
  client::characters::setCharTeamManager(&teams);
  // The manager is a local variable reached through a global pointer. This guard is declared after
  // it and so destroyed before it, which clears the pointer while the manager still exists, even
  // when an ASSERT leaves the test early.
  struct Unset {
    ~Unset() { client::characters::setCharTeamManager(nullptr); }
  } unset;
  me_->_mpidTeamLocal = teams._mapTeamLocal.at(team);
  me_->_cTeamIndex = 1;
  ann_->_vPosition = Vector3f(30, 0, 0);
  CClientCharPlayer* captain = player("cap", 9);
  // The id ties this character to the record at place 0. Without it the captain would count as not
  // in view.
  captain->setDBID(70);
  struct Case {
    const char* name;
    Vector3f captainAt;
    uint8_t captainPlace;
    bool walks;
  } cases[] = {
      {"the captain beside the target", Vector3f(25, 0, 0), 0, true},
      {"the captain far from the target", Vector3f(0, 0, 0), 0, false},
      {"the captain not in view", Vector3f(25, 0, 0), 2, false},
      {"the user is the captain", Vector3f(0, 0, 0), 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    captain->_vPosition = c.captainAt;
    // The captain's place is changed in the record while both members stay where they are, which
    // covers all four situations with a single team.
    teams.getTeam(me_->_mpidTeamLocal)->_cCaptain = c.captainPlace;
    notices_.shown.clear();
    recorder_.calls.clear();
    EXPECT_EQ(game_->requestTrade(ann_), c.walks);
    EXPECT_EQ(noted("walk ").size(), c.walks ? 1u : 0u);
    EXPECT_EQ(hints(), c.walks ? std::vector<std::string>{}
                               : std::vector<std::string>{"TRADEPLAYER_OVERDISTANCE"});
    EXPECT_TRUE(connection_.requests.empty());
  }
}

TEST_F(TradeTest, ATradeRequestAsksByNameAndABlacklistedOneIsRefusedWithoutABox) {
  notices_.texts["TRADEPLAYER_REQUEST"] = "%s asks to trade with you.";
  ASSERT_EQ(handle(msgs::TradeRequest{.requester = wire(ann_->MPID)}), 0);
  ASSERT_EQ(CMsgBox::openBoxes().size(), 1u);
  CMsgBox* box = CMsgBox::openBoxes().front();
  EXPECT_EQ(textOf(box), "ann asks to trade with you.");
  // The port is given the same box the user sees, so the request's box can be reached through it
  // later.
  EXPECT_EQ(port_.requestBox, box);
  box->onOk();
  EXPECT_EQ(requests(), std::vector<std::vector<uint8_t>>{
                            wireOf(msgs::TradeAnswer{.answer = 1, .requester = wire(ann_->MPID)})});
  // Blacklisted: 173 with 0 at once, no box.
  connection_.requests.clear();
  run("BLACKLISTED.ann = true");
  ASSERT_EQ(handle(msgs::TradeRequest{.requester = wire(ann_->MPID)}), 0);
  // The list is empty, so the box from the first request went away when it was answered and the
  // second request opened none. The refusal goes out by itself with answer 0.
  EXPECT_TRUE(CMsgBox::openBoxes().empty());
  EXPECT_EQ(requests(), std::vector<std::vector<uint8_t>>{
                            wireOf(msgs::TradeAnswer{.answer = 0, .requester = wire(ann_->MPID)})});
  // No requester: nothing.
  connection_.requests.clear();
  // A requester not in view and an all-zero id are both handled with 0. Without a character there
  // is nobody to name or to answer.
  EXPECT_EQ(handle(msgs::TradeRequest{.requester = wire(bxMPID{99, 1})}), 0);
  EXPECT_EQ(handle(msgs::TradeRequest{}), 0);
  EXPECT_TRUE(CMsgBox::openBoxes().empty());
  EXPECT_TRUE(connection_.requests.empty());
}

TEST_F(TradeTest, TheTradesStartPreparesTheDialogAndSetsTheTradeFlag) {
  // An unknown partner is no error, but the flag must stay 0: if it were set, every later trade
  // request would be blocked with no dialog to end it.
  ASSERT_EQ(handle(msgs::TradeStart{.partner = wire(bxMPID{99, 1})}), 0);
  EXPECT_EQ(me_->_bTradeFlag, 0);
  ASSERT_EQ(handle(msgs::TradeStart{.partner = wire(ann_->MPID)}), 0);
  // The dialog is prepared with both partners before it is shown.
  EXPECT_EQ(portCalls(),
            (std::vector<std::string>{"port:prepareTrade me ann 7", "port:showPlayerTrade"}));
  EXPECT_EQ(me_->_bTradeFlag, 1);
  EXPECT_FALSE(game_->requestTrade(ann_)) << "a running trade asks nothing";
}

TEST_F(TradeTest, AGiftIsRefusedAtEachStepWithItsHint) {
  zephrin::Item gem;
  gem.nID = 8001;
  // Slot 4 holds an item that may be given away, so each refusal below comes from the arranged
  // step and not from a missing or untradable item.
  port_.pickedSlot = 4;
  port_.slotItems[4] = gem;
  items_[8001].flags = 0x04;
  struct Case {
    const char* name;
    std::function<void()> arrange;
    const char* hint;
  } cases[] = {
      {"the user prays", [this] { me_->_eState = 13; }, "CAN_NOT_GIVE_WHEN_PRAY"},
      {"the user in battle", [this] { me_->_bBattling = 1; }, "CAN_NOT_GIVE_WHEN_BATTLE"},
      {"the target prays", [this] { ann_->_eState = 13; }, "CAN_NOT_GIVE_WHEN_TARGET_PRAY"},
      {"the target in battle", [this] { ann_->_bBattling = 1; }, "CAN_NOT_GIVE_WHEN_TARGET_BATTLE"},
      {"a bound item", [this] { run("BIND = 260"); }, "GIVE_ITEM_BINDEDNOTGIVE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // State, battle flag and bind value are reset together, because they are checked one after
    // another and a leftover from an earlier case would show the wrong hint.
    me_->_eState = ann_->_eState = 2;
    me_->_bBattling = ann_->_bBattling = 0;
    run("BIND = 0");
    notices_.shown.clear();
    recorder_.calls.clear();
    c.arrange();
    EXPECT_FALSE(game_->Give(ann_));
    EXPECT_EQ(hints(), std::vector<std::string>{c.hint});
    // A refused gift must not open the dialog at all. This differs from an item that cannot be
    // given, where the dialog opens empty.
    EXPECT_TRUE(portCalls().empty());
  }
  EXPECT_FALSE(game_->Give(me_)) << "never to the user";
}

TEST_F(TradeTest, AGiftOpensTheGiveDialogWithTheItemOnlyWhenItMayGo) {
  zephrin::Item gem;
  gem.nID = 8001;
  port_.slotItems[4] = gem;
  struct Case {
    const char* name;
    uint8_t picked;
    bool locked;
    uint32_t flags;
    bool scriptsAllow;
    // The two numbers are ann's id and the slot. 255 stands for no slot: the dialog still opens,
    // so gold can be given, but without the picked item.
    const char* opened;
  } cases[] = {
      {"a tradable item", 4, false, 0x04, true, "port:openGive 7,4"},
      {"a locked item", 4, true, 0x04, true, "port:openGive 7,255"},
      {"an untradable item", 4, false, 0, true, "port:openGive 7,255"},
      {"the scripts keep it", 4, false, 0x04, false, "port:openGive 7,255"},
      {"no item picked", 255, false, 0x04, true, "port:openGive 7,255"},
      {"an empty slot", 6, false, 0x04, true, "port:openGive 7,255"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    port_.pickedSlot = c.picked;
    port_.lockedSlots.clear();
    if (c.locked) port_.lockedSlots[c.picked] = true;
    items_[8001].flags = c.flags;
    run(c.scriptsAllow ? "CAN_ITEM_TRADE = true" : "CAN_ITEM_TRADE = false");
    recorder_.calls.clear();
    // True in all six cases, since the dialog opens each time. Whether the item came along can be
    // seen only from the slot passed to the port.
    EXPECT_TRUE(game_->Give(ann_));
    EXPECT_EQ(portCalls(), std::vector<std::string>{c.opened});
  }
  // A bind value is a signed byte: 260 is 4 and refuses, -252 too.
  port_.lockedSlots.clear();
  port_.pickedSlot = 4;
  items_[8001].flags = 0x04;
  run("CAN_ITEM_TRADE = true; BIND = -252");
  EXPECT_FALSE(game_->Give(ann_));
}

TEST_F(TradeTest, AProposalItemCallsTheMarriageScriptInsteadOfTheDialog) {
  zephrin::Item ring;
  ring.nID = 8100;
  port_.pickedSlot = 2;
  port_.slotItems[2] = ring;
  items_[8100].flags = 0x04;
  // The function and its value sit at the same index, 3, and mark the item as one for a proposal.
  // Both must be set for Give to take the marriage path.
  items_[8100].functionId[3] = 64;
  items_[8100].valueY[3] = 1;
  ASSERT_TRUE(game_->Give(ann_));
  EXPECT_TRUE(portCalls().empty());
  // The script receives the slot and the target's name, not the item, and the gift dialog is left
  // out entirely.
  EXPECT_EQ(scriptsNoted("proposal"), std::vector<std::string>{"proposal,2,ann"});
}

TEST_F(TradeTest, AGiftsTextFollowsTheCountAndTheGold) {
  // Three texts cover an item alone, gold alone and both together. A count of 1 with 500 gold uses
  // the third, a count of 0 with 500 gold the second, and with neither there is no text, so the
  // handler returns -1.
  notices_.texts = {{"GIVE_ITEM", "%s: %s x%d"},
                    {"GIVE_GOLD", "%s: %s"},
                    {"GIVE_ITEM_GOLD", "%s: %s x%d and %s"}};
  struct Case {
    int32_t count;
    int32_t gold;
    int result;
    const char* text;  // null: no box
  } cases[] = {
      {1, 0, 0, "ann: item8001 x1"},
      {1, 500, 0, "ann: item8001 x1 and money500"},
      {0, 0, -1, nullptr},
      {0, 500, 0, "ann: money500"},
      {-2, 0, 0, "ann: item8001 x-2"},
      {-2, 500, -1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " x " + std::to_string(c.gold));
    // Each box is cancelled and its answer recorded, so the list is emptied to let every case
    // compare exactly one request.
    connection_.requests.clear();
    EXPECT_EQ(handle(msgs::ItemGive{
                  .giver = wire(ann_->MPID), .itemId = 8001, .count = c.count, .gold = c.gold}),
              c.result);
    if (c.text == nullptr) {
      EXPECT_TRUE(CMsgBox::openBoxes().empty());
      continue;
    }
    ASSERT_EQ(CMsgBox::openBoxes().size(), 1u);
    EXPECT_EQ(textOf(CMsgBox::openBoxes().front()), c.text);
    // Cancelling sends answer 0 to the giver. It also closes the box, so the next case again finds
    // only its own.
    CMsgBox::openBoxes().front()->onCancel();
    EXPECT_EQ(requests(), std::vector<std::vector<uint8_t>>{
                              wireOf(msgs::GiftAnswer{.answer = 0, .giver = wire(ann_->MPID)})});
  }
}

TEST_F(TradeTest, AGiftOfAnUnknownItemIsNamedByTheDefaultRecordAndABlacklistedGiverGetsNothing) {
  notices_.texts = {{"GIVE_ITEM", "%s: %s x%d"}};
  // No data is set for this item id, unlike 8001 in the other tests. The gift is still shown,
  // under the name that the default record gives.
  ASSERT_EQ(handle(msgs::ItemGive{.giver = wire(ann_->MPID), .itemId = 4040, .count = 1}), 0);
  ASSERT_EQ(CMsgBox::openBoxes().size(), 1u);
  EXPECT_EQ(textOf(CMsgBox::openBoxes().front()), "ann: item4040 x1");
  CMsgBox::openBoxes().front()->onOk();
  connection_.requests.clear();
  run("BLACKLISTED.ann = true");
  EXPECT_EQ(handle(msgs::ItemGive{.giver = wire(ann_->MPID), .itemId = 4040, .count = 1}), 0);
  EXPECT_TRUE(CMsgBox::openBoxes().empty());
  // A blacklisted giver gets no answer at all, while a blacklisted trade request is refused with
  // one. The result is 0 in both cases.
  EXPECT_TRUE(connection_.requests.empty());
  // A giver who is not in view is an error here, with -1 and one log line, whereas a missing trade
  // requester is passed over with 0.
  EXPECT_EQ(handle(msgs::ItemGive{.giver = wire(bxMPID{99, 1}), .count = 1}), -1);
  EXPECT_EQ(logged("[CGame::OnA2CPlayerGive]Can't find giver id=99. \n"), 1u);
}

}  // namespace
}  // namespace cvgame::world::test::trades
