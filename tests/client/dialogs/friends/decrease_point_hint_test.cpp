// The summon confirmation: the box shown from bit 35, OK and Cancel
// writing the box into the bit (593 only on a change), OK sending the
// pending summon or teleport through the living chain; the chains opening
// it when the scripts have no "Sociality.checkFriendSummon"; a layout
// without the box; other events not handled.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "client/dialogs/equip_fixture.h"
#include "client/dialogs/script_calls.h"
#include "client/dialogs/social/decrease_point_hint.h"
#include "friend_summon_fixture.h"
#include "script/lua_manager.h"

namespace client::dialogs::test {
namespace {

namespace msg = cvgame::msg;
using friends_test::kFiveAt;
using friends_test::kFreeSummon;
using friends_test::kNineAt;

constexpr const char* kSummonBoxOk = "summon_msgbox.button.ok";
constexpr const char* kSummonBoxCancel = "summon_msgbox.button.cancel";
constexpr const char* kSummonBoxSkip = "summon_msgbox.checkbox.1";

// Controls whose ids are in the set are left out of the window, which lets a test run the box
// without its checkbox.
std::string SummonBoxLayout(const std::set<std::string>& without = {}) {
  orvix::test::LayoutControl window{"window", "summon_msgbox", {60, 60, 200, 100}};
  auto add = [&](const char* type, const std::string& id, std::array<int32_t, 4> rect) {
    if (without.count(id) == 0) window.children.push_back({type, id, rect});
  };
  add("button", kSummonBoxOk, {20, 70, 60, 20});
  add("button", kSummonBoxCancel, {120, 70, 60, 20});
  add("checkbox", kSummonBoxSkip, {20, 40, 16, 16});
  return orvix::test::WriteAttributeLayout({window});
}

// The local player's switch word is the equipment's, as in the client.
class EquipSwitchPort : public friends_test::SummonTracePort {
 public:
  // The word is read afresh from the dialog at each call, so a bit the box has just stored counts
  // for the next summon.
  uint64_t ownSwitches() override { return CDlgEquip::Instance()->optionFlags(); }
};

// The game's answers the chains ask; the scripts and the box are the real
// ones.
class SceneHooks : public FriendSummonHooks {
 public:
  // These fixed answers let a summon or teleport get as far as the box, so the outcome rests on
  // the friend's online state and the switch word.
  std::optional<int32_t> actionAnswer(int32_t) override { return 0; }
  int32_t mapSummonFlag() override { return 1; }
  int32_t mapTeleportFlag() override { return 1; }
};

// Runs the real box, script state and summon chain over two recorders: requests holds what the
// equipment dialog sends, port.sent what the friend side sends. A test can therefore tell the
// switch word from the summon it goes with.
class SummonBoxTest : public EquipTest {
 protected:
  void SetUp() override {
    EquipTest::SetUp();
    // The layout has to be on disk before a test first calls box(), which creates the dialog.
    writeLayout("summon_msgbox.xml", SummonBoxLayout());
    lua_ = LuaManager::getInstance()->getCurrentState();
    ASSERT_NE(lua_, nullptr);
    // An empty Sociality table leaves "Sociality.checkFriendSummon" missing, which makes the
    // chains open this box themselves.
    ASSERT_TRUE(RunChunk(lua_, "Sociality = {} CallBack = {} EnchantItem = nil"));
    list.clearFriends();
    // Five is offline, while Nine (on map 30) and Two are online.
    const msg::Bytes friends = friends_test::listMessage(
        {{5, "Five", false}, {9, "Nine", true, 0, 0, 30}, {2, "Two", true}});
    ASSERT_EQ(list.onFriendList(friends.data(), static_cast<uint32_t>(friends.size())), 0);
    // Disabling a button is written into the port's trace, so comparing the whole trace also
    // proves that no button was disabled.
    summon.setButtonDisabler(
        [this](const char* control) { port.calls.push_back(std::string("disable ") + control); });
    // Loading the friends has left lines in the trace; the tests compare it whole.
    port.calls.clear();
    // The pending request is static and would otherwise carry over from one test to the next.
    CDecreasePointHint::setPending(0, {});
  }
  // The box and the script tables go before the base fixture is taken down; the Lua state belongs
  // to the manager, so tables left in it could reach later tests.
  void TearDown() override {
    CDecreasePointHint::destroy();
    CDecreasePointHint::setPending(0, {});
    EXPECT_TRUE(RunChunk(lua_, "Sociality = nil CallBack = nil"));
    EquipTest::TearDown();
  }

  CDecreasePointHint& box() { return *CDecreasePointHint::Instance(); }
  // Gives null when the layout has no checkbox, so a test that leaves it out must not use the
  // result.
  orvix::engine::GUI_checkbox* skip() {
    return dynamic_cast<orvix::engine::GUI_checkbox*>(box().findCtrl(kSummonBoxSkip));
  }
  // Hands the event straight to the box, without the mouse or the window manager. The result is 2
  // for an answer the box took and 0 for an event it left alone.
  int32_t press(const char* control, uint32_t type = orvix::engine::kEventClick) {
    orvix::engine::GUIEvent record = event(type, box().findCtrl(control));
    return box().ProcessMsg(&record);
  }
  // The message id comes low byte first: 0x51 and 0x02 make 0x0251, which is 593.
  size_t flagRequests() const {
    size_t count = 0;
    for (const Bytes& request : requests)
      if (request.size() >= 2 && request[0] == 0x51 && request[1] == 0x02) ++count;
    return count;
  }
  std::vector<std::string> sentRequests() const {
    std::vector<std::string> lines;
    for (const msg::Bytes& bytes : port.sent) lines.push_back(friends_test::describeRequest(bytes));
    return lines;
  }

  lua_State* lua_ = nullptr;
  // The order matters: the list keeps to the port, and the summon chain to the list, the port and
  // the hooks, so each is built after what it uses and destroyed before it.
  EquipSwitchPort port;
  FriendList list{port};
  SceneHooks hooks;
  FriendSummon summon{list, port, hooks};
};

// A switch word is expected exactly where the box differs from the bit before: false to true and
// true to false send one, equal values none. The button decides only whether the summon goes out.
TEST_F(SummonBoxTest, TheAnswerStoresTheBoxAndSendsOnlyOnOk) {
  struct Case {
    bool bitBefore;
    bool checked;
    const char* button;
    size_t flagRequests;
    std::vector<std::string> sent;
  };
  const Case cases[] = {
      {false, false, kSummonBoxOk, 0, {"send 806 9"}},
      {false, true, kSummonBoxOk, 1, {"send 806 9"}},
      {false, false, kSummonBoxCancel, 0, {}},
      {false, true, kSummonBoxCancel, 1, {}},
      {true, false, kSummonBoxCancel, 1, {}},
      {true, true, kSummonBoxOk, 0, {"send 806 9"}},
  };
  for (const Case& c : cases) {
    // Bits 0 and 5 stand for unrelated switches; storing the whole word carelessly would lose
    // them.
    const uint64_t others = 0x21ull;
    equip().setOptionFlags(others | (c.bitBefore ? kFreeSummon : 0));
    requests.clear();
    port.sent.clear();
    // An id without a name makes OK send the summon, message 806.
    CDecreasePointHint::setPending(9, {});
    box().Show(true, true);
    ASSERT_TRUE(CDecreasePointHint::isShow());
    EXPECT_EQ(skip()->isChecked(), c.bitBefore) << "the box shows the bit";
    // Sets the state without an event, so the box has to read the checkbox when a button is
    // pressed.
    skip()->setChecked(c.checked);
    EXPECT_EQ(press(c.button), 2);
    EXPECT_FALSE(CDecreasePointHint::isShow());
    EXPECT_EQ(equip().optionBit(35), c.checked) << c.button;
    EXPECT_EQ(equip().optionFlags() & others, others) << "the other bits stay";
    EXPECT_EQ(flagRequests(), c.flagRequests) << c.button << " checked " << c.checked;
    EXPECT_EQ(requests.size(), c.flagRequests) << "the switch word only";
    EXPECT_EQ(sentRequests(), c.sent) << c.button;
  }
}

// Without "Sociality.checkFriendSummon" and without the privilege both
// chains ask; OK sends the summon with the id and no name, the teleport
// with the name and no id.
TEST_F(SummonBoxTest, WithoutTheScriptCheckBothChainsAskAndOkSends) {
  struct Case {
    bool teleport;
    uint32_t pendingId;
    std::string pendingName;
    std::string sent;
  };
  const Case cases[] = {{false, 9, "", "send 806 9"}, {true, 0, "Nine", "send 801 Nine"}};
  for (const Case& c : cases) {
    port.sent.clear();
    port.calls.clear();
    requests.clear();
    if (c.teleport)
      summon.teleportToFriend(kNineAt);
    else
      summon.summonFriVIP(kNineAt);
    ASSERT_TRUE(CDecreasePointHint::isShow()) << c.sent;
    EXPECT_FALSE(skip()->isChecked());
    // Exactly one of id and name is filled, and that choice is what OK later uses to pick summon
    // or teleport.
    EXPECT_EQ(CDecreasePointHint::pendingId(), c.pendingId);
    EXPECT_EQ(CDecreasePointHint::pendingName(), c.pendingName);
    EXPECT_TRUE(port.sent.empty()) << "nothing before the answer";
    EXPECT_EQ(press(kSummonBoxOk), 2);
    EXPECT_EQ(sentRequests(), std::vector<std::string>{c.sent});
    EXPECT_EQ(flagRequests(), 0u) << "an untouched box sends no switch word";
    const msg::Bytes& bytes = port.sent.front();
    // The teleport's size does not follow the name: Nine has four letters, yet the message takes
    // 34 bytes. The summon fits in 6.
    if (c.teleport) {
      ASSERT_EQ(bytes.size(), 34u);
    } else {
      ASSERT_EQ(bytes.size(), 6u);
    }
    // The trace holds the send and nothing else, so a hint or a disabled button would fail here.
    EXPECT_EQ(port.calls, std::vector<std::string>{c.sent}) << "no button disabled";
  }
}

TEST_F(SummonBoxTest, TickingTheBoxAndCancellingSendsTheSwitchWordAlone) {
  summon.summonFriVIP(kNineAt);
  ASSERT_TRUE(CDecreasePointHint::isShow());
  skip()->setChecked(true);
  EXPECT_EQ(press(kSummonBoxCancel), 2);
  ASSERT_EQ(requests.size(), 1u);
  const Bytes& word = requests[0];
  // Two bytes of message id and eight of switch word make the 10.
  ASSERT_GE(word.size(), 10u);
  EXPECT_EQ(word[0] | word[1] << 8, 593);
  // The word starts at byte 2, low byte first. Bit 35 is bit 3 of its fifth byte (35 = 4 * 8 + 3),
  // which is byte 6 of the message.
  EXPECT_EQ(word[6], 1 << 3) << "bit 35 is bit 3 of the high word";
  EXPECT_TRUE(port.sent.empty());
  // With the privilege now set, the next summon goes at once.
  summon.summonFriVIP(kNineAt);
  // Only one send is in the list, so it comes from this second call; the cancelled one left
  // nothing.
  EXPECT_EQ(sentRequests(), std::vector<std::string>{"send 806 9"});
  EXPECT_FALSE(CDecreasePointHint::isShow());
}

TEST_F(SummonBoxTest, AnOfflineFriendIsRefusedBeforeTheBox) {
  summon.teleportToFriend(kFiveAt);
  // Not merely hidden but never created, so this test must not call box(), which would create it.
  EXPECT_FALSE(CDecreasePointHint::isCreated());
  EXPECT_EQ(port.calls, std::vector<std::string>{"hint FRIEND_NOT_ONLINE"});
}

TEST_F(SummonBoxTest, OkAfterTheChainIsGoneSendsNothing) {
  CDecreasePointHint::setPending(9, {});
  box().Show(true, true);
  {
    friends_test::SummonTracePort other;
    // A newly built chain takes the fixture's place as the living one, and its end leaves none,
    // although the fixture's summon still exists.
    FriendSummon passing{list, other, hooks};
  }
  // The answer still counts as handled and closes the box; only the sending is dropped, with one
  // log line.
  EXPECT_EQ(press(kSummonBoxOk), 2);
  EXPECT_TRUE(port.sent.empty());
  EXPECT_EQ(logLines("[CDecreasePointHint::ProcessMsg] no summon to confirm"), 1);
  EXPECT_FALSE(CDecreasePointHint::isShow());
}

TEST_F(SummonBoxTest, OtherEventsAndControlsAreNotAnswers) {
  CDecreasePointHint::setPending(9, {});
  box().Show(true, true);
  // A click on the checkbox is no answer, so the pending request stays open for OK or Cancel.
  EXPECT_EQ(press(kSummonBoxSkip), 0);
  EXPECT_EQ(press(kSummonBoxOk, orvix::engine::kEventRightClick), 0);
  EXPECT_EQ(box().ProcessMsg(nullptr), 0);
  EXPECT_TRUE(CDecreasePointHint::isShow());
  EXPECT_TRUE(port.sent.empty());
  EXPECT_TRUE(requests.empty());
}

TEST_F(SummonBoxTest, WithoutTheBoxTheBitStaysAndOkStillSends) {
  // Replaces the layout from SetUp, which works because no box has been created yet in this test.
  writeLayout("summon_msgbox.xml", SummonBoxLayout({kSummonBoxSkip}));
  equip().setOptionFlags(0);
  // A name with id 0 is the teleport's form, so OK sends 801.
  CDecreasePointHint::setPending(0, "Two");
  box().Show(true, true);
  EXPECT_EQ(press(kSummonBoxOk), 2);
  // Without a checkbox there is no state to store, so the bit stays clear and no switch word is
  // sent.
  EXPECT_TRUE(requests.empty());
  EXPECT_FALSE(equip().optionBit(35));
  EXPECT_EQ(sentRequests(), std::vector<std::string>{"send 801 Two"});
}

}  // namespace
}  // namespace client::dialogs::test
