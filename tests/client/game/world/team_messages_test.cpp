// The game object's team messages on the headless game: the user's request
// to join a team refused at each step and sent to a captain; another
// player's request with its box, its numbers and its answers, and the
// blacklist's silence; a team created, a player's team information, a
// member added or gone, a new name, the result codes and a member's hit
// points, with the records the team manager does not hold; the clicks on
// the team labels; the team operations' neutral defaults.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "client/game/messages/team_request_messages.h"
#include "team_marriage_fixture.h"

namespace cvgame::world::test::teams {
namespace {

namespace msgs = cvgame::msg;
using orvix::engine::CMsgBox;
using Lines = std::vector<std::string>;

// The bit tested in _nPlayerSwitch for join requests. SetUp gives it to ann so that a request
// fails only for what a test arranges; with the whole switch at 0 the hint is TEAM_SWITCH_OFF.
constexpr uint64_t kAcceptsTeamRequests = 0x02;
const bxMPID kTeamId{70, 1};

// The encoded bytes serve two purposes: they are the expected value when a sent request is
// compared, and the raw material for messages made one byte too long or cut short.
template <typename Message>
std::vector<uint8_t> wireOf(const Message& message) {
  msgs::Bytes bytes;
  msgs::encode(message, bytes);
  return bytes;
}

class GameTeamMessagesTest : public TeamMarriageGameTest {
 protected:
  // The base fixture must be up before characters can be made. clearSeen comes last so that
  // whatever the setup itself caused to be noted is not counted by a test.
  void SetUp() override {
    TeamMarriageGameTest::SetUp();
    me_ = user(1);
    ann_ = player("ann", 7);
    bob_ = player("bob", 8);
    ann_->_nPlayerSwitch = kAcceptsTeamRequests;
    clearSeen();
  }
  // The message cut to the length, handled.
  template <typename Message>
  int handleCut(const Message& message, size_t length) {
    // The message is encoded whole and then shortened, so the bytes that remain are valid and only
    // the length is wrong. The length must be below the full size, because a larger one would pad
    // the message with zeros instead of cutting it.
    msgs::Bytes bytes = wireOf(message);
    bytes.resize(length);
    return handleBytes(bytes);
  }
  CClientCharUser* me_ = nullptr;
  CClientCharPlayer* ann_ = nullptr;
  CClientCharPlayer* bob_ = nullptr;
};

TEST_F(GameTeamMessagesTest, AJoinRequestIsRefusedAtEachStepWithItsHint) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    const char* hint;  // null: none
    // No case sets this, so each one expects TeamRequest to return false. That holds for the
    // script's refusal too, which shows no hint.
    bool result = false;
  } cases[] = {
      {"the user not idle", [this] { me_->_eState = 4; }, "PLAYER_NOT_IDLE"},
      {"the user in a team",
       [this] {
         // This team has an id other than kTeamId and holds only the user, so the refusal can come
         // only from the user's own membership and not from ann's team.
         team(bxMPID{71, 1}, {{0, me_}});
       },
       "TEAM_ALREADYINTEAM"},
      {"the target without a team", [] {}, "TEAM_TARGET_NOTEAM"},
      {"the target not the captain",
       [this] {
         // Bob takes place 0 and ann place 1. She has a team but does not lead it, and the answer
         // is the same hint as for a target with no team at all.
         team(kTeamId, {{0, bob_}, {1, ann_}});
       },
       "TEAM_TARGET_NOTEAM"},
      {"the target at place 5",
       [this] {
         team(kTeamId, {{0, ann_}});
         // The record is built properly with ann at place 0 and only her own index is then
         // changed, so that the character and the record disagree. Index 5 lies past the last
         // place of a full team of five.
         ann_->_cTeamIndex = 5;
       },
       "TEAM_TARGET_NOTEAM"},
      {"the target's switch off",
       [this] {
         team(kTeamId, {{0, ann_}});
         ann_->_nPlayerSwitch = 0;
       },
       "TEAM_SWITCH_OFF"},
      {"the scripts say no",
       [this] {
         team(kTeamId, {{0, ann_}});
         run("CAN_JOIN = false");
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one fixture, so what an earlier case left must be undone first: team ids,
    // places, team records, the user's state, ann's switch and the script's answer. Without this,
    // the team made for the second case would refuse all the later ones.
    for (CClientCharBase* one :
         {static_cast<CClientCharBase*>(me_), static_cast<CClientCharBase*>(ann_),
          static_cast<CClientCharBase*>(bob_)}) {
      one->setTeamMPID(bxMPID{});
      one->_cTeamIndex = 0;
    }
    for (const bxMPID& id : {kTeamId, bxMPID{71, 1}}) teams_.removeTeam(id);
    me_->_eState = 2;
    ann_->_nPlayerSwitch = kAcceptsTeamRequests;
    run("CAN_JOIN = true");
    c.arrange();
    // Cleared after the arrangement and just before the call, so that the hints compared below
    // come from TeamRequest alone.
    clearSeen();
    EXPECT_EQ(game_->TeamRequest(ann_), c.result);
    EXPECT_EQ(shown(), c.hint != nullptr ? Lines{std::string("hint ") + c.hint} : Lines{});
    // A refused request must leave an automatic walk running. Only a request that is really sent
    // switches it off, as the next test shows.
    EXPECT_TRUE(noted("CDlgMap:setAutoMoveState").empty());
  }
}

TEST_F(GameTeamMessagesTest, AJoinRequestToACaptainGoesOutAndStopsTheWalk) {
  // With ann at place 0 and bob beside her, the target is a captain and the user has no team, so
  // every local check passes and the script is asked last.
  team(kTeamId, {{0, ann_}, {1, bob_}});
  EXPECT_TRUE(game_->TeamRequest(ann_));
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(scriptsNoted("canJoinTeam"), Lines{"canJoinTeam,ann"});
  EXPECT_EQ(noted("CDlgMap:setAutoMoveState"), Lines{"CDlgMap:setAutoMoveState 0"});
  // A failing script lets the request go on.
  clearSeen();
  run("CallBack.canJoinTeam = function() error('no') end");
  EXPECT_TRUE(game_->TeamRequest(ann_));
  EXPECT_EQ(loggedStartingWith("[LUA]error occurred when call CGame::TeamRequest"), 1u);
  EXPECT_EQ(noted("CDlgMap:setAutoMoveState").size(), 1u);
  // A field that is no function is logged and the request goes on.
  clearSeen();
  // The log names the Lua type number: 3 is LUA_TNUMBER, the type of the 5 stored here. Such a
  // field is passed over without being called, so it cannot block the request.
  run("CallBack.canJoinTeam = 5");
  EXPECT_TRUE(game_->TeamRequest(ann_));
  EXPECT_EQ(loggedStartingWith("[CGame::TeamRequest]: nObjType(3) is not"), 1u);
  // The user itself: true, nothing asked.
  clearSeen();
  // Asking oneself returns true before the walk is touched, so a true result alone does not prove
  // that a request went out.
  EXPECT_TRUE(game_->TeamRequest(me_));
  EXPECT_TRUE(noted("CDlgMap:setAutoMoveState").empty());
  EXPECT_TRUE(game_->stopUserMove());
}

TEST_F(GameTeamMessagesTest, ARequestToJoinTheUsersTeamAsksWithTheRequestersNumbers) {
  notices_.texts = {{"TEAM_REQUEST2JOIN_SYS", "%s asks to join your team."},
                    {"STRING_PRO_LVL", "Level: "},
                    {"STUDENT_NUMBER", "No. %d-%s-%d-%d"}};
  // The digits are split for the number line: 123456789 gives 2345, then 67, then 89. The leading
  // 1 is dropped, because only the last eight digits are used, and the class name stands between
  // the first group and the second.
  ann_->setDBID(123456789);
  ann_->setLevel(30);
  ann_->setClasses(3);
  // The message carries only the requester's id. Name, level, class and number are read from the
  // character in view, which is why they are set on ann beforehand.
  ASSERT_EQ(handle(msgs::TeamRequest{.requester = wire(ann_->MPID)}), 0);
  ASSERT_EQ(CMsgBox::openBoxes().size(), 1u);
  EXPECT_EQ(textOf(CMsgBox::openBoxes().front()),
            "ann asks to join your team.\nLevel: (30) No. 2345-job3-67-89");
  // The request is also announced twice as a hint, once under each key, and this happens when the
  // box opens and not when it is answered.
  EXPECT_EQ(shown(), (Lines{"hintM TEAM_REQUEST2JOIN|ann|ann", "hintM TEAM_REQUEST2JOIN_SYS|ann"}));
  CMsgBox::openBoxes().front()->onOk();
  // The same request is handled again to get a second box for the other answer. The recorded
  // requests are not cleared between the two, so the comparison below sees code 44 for OK followed
  // by 45 for cancel.
  ASSERT_EQ(handle(msgs::TeamRequest{.requester = wire(ann_->MPID)}), 0);
  CMsgBox::openBoxes().front()->onCancel();
  EXPECT_EQ(requests(), (std::vector<std::vector<uint8_t>>{
                            wireOf(msgs::TeamAnswer{.requester = wire(ann_->MPID), .code = 44}),
                            wireOf(msgs::TeamAnswer{.requester = wire(ann_->MPID), .code = 45})}));
  EXPECT_EQ(requests()[0].size(), 12u);
}

TEST_F(GameTeamMessagesTest, ABlacklistedAMissingOrACutRequesterGetsNoBoxAndNoAnswer) {
  // The script stub looks the name up in this table. A blacklisted requester is dropped with
  // result 0, so the message counts as handled although the user sees nothing and the requester
  // gets no refusal.
  run("BLACKLISTED.ann = true");
  EXPECT_EQ(handle(msgs::TeamRequest{.requester = wire(ann_->MPID)}), 0);
  EXPECT_EQ(scriptsNoted("IsInBlackList"), Lines{"IsInBlackList,ann"});
  EXPECT_EQ(handle(msgs::TeamRequest{.requester = wire(bxMPID{99, 1})}), 0);
  // The length must match exactly: one byte too many fails with -1 just as a cut message does. A
  // requester who is simply not in view is no error and gives 0.
  msgs::Bytes longer = wireOf(msgs::TeamRequest{.requester = wire(bob_->MPID)});
  longer.push_back(0);
  EXPECT_EQ(handleBytes(longer), -1);
  EXPECT_EQ(handleCut(msgs::TeamRequest{.requester = wire(bob_->MPID)}, 9), -1);
  EXPECT_TRUE(CMsgBox::openBoxes().empty());
  EXPECT_TRUE(shown().empty());
  EXPECT_TRUE(connection_.requests.empty());
}

TEST_F(GameTeamMessagesTest, ATeamCreatedClearsItsNameGivesTheLabelAndInvitesForTheUsersTeam) {
  zephrin::Team* record = team(kTeamId, {{0, me_}});
  // An old name is put in first, so that the empty name checked below proves the handler cleared
  // the record and did not just find it empty.
  record->setName("old name");
  ASSERT_EQ(handle(msgs::PlayerTeamCreate{.creator = wire(me_->MPID), .team = wire(kTeamId)}), 0);
  EXPECT_STREQ(record->getName(), "");
  EXPECT_EQ(noted("labels"), Lines{"labels me teamLabel"});
  EXPECT_EQ(shown(), Lines{"hint TEAM_CREATE"});
  EXPECT_EQ(scriptsNoted("Invite2Team"), Lines{"Invite2Team"});
  // The map holds the manager's own record by pointer. A change made through either side is
  // therefore seen by both.
  EXPECT_EQ(game_->m_mapTeam.at(kTeamId), record);
  // Another's team: the label only.
  clearSeen();
  zephrin::Team* other = team(bxMPID{72, 1}, {{0, ann_}});
  ASSERT_EQ(handle(msgs::PlayerTeamCreate{.creator = wire(ann_->MPID), .team = wire(other->_MPID)}),
            0);
  EXPECT_EQ(noted("labels"), Lines{"labels ann teamLabel"});
  EXPECT_TRUE(shown().empty());
  // A missing creator, or a cut message: nothing.
  clearSeen();
  // An unknown creator is handled quietly with 0, while a message that is too short is an error
  // with -1. Neither reaches the label or the hint.
  EXPECT_EQ(handle(msgs::PlayerTeamCreate{.creator = wire(bxMPID{99, 1}), .team = wire(kTeamId)}),
            0);
  EXPECT_EQ(
      handleCut(msgs::PlayerTeamCreate{.creator = wire(me_->MPID), .team = wire(kTeamId)}, 17), -1);
  EXPECT_TRUE(noted("labels").empty());
  EXPECT_TRUE(shown().empty());
}

// A team the manager holds no record of leaves an empty entry and skips
// the name and label steps (nothing is written through the empty record).
TEST_F(GameTeamMessagesTest, ATeamWithoutARecordSkipsTheNameAndLabelSteps) {
  const bxMPID unknown{73, 1};
  EXPECT_EQ(handle(msgs::PlayerTeamCreate{.creator = wire(ann_->MPID), .team = wire(unknown)}), 0);
  EXPECT_EQ(handle(msgs::PlayerTeamInfo{
                .player = wire(ann_->MPID), .team = wire(unknown), .announce = 1}),
            0);
  // The count and the value are checked separately, because an entry holding a null pointer is
  // different from no entry. Code that walks m_mapTeam has to expect such null values.
  ASSERT_EQ(game_->m_mapTeam.count(unknown), 1u);
  EXPECT_EQ(game_->m_mapTeam.at(unknown), nullptr);
  EXPECT_TRUE(noted("labels").empty());
  EXPECT_TRUE(portCalls().empty());
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(handle(msgs::TeamAddPlayer{.team = wire(unknown), .member = wire(ann_->MPID)}), 0);
  EXPECT_EQ(handle(msgs::TeamName{.team = wire(unknown), .name = {'a'}}), 0);
  // Leaving reports -1 because there is no record, yet the entry made above is still erased. The
  // result therefore does not tell whether the map changed.
  EXPECT_EQ(handle(msgs::TeamLeave{.team = wire(unknown), .member = wire(ann_->MPID)}), -1);
  EXPECT_EQ(game_->m_mapTeam.count(unknown), 0u);
}

TEST_F(GameTeamMessagesTest,
       TheUsersTeamInformationRefreshesPortraitsAndMembersAndAnnouncesByFlag) {
  team(kTeamId, {{0, me_}, {1, ann_}, {2, bob_}});
  // Ann gets numbers of her own so that her addTemporaryFriend line can be told from those of the
  // user and bob, which keep the fixture's defaults of 0 and level 1.
  ann_->setDBID(201);
  ann_->setLevel(12);
  ann_->setClasses(2);
  struct Case {
    const char* name;
    CClientCharBase* player;
    uint8_t announce;
    bool back;
    Lines hints;
  } cases[] = {
      {"the user, no flag", me_, 0, false, {}},
      {"the user joins", me_, 1, false, {"hint TEAM_JOIN"}},
      {"the user is back", me_, 1, true, {"hint TEAM_BACKTEAM"}},
      {"another joins", ann_, 1, false, {"hintM TEAM_OTHERJOIN|ann|ann"}},
      {"another is back", ann_, 1, true, {"hintM TEAM_OTHERBACK|ann|ann"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This Lua global decides what isBackToTeam answers, and so whether the hint speaks of a join
    // or of a return. It has no effect while the announce flag is 0, because then the script is
    // not asked.
    run(c.back ? "BACK_TO_TEAM = true" : "BACK_TO_TEAM = false");
    clearSeen();
    ASSERT_EQ(handle(msgs::PlayerTeamInfo{
                  .player = wire(c.player->MPID), .team = wire(kTeamId), .announce = c.announce}),
              0);
    EXPECT_EQ(shown(), c.hints);
    EXPECT_EQ(scriptsNoted("isBackToTeam").size(), c.announce != 0 ? 1u : 0u);
    // The label first; the visibility rule refreshes the others' stall signs.
    ASSERT_FALSE(recorder_.calls.empty());
    EXPECT_EQ(noted("labels").front(), "labels " + c.player->Name + " teamLabel");
    // The order matters: the portraits are refreshed first, then the members are added by place, 0
    // to 2. The user is listed as well, and the list is the same whichever member the message
    // names.
    EXPECT_EQ(portCalls(),
              (Lines{"port:refreshTeamPortraits", "port:addTemporaryFriend 0,me,101,1,0,0",
                     "port:addTemporaryFriend 201,ann,101,12,2,0",
                     "port:addTemporaryFriend 0,bob,101,1,0,0"}));
    // The member's own show refresh and the game's.
    EXPECT_EQ(std::count(kinds_.noted.begin(), kinds_.noted.end(), "stallSign bob"), 2)
        << "the members' visibility";
  }
  // Another team's information gives the label only.
  clearSeen();
  // This record exists but is not the user's team. The announce flag is set on purpose, to show
  // that it brings no hint for a team the user does not belong to.
  team(bxMPID{72, 1}, {});
  ASSERT_EQ(handle(msgs::PlayerTeamInfo{
                .player = wire(ann_->MPID), .team = wire(bxMPID{72, 1}), .announce = 1}),
            0);
  EXPECT_EQ(noted("labels"), Lines{"labels ann teamLabel"});
  EXPECT_TRUE(portCalls().empty());
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(handleCut(msgs::PlayerTeamInfo{.player = wire(me_->MPID), .team = wire(kTeamId)}, 19),
            -1);
}

TEST_F(GameTeamMessagesTest, AMemberAddedToTheUsersTeamIsAnnouncedAndRefreshed) {
  team(kTeamId, {{0, me_}, {1, ann_}});
  ASSERT_EQ(
      handle(msgs::TeamAddPlayer{.team = wire(kTeamId), .member = wire(ann_->MPID), .announce = 1}),
      0);
  EXPECT_EQ(shown(), Lines{"hintM TEAM_OTHERJOIN|ann|ann"});
  EXPECT_EQ(portCalls(), Lines{"port:refreshTeamPortraits"});
  clearSeen();
  // The announce field is left at its default of 0. The portraits are still refreshed, since that
  // depends on the team and not on the flag.
  ASSERT_EQ(handle(msgs::TeamAddPlayer{.team = wire(kTeamId), .member = wire(me_->MPID)}), 0);
  EXPECT_TRUE(shown().empty()) << "no flag, no hint";
  EXPECT_EQ(portCalls(), Lines{"port:refreshTeamPortraits"});
  // The length is exact.
  clearSeen();
  msgs::Bytes longer = wireOf(msgs::TeamAddPlayer{.team = wire(kTeamId), .announce = 1});
  longer.push_back(0);
  EXPECT_EQ(handleBytes(longer), -1);
  EXPECT_EQ(handleCut(msgs::TeamAddPlayer{.team = wire(kTeamId)}, 19), -1);
  EXPECT_TRUE(portCalls().empty());
}

TEST_F(GameTeamMessagesTest, AMemberGoneForgetsTheEntryAndRefreshesTheUsersPortraits) {
  team(kTeamId, {{0, me_}, {1, ann_}});
  team(bxMPID{72, 1}, {{0, bob_}});
  // Bob's team goes first: the message is accepted, but the portraits belong to the user's team
  // and stay as they are.
  ASSERT_EQ(handle(msgs::TeamLeave{.team = wire(bxMPID{72, 1}), .member = wire(bob_->MPID)}), 0);
  EXPECT_TRUE(portCalls().empty());
  ASSERT_EQ(handle(msgs::TeamLeave{.team = wire(kTeamId), .member = wire(ann_->MPID)}), 0);
  EXPECT_EQ(portCalls(), Lines{"port:refreshTeamPortraits"});
  EXPECT_EQ(game_->m_mapTeam.count(kTeamId), 0u);
  // Only the game's map entry goes away. The user's local team id still resolves in the team
  // manager, so handling this message does not end the team there.
  EXPECT_NE(teams_.getTeam(me_->_mpidTeamLocal), nullptr) << "the record is the manager's";
  EXPECT_EQ(handleCut(msgs::TeamLeave{.team = wire(kTeamId)}, 19), -1);
}

TEST_F(GameTeamMessagesTest, ANewNameEndsAtItsFieldAndAtTheMessagesEnd) {
  zephrin::Team* record = team(kTeamId, {{0, ann_}});
  // 45 letters are more than the name can hold. The record keeps the first 39 and drops the other
  // six.
  const std::string long_name(45, 'n');
  ASSERT_EQ(handle(msgs::TeamName{.team = wire(kTeamId),
                                  .name = msgs::Bytes(long_name.begin(), long_name.end())}),
            0);
  EXPECT_EQ(std::string(record->getName()), std::string(39, 'n'));
  // This message carries just three name bytes, far fewer than the field allows, so reading must
  // stop where the message ends. The exact match also shows that nothing of the 39 letters set
  // before is left behind.
  ASSERT_EQ(handle(msgs::TeamName{.team = wire(kTeamId), .name = {'R', 'e', 'd'}}), 0);
  EXPECT_STREQ(record->getName(), "Red");
  EXPECT_EQ(handleCut(msgs::TeamName{.team = wire(kTeamId)}, 9), -1);
  EXPECT_STREQ(record->getName(), "Red");
}

TEST_F(GameTeamMessagesTest, AResultCodeShowsItsKeyOnlyFrom0To301) {
  // Both ends of the range are tested with their nearest neighbours outside it, 302 and -1. The
  // smallest and largest 16-bit values follow, as a code used unchecked as an index would go
  // furthest astray there.
  const struct {
    int16_t code;
    Lines hints;
  } cases[] = {{0, {"hint NOERROR"}},
               {301, {"hint SUSPICIOUS_PLAYER_POSITION"}},
               {302, {}},
               {-1, {}},
               {-32768, {}},
               {32767, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    clearSeen();
    EXPECT_EQ(handle(msgs::TeamMessage{.code = c.code}), 0);
    EXPECT_EQ(shown(), c.hints);
  }
  msgs::Bytes longer = wireOf(msgs::TeamMessage{});
  longer.push_back(0);
  EXPECT_EQ(handleBytes(longer), -1);
  EXPECT_EQ(handleCut(msgs::TeamMessage{}, 3), -1);
}

TEST_F(GameTeamMessagesTest, AMembersHitPointsReachItOnlyInTheUsersTeam) {
  EXPECT_EQ(handle(msgs::OthersHp{.member = wire(ann_->MPID), .hp = 5, .maxHp = 9}), -1)
      << "the user has no team";
  team(kTeamId, {{0, me_}, {1, ann_}});
  // The hit points come first, within the maximum held.
  ann_->MaxHP = 100;
  // 40 fits under the old maximum of 100 as well as the new one of 90, so it is stored unchanged
  // whichever limit applies when it is written.
  ASSERT_EQ(handle(msgs::OthersHp{.member = wire(ann_->MPID), .hp = 40, .maxHp = 90}), 0);
  EXPECT_EQ(ann_->HP, 40);
  EXPECT_EQ(ann_->MaxHP, 90);
  EXPECT_EQ(handle(msgs::OthersHp{.member = wire(bob_->MPID), .hp = 1, .maxHp = 2}), -1)
      << "not a member";
  // An all-zero id must not match an empty place in the team. It is refused like any player who is
  // not a member.
  EXPECT_EQ(handle(msgs::OthersHp{.member = wire(bxMPID{}), .hp = 1, .maxHp = 2}), -1);
  EXPECT_EQ(handleCut(msgs::OthersHp{.member = wire(ann_->MPID), .hp = 1}, 17), -1);
  // The value from the one accepted message is still there, so none of the refused messages after
  // it wrote anything to ann.
  EXPECT_EQ(ann_->HP, 40);
}

TEST_F(GameTeamMessagesTest, AClickOnATeamLabelAsksOrShowsTheTeamAndGoesOn) {
  // Two labels of no window, known only by their addresses.
  using WidgetRef = orvix::utils::AutoRef<orvix::engine::Widget>;
  ann_->_guiTeamLabel = WidgetRef(q5Kernel_CreateObject("GUI_label", nullptr));
  me_->_guiTeamLabel = WidgetRef(q5Kernel_CreateObject("GUI_label", nullptr));
  ASSERT_TRUE(ann_->_guiTeamLabel && me_->_guiTeamLabel);
  client::view::GuiEvent click;
  click.type = 3;
  click.widget = ann_->_guiTeamLabel.get();
  // False means the click is not used up and other handlers still get it. This holds for both
  // labels and for a click on no widget.
  EXPECT_FALSE(game_->clickTeamLabel(click));
  click.widget = me_->_guiTeamLabel.get();
  EXPECT_FALSE(game_->clickTeamLabel(click));
  click.widget = nullptr;
  EXPECT_FALSE(game_->clickTeamLabel(click));
  // Three clicks give two calls: ann's label asks to join her team, the user's own opens or hides
  // the team dialog, and the null widget matches neither.
  EXPECT_EQ(scriptCalls(), (Lines{"requestJoinPlayerTeam,ann", "showHideTeamDlg"}));
  // The references are given up inside the test, so the labels are gone from both characters
  // before the fixture takes them down.
  ann_->_guiTeamLabel = nullptr;
  me_->_guiTeamLabel = nullptr;
}

TEST_F(GameTeamMessagesTest, TheTeamOperationsAnswerNeutrallyWithOneLineEach) {
  // Each entry pairs the name expected in the logged line with the port call that should cause it.
  // The two calls that return a value check for false inside the lambda, since the helper sees
  // only the log.
  const DefaultPortCase cases[] = {
      {"CDlgTeamPortrait.refresh", [](GameDialogPort& p) { p.refreshTeamPortraits(); }},
      {"CDlgSoce_Friend.addTempFriend",
       [](GameDialogPort& p) { p.addTemporaryFriend(1, "a", 101, 1, 1, 1); }},
      {"CGameHint.showGMHint", [](GameDialogPort& p) { p.showGMHint("a", 1, 1.0f); }},
      {"CDlgWeddingTimeTable.isCouple",
       [](GameDialogPort& p) { EXPECT_FALSE(p.weddingCoupleHas(1)); }},
      {"CDlgWeddingTimeTable.addGift", [](GameDialogPort& p) { p.addWeddingGift("a", 1); }},
      {"CInputBox.show", [](GameDialogPort& p) { p.showTextInput("a", 1, nullptr); }},
      {"CDlgQuest.isShow", [](GameDialogPort& p) { EXPECT_FALSE(p.questDialogShown()); }},
      {"CDlgQuest.hide", [](GameDialogPort& p) { p.hideQuestDialog(); }},
  };
  expectOneLineEach(cases);
}

}  // namespace
}  // namespace cvgame::world::test::teams
