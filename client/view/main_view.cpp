// The client's one main view and the engine services it starts with.
#include <memory>

#include "client/data/sound_db.h"
#include "client/data/string_res.h"
#include "client/data/text_outputs.h"
#include "client/view/engine_services.h"
#include "client/view/my_view.h"
#include "orvix/engine/view.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/kernel/clock.h"
#include "orvix/kernel/kernel_start.h"
#include "platform/clock.h"
#include "script/event_dispatcher.h"
#include "zephrin/event_drive.h"
#include "zephrin/server_events.h"
#include "zephrin/trigger_queues.h"

namespace client::view {

namespace {

// The function-local static is built on the first call, so it does not depend on the
// initialisation order of other globals. Returning a reference to the pointer itself lets the
// functions below fill it, read it and reset it through one place.
std::unique_ptr<MyView>& mainView() {
  static std::unique_ptr<MyView> view;
  return view;
}

}  // namespace

// The lambdas that need the view capture it by reference and end up stored inside that same view,
// so the view must keep its address while they can run. Services not assigned here stay empty, and
// callers have to test them before the call.
void FillEngineServices(MyView& view, ViewServices& services) {
  services.advanceFrameClock = [] {
    // The clock advances before it is read, so tick and interval both describe the new frame.
    q5Kernel_UpdateFrame();
    return FrameClock{FrameTick(), q5Kernel_GetFrameInterval()};
  };
  services.nowMs = [] { return orvix::kernel::GetTickMs2(); };
  services.speedFactor = [] { return UpdateSpeed(); };
  // Reading also resets the factor to 1. If it was 0.5, the first call returns 0.5 and the next
  // returns 1.0, so a second reader within one frame would miss it.
  services.takeOneFrameFactor = [] {
    const float factor = orvix::glrender::g_TimeScale;
    orvix::glrender::g_TimeScale = 1.0f;
    return factor;
  };
  services.viewUpdate = [&view](uint32_t tickMs, float interval) {
    view.updateScene(tickMs, interval);
  };
  services.luaEventDrive = [](uint32_t tickMs, uint32_t intervalMs) {
    zephrin::luaEventDrive(tickMs, intervalMs);
  };
  services.checkTime = [](uint32_t tickMs) { zephrin::getEventTimeMap().checkTime(tickMs); };
  services.exeQueueFunc = [] { zephrin::getVQueueFunc().exeQueueFunc(); };
  // Timers and alarms get the same interval; custom events go out after both have run.
  services.scriptTimers = [](float interval) {
    auto& dispatcher = orvix::kernel::getScriptListenerRegistry();
    dispatcher.updateTimers(interval);
    dispatcher.updateAlarms(interval);
    dispatcher.dispatchCustomEvents();
  };
  services.dispatchClientEvents = [] { zephrin::ServerEventMgr::getInstance().DispachEvent(); };
  services.cameraUpdate = [&view](uint32_t tickMs, float interval) {
    // Seconds become whole milliseconds, with the fraction cut off: 0.0167 gives 16.
    view.getMainCamera().update(tickMs, static_cast<int32_t>(interval * 1000.0f));
  };
  services.renderScene = [&view](const orvix::math::Vector3f* eye) {
    view.renderScene(nullptr, eye, false);
  };
  services.sleepMs = [](uint32_t milliseconds) { platform::sleepMilliseconds(milliseconds); };
  services.postCustomEvent = [](uint32_t type, int32_t data1, int32_t data2) {
    orvix::kernel::getScriptListenerRegistry().postCustomEvent(type, data1, data2);
  };
  services.postClientEvent = [](int32_t type) {
    zephrin::ServerEventMgr::getInstance().postEvent(type, 0, 0);
  };
  services.scriptOnIdle = [] { CallScriptGlobalFunction("OnIdle", "MyView::OnIdle"); };
  // The sound table's upkeep, then the queued sounds, once a frame.
  services.soundUpdate = [](uint32_t tickMs, float interval) {
    cvdata::SoundDB& sounds = cvdata::SoundDB::instance();
    sounds.update();
    sounds.startQueued(tickMs, interval);
  };
  services.callScript = [](const char* table, const char* field, const char* label) {
    CallScriptTableFunction(table, field, label);
  };
  services.scriptMemoryReport = &ScriptMemoryReport;
  // The result points into the table's own entry rather than to a copy, so callers should not keep
  // it beyond a change to that entry. An unknown key gives null, which differs from an entry with
  // empty text.
  services.getString = [](const char* key) -> const char* {
    const cvdata::StringResEntry* entry = cvdata::StringRes::instance().findEntry(key);
    return entry != nullptr ? entry->text.c_str() : nullptr;
  };
  services.showHint = [](const char* key) { cvdata::StringRes::instance().ShowHint(key); };
  services.showHintWith = [](const char* key, const std::string& value) {
    cvdata::StringRes::instance().ShowHintM(key, value.c_str());
  };
  services.messageBox = [](const std::string& text) { cvdata::OutputMessageBox(text.c_str()); };
  services.showInChat = [](uint32_t channel, const std::string& text) {
    cvdata::OutputChatLine(channel, text.c_str(), "", 0, 0, 0, 0);
  };
  // A new window size reaches the interface through its side of the view
  // (nothing while no interface is installed).
  services.setGuiDesktop = [](int32_t width, int32_t height) {
    // The sink is looked up on every call, so one installed or replaced later is still reached.
    if (orvix::engine::ViewInputSink* sink = orvix::engine::GetViewInputSink())
      sink->setGuiDesktop(width, height);
  };
  services.closePopupDialog = [] {
    if (orvix::engine::ViewInputSink* sink = orvix::engine::GetViewInputSink())
      sink->clearPopupDialog();
  };
  services.dialogsScreenResized = [] {
    if (orvix::engine::ViewInputSink* sink = orvix::engine::GetViewInputSink())
      sink->relayoutDialogs();
  };
}

MyView* GetMainView() { return mainView().get(); }

MyView& BuildMainView() {
  std::unique_ptr<MyView>& view = mainView();
  // Later calls return the existing view and leave its services alone, including any added since
  // the first call.
  if (view == nullptr) {
    view = std::make_unique<MyView>();
    ViewServices services;
    FillEngineServices(*view, services);
    view->setServices(std::move(services));
  }
  return *view;
}

// Pointers and references to the view obtained earlier dangle after this. GetMainView then gives
// null, and another BuildMainView would make a fresh view.
void DestroyMainView() { mainView().reset(); }

}  // namespace client::view
