// The conversation with an NPC on the headless game object: the dialog
// text by NPC type, the fly point's line, renewing, the request 246, the
// text for an NPC or an item, the server's end of it, and an NPC's
// actions and coma.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "client/data/text_outputs.h"
#include "npc_fixture.h"

namespace cvgame::world::test {
namespace {

using client::characters::CClientCharNPC;
using client::characters::STATE_DIALOGNPC;
using cvgame::msg::Bytes;
namespace msg = cvgame::msg;

// Drives NPC conversations on a game object without a window, through user clicks, script calls
// and server messages, and checks what comes out of them: calls on the dialog port, requests to
// the server, log lines and the player's contact and state. Contact and state persist from one
// click to the next, so steps that need a fresh start put them back by hand. The recorders collect
// until cleared, which is why exact comparisons come after a clear. The helper here builds the
// expected conversation request, so the tests compare whole messages byte for byte.
Bytes conversation(const bxMPID& npc, uint8_t renew) {
  Bytes bytes;
  msg::encode(msg::NpcConversation{.npc = {{npc.key, npc.index}}, .renew = renew}, bytes);
  return bytes;
}

// The service line of each type, none for types without one, and no block
// at all for the scripted types 2 and 40; the scripts' extra text last.
TEST_F(NpcGameTest, TheDialogTextCarriesTheServiceLineOfTheNpcType) {
  // With LUA_CONTACT set the scripts take the click and supply the greeting. Without it the click
  // ends in the user's own contact, as a later test shows.
  run("LUA_CONTACT = true EXTRA = 'more'");
  struct Case {
    uint32_t type;
    // Null and empty differ: type 7 still gets the header block around an empty line,
    // "|c7||s1||\n", while type 2 gets no block at all.
    const char* line;  // null: no header block
  } cases[] = {
      {3, "<NPCTYPE_BANK>"},
      {12, "<NPCTYPE_NORMALTRADE>"},
      {15, "<NPCTYPE_WEAPONTRADE>"},
      {21, "<NPCTYPE_TEACHSKILL>"},
      {22, "<NPCTYPE_TEACHRECIPE>"},
      {39, "<NPCTYPE_BATTLEFIELD>"},
      {7, ""},
      {0, ""},
      {2, nullptr},
      {40, nullptr},
  };
  uint32_t key = 40;
  for (const Case& c : cases) {
    // The key rises with each case, so no two NPCs share an id: the first has key 40 and database
    // id 940, and its text begins "|c0|hello940".
    CClientCharNPC* npc = shopNpc("Tom", key, c.type, 900 + key);
    ++key;
    // The previous case left the player in STATE_DIALOGNPC; state 2 is one from which a contact is
    // allowed.
    me_->_eState = 2;
    recorder_.calls.clear();
    connection_.requests.clear();
    ASSERT_TRUE(game_->clickNPCSelectDialog(npc->MPID, false)) << c.type;
    std::string text = "|c0|hello" + std::to_string(npc->DBID);
    if (c.line != nullptr) text += std::string("|c7||s1|") + c.line + "|\n";
    // EXTRA follows the header block, or the greeting directly where there is no block: type 2
    // ends in "hello948more".
    text += "more";
    EXPECT_EQ(portCalls(),
              (std::vector<std::string>{"show dialog", "name [Tom]", "content " + text}))
        << c.type;
    EXPECT_EQ(me_->getCurrContactNPCMPID(), npc->MPID) << c.type;
    EXPECT_EQ(me_->_nContactNPCDBID, npc->DBID) << c.type;
    EXPECT_EQ(me_->_eState, STATE_DIALOGNPC) << c.type;
    // Fatal on a wrong count, because the next line indexes the first request.
    ASSERT_EQ(connection_.requests.size(), 1u) << c.type;
    EXPECT_EQ(connection_.requests[0].bytes, conversation(npc->MPID, 0)) << c.type;
    // Drops the contact, so that the next case cannot pass on an MPID or database id left over
    // from this one.
    me_->setContactNPC(bxMPID{}, 0);
  }
}

TEST_F(NpcGameTest, AnInactiveFlyPointAsksTheScriptsAndHasNoServiceLine) {
  zephrin::NPC_In_Map record{};
  // This is the number the scripts are asked about, hence "flyPointActive,3" below. The record is
  // found by the NPC's database id, 950, not by its key 40.
  record.nValue2 = 3;
  game_->m_mapNPCInfo[950] = record;
  CClientCharNPC* gate = shopNpc("Gate", 40, 25, 950);
  run("calls = {} LUA_CONTACT = true");
  ASSERT_TRUE(game_->clickNPCSelectDialog(gate->MPID, false));
  EXPECT_EQ(scriptsNoted("flyPointActive"), std::vector<std::string>{"flyPointActive,3"});
  ASSERT_FALSE(portCalls().empty());
  // An inactive point keeps the header block but with an empty line in it, unlike the scripted
  // types, which lose the block.
  EXPECT_EQ(portCalls().back(), "content |c0|hello950|c7||s1||\n");
  // Once active: the line and no script call.
  me_->activeFlyPoint(3);
  me_->_eState = 2;
  // Empties only the noted script calls; LUA_CONTACT stays true, so the second click takes the
  // same path as the first.
  run("calls = {}");
  recorder_.calls.clear();
  ASSERT_TRUE(game_->clickNPCSelectDialog(gate->MPID, false));
  EXPECT_TRUE(scriptsNoted("flyPointActive").empty());
  ASSERT_FALSE(portCalls().empty());
  EXPECT_EQ(portCalls().back(), "content |c0|hello950|c7||s1|<NPCTYPE_FLY_POINT>|\n");
  game_->m_mapNPCInfo.erase(950);
}

TEST_F(NpcGameTest, ARenewNeedsTheNpcInContactAndTheTalkingState) {
  CClientCharNPC* tom = shopNpc("Tom", 40, 2, 900);
  CClientCharNPC* ann = shopNpc("Ann", 41, 2, 901);
  contact(tom);
  // The first two cases each break one of the two conditions, so neither is enough alone: Tom is
  // in contact but the state is 2, then the state is right but the NPC is Ann.
  struct Case {
    CClientCharNPC* npc;
    int32_t state;
    bool renewed;
  } cases[] = {{tom, 2, false}, {ann, STATE_DIALOGNPC, false}, {tom, STATE_DIALOGNPC, true}};
  for (const Case& c : cases) {
    me_->_eState = c.state;
    connection_.requests.clear();
    log_.clear();
    EXPECT_EQ(game_->clickNPCSelectDialog(c.npc->MPID, true), c.renewed) << c.npc->Name;
    EXPECT_EQ(connection_.requests.size(), c.renewed ? 1u : 0u) << c.npc->Name;
    // A renewal sends the same request as an opening click, with the renew byte 1 instead of 0.
    if (c.renewed) EXPECT_EQ(connection_.requests[0].bytes, conversation(tom->MPID, 1));
    EXPECT_EQ(logged("[CGame::clickNPCSelectDialog]: Renew dialog, but contact NPC not last one! "
                     "or player state not STATE_DIALOGNPC! \r\n"),
              c.renewed ? 0u : 1u)
        << c.npc->Name;
  }
  // Not in view; refused by the state rule (the stall state).
  EXPECT_FALSE(game_->clickNPCSelectDialog(bxMPID{60, 2}, false));
  EXPECT_EQ(logged("[CGame::clickNPCSelectDialog]: NPC not find! \r\n"), 1u);
  me_->_eState = 10;
  EXPECT_FALSE(game_->clickNPCSelectDialog(ann->MPID, false));
  EXPECT_EQ(logged("[CGame::clickNPCSelectDialog]: IsCanContactNPC() return false! \r\n"), 1u);
}

// The user's contact refusals in their order, each with its hint.
TEST_F(NpcGameTest, AContactIsRefusedInTheStallByTheStateRuleAndInBattle) {
  std::vector<std::string> hints;
  // The callback holds a reference to the local list, so it must be taken out again before the
  // test ends.
  cvdata::GetTextOutputs().chatSystemLine = [&hints](const char*, const char* text) {
    hints.push_back(text);
  };
  CClientCharNPC* tom = shopNpc("Tom", 40, 2, 900);
  struct Case {
    int32_t state;
    uint8_t battling;
    const char* key;  // null: allowed
  } cases[] = {
      {10, 0, "FAILED_IN_STATE_STALL"},
      {5, 0, "FAILED_STATEERROR_CONTACT"},
      {2, 1, "FAILED_CONTACT_TARGETINBATTLE"},
      {2, 0, nullptr},
  };
  for (const Case& c : cases) {
    me_->_eState = c.state;
    tom->_bBattling = c.battling;
    hints.clear();
    // Allowed exactly when no key is given. The last case repeats state 2 with the battle flag
    // off, which shows that the flag alone caused the refusal before it.
    EXPECT_EQ(me_->IsCanContactNPC(tom), c.key == nullptr) << c.state;
    ASSERT_EQ(hints.size(), c.key != nullptr ? 1u : 0u) << c.state;
    if (c.key != nullptr) EXPECT_NE(hints[0].find(c.key), std::string::npos) << hints[0];
  }
  // No NPC is a plain refusal, not a precondition of the call.
  EXPECT_FALSE(me_->IsCanContactNPC(nullptr));
  cvdata::GetTextOutputs().chatSystemLine = nullptr;
}

// The script method: 1 for the NPC in contact; in reach the conversation
// opens; out of reach nothing is asked of the server.
TEST_F(NpcGameTest, NpcContactOpensTheConversationOnlyInReach) {
  CClientCharNPC* tom = shopNpc("Tom", 40, 2, 900);
  tom->setPosition(orvix::math::Vector3f(3, 0, 0));
  me_->setPosition(orvix::math::Vector3f(0, 0, 0));
  // The answer is 0 even though the conversation opens: 1 means the NPC was already in contact
  // when the call came.
  EXPECT_EQ(game_->NPCContact(tom, true), 0);
  ASSERT_EQ(connection_.requests.size(), 1u);
  EXPECT_EQ(connection_.requests[0].bytes, conversation(tom->MPID, 0));
  EXPECT_EQ(game_->NPCContact(tom, true), 1);
  // Still the one request from the first call: asking again for the NPC in contact sends nothing.
  EXPECT_EQ(connection_.requests.size(), 1u);
  // The script method answers a number; no NPC gives 0.
  EXPECT_EQ(evaluate("return g_pClientGame:NPCContact(nil, true)"), "0");
  // Without this the next call would find Tom already in contact, and the distance of 300 would
  // not be what is tested.
  me_->setContactNPC(bxMPID{}, 0);
  tom->setPosition(orvix::math::Vector3f(300, 0, 0));
  connection_.requests.clear();
  game_->NPCContact(tom, true);
  EXPECT_TRUE(connection_.requests.empty());
  EXPECT_EQ(me_->getCurrContactNPCMPID(), bxMPID{});
}

// Without a dialog port of the services the game's own answers: one line
// for each operation however often it is called.
TEST_F(NpcGameTest, TheDefaultPortNotesEachOperationOnce) {
  // The fixture's game goes first, so that the old and the new game object never exist side by
  // side.
  game_.reset();
  GameServices made = services();
  made.goodsLists = &lists_;
  made.notices = &notices_;
  game_ = std::make_unique<CGame>(made);
  // The same goods list arrives twice. It reaches all four operations below each time, so a count
  // of one shows that the second round stayed silent.
  for (int round = 0; round < 2; ++round)
    handle(msg::NpcGoodsListNormal{.npc = {{0, 0x80000000u}}, .goodsCount = 1, .listId = 3});
  for (const char* operation : {"setTitle", "setShopFlag", "setListID", "showToFront"})
    EXPECT_EQ(loggedStartingWith(std::string("[GameDialogPort] CDlgTradeNPC.") + operation +
                                 " is not there yet"),
              1u)
        << operation;
}

// Every operation of the NPC groups answers neutrally and writes its line
// on the first call only.
TEST_F(NpcGameTest, EachDefaultNpcOperationAnswersNeutrallyWithOneLine) {
  CClientCharNPC* tom = shopNpc("Tom", 40, 2, 900);
  const std::array<uint8_t, 11> skill{};
  const std::array<uint8_t, 8> recipe{};
  // The name in each case is the one its log line carries. Operations that return a value check
  // the neutral answer inside the call: false, 0 or an empty string.
  const DefaultPortCase cases[] = {
      {"CDlgTradeNPC.setTitle", [](GameDialogPort& port) { port.setTitle("x"); }},
      {"CDlgTradeNPC.shown", [](GameDialogPort& port) { EXPECT_FALSE(port.shopShown()); }},
      {"CDlgTradeNPC.getListID", [](GameDialogPort& port) { EXPECT_EQ(port.shopListId(), 0u); }},
      {"CDlgTradeNPC.waitingPage",
       [](GameDialogPort& port) { EXPECT_FALSE(port.shopWaitingPage()); }},
      {"CDlgTradeNPC.create", [](GameDialogPort& port) { port.createShop(); }},
      {"CDlgTradeNPC.setShopFlag", [](GameDialogPort& port) { port.setShopFlag(6); }},
      {"CDlgTradeNPC.setListID", [](GameDialogPort& port) { port.setShopListId(77); }},
      {"CDlgTradeNPC.showToFront", [](GameDialogPort& port) { port.showShopToFront(2); }},
      {"CDlgTradeNPC.openWithRepair", [](GameDialogPort& port) { port.openShopWithRepair(); }},
      {"CDlgTradeNPC.openWithoutRepair",
       [](GameDialogPort& port) { port.openShopWithoutRepair(); }},
      {"CDlgTradeNPC.refreshPage", [](GameDialogPort& port) { port.refreshShopPage(); }},
      {"CDlgNPC.show", [](GameDialogPort& port) { port.showNpcDialog(); }},
      {"CDlgNPC.closeDialog", [](GameDialogPort& port) { port.closeNpcDialog(); }},
      {"CDlgNPC.SetName", [](GameDialogPort& port) { port.SetName("x"); }},
      {"CDlgNPC.SetDlgContent", [](GameDialogPort& port) { port.SetDlgContent("x"); }},
      {"CDlgNPC.SetPortraitByLookID", [](GameDialogPort& port) { port.SetPortraitByLookID(2000); }},
      {"CQuestManage.getNPCHello",
       [](GameDialogPort& port) { EXPECT_EQ(port.getNPCHello(900), ""); }},
      {"CQuestManage.getNPCHelloS",
       [](GameDialogPort& port) { EXPECT_EQ(port.getNPCHelloS(900, 4, 5), ""); }},
      {"ChatBleb.show", [tom](GameDialogPort& port) { port.npcSays(*tom, "x"); }},
      {"CDlgTeachSkills.setTeachList",
       [&skill](GameDialogPort& port) {
         // A view of one entry over the local array, which outlives the calls because the cases
         // run inside this test.
         port.setTeachSkills({&skill, 1});
       }},
      {"CDlgTeachRecipes.setTeachList",
       [&recipe](GameDialogPort& port) {
         port.setTeachRecipes({&recipe, 1});
       }},
  };
  expectOneLineEach(cases);
}

// A trader the scripts do not take is the user's own contact: no text,
// the contact state and the user's request 246 (the NPC, the choice 0, 0).
TEST_F(NpcGameTest, ATraderTheScriptsDoNotTakeGoesToTheUsersOwnContact) {
  CClientCharNPC* tom = shopNpc("Tom", 40, 12, 900);
  EXPECT_TRUE(game_->clickNPCSelectDialog(tom->MPID, false));
  EXPECT_TRUE(portCalls().empty());
  EXPECT_EQ(me_->getCurrContactNPCMPID(), tom->MPID);
  EXPECT_EQ(me_->_eState, STATE_DIALOGNPC);
  ASSERT_EQ(connection_.requests.size(), 1u);
  // Twelve bytes, low byte first: 246 in two bytes, the NPC's key 40 and index 2 in four each,
  // then the two zero bytes of the choice.
  const std::vector<uint8_t> contact{246, 0, 40, 0, 0, 0, 2, 0, 0, 0, 0, 0};
  EXPECT_EQ(connection_.requests[0].bytes, contact);
}

// Choosing an NPC hides the user's stall dialog first, and only when it
// is shown.
TEST_F(NpcGameTest, ChoosingAnNpcHidesTheShownStallDialog) {
  CClientCharNPC* tom = shopNpc("Tom", 40, 12, 900);
  // The state and contact are not reset between the rounds, so the second click also shows that
  // choosing the NPC already in contact is accepted.
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "shown" : "hidden");
    port_.stallShows = shown;
    recorder_.calls.clear();
    EXPECT_TRUE(game_->clickNPCSelectDialog(tom->MPID, false));
    EXPECT_EQ(recorder_.count("port:hide stall"), shown ? 1u : 0u);
    EXPECT_TRUE(noted("CDlgStall").empty()) << "the stall is no call of the dialogs point";
  }
}

TEST_F(NpcGameTest, TheDialogTextOfAnItemOrAWrongContact) {
  CClientCharNPC* tom = shopNpc("Tom", 40, 2, 900);
  // An item: its name and the portrait 2000.
  me_->_cContactType = 1;
  // For an item the id is not compared with an NPC in contact; 31 only leads to the name "item31".
  EXPECT_TRUE(game_->LuaNPCDialog(31, "read me"));
  EXPECT_EQ(portCalls(), (std::vector<std::string>{"show dialog", "name [item31]", "portrait 2000",
                                                   "content read me"}));
  // An NPC whose id differs: refused, the contact cleared.
  contact(tom);
  recorder_.calls.clear();
  EXPECT_FALSE(game_->LuaNPCDialog(901, "x"));
  EXPECT_EQ(logged("[CGame::LuaNPCDialog]: player contact npc(900) != lua return npc(901)! \r\n"),
            1u);
  EXPECT_EQ(me_->getCurrContactNPCMPID(), bxMPID{});
  // The id is now the right one, yet the call fails, because the mismatch before it cleared the
  // contact.
  EXPECT_FALSE(game_->LuaNPCDialog(900, "x"));
  EXPECT_EQ(logged("[CGame::LuaNPCDialog]: player not contact npc! \r\n"), 1u);
  me_->_cContactType = 7;
  EXPECT_FALSE(game_->LuaNPCDialog(900, "x"));
  EXPECT_EQ(logged("[CGame::LuaNPCDialog]: contact type(7) error! \r\n"), 1u);
  // The recorder was last cleared before the first refusal, so this covers all three: none of them
  // touched the dialog.
  EXPECT_TRUE(portCalls().empty());
}

TEST_F(NpcGameTest, TheServerEndsOnlyTheConversationInContactAndSetsComas) {
  CClientCharNPC* tom = shopNpc("Tom", 40, 2, 900);
  contact(tom);
  // A close for another NPC counts as handled, with answer 0, but leaves the open dialog alone.
  EXPECT_EQ(handle(msg::NpcDialogClose{.npc = wire(bxMPID{41, 2})}), 0);
  EXPECT_EQ(portCount("close dialog"), 0u);
  const Bytes close = bytesOf(msg::NpcDialogClose{.npc = wire(tom->MPID)});
  // A message cut by one byte is refused with -1 before it has any effect, even though it names
  // the NPC in contact.
  EXPECT_EQ(handleBytes(Bytes(close.begin(), close.end() - 1)), -1);
  EXPECT_EQ(portCount("close dialog"), 0u);
  EXPECT_EQ(handleBytes(close), 0);
  EXPECT_EQ(portCount("close dialog"), 1u);
  EXPECT_EQ(handle(msg::NpcComa{.npc = wire(tom->MPID), .coma = 1}), 0);
  EXPECT_EQ(tom->_bComa, 1);
  EXPECT_EQ(handle(msg::NpcComa{.npc = wire(bxMPID{41, 2}), .coma = 0}), -1);
  // The value 0 differs from the coma already set, so a refused message that was applied anyway
  // would show in the last check.
  const Bytes coma = bytesOf(msg::NpcComa{.npc = wire(tom->MPID), .coma = 0});
  // The whole message has 11 bytes; one less and one more are both refused, so the length must
  // match exactly.
  for (size_t size : {size_t{10}, size_t{12}}) {
    Bytes changed(coma);
    changed.resize(size);
    EXPECT_EQ(handleBytes(changed), -1) << size;
  }
  EXPECT_EQ(tom->_bComa, 1);
}

// Each kind at its least length and one byte less; a walk to a point that
// is no world coordinate is refused.
TEST_F(NpcGameTest, AnNpcActionReadsTheFieldsOfItsKindOnly) {
  CClientCharNPC* tom = shopNpc("Tom", 40, 2, 900);
  // Indexed by kind. Kind 6 is the bare message of 11 bytes: two for the message number, eight for
  // the NPC and one for the kind. The other kinds add their own fields, such as 8 bytes for kind 3
  // and 12 for kind 4.
  const size_t least[] = {12, 43, 43, 19, 23, 39, 11};
  for (uint8_t kind = 0; kind <= 6; ++kind) {
    msg::NpcAction act{.npc = wire(tom->MPID), .kind = kind};
    const Bytes bytes = bytesOf(act);
    ASSERT_EQ(bytes.size(), least[kind]) << int(kind);
    EXPECT_EQ(handleBytes(bytes), 0) << int(kind);
    Bytes shorter(bytes.begin(), bytes.end() - 1);
    log_.clear();
    EXPECT_EQ(handleBytes(shorter), -1) << int(kind);
    // The line names the length received, not the one needed: for kind 6 it ends in "bad length
    // 10".
    EXPECT_EQ(logged("[GMA2C_NPC_ACTION] bad length " + std::to_string(shorter.size()) + "\r\n"),
              1u)
        << int(kind);
  }
  // An action for an unknown NPC answers 1, not the -1 that a coma for an unknown NPC gives.
  EXPECT_EQ(handle(msg::NpcAction{.npc = wire(bxMPID{41, 2}), .kind = 0}), 1);
  // Kind 3 speaks the second greeting.
  recorder_.calls.clear();
  EXPECT_EQ(handle(msg::NpcAction{.npc = wire(tom->MPID), .kind = 3, .speech = {4, 5}}), 0);
  EXPECT_EQ(portCalls(), std::vector<std::string>{"says Tom say900,4,5"});
  // A walk: the position (x, z, y) corrected only beyond 0.5.
  tom->setPosition(orvix::math::Vector3f(0, 0, 0));
  msg::NpcAction walk{.npc = wire(tom->MPID), .kind = 1, .speed = 2.0f};
  walk.target[0] = 10;
  walk.position[0] = 0.4f;
  EXPECT_EQ(handle(walk), 0);
  // The message said 0.4, which is within 0.5 of where Tom stands, so he is not moved.
  EXPECT_FLOAT_EQ(tom->_vPosition.x, 0.0f);
  // Three different values show the swapped order: 3, 4, 1 in the message must become x 3, y 1, z
  // 4.
  walk.position[0] = 3;
  walk.position[1] = 4;  // z
  walk.position[2] = 1;  // y
  EXPECT_EQ(handle(walk), 0);
  EXPECT_FLOAT_EQ(tom->_vPosition.x, 3.0f);
  EXPECT_FLOAT_EQ(tom->_vPosition.y, 1.0f);
  EXPECT_FLOAT_EQ(tom->_vPosition.z, 4.0f);
  // These are the kinds whose position is checked. Each is tried with a value that is no number
  // and with 2e6, which is finite, so a test for finiteness alone would not be enough.
  for (uint8_t kind : {uint8_t{1}, uint8_t{2}, uint8_t{5}}) {
    msg::NpcAction bad{.npc = wire(tom->MPID), .kind = kind};
    bad.position[1] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(handle(bad), -1) << int(kind);
    msg::NpcAction far{.npc = wire(tom->MPID), .kind = kind};
    far.position[0] = 2e6f;
    EXPECT_EQ(handle(far), -1) << int(kind);
  }
  msg::NpcAction turn{.npc = wire(tom->MPID), .kind = 4};
  turn.direction[0] = std::numeric_limits<float>::infinity();
  EXPECT_EQ(handle(turn), -1);
  // Tom still stands where the last accepted walk put him; none of the refused messages moved him.
  EXPECT_FLOAT_EQ(tom->_vPosition.x, 3.0f);
}

}  // namespace
}  // namespace cvgame::world::test
