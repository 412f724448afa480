// The client's census of registration points: every layer's points
// declared once, each setter marking its point, and the start-up listing.
#include "client/shell/point_census.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "client/bindings/client_functions.h"
#include "client/bindings/item_functions.h"
#include "client/bindings/script_sender.h"
#include "client/bindings/task_callouts.h"
#include "client/characters/char_effects.h"
#include "client/characters/char_kind_points.h"
#include "client/characters/skill_book_hooks.h"
#include "client/characters/user_dialogs.h"
#include "client/data/text_outputs.h"
#include "client/hud/actionbar/action_bar_world.h"
#include "orvix/engine/view.h"
#include "orvix/kernel/points.h"
#include "point_filled.h"
#include "support/capture_appender.h"

namespace client::shell {
namespace {

namespace ok = orvix::kernel;

// Gives every test a census holding just what DeclareClientPoints declares. The list is shared by
// the whole process, so it is reset on both sides of a test.
class PointCensus : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset has to come before the declaration: in the other order it would wipe the points
    // just declared, and without it marks from an earlier test in the process could remain.
    ok::ResetPointsForTest();
    DeclareClientPoints();
  }
  void TearDown() override { ok::ResetPointsForTest(); }
};

using test::PointFilled;

// SetUp has already declared the points once, so the call in the body is the second one. The size
// taken before it is the baseline, which keeps the test free of a fixed total that would change
// with every new point.
TEST_F(PointCensus, EveryPointIsDeclaredOnceWithItsFeature) {
  // Created ahead of the second declaration so that an error logged by that call is captured.
  orvix::test::CaptureAppender log;
  const size_t declared = ok::ListPoints().size();
  DeclareClientPoints();
  EXPECT_EQ(ok::ListPoints().size(), declared) << "a second declaration changes nothing";
  EXPECT_TRUE(log.errorMessages().empty());
  std::set<std::string> names;
  for (const ok::PointEntry& entry : ok::ListPoints()) {
    // insert reports false in second when the name is already in the set, so a name declared twice
    // fails here and is printed.
    EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    EXPECT_FALSE(entry.feature.empty()) << entry.name;
    // The start-up listing writes a name followed by " is empty", so a name without spaces ends at
    // the first space of its line.
    EXPECT_EQ(entry.name.find(' '), std::string::npos) << entry.name;
  }
  // The points of every layer, a few of each.
  for (const char* name : {"ViewFrameHooks.createGlowMaterials",
                           "TeardownStep.kGuiManager",
                           "ViewInputSink",
                           "EngineScriptStep.kWidget",
                           "KernelScriptHooks.shutdownScriptManager",
                           "MessageSink",
                           "LocalPlayerPoint",
                           "ClientObject.g_View",
                           "ClientObject.MyView",
                           "ClientObject.DLG_POPUPMENU",
                           "BindingStep.04",
                           "BindingStep.32",
                           "ItemScriptPoints.getItemCount",
                           "TextOutputs.chatLine",
                           "ItemTextWorld.skillRecord",
                           "UserDialogs",
                           "CharEffects",
                           "CharKindPoints",
                           "CharacterWorld",
                           "GameDialogs",
                           "GameDialogs.CDlgWait",
                           "FreeBuilding",
                           "ActionBarWorld"})
    EXPECT_EQ(names.count(name), 1u) << name;
  // The vehicles are reached directly, and the disguises are the
  // characters' own.
  EXPECT_EQ(names.count("Vehicles"), 0u);
  EXPECT_EQ(names.count("ClientChar.Cosplay"), 0u);
}

// A concrete effects point for the setter.
class NoEffects : public client::characters::CharEffects {
 public:
  // Both overrides do nothing. They only make the class concrete, as the test needs an object
  // whose address it can hand to setCharEffects.
  void playEffect(const char*, const orvix::math::Vector3f&, const orvix::math::Vector3f&,
                  float) override {}
  void playSound(const char*, const orvix::math::Vector3f&) override {}
};

// Stand for a Lua binding and a teardown step. Only their non-null addresses matter to the points.
void noBinding(lua_State*) {}
void noStep() {}

// Runs each case through empty, filled and empty again, asking PointFilled after every step. The
// cases cover points set through a setter function and points assigned directly in a shared
// struct.
TEST_F(PointCensus, EachSetterMarksItsPointAndEmptyingItListsItAgain) {
  NoEffects effects;
  client::characters::UserDialogs dialogs;
  client::characters::CharKindPoints kinds;
  client::hud::ActionBarWorld bars;
  struct Case {
    const char* name;
    std::function<void()> fill;
    std::function<void()> empty;
  };
  // The lambdas with [&] refer to the locals above, so the cases must not outlive this body. A
  // case's name must match the declared point name exactly, since PointFilled looks it up by that
  // text.
  const std::vector<Case> cases = {
      {"MessageSink",
       [] { cvbind::setMessageSink([](const uint8_t*, uint32_t, bool) { return true; }); },
       [] { cvbind::setMessageSink({}); }},
      {"LocalPlayerPoint", [] { cvbind::setLocalPlayerPoint(&noBinding); },
       [] { cvbind::setLocalPlayerPoint(nullptr); }},
      {"ClientObject.g_View",
       [] { cvbind::setClientObjectBinding(cvbind::ClientObject::View, &noBinding); },
       [] { cvbind::setClientObjectBinding(cvbind::ClientObject::View, nullptr); }},
      {"CharEffects", [&] { client::characters::setCharEffects(&effects); },
       [] { client::characters::setCharEffects(nullptr); }},
      {"UserDialogs", [&] { client::characters::setUserDialogs(&dialogs); },
       [] { client::characters::setUserDialogs(nullptr); }},
      {"CharKindPoints", [&] { client::characters::setCharKindPoints(&kinds); },
       [] { client::characters::setCharKindPoints(nullptr); }},
      {"ActionBarWorld", [&] { client::hud::SetActionBarWorld(&bars); },
       [] { client::hud::SetActionBarWorld(nullptr); }},
      {"SkillBookHooks",
       [] {
         // Both hooks return null, yet the point counts as filled: what matters is that callables
         // are installed, not what they answer.
         client::characters::setSkillBookHooks(
             {[]() -> zephrin::ISkillDB* { return nullptr; },
              [](int32_t) -> const zephrin::SkillInfo* { return nullptr; }});
       },
       [] { client::characters::setSkillBookHooks({}); }},
      {"TeardownStep.kHighlightMaterials",
       [] {
         orvix::engine::SetTeardownStep(orvix::engine::TeardownStep::kHighlightMaterials, &noStep);
       },
       [] {
         orvix::engine::SetTeardownStep(orvix::engine::TeardownStep::kHighlightMaterials, nullptr);
       }},
      // Points kept in structs that callers change in place are read.
      {"ViewFrameHooks.createGlowMaterials",
       [] {
         // No setter runs here; the assignment goes straight into the shared struct. The empty
         // half puts null back, so the lambda does not stay installed for later tests.
         orvix::engine::GetViewFrameHooks().createGlowMaterials =
             [](orvix::glrender::IRenderDevice*) {};
       },
       [] { orvix::engine::GetViewFrameHooks().createGlowMaterials = nullptr; }},
      {"TextOutputs.gameHint",
       [] { cvdata::GetTextOutputs().gameHint = [](uint32_t, const char*, const char*) {}; },
       [] { cvdata::GetTextOutputs().gameHint = nullptr; }},
      {"ItemScriptPoints.getItemCount",
       [] { cvbind::itemScriptPoints().getItemCount = [](uint32_t) { return 1; }; },
       [] { cvbind::itemScriptPoints().getItemCount = nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptying first gives a known start, whatever was installed before the case ran.
    c.empty();
    EXPECT_FALSE(PointFilled(c.name));
    c.fill();
    EXPECT_TRUE(PointFilled(c.name));
    // Besides checking the way back, this withdraws the pointers to effects, dialogs, kinds and
    // bars before those locals are destroyed. The checks are EXPECT rather than ASSERT, so a
    // failed one still lets this line run.
    c.empty();
    EXPECT_FALSE(PointFilled(c.name));
  }
}

// Marks every declared point except two and expects exactly those two in the listing. A newly
// declared point is marked by the loop as well, so the expected text need not change for it.
TEST_F(PointCensus, TheStartupListingWritesItsHeadingAndOneLinePerEmptyPoint) {
  for (const ok::PointEntry& entry : ok::ListPoints())
    if (entry.name != "MessageSink" && entry.name != "GameDialogs.CDlgWait")
      ok::MarkPointFilled(entry.name.c_str());
  // Created after the marking and just before the listing, so the captured messages are those of
  // WriteStartupCensus.
  orvix::test::CaptureAppender log;
  WriteStartupCensus();
  std::vector<std::string> lines;
  for (const std::string& message : log.messages())
    if (message.rfind("[points] ", 0) == 0) lines.push_back(message);
  // Comparing whole vectors checks count, order and text together: the heading first, then
  // MessageSink before GameDialogs.CDlgWait, each line with its closing \r\n. One more unmarked
  // point would add a fourth line and fail.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "[points] census: start-up is complete\r\n",
                       "[points] MessageSink is empty: the connection's script messages\r\n",
                       "[points] GameDialogs.CDlgWait is empty: the cast and wait bar\r\n"}));
}

}  // namespace
}  // namespace client::shell
