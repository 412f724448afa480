// The beginner guide's hint buttons: topics taken only while the option is
// on, the buttons flying from the start icon to their places in floats
// (seen moving at 0.02 pixels a millisecond, arriving when the distance
// reaches the leg), the start icon for a sixth topic, the clicks asking
// the guide under a script call scope, removing topics, the clear that
// stops every flight, a layout short of a button, and the script class.
#include <gtest/gtest.h>
#include <lua.h>

#include <luabind/luabind.hpp>

#include <string>
#include <vector>

#include "client/hud/hints/beginner_guide_hint.h"
#include "client/hud/hints/beginner_guide_scripts.h"
#include "client/scripts/cached_functions.h"
#include "client/scripts/script_values.h"
#include "hud_dialog_fixture.h"
#include "orvix/engine/gui/gui_event.h"
#include "support/gui_script_support.h"

namespace hint_tests {
namespace {

using client::hud::CDlgBeginnerGuideHint;
using orvix::test::GuiScriptValue;
using orvix::test::RunGuiScript;

// All rectangles are relative to the window, as x, y, width, height. A button starts its flight at
// this corner, and since only x and y enter the distance, the sizes are all alike.
constexpr std::array<int32_t, 4> kStart = {250, 190, 32, 32};
// Button 0's leg is 300 pixels (240 left, 180 up); button 4's runs
// straight up, 180 pixels.
constexpr std::array<std::array<int32_t, 4>, 5> kPlaces = {
    {{10, 10, 32, 32}, {50, 10, 32, 32}, {90, 10, 32, 32}, {130, 10, 32, 32}, {250, 10, 32, 32}}};

// Each number in buttons both names a button and indexes kPlaces, so only 0 to 4 may be passed;
// leaving one out gives a layout without that button. The parameter first replaces button 0's
// rectangle alone, which lets a test shorten its leg.
std::string GuideLayout(const std::vector<int>& buttons = {0, 1, 2, 3, 4},
                        std::array<int32_t, 4> first = kPlaces[0]) {
  orvix::test::LayoutControl window{"window", "beginner_guide_hint", {100, 100, 320, 240}, {}, "",
                                    "default"};
  for (int i : buttons)
    window.children.push_back({"button",
                               "beginner_guide_hint.btn." + std::to_string(i),
                               i == 0 ? first : kPlaces[i],
                               {},
                               "",
                               ""});
  window.children.push_back({"button", CDlgBeginnerGuideHint::kStartIconName, kStart, {}, "", ""});
  return orvix::test::WriteAttributeLayout({window});
}

class GuideHintTest : public hud_tests::HudDialogTest {
 protected:
  // Nothing here asks for the dialog. A test can therefore write another layout first and have the
  // dialog built from it.
  void SetUp() override {
    HudDialogTest::SetUp();
    writeLayout("beginner_guide_hint.xml", GuideLayout());
    // The callback reads accepts at each call, so a test can switch the option after SetUp. It
    // captures the fixture, which is why TearDown puts an empty world in its place.
    client::hud::SetBeginnerGuideWorld({[this] { return accepts; }});
    // The speed is in pixels per millisecond while update takes seconds: 0.02 means 20 pixels for
    // update(1.0f).
    speed() = 0.02f;
    lua_State* L = orvix::test::GuiScriptState();
    ASSERT_NE(L, nullptr);
    // The recorder appends each topic and a space, so the text shows the number and order of calls
    // as well as the topics: asking for 7 and then 8 would leave "7 8 ".
    RunGuiScript("asked = '' function guideAsked(topic) asked = asked .. topic .. ' ' end");
    guide() = luabind::globals(L)["guideAsked"];
  }
  void TearDown() override {
    // The cached function is shared by the whole program and would otherwise keep this test's
    // recorder bound. Assigning an empty object drops the reference.
    guide() = luabind::object();
    // The script global naming the dialog is cleared before the dialog is destroyed below, so no
    // script can reach it through that name afterwards.
    RunGuiScript("asked = nil guideAsked = nil DLG_BEGINNER_GUIDE_HINT = nil");
    speed() = 0.02f;
    client::hud::SetBeginnerGuideWorld({});
    CDlgBeginnerGuideHint::destroy();
    HudDialogTest::TearDown();
  }

  static float& speed() { return client::scripts::scriptConfigValues().beginnerButtonSpeed; }
  static luabind::object& guide() {
    return client::scripts::cachedFunction("BeginnersGuide.showBeginnerGuide");
  }
  static CDlgBeginnerGuideHint& dialog() { return *CDlgBeginnerGuideHint::Instance(); }
  // The pointer is null for a button that the layout lacks, so a test with such a layout must
  // compare dialog().button(i) itself instead of calling this helper.
  static orvix::engine::GUI_button& button(int i) { return *dialog().button(i); }
  static std::vector<int32_t> at(const orvix::engine::Widget& widget) {
    return {widget.getX(), widget.getY()};
  }
  static std::vector<int32_t> place(int i) { return {kPlaces[i][0], kPlaces[i][1]}; }
  static std::vector<int32_t> start() { return {kStart[0], kStart[1]}; }
  // Returns the dialog's own answer: the tests expect 2 for a click it handled and 0 for an event
  // it passes on.
  static int32_t click(orvix::engine::Widget* widget, uint32_t type = orvix::engine::kEventClick) {
    orvix::engine::GUIEvent event;
    event.type = type;
    event.widget = widget;
    return dialog().ProcessMsg(&event);
  }
  static std::string asked() { return GuiScriptValue("asked"); }
  // Frames of the interval until the button rests; the frame count.
  static int framesUntilRest(int i, float seconds, int limit = 100000) {
    // A negative move timer marks a button at rest. The timer is read after the update, so a
    // button that already rests counts as one frame, and a flight that does not end gives -1
    // instead of an endless loop.
    for (int frame = 1; frame <= limit; ++frame) {
      dialog().update(seconds);
      if (dialog().moveTimer(i) < 0) return frame;
    }
    return -1;
  }

  bool accepts = true;
};

TEST_F(GuideHintTest, WithTheOptionOffNoTopicIsTakenAndTheDialogStaysHidden) {
  accepts = false;
  dialog().addNewHint(3);
  EXPECT_EQ(dialog().hintList().size(), 0);
  EXPECT_FALSE(CDlgBeginnerGuideHint::isShow());
  EXPECT_FALSE(button(0).isVisible());
  // An empty world has no callback to ask, and it must refuse the topic just as a switched off
  // option does.
  client::hud::SetBeginnerGuideWorld({});
  dialog().addNewHint(3);
  EXPECT_EQ(dialog().hintList().size(), 0) << "no world: no player";
}

TEST_F(GuideHintTest, ThreeTopicsFlyTogetherFromTheStartEachToItsOwnPlace) {
  for (int topic : {11, 12, 13}) dialog().addNewHint(topic);
  EXPECT_TRUE(CDlgBeginnerGuideHint::isShow());
  EXPECT_TRUE(dialog().getAlwaysShow());
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(button(i).isVisible());
    EXPECT_EQ(at(button(i)), start());
    // Zero means a flight that has begun but not advanced, which is different from the negative
    // value of a resting button.
    EXPECT_EQ(dialog().moveTimer(i), 0.0f);
  }
  EXPECT_FALSE(button(3).isVisible());
  // 1000 frames of 0.05 seconds are 50 seconds, or 1000 pixels of flight. The longest leg is 300,
  // so each button must have stopped at its place rather than flown past it.
  for (int frame = 0; frame < 1000; ++frame) dialog().update(0.05f);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(at(button(i)), place(i));
    EXPECT_LT(dialog().moveTimer(i), 0.0f);
    EXPECT_TRUE(button(i).isVisible());
  }
}

TEST_F(GuideHintTest, ASlowFlightIsSeenMovingAndArrivesWhenTheDistanceReachesTheLeg) {
  // 0.32 pixels a 16 ms frame: the truncated place stays at the start for
  // the first frames, and the button flies on.
  dialog().addNewHint(1);
  struct Step {
    int frames;  // 16 ms frames from the start
    std::vector<int32_t> at;
  };
  // The travelled offset is truncated on each axis, not the resulting place. After 4 frames the
  // way is 1.28 pixels, 1.024 left and 0.768 up, so x drops by 1 and y stays. After 937 frames it
  // is 299.84, giving offsets 239 and 179 and the place 11, 11; frame 938 reaches 300.16, past the
  // leg of 300, and sets the exact place.
  const Step steps[] = {
      {1, {250, 190}}, {4, {249, 190}}, {6, {249, 189}}, {937, {11, 11}}, {938, {10, 10}}};
  // The count runs on across the steps, because their frame numbers are totals from the start and
  // the flight is not restarted between them.
  int done = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.frames);
    for (; done < step.frames; ++done) dialog().update(0.016f);
    EXPECT_EQ(at(button(0)), step.at);
    EXPECT_EQ(dialog().moveTimer(0) < 0, step.frames == 938);
  }
}

TEST_F(GuideHintTest, HalfTheTimeIsHalfTheWayAndArrivalComesAtTheLegsLength) {
  struct Case {
    float speed;
    float seconds;  // one frame
    std::vector<int32_t> at;
    bool arrived;
  };
  // Button 0's leg is 300 pixels.
  const Case cases[] = {{0.02f, 7.5f, {130, 100}, false}, {0.02f, 15.0f, {10, 10}, true},
                        {0.1f, 1.5f, {130, 100}, false},  {0.1f, 2.51f, {50, 40}, false},
                        {0.1f, 3.0f, {10, 10}, true},     {0.1f, 60.0f, {10, 10}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    // Clearing frees button 0 and ends its flight, so the same topic can start there again.
    // Without it the next case would go on from the timer of the last one.
    dialog().clear();
    speed() = c.speed;
    dialog().addNewHint(1);
    dialog().update(c.seconds);
    EXPECT_EQ(at(button(0)), c.at);
    EXPECT_EQ(dialog().moveTimer(0) < 0, c.arrived);
  }
}

TEST_F(GuideHintTest, AStraightUpFlightArrivesWhenYReachesThePlace) {
  // Five topics are needed to bring button 4 into use, since the topic at index i belongs to
  // button i.
  for (int topic = 1; topic <= 5; ++topic) dialog().addNewHint(topic);
  // 4.5 seconds cover 90 of the 180 pixels, so y goes from 190 to 100 while x stays at 250. The
  // other 90 pixels take nine frames of half a second at 10 pixels each.
  dialog().update(4.5f);
  EXPECT_EQ(at(button(4)), (std::vector<int32_t>{250, 100}));
  EXPECT_EQ(framesUntilRest(4, 0.5f), 9) << "180 pixels at 20 a second";
  EXPECT_EQ(at(button(4)), place(4));
}

TEST_F(GuideHintTest, ALegOfNoLengthEndsAtOnce) {
  // Button 0's place is the start itself, so its distance is zero. The flight still begins with
  // timer 0, and the first update must end it without moving the button. The layout has to be
  // written before the first use of the dialog.
  writeLayout("beginner_guide_hint.xml", GuideLayout({0, 1, 2, 3, 4}, kStart));
  dialog().addNewHint(1);
  EXPECT_EQ(dialog().moveTimer(0), 0.0f);
  dialog().update(0.016f);
  EXPECT_LT(dialog().moveTimer(0), 0.0f);
  EXPECT_EQ(at(button(0)), start());
}

TEST_F(GuideHintTest, FlightsOnlyAdvanceWhileTheDialogIsShown) {
  dialog().addNewHint(1);
  // The hidden dialog still gets its update, but the timer must not move. Once shown again, one
  // second adds 1000, as the timer counts milliseconds.
  dialog().Show(false, true);
  dialog().update(1.0f);
  EXPECT_EQ(dialog().moveTimer(0), 0.0f);
  dialog().Show(true, true);
  dialog().update(1.0f);
  EXPECT_EQ(dialog().moveTimer(0), 1000.0f);
}

TEST_F(GuideHintTest, ASixthTopicSendsTheStartIconToTheFifthPlaceWhereItVanishes) {
  // Five topics fill the five buttons, and the start icon stays hidden until a topic comes that
  // has no button left.
  for (int topic = 1; topic <= 5; ++topic) dialog().addNewHint(topic);
  orvix::engine::GUI_button& icon = *dialog().startIcon();
  EXPECT_FALSE(icon.isVisible());
  dialog().addNewHint(6);
  EXPECT_EQ(dialog().hintList().size(), 6);
  EXPECT_TRUE(icon.isVisible());
  EXPECT_EQ(dialog().startIconTimer(), 0.0f);
  // The log is emptied here so that the check below covers the seventh topic alone, which arrives
  // while the icon is still flying.
  log.clear();
  dialog().addNewHint(7);
  EXPECT_TRUE(log.errorMessages().empty()) << "a flying icon is not started again";
  // The icon flies the same 180 pixel leg as button 4: half of it after 4.5 seconds, the end after
  // 9. Unlike a button it hides on arrival.
  dialog().update(4.5f);
  EXPECT_EQ(at(icon), (std::vector<int32_t>{250, 100}));
  dialog().update(4.5f);
  EXPECT_FALSE(icon.isVisible());
  EXPECT_LT(dialog().startIconTimer(), 0.0f);
  EXPECT_EQ(at(icon), place(4));
}

TEST_F(GuideHintTest, ClickingTheFlyingIconAsksForTheLastTopicAndHidesItAtOnce) {
  // The topics are multiples of ten so that the recorded text shows a topic and not an index: the
  // sixth gives 60.
  for (int topic = 1; topic <= 6; ++topic) dialog().addNewHint(topic * 10);
  dialog().update(1.0f);
  EXPECT_EQ(click(dialog().startIcon()), 2);
  EXPECT_EQ(asked(), "60 ");
  EXPECT_FALSE(dialog().startIcon()->isVisible());
  // 8 seconds make 160 of the 180 pixels, so the hidden icon is still under way. The ninth second
  // completes the leg, and the arrival must not show the icon again.
  dialog().update(7.0f);
  EXPECT_GE(dialog().startIconTimer(), 0.0f) << "the flight goes on unseen";
  EXPECT_FALSE(dialog().startIcon()->isVisible());
  dialog().update(1.0f);
  EXPECT_LT(dialog().startIconTimer(), 0.0f);
  EXPECT_FALSE(dialog().startIcon()->isVisible());
  EXPECT_EQ(at(*dialog().startIcon()), place(4));
}

TEST_F(GuideHintTest, AButtonsClickAsksForItsTopicAndOtherEventsPassOn) {
  for (int topic : {7, 8}) dialog().addNewHint(topic);
  // Button 1 stands for the second topic in the list, 8. Asking the guide leaves the list and the
  // button as they were.
  EXPECT_EQ(click(&button(1)), 2);
  EXPECT_EQ(asked(), "8 ");
  EXPECT_EQ(dialog().hintList().topics(), (std::vector<int32_t>{7, 8})) << "the topic stays";
  EXPECT_TRUE(button(1).isVisible());
  EXPECT_EQ(click(&button(0), orvix::engine::kEventRightClick), 0);
  EXPECT_EQ(click(nullptr), 0);
  EXPECT_EQ(click(dialog().getWindow()), 0);
  EXPECT_EQ(asked(), "8 ");
  log.clear();
  // Only two topics are listed, so index 3 has no value. The click still counts as handled with 2,
  // but the list logs the bad index and the guide is not called.
  EXPECT_EQ(click(&button(3)), 2);
  EXPECT_EQ(log.errorMessages(),
            std::vector<std::string>{"[BeginnerGuideHint::getValue] index is over flow!\r\n"});
  EXPECT_EQ(asked(), "8 ") << "nothing asked";
}

TEST_F(GuideHintTest, AGuideThatRaisesIsLoggedAndTheClickStillCounts) {
  RunGuiScript("function guideAsked(topic) error('no guide ' .. topic) end");
  // Defining the Lua function again puts a new function under the global name, while the cached
  // object still refers to the old one. It has to be bound again for the click to reach the
  // version that raises.
  guide() = luabind::globals(orvix::test::GuiScriptState())["guideAsked"];
  dialog().addNewHint(4);
  log.clear();
  EXPECT_EQ(click(&button(0)), 2);
  EXPECT_EQ(
      errorLines({"[LUA]error occurred when call BeginnersGuide.showBeginnerGuide", "no guide 4"}),
      1);
  guide() = luabind::object();
  EXPECT_EQ(click(&button(0)), 2) << "an unbound guide: nothing called";
}

TEST_F(GuideHintTest, RemovingATopicMovesTheLaterOnesDownAndHidesTheLastButton) {
  for (int topic : {7, 8, 9}) dialog().addNewHint(topic);
  // Topic 9 moves from index 2 to index 1. Buttons are not moved along with their topics: button 1
  // flies on and now asks for 9, and the last button is the one given up.
  dialog().removeHint(8);
  EXPECT_EQ(dialog().hintList().topics(), (std::vector<int32_t>{7, 9}));
  EXPECT_TRUE(button(1).isVisible());
  EXPECT_FALSE(button(2).isVisible());
  EXPECT_LT(dialog().moveTimer(2), 0.0f) << "its flight ends with it";
  EXPECT_GE(dialog().moveTimer(1), 0.0f);
  click(&button(1));
  EXPECT_EQ(asked(), "9 ");
  log.clear();
  // The new topic takes index 2 again. This works without a log entry only because the removal
  // ended that button's flight; a timer still running would count as moving.
  dialog().addNewHint(10);
  EXPECT_TRUE(button(2).isVisible()) << "started again without the moving log";
  EXPECT_TRUE(log.errorMessages().empty());
}

TEST_F(GuideHintTest, RemovingTheLastTopicHidesTheDialogAndAnUnknownOneKeepsIt) {
  for (int topic : {1, 2, 3, 4}) dialog().addNewHint(topic);
  // A topic that is not listed must change neither the list nor which buttons show; with four
  // topics the fifth button stays hidden.
  dialog().removeHint(99);
  EXPECT_EQ(dialog().hintList().size(), 4);
  EXPECT_FALSE(button(4).isVisible());
  EXPECT_TRUE(CDlgBeginnerGuideHint::isShow());
  // With three of the four topics gone the dialog must still be shown, as only the removal of the
  // last one hides it.
  for (int topic : {1, 2, 3}) dialog().removeHint(topic);
  EXPECT_TRUE(CDlgBeginnerGuideHint::isShow());
  dialog().removeHint(4);
  EXPECT_FALSE(CDlgBeginnerGuideHint::isShow());
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(button(i).isVisible()) << i;
}

TEST_F(GuideHintTest, ABadIndexAndASecondStartOfAFlyingButtonAreLogged) {
  // The index is refused before any button is touched. Adding a topic then starts button 0, so the
  // direct second start finds it flying and is refused too, which gives the two messages in this
  // order.
  dialog().startMoveButton(-1);
  dialog().addNewHint(1);
  dialog().startMoveButton(0);
  EXPECT_EQ(log.errorMessages(),
            (std::vector<std::string>{
                "[CDlgBeginnerGuideHint::startMoveButton] invalid index!\r\n",
                "[CDlgBeginnerGuideHint::startMoveButton] _nButtonMoveTimer[0] is moving!\r\n"}));
}

TEST_F(GuideHintTest, ClearStopsEveryFlightSoTheNextTopicsFlyAgain) {
  // Six topics put all five buttons and the start icon in flight, so the clear has each kind of
  // timer to stop.
  for (int topic = 1; topic <= 6; ++topic) dialog().addNewHint(topic);
  dialog().update(1.0f);
  dialog().clear();
  EXPECT_FALSE(CDlgBeginnerGuideHint::isShow());
  EXPECT_EQ(dialog().hintList().size(), 0);
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(button(i).isVisible()) << i;
    EXPECT_LT(dialog().moveTimer(i), 0.0f) << i;
  }
  EXPECT_FALSE(dialog().startIcon()->isVisible());
  EXPECT_LT(dialog().startIconTimer(), 0.0f);
  log.clear();
  // The new topic takes button 0 again. If its timer had survived the clear, the start would log
  // that the button is moving and leave it where it was.
  dialog().addNewHint(1);
  EXPECT_TRUE(log.errorMessages().empty());
  EXPECT_TRUE(button(0).isVisible());
  EXPECT_EQ(at(button(0)), start());
}

TEST_F(GuideHintTest, ALayoutWithoutAButtonLogsItAndTheOthersStillFly) {
  writeLayout("beginner_guide_hint.xml", GuideLayout({0, 1, 2, 4}));
  // The first call builds the dialog from the layout just written, and the missing button is
  // logged during that step. The dialog must still come into being.
  EXPECT_NE(CDlgBeginnerGuideHint::Instance(), nullptr);
  EXPECT_EQ(errorLines({"[CDlgBeginnerGuideHint::OnInitDlg] no button beginner_guide_hint.btn.3"}),
            1);
  EXPECT_EQ(dialog().button(3), nullptr);
  // The fourth topic falls on the missing button and is listed all the same. The fifth flies on
  // button 4, whose 180 pixels lie well within the 600 that 30 seconds allow.
  for (int topic = 1; topic <= 5; ++topic) dialog().addNewHint(topic);
  dialog().update(30.0f);
  EXPECT_EQ(at(button(4)), place(4));
  dialog().removeHint(5);
  // After topic 5 is gone, topic 4 is the last, and its button is the one the layout lacks. The
  // removal has to cope with the null pointer and still shorten the list.
  dialog().removeHint(4);
  EXPECT_EQ(dialog().hintList().size(), 3);
}

TEST_F(GuideHintTest, TheScriptsAddAndRemoveTopicsThroughTheGlobal) {
  lua_State* L = orvix::test::GuiScriptState();
  // The class is registered once for each Lua state. The static remembers the state between runs,
  // so repeating the test in the same process does not register the class a second time.
  static lua_State* registered = nullptr;
  if (registered != L) {
    luabind::module(L)[client::hud::beginnerGuideHintClass()];
    registered = L;
  }
  // The class has to be registered first, because luabind can pass an object to scripts only when
  // the state knows its class.
  client::hud::SetBeginnerGuideHintGlobal(L);
  RunGuiScript("DLG_BEGINNER_GUIDE_HINT:addNewHint(1) DLG_BEGINNER_GUIDE_HINT:addNewHint(2)");
  EXPECT_EQ(dialog().hintList().topics(), (std::vector<int32_t>{1, 2}));
  RunGuiScript("DLG_BEGINNER_GUIDE_HINT:removeHint(1)");
  EXPECT_EQ(dialog().hintList().topics(), (std::vector<int32_t>{2}));
  EXPECT_TRUE(CDlgBeginnerGuideHint::isShow());
}

}  // namespace
}  // namespace hint_tests
