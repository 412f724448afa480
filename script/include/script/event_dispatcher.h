#pragma once
// The meeting point between events of the client (custom events, received
// server messages, keys, GUI events, timers and alarms) and the handlers that
// scripts and native code register for them. Main thread only; no lock.
#include <luabind/object.hpp>

#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orvix/kernel/bx_mpid.h"
#include "script/alarm_time.h"

struct lua_State;

namespace orvix::kernel {

// A small record posted by game code, delivered once per frame. Scripts see
// it as "CustomEvent" and read every field.
struct CustomEvent {
  uint32_t type = 0;
  int32_t data1 = 0;
  int32_t data2 = 0;
  int32_t data3 = 0;
  int32_t data4 = 0;

  // Data words 1 and 2 as one number (data 1 the low half).
  int64_t data() const { return join(data1, data2); }
  // Data words 3 and 4 as one number (data 3 the low half).
  int64_t n64Data1() const { return join(data3, data4); }
  // Data words 1 and 2 as an identifier (data 1 the first word).
  bxMPID GetDataAsMPID() const {
    return bxMPID{static_cast<uint32_t>(data1), static_cast<uint32_t>(data2)};
  }

 private:
  static int64_t join(int32_t low, int32_t high) {
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) |
                                static_cast<uint32_t>(low));
  }
};

// Native handlers. A timer's function returns true to stop the timer; a GUI
// handler has handled the event when it returns 2.
using NativeCustomEventFn = void (*)(const CustomEvent* event, uint32_t argument);
using NativeNetMsgFn = bool (*)(const uint8_t* message, uint32_t length, uint32_t argument);
using NativeKeyFn = void (*)(uint32_t key, uint32_t argument);
using NativeGUIEventFn = int (*)(void* event, uint32_t argument);
using NativeTimerFn = bool (*)(uint32_t argument);
using NativeAlarmFn = void (*)(uint32_t argument);

// One registered handler: a script function, or a native function with its
// argument.
struct EventHandler {
  luabind::object function;
  luabind::object data;
  std::string name;
  void* native = nullptr;
  uint32_t argument = 0;
};

struct ScriptTimer {
  EventHandler handler;
  float interval = 0.0f;
  float elapsed = 0.0f;
  bool removed = false;  // removed while the timers were being walked
};

struct ScriptAlarm {
  EventHandler handler;
  AlarmTime time;
  bool removed = false;  // removed while the alarms were being walked
};

// Called for a script handler of a GUI event: true when the handler, given
// the event, handled it. Installed by the GUI toolkit.
using GUIEventCaller = bool (*)(const luabind::object& function, void* event);

// Gives a script handler of a network message a view of the message bytes
// and takes it back when the handler returns. The default lends a string
// copy of the bytes.
struct MessageLender {
  luabind::object (*lend)(lua_State* L, const uint8_t* bytes, uint32_t length) = nullptr;
  // Detaches the view from the bytes, so a script that kept it reads nothing.
  void (*detach)(const luabind::object& view) = nullptr;
};

// Local time now; false when it cannot be broken down.
using LocalTimeSource = std::function<bool(std::tm& out)>;

class EventDispatcher {
 public:
  enum Kind : int {
    kCustom = 0,
    kMessage = 1,
    kKeyDown = 2,
    kKeyUp = 3,
    kGUI = 4,
    kTimer = 5,
    kAlarm = 6
  };

  EventDispatcher();
  ~EventDispatcher();
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  // The state whose main thread runs script handlers (set by regEventScript).
  void setScriptState(lua_State* L);
  lua_State* scriptState() const { return state_; }

  void postCustomEvent(uint32_t type, int32_t data1, int32_t data2);
  void postCustomEvent(const CustomEvent& event);
  void dispatchCustomEvents();
  bool updateTimers(float elapsedSeconds);
  void updateAlarms(float elapsedSeconds);
  bool onNetMsg(const uint8_t* message, uint32_t length);
  bool onKeyDown(uint32_t key);
  bool onKeyUp(uint32_t key);
  bool onGUIEvent(const char* eventName, void* event);

  // Script registrations: a function that is not a script function queues
  // the removal of the handler of that name instead.
  void regCustomEventHandler(uint32_t type, const std::string& name, const luabind::object& fn);
  void regNetMsgHandler(uint32_t id, const std::string& name, const luabind::object& fn);
  void regKeyDownHandler(const std::string& name, const luabind::object& fn);
  void regKeyUpHandler(const std::string& name, const luabind::object& fn);
  void regGUIEventHandler(const std::string& eventName, const std::string& name,
                          const luabind::object& fn);
  void addScriptTimer(const std::string& name, float interval, const luabind::object& fn,
                      const luabind::object& data);
  void addScriptAlarm(const std::string& name, const char* timeText, const luabind::object& fn,
                      const luabind::object& data);

  // Native registrations; a null function queues the removal.
  void regCustomEventHandler(uint32_t type, const std::string& name, NativeCustomEventFn fn,
                             uint32_t argument);
  void regNetMsgHandler(uint32_t id, const std::string& name, NativeNetMsgFn fn, uint32_t argument);
  void regKeyDownHandler(const std::string& name, NativeKeyFn fn, uint32_t argument);
  void regKeyUpHandler(const std::string& name, NativeKeyFn fn, uint32_t argument);
  void regGUIEventHandler(const std::string& eventName, const std::string& name,
                          NativeGUIEventFn fn, uint32_t argument);
  void addTimer(const std::string& name, float interval, NativeTimerFn fn, uint32_t argument);
  void addAlarm(const std::string& name, const char* timeText, NativeAlarmFn fn, uint32_t argument);

  // Queues the removal of the network message handlers of that name, of
  // every message id.
  void removeNetMsgHandlers(const std::string& name);

  // Removes at once; a timer or alarm removed while the walk runs no longer
  // fires and leaves its map at the end of the walk.
  void removeTimer(const std::string& name);
  void removeAlarm(const std::string& name);

  // Applies the queued removals in their order.
  void flushRemovals();

  // Back to the empty state: every handler, timer, alarm and pooled event
  // record (with its script object) goes. The alarm clock and the queued
  // removals stay. Call it before the script state closes.
  void clear();

  void setGUIEventCaller(GUIEventCaller caller) { guiCaller_ = caller; }
  GUIEventCaller guiEventCaller() const { return guiCaller_; }
  void setMessageLender(const MessageLender& lender);
  // Replaces the local time source of the alarm checks (tests); null restores
  // the system clock.
  void setLocalTimeSource(LocalTimeSource source);

  // Counts for tests and reports.
  size_t timerCount() const { return timers_.size(); }
  size_t alarmCount() const { return alarms_.size(); }
  size_t pooledRecordCount() const { return queue_.size() + free_.size(); }
  bool hasTimer(const std::string& name) const;
  bool hasAlarm(const std::string& name) const;

 private:
  struct Record {
    CustomEvent event;
    luabind::object script;  // the "CustomEvent" object, made on first need
  };
  struct Removal {
    int kind;
    std::string name;
    uint32_t key;
    std::string eventName;
  };
  using HandlerMap = std::map<std::string, EventHandler>;
  // Key down and key up share one walk over their own handlers.
  bool dispatchKey(HandlerMap& handlers, uint32_t key);

  EventHandler scriptHandler(const std::string& name, const luabind::object& fn,
                             const luabind::object& data) const;
  static EventHandler nativeHandler(const std::string& name, void* fn, uint32_t argument);
  void queueRemoval(int kind, const std::string& name, uint32_t key = 0,
                    const std::string& eventName = std::string());
  luabind::object eventObject(Record& record);

  std::vector<Removal> removals_;
  std::deque<std::unique_ptr<Record>> queue_;
  std::deque<std::unique_ptr<Record>> free_;
  std::map<uint32_t, HandlerMap> customHandlers_;
  std::map<uint32_t, HandlerMap> messageHandlers_;
  HandlerMap keyDownHandlers_;
  HandlerMap keyUpHandlers_;
  std::map<std::string, HandlerMap> guiHandlers_;
  GUIEventCaller guiCaller_ = nullptr;
  std::map<std::string, ScriptTimer> timers_;
  std::map<std::string, ScriptAlarm> alarms_;
  bool haveLastTime_ = false;
  std::tm lastTime_{};
  float alarmAccumulator_ = 0.0f;
  bool walkingTimers_ = false;
  bool walkingAlarms_ = false;
  int depth_ = 0;              // nesting of dispatch calls
  bool clearPending_ = false;  // clear() asked for during a dispatch
  lua_State* state_ = nullptr;
  MessageLender lender_;
  LocalTimeSource localTime_;
};

// The single dispatcher, made on first use.
EventDispatcher& getScriptListenerRegistry();

}  // namespace orvix::kernel

namespace orvix::script {
// Registers the event functions ("RegNMsgHandler", "AddTimer", ...) and the
// class "CustomEvent" into the state and makes it the dispatcher's state.
void regEventScript(lua_State* L);
}  // namespace orvix::script
