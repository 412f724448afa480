// The main view on the engine's own services: the one main view, its
// script calls against a real script state, and a frame pass that runs the
// kernel's clock and delivers the client events to the view's handlers.
#include <lua.h>

#include "client/data/sound_db.h"
#include "client/game/handlers/message_handlers.h"
#include "client/view/engine_services.h"
#include "orvix/engine/view.h"
#include "script/lua_manager.h"
#include "support/recording_audio.h"
#include "view_fixture.h"
#include "zephrin/server_events.h"

namespace client::view::test {
namespace {

lua_Integer globalNumber(const char* name) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  lua_getglobal(L, name);
  const lua_Integer value = lua_tointeger(L, -1);
  lua_pop(L, 1);
  return value;
}

class MainViewScriptTest : public MainViewTest {
 protected:
  void SetUp() override {
    MainViewTest::SetUp();
    ASSERT_TRUE(LuaManager::getInstance()->DoString(
        "calls = 0\n"
        "CallBack = { onStartLoginHideDlg = function() calls = calls + 1 end }\n"
        "SOUL = { addSoulEffect = function() error('no soul here') end, removeSoulEffect = 3 }\n"
        "GuildStorage = 5\n"));
    log.clear();  // the manager's creation line
  }
  void TearDown() override {
    LuaManager::getInstance()->DoString(
        "calls = nil CallBack = nil SOUL = nil GuildStorage = nil OnIdle = nil idles = nil");
    MainViewTest::TearDown();
  }
};

TEST_F(MainViewScriptTest, TableFunctionsAreCalledOnlyWhenTheyAreThere) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  const int top = lua_gettop(L);
  CallScriptTableFunction("CallBack", "onStartLoginHideDlg", "MyView::StartLogin");
  CallScriptTableFunction("CallBack", "missing", "MyView::StartLogin");
  CallScriptTableFunction("SOUL", "removeSoulEffect", "CClientCharUser::luaRemoveSoulEffect");
  CallScriptTableFunction("GuildStorage", "onServerLogError", "x");
  CallScriptTableFunction("Nowhere", "f", "x");
  EXPECT_EQ(globalNumber("calls"), 1);
  EXPECT_TRUE(log.messages().empty());
  CallScriptTableFunction("SOUL", "addSoulEffect", "CClientCharUser::luaAddSoulEffect");
  ASSERT_EQ(log.messages().size(), 1u);
  const std::string line = log.messages()[0];
  EXPECT_EQ(line.rfind("[LUA]error occurred when call CClientCharUser::luaAddSoulEffect. bug: ", 0),
            0u)
      << line;
  EXPECT_NE(line.find("no soul here"), std::string::npos);
  EXPECT_TRUE(log.contains("<Error>"));
  EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(MainViewScriptTest, TheScriptGlobalOnIdleRunsEachFrameAndAFailureLeavesTheFrameGoing) {
  ViewServices engine;
  FillEngineServices(*view, engine);
  view->services().scriptOnIdle = engine.scriptOnIdle;
  view->services().scriptMemoryReport = engine.scriptMemoryReport;
  view->setStarted();
  view->OnIdle();  // no global "OnIdle": nothing
  ASSERT_TRUE(LuaManager::getInstance()->DoString(
      "idles = 0 function OnIdle() idles = idles + 1 if idles == 2 then error('tired') end end"));
  view->OnIdle();
  view->OnIdle();
  EXPECT_EQ(globalNumber("idles"), 2);
  EXPECT_TRUE(log.contains("[LUA]error occurred when call MyView::OnIdle. bug: "));
  EXPECT_EQ(recorder.count("play modes"), 3u);
  EXPECT_GT(engine.scriptMemoryReport(2000000), 0);
}

// The interface's side of the view, as it hears of a resize.
class ResizeSink : public orvix::engine::ViewInputSink {
 public:
  std::vector<std::string> calls;
  void setGuiDesktop(int32_t width, int32_t height) override {
    calls.push_back("desktop " + std::to_string(width) + "x" + std::to_string(height));
  }
  void clearPopupDialog() override { calls.push_back("popup cleared"); }
  void relayoutDialogs() override { calls.push_back("dialogs relaid"); }
};

// A window that grows after the start (an embedded one following its
// host): the interface's desktop and the dialogs follow the new size.
TEST_F(MainViewTest, AResizeReachesTheInterfaceThroughTheEngineServices) {
  ViewServices engine;
  FillEngineServices(*view, engine);
  view->services().setGuiDesktop = engine.setGuiDesktop;
  view->services().closePopupDialog = engine.closePopupDialog;
  view->services().dialogsScreenResized = engine.dialogsScreenResized;
  view->onResize(640, 480);  // no interface installed: nothing to tell
  ResizeSink sink;
  orvix::engine::SetViewInputSink(&sink);
  view->onResize(320, 200);
  view->onResize(640, 480);
  view->onResize(640, 480);  // the same size: the dialogs stay
  view->onResize(0, 480);    // minimised: nothing
  orvix::engine::SetViewInputSink(nullptr);
  EXPECT_EQ(sink.calls,
            (std::vector<std::string>{"desktop 320x200", "popup cleared", "dialogs relaid",
                                      "desktop 640x480", "popup cleared", "dialogs relaid",
                                      "desktop 640x480", "popup cleared"}));
}

TEST(MainViewGlobal, TheOneMainViewIsBuiltOnceAndDestroyed) {
  EXPECT_EQ(GetMainView(), nullptr);
  MyView& view = BuildMainView();
  EXPECT_EQ(GetMainView(), &view);
  EXPECT_EQ(&BuildMainView(), &view);
  orvix::engine::View& engineView = view;  // what the display steps use
  EXPECT_EQ(&engineView, static_cast<orvix::engine::View*>(GetMainView()));
  DestroyMainView();
  EXPECT_EQ(GetMainView(), nullptr);
}

// The engine's frame clock, client events and custom events under the
// frame pass: a start-login event posted before the frame reaches the view
// through the handler table.
TEST_F(MainViewTest, OnTheEnginesServicesAFrameDeliversTheClientEvents) {
  ViewServices engine;
  FillEngineServices(*view, engine);
  ServiceAnswers quiet;
  Recorder elsewhere;
  ViewServices services = RecordingServices(elsewhere, quiet);
  services.advanceFrameClock = engine.advanceFrameClock;
  services.nowMs = engine.nowMs;
  services.dispatchClientEvents = engine.dispatchClientEvents;
  services.postClientEvent = engine.postClientEvent;
  services.viewUpdate = engine.viewUpdate;
  services.cameraUpdate = engine.cameraUpdate;
  services.scriptTimers = engine.scriptTimers;
  services.renderScene = engine.renderScene;
  services.sleepMs = [](uint32_t) {};
  view->setServices(services);
  cvgame::handlers::RegisterMessageHandlers();
  cvgame::handlers::RegisterClientEvents();
  RegisterViewHandlers(*view);
  view->setStarted();

  view->services().postClientEvent(zephrin::CLIENTEVENT_STARTLOGIN);
  EXPECT_TRUE(recorder.only({"net mode"}).empty());
  view->OnIdle();
  EXPECT_EQ(recorder.only({"net mode", "login enter"}),
            (std::vector<std::string>{"login enter 1", "net mode 1"}));
  EXPECT_GT(view->frameTick(), 0.0f);
  // The engine view drew the frame on the device.
  EXPECT_EQ(device.callsStartingWith("Present").size(), 1u);

  cvgame::handlers::setTargetHandler(cvgame::handlers::Target::MyView, nullptr);
  cvgame::handlers::setClientEventHandler(zephrin::CLIENTEVENT_STARTLOGIN, nullptr);
  cvgame::handlers::setClientEventHandler(zephrin::CLIENTEVENT_SELECT_BACKTO_LOGIN, nullptr);
}

// A frame runs the sound table's upkeep and then starts the queued sounds:
// a positioned sound queued before the frame has a source after it, and a
// finished one lets go of its tag at the next frame.
TEST_F(MainViewTest, AFrameStartsTheQueuedSoundsOnTheEnginesServices) {
  ViewServices engine;
  FillEngineServices(*view, engine);
  view->services().soundUpdate = engine.soundUpdate;
  cvdata::test::RecordingAudio audio;
  audio.files["s.wav"] = 1;
  cvdata::SetAudioOutput(&audio);
  cvdata::SoundDB& sounds = cvdata::SoundDB::instance();
  const uint32_t tag = sounds.playSoundByName("s.wav", true, {1, 0, 0}, false);
  ASSERT_NE(tag, 0u);
  EXPECT_FALSE(sounds.isTagPlaying(tag));
  view->setStarted();
  view->OnIdle();
  EXPECT_TRUE(sounds.isTagPlaying(tag));
  ASSERT_EQ(audio.sources.size(), 1u);
  audio.source(1)->playing = false;
  view->OnIdle();
  EXPECT_FALSE(sounds.isTagPlaying(tag));
  cvdata::SetAudioOutput(nullptr);
}

// The scripts' update speed scales the elapsed time of every later frame.
TEST_F(MainViewTest, TheUpdateSpeedScalesTheFramesElapsedTime) {
  ViewServices engine;
  FillEngineServices(*view, engine);
  ServiceAnswers quiet;
  Recorder elsewhere;
  ViewServices services = RecordingServices(elsewhere, quiet);
  services.speedFactor = engine.speedFactor;
  std::vector<float> intervals;
  services.viewUpdate = [&intervals](uint32_t, float interval) { intervals.push_back(interval); };
  services.sleepMs = [](uint32_t) {};
  view->setServices(services);
  view->setStarted();
  view->OnIdle();
  SetUpdateSpeed(2.0f);
  view->OnIdle();
  view->OnIdle();
  SetUpdateSpeed(1.0f);
  ASSERT_EQ(intervals.size(), 3u);
  EXPECT_GT(intervals[0], 0.0f);
  EXPECT_FLOAT_EQ(intervals[1], 2.0f * intervals[0]);
  EXPECT_FLOAT_EQ(intervals[2], 2.0f * intervals[0]);
}

}  // namespace
}  // namespace client::view::test
