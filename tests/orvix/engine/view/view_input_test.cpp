// Input routing of the view: the Control keys first, then the interface,
// the dialogs and the scripts; mouse capture by held buttons; the sixteen
// window events; the teardown guard; "SetAntiAlias".
#include <utility>
#include "camera_view_fixture.h"
#include "orvix/engine/view_scripts.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/presentation_settings.h"
#include "orvix/glrender/render_config.h"
#include "orvix/glrender/window_events.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_start.h"

namespace orvix::test {
namespace {

using orvix::engine::g_HeldMouseButtons;

// The sink is registered after the base set-up, and every test here that checks routing reads
// sink.seen, which logs each call in the order it arrived.
class InputTest : public CameraViewTest {
 protected:
  void SetUp() override {
    CameraViewTest::SetUp();
    view.attach(&device, &window);
    orvix::engine::SetViewInputSink(&sink);
  }
  FrameDevice device;
  FrameWindow window{64, 32};
  HeldView view;
  RecordingSink sink;
};

TEST_F(InputTest, ControlClipboardKeysNeverReachTheInterfaceOrScripts) {
  struct Case {
    uint32_t control;
    uint32_t key;
  };
  // Each pair holds one control code down while another key is pressed. onKeyDown answers true
  // with an empty log, so these keys are taken before the interface or a dialog is asked.
  for (const Case& c : {Case{118, 46}, Case{117, 65}, Case{118, 67}}) {
    window.keysDown = {c.control};
    sink.seen.clear();
    EXPECT_TRUE(view.onKeyDown(c.key)) << c.key;
    EXPECT_TRUE(sink.seen.empty()) << c.key;
  }
  window.keysDown.clear();
  EXPECT_FALSE(view.onKeyDown(46));  // without Control: the normal road
  EXPECT_EQ(sink.seen, (std::vector<std::string>{"gui keydown 46", "dialog keydown 46"}));
}

TEST_F(InputTest, ADialogAnswerKeepsKeysFromTheScriptsAndKeyUpSkipsTheInterface) {
  // The interface is still asked first and lets key 5 pass; the dialog's answer then makes
  // onKeyDown true. The release goes straight to the dialog, which is why no gui entry precedes
  // "dialog keyup 5".
  sink.dialogAnswer = 1;
  EXPECT_TRUE(view.onKeyDown(5));
  EXPECT_TRUE(view.onKeyUp(5));
  EXPECT_EQ(sink.seen,
            (std::vector<std::string>{"gui keydown 5", "dialog keydown 5", "dialog keyup 5"}));
  // dialogAnswer is still 1 here, yet the dialog is not asked: a key the interface takes stops
  // there.
  sink.guiTakes = true;
  sink.seen.clear();
  EXPECT_TRUE(view.onKeyDown(6));
  EXPECT_EQ(sink.seen, (std::vector<std::string>{"gui keydown 6"}));
}

TEST_F(InputTest, MouseIsCapturedWhileAnyButtonIsHeld) {
  // Capture follows the first press, and release follows the button-up that leaves nothing held.
  // Pressing 1 and 4 gives one capture; letting go of 1 changes nothing, and letting go of 4
  // releases the mouse.
  view.onButtonDown(1, 0, 0);
  view.onButtonDown(4, 0, 0);  // a second button: no second capture
  EXPECT_EQ(window.captures, 1);
  view.onButtonUp(1, 0, 0);
  EXPECT_EQ(window.releases, 0);
  view.onButtonUp(4, 0, 0);
  EXPECT_EQ(window.releases, 1);
  view.onButtonUp(2, 0, 0);  // never held: nothing to release
  EXPECT_EQ(window.releases, 1);
  EXPECT_EQ(g_HeldMouseButtons, 0u);
}

TEST_F(InputTest, AClickNoWidgetTakesClearsThePopupDialog) {
  sink.topmostShown = true;
  EXPECT_TRUE(view.onButtonDown(1, 3, 4));
  // Set only for the release, which then hides the popup menu but still answers false. The press
  // has already logged "clear popup" by itself.
  sink.popupShown = true;
  EXPECT_FALSE(view.onButtonUp(1, 3, 4));
  EXPECT_EQ(sink.seen, (std::vector<std::string>{"gui buttondown 1", "clear popup",
                                                 "gui buttonup 1", "hide popup menu"}));
}

TEST_F(InputTest, TheSixteenEventsReachTheirOperations) {
  // The values differ so that the log shows which field was passed on: button 4 and wheel 3 are
  // the third fields of their records, and character 0x41 is logged as decimal 65.
  orvix::glrender::KeyRecord key{9};
  orvix::glrender::CharRecord character{0x41, 0x41};
  orvix::glrender::ButtonRecord button{1, 2, 4};
  orvix::glrender::MouseMoveRecord move{1, 2, 0, 0, 0};
  orvix::glrender::MouseWheelRecord wheel{1, 2, 3, 0, 12};
  orvix::glrender::FlagRecord inactive{0};
  EXPECT_EQ(window.Fire("keydown", &key), 201u);
  EXPECT_EQ(window.Fire("char", &character), 201u);
  EXPECT_EQ(window.Fire("buttondown", &button), 201u);
  EXPECT_EQ(window.Fire("buttonup", &button), 201u);
  EXPECT_EQ(window.Fire("mousemove", &move), 201u);
  EXPECT_EQ(window.Fire("mousewheel", &wheel), 201u);
  EXPECT_EQ(window.Fire("active", &inactive), 201u);
  EXPECT_FALSE(view.isActive());
  // Compared before the remaining events are fired, because onIdle writes entries of its own to
  // the sink. Of the events so far only keydown goes on to the dialog, and "active" leaves no
  // entry.
  EXPECT_EQ(sink.seen, (std::vector<std::string>{
                           "gui keydown 9", "dialog keydown 9", "gui char 65", "gui buttondown 4",
                           "clear popup", "gui buttonup 4", "gui mousemove 0", "gui wheel 3"}));
  // These events are fired with a null record, so their handlers must not depend on one.
  for (const char* name : {"buttondblclk", "expose", "resize", "idle", "focus"})
    EXPECT_EQ(window.Fire(name, nullptr), 201u) << name;
  orvix::glrender::PreTransMsgRecord message{1, 2, 3, 0};
  EXPECT_EQ(window.Fire("pre_trans_msg", &message), 201u);
  EXPECT_EQ(window.Fire("close", nullptr), 201u);  // clear, then no window to quit
  EXPECT_TRUE(view.isCleared());
  EXPECT_EQ(view.getWindow(), nullptr);
  EXPECT_EQ(window.quits, 1);  // closeDevice's quit only
  // The window is already detached, so closing again must leave the quit count at 1.
  view.onClose();
  EXPECT_EQ(window.quits, 1);
}

// "clearcolor" lives in the device: without one it reads zeros and a write
// changes nothing.
TEST_F(CameraViewTest, ClearColourAttributeIsTheDevices) {
  orvix::kernel::AutorefObject made = q5Kernel_CreateObject("View");
  auto* view = dynamic_cast<orvix::engine::View*>(made.get());
  ASSERT_NE(view, nullptr);
  orvix::kernel::AttribVec4 colour;
  colour.v[0] = 0.5f;
  colour.v[1] = 0.25f;
  colour.v[2] = colour.v[3] = 1.0f;
  const orvix::kernel::AttribValue written(colour);
  // The write answers true even without a device, so the result does not tell a caller that the
  // colour was kept.
  EXPECT_TRUE(q5Kernel_SetObjectAttrib(view, "clearcolor", written));
  orvix::kernel::AttribValue value;
  ASSERT_TRUE(q5Kernel_GetObjectAttrib(view, "clearcolor", value));
  ASSERT_NE(value.get<orvix::kernel::AttribVec4>(), nullptr);
  EXPECT_EQ(value.get<orvix::kernel::AttribVec4>()->v[0], 0.0f);
  FrameDevice device;
  view->attach(&device, nullptr);
  EXPECT_TRUE(q5Kernel_SetObjectAttrib(view, "clearcolor", written));
  // One call in total: attaching does not replay the colour written earlier, and only the second
  // write reaches the device.
  EXPECT_EQ(device.callsStartingWith("SetClearColor").size(), 1u);
  // Detaches the local device before it is destroyed; it is declared after the view's owner and so
  // goes first.
  view->clear();
}

std::vector<std::string>& stepLog() {
  static std::vector<std::string> log;
  return log;
}
FrameDevice* g_teardownDevice = nullptr;
// One instance per step: a plain function carries no state, so the step number sits in the
// template argument and the log and device are reached through globals.
template <int N>
void noteTeardownStep() {
  // Looks at the calls recorded so far, so the suffix tells whether the device had been shut down
  // by the time this step ran.
  const bool shut = !g_teardownDevice->callsStartingWith("Shutdown").empty();
  stepLog().push_back(std::to_string(N) + (shut ? " after shutdown" : ""));
}

TEST_F(InputTest, ClearTearsDownInOrderOnce) {
  using orvix::engine::TeardownStep;
  g_teardownDevice = &device;
  stepLog().clear();
  // The fold expands to one registration per step, from 0 to kCount - 1, each with its own
  // instance of noteTeardownStep.
  [&]<int... N>(std::integer_sequence<int, N...>) {
    (orvix::engine::SetTeardownStep(static_cast<TeardownStep>(N), &noteTeardownStep<N>), ...);
  }
  (std::make_integer_sequence<int, static_cast<int>(TeardownStep::kCount)>());
  view.clear();
  // The second call must run no step again; otherwise the log would hold every number twice.
  view.clear();
  // The steps are registered globally and would outlive this test, while g_teardownDevice points
  // at the fixture's device. They are removed only after both clears have run.
  for (int i = 0; i < static_cast<int>(TeardownStep::kCount); ++i)
    orvix::engine::SetTeardownStep(static_cast<TeardownStep>(i), nullptr);
  EXPECT_EQ(stepLog(), (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                                                 "10", "11 after shutdown", "12 after shutdown"}));
  EXPECT_EQ(view.getDevice(), nullptr);
  EXPECT_EQ(view.getWindow(), nullptr);
  EXPECT_EQ(window.quits, 1);
  EXPECT_EQ(device.callsStartingWith("Shutdown").size(), 1u);
}

std::vector<std::string>& hookLog() {
  static std::vector<std::string> log;
  return log;
}

TEST_F(InputTest, IdleStepRunsTheInterfaceTheSceneAndTheDrawInOrder) {
  // The log is static and keeps its entries between runs, so it is emptied first.
  hookLog().clear();
  orvix::engine::ViewFrameHooks hooks;
  hooks.effectsUpdate = [](float) { hookLog().push_back("effects"); };
  hooks.musicUpdate = [](float) { hookLog().push_back("music"); };
  hooks.audioUpdate = [](uint32_t, float) { hookLog().push_back("audio"); };
  orvix::engine::SetViewFrameHooks(hooks);
  orvix::glrender::g_TimeScale = 2.0f;
  orvix::glrender::g_FrameTick = FrameTick() + 12345;  // a stale frame tick
  view.onIdle();
  orvix::engine::SetViewFrameHooks({});
  // The sink and the hooks write to separate logs, so each order is checked within its own log and
  // not between the two.
  EXPECT_EQ(sink.seen, (std::vector<std::string>{"deliver", "prompt"}));
  EXPECT_EQ(hookLog(), (std::vector<std::string>{"effects", "music", "audio"}));
  EXPECT_EQ(view.exposes, 1);
  EXPECT_EQ(orvix::glrender::g_TimeScale, 1.0f);
  EXPECT_EQ(orvix::glrender::g_FrameTick, FrameTick());  // the kernel's frame clock
}

TEST_F(InputTest, SetAntiAliasStoresZeroWithoutLevelsAndTheHighestOtherwise) {
  auto* config = orvix::glrender::GetRenderConfig();
  const uint32_t saved = config->maxMultisampleLevel;
  config->maxMultisampleLevel = 0;
  orvix::engine::SetAntiAlias(3);
  EXPECT_EQ(orvix::glrender::GetD3D9AntiAliasLevel(), 0);  // not count - 1
  config->maxMultisampleLevel = 4;
  // With 4 levels the highest index is 3, so 9 is stored as 3, while 2 is in range and stored
  // unchanged.
  orvix::engine::SetAntiAlias(9);
  EXPECT_EQ(orvix::glrender::GetD3D9AntiAliasLevel(), 3);
  orvix::engine::SetAntiAlias(2);
  EXPECT_EQ(orvix::glrender::GetD3D9AntiAliasLevel(), 2);
  // The render config is shared beyond this test, so its level count is put back.
  config->maxMultisampleLevel = saved;
}

}  // namespace
}  // namespace orvix::test
