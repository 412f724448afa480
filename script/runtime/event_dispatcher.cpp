/*
 * Keeps named script and native handlers for custom events, network messages, keys, GUI events,
 * timers and alarms, and calls them when the owner delivers an event or passes elapsed time. Walks
 * over the handlers raise a shared depth counter; queued removals, marked timers and alarms and a
 * postponed clear() take effect in flushRemovals once it is back at zero. Script handlers are held
 * on the main state and run in protected calls that log a failure and let the walk go on, except
 * GUI handlers, which go through a caller of their own.
 */
#include "script/event_dispatcher.h"

#include <lua.h>

#include <cstring>
#include <exception>
#include <luabind/luabind.hpp>

#include "orvix/kernel/fpu_control_guard.h"
#include "orvix/kernel/logger.h"
#include "platform/clock.h"

namespace orvix::kernel {
namespace {

void logHandlerError(const std::string& name, const char* error) {
  LogError("[LUA]error occurred when call %s. bug: %s !\r\n", name.c_str(), error);
}

// A protected call of a script handler on the state's main thread. The stack
// is restored when the call object goes.
class ScriptCall {
 public:
  // The stack top is noted here, so the object must exist before the handler function is pushed;
  // run() counts the arguments from this mark.
  explicit ScriptCall(lua_State* L) : L_(L), top_(lua_gettop(L)) {}
  ~ScriptCall() { lua_settop(L_, top_); }
  ScriptCall(const ScriptCall&) = delete;
  ScriptCall& operator=(const ScriptCall&) = delete;

  lua_State* state() const { return L_; }
  void push(const luabind::object& value) {
    if (value.is_valid()) {
      value.push(L_);
    } else {
      // An invalid object still takes up an argument slot, so a handler registered without data
      // receives nil in its place.
      lua_pushnil(L_);
    }
  }
  void push(lua_Number value) { lua_pushnumber(L_, value); }

  // Calls the function pushed first with the values pushed after it. False,
  // with the error logged under the handler's name, when the call fails.
  bool run(const std::string& name, int results) {
    // The 1 is the function itself: with top_ at 0 and a function and two values pushed, the top
    // is 3 and args is 2.
    int args = lua_gettop(L_) - top_ - 1;
    int status;
    {
      FpuControlGuard guard;
      status = lua_pcall(L_, args, results, 0);
    }
    if (status != 0) {
      // lua_tostring gives null for an error value that is neither a string nor a number, such as
      // a table.
      const char* error = lua_tostring(L_, -1);
      logHandlerError(name, error ? error : "(error object is not a string)");
      return false;
    }
    return true;
  }
  // Calls and reads one boolean result: anything else is an error, logged.
  bool runForBoolean(const std::string& name, bool& result) {
    // On either failure result keeps the caller's initial value, which therefore decides what a
    // broken handler counts as: false for a message, true for a timer.
    if (!run(name, 1)) return false;
    if (!lua_isboolean(L_, -1)) {
      logHandlerError(name, "the handler did not return a boolean");
      return false;
    }
    result = lua_toboolean(L_, -1) != 0;
    return true;
  }

 private:
  lua_State* L_;
  int top_;
};

bool isFunction(const luabind::object& fn) {
  // Validity comes first because an invalid object has no interpreter to ask for a type.
  return fn.is_valid() && luabind::type(fn) == LUA_TFUNCTION;
}

// The default lender. lua_pushlstring copies the bytes, so a script may keep the string after the
// message is gone, and detachNothing has nothing to end. The object holds its own reference, which
// is why the stack slot can be popped at once.
luabind::object lendString(lua_State* L, const uint8_t* bytes, uint32_t length) {
  lua_pushlstring(L, reinterpret_cast<const char*>(bytes), length);
  luabind::object view(luabind::from_stack(L, -1));
  lua_pop(L, 1);
  return view;
}

void detachNothing(const luabind::object&) {}

bool systemLocalTime(std::tm& out) { return platform::localTime(platform::calendarSeconds(), out); }

}  // namespace

// Counts nested dispatch calls: removals and clearing wait for the outermost
// one, so no walk in progress sees its map change under it.
struct DispatchScope {
  explicit DispatchScope(int& depth) : depth_(depth) { ++depth_; }
  ~DispatchScope() { --depth_; }
  int& depth_;
};

// Lender and clock get working defaults here and in their setters, so the dispatch code calls them
// without a null check. The script state and the GUI caller have no such default and are tested
// before use.
EventDispatcher::EventDispatcher() {
  lender_.lend = &lendString;
  lender_.detach = &detachNothing;
  localTime_ = &systemLocalTime;
}

EventDispatcher::~EventDispatcher() = default;

// Set this before script handlers are registered: scriptHandler moves functions only to the state
// known at that moment.
void EventDispatcher::setScriptState(lua_State* L) { state_ = L; }

void EventDispatcher::setMessageLender(const MessageLender& lender) {
  // Each half falls back by itself, so a lender given without detach is paired with the one that
  // does nothing.
  lender_.lend = lender.lend ? lender.lend : &lendString;
  lender_.detach = lender.detach ? lender.detach : &detachNothing;
}

void EventDispatcher::setLocalTimeSource(LocalTimeSource source) {
  localTime_ = source ? std::move(source) : LocalTimeSource(&systemLocalTime);
}

bool EventDispatcher::hasTimer(const std::string& name) const {
  auto it = timers_.find(name);
  // A timer removed during a walk stays in the map, marked, until the flush; it already counts as
  // gone here.
  return it != timers_.end() && !it->second.removed;
}

bool EventDispatcher::hasAlarm(const std::string& name) const {
  auto it = alarms_.find(name);
  return it != alarms_.end() && !it->second.removed;
}

// ---- registration ----

EventHandler EventDispatcher::scriptHandler(const std::string& name, const luabind::object& fn,
                                            const luabind::object& data) const {
  EventHandler handler;
  handler.name = name;
  // Handlers are kept on the main thread, so a coroutine that registered one
  // may end without taking the handler's state with it.
  lua_State* from = fn.interpreter();
  // lua_xmove needs both threads to belong to the same global state, so fn must come from state_
  // or one of its coroutines. The function is pushed on its own thread, moved across, and
  // referenced again from the main one.
  if (state_ && from != state_) {
    fn.push(from);
    lua_xmove(from, state_, 1);
    handler.function = luabind::object(luabind::from_stack(state_, -1));
    lua_pop(state_, 1);
    // Nil data is left as an invalid object; ScriptCall::push turns it back into nil at the call.
    if (data.is_valid() && luabind::type(data) != LUA_TNIL) {
      data.push(from);
      lua_xmove(from, state_, 1);
      handler.data = luabind::object(luabind::from_stack(state_, -1));
      lua_pop(state_, 1);
    }
  } else {
    handler.function = fn;
    if (data.is_valid() && luabind::type(data) != LUA_TNIL) handler.data = data;
  }
  return handler;
}

// The function pointer loses its type here. Each walk casts it back to the type that belongs to
// its map, so a registration function and the walk over the same map must agree on the signature.
EventHandler EventDispatcher::nativeHandler(const std::string& name, void* fn, uint32_t argument) {
  EventHandler handler;
  handler.name = name;
  handler.native = fn;
  handler.argument = argument;
  return handler;
}

void EventDispatcher::queueRemoval(int kind, const std::string& name, uint32_t key,
                                   const std::string& eventName) {
  // The key matters only for custom events and messages, the event name only for GUI events;
  // flushRemovals picks by kind.
  removals_.push_back(Removal{kind, name, key, eventName});
}

void EventDispatcher::regCustomEventHandler(uint32_t type, const std::string& name,
                                            const luabind::object& fn) {
  // Any value that is not a function, nil included, asks for removal. It is queued because the
  // call may come from a handler while this very map is being walked. The other registration
  // functions follow the same rule.
  if (!isFunction(fn)) return queueRemoval(kCustom, name, type);
  customHandlers_[type][name] = scriptHandler(name, fn, luabind::object());
}

void EventDispatcher::regNetMsgHandler(uint32_t id, const std::string& name,
                                       const luabind::object& fn) {
  if (!isFunction(fn)) return queueRemoval(kMessage, name, id);
  messageHandlers_[id][name] = scriptHandler(name, fn, luabind::object());
}

void EventDispatcher::regKeyDownHandler(const std::string& name, const luabind::object& fn) {
  if (!isFunction(fn)) return queueRemoval(kKeyDown, name);
  keyDownHandlers_[name] = scriptHandler(name, fn, luabind::object());
}

void EventDispatcher::regKeyUpHandler(const std::string& name, const luabind::object& fn) {
  if (!isFunction(fn)) return queueRemoval(kKeyUp, name);
  keyUpHandlers_[name] = scriptHandler(name, fn, luabind::object());
}

void EventDispatcher::regGUIEventHandler(const std::string& eventName, const std::string& name,
                                         const luabind::object& fn) {
  if (!isFunction(fn)) return queueRemoval(kGUI, name, 0, eventName);
  guiHandlers_[eventName][name] = scriptHandler(name, fn, luabind::object());
}

void EventDispatcher::addScriptTimer(const std::string& name, float interval,
                                     const luabind::object& fn, const luabind::object& data) {
  if (!isFunction(fn)) return queueRemoval(kTimer, name);
  ScriptTimer timer;
  timer.handler = scriptHandler(name, fn, data);
  timer.interval = interval;
  // The whole record is replaced, so neither the time already run nor a removal mark of an earlier
  // timer of this name carries over.
  timers_[name] = std::move(timer);
}

void EventDispatcher::addScriptAlarm(const std::string& name, const char* timeText,
                                     const luabind::object& fn, const luabind::object& data) {
  if (!isFunction(fn)) return queueRemoval(kAlarm, name);
  ScriptAlarm alarm;
  alarm.handler = scriptHandler(name, fn, data);
  alarm.time = ParseAlarmTime(timeText);
  alarms_[name] = std::move(alarm);
}

void EventDispatcher::regCustomEventHandler(uint32_t type, const std::string& name,
                                            NativeCustomEventFn fn, uint32_t argument) {
  if (!fn) return queueRemoval(kCustom, name, type);
  // Native and script handlers share the maps, so under one type and name the later registration
  // replaces the earlier one, whichever kind it was.
  customHandlers_[type][name] = nativeHandler(name, reinterpret_cast<void*>(fn), argument);
}

void EventDispatcher::regNetMsgHandler(uint32_t id, const std::string& name, NativeNetMsgFn fn,
                                       uint32_t argument) {
  if (!fn) return queueRemoval(kMessage, name, id);
  messageHandlers_[id][name] = nativeHandler(name, reinterpret_cast<void*>(fn), argument);
}

void EventDispatcher::removeNetMsgHandlers(const std::string& name) {
  // Queuing leaves the map unchanged while it is being iterated; a name registered under three
  // message ids yields three removals.
  for (const auto& [id, handlers] : messageHandlers_)
    if (handlers.count(name) != 0) queueRemoval(kMessage, name, id);
}

void EventDispatcher::regKeyDownHandler(const std::string& name, NativeKeyFn fn,
                                        uint32_t argument) {
  if (!fn) return queueRemoval(kKeyDown, name);
  keyDownHandlers_[name] = nativeHandler(name, reinterpret_cast<void*>(fn), argument);
}

void EventDispatcher::regKeyUpHandler(const std::string& name, NativeKeyFn fn, uint32_t argument) {
  if (!fn) return queueRemoval(kKeyUp, name);
  keyUpHandlers_[name] = nativeHandler(name, reinterpret_cast<void*>(fn), argument);
}

void EventDispatcher::regGUIEventHandler(const std::string& eventName, const std::string& name,
                                         NativeGUIEventFn fn, uint32_t argument) {
  if (!fn) return queueRemoval(kGUI, name, 0, eventName);
  guiHandlers_[eventName][name] = nativeHandler(name, reinterpret_cast<void*>(fn), argument);
}

void EventDispatcher::addTimer(const std::string& name, float interval, NativeTimerFn fn,
                               uint32_t argument) {
  if (!fn) return queueRemoval(kTimer, name);
  ScriptTimer timer;
  timer.handler = nativeHandler(name, reinterpret_cast<void*>(fn), argument);
  timer.interval = interval;
  timers_[name] = std::move(timer);
}

void EventDispatcher::addAlarm(const std::string& name, const char* timeText, NativeAlarmFn fn,
                               uint32_t argument) {
  if (!fn) return queueRemoval(kAlarm, name);
  ScriptAlarm alarm;
  alarm.handler = nativeHandler(name, reinterpret_cast<void*>(fn), argument);
  alarm.time = ParseAlarmTime(timeText);
  alarms_[name] = std::move(alarm);
}

void EventDispatcher::removeTimer(const std::string& name) {
  auto it = timers_.find(name);
  if (it == timers_.end()) return;
  // Erasing now could invalidate the iterator of a walk in progress, so the entry is only marked;
  // updateTimers skips marked entries and the flush erases them. Outside any dispatch the erase is
  // immediate.
  if (walkingTimers_ || depth_ > 0) {
    it->second.removed = true;
  } else {
    timers_.erase(it);
  }
}

void EventDispatcher::removeAlarm(const std::string& name) {
  auto it = alarms_.find(name);
  if (it == alarms_.end()) return;
  if (walkingAlarms_ || depth_ > 0) {
    it->second.removed = true;
  } else {
    alarms_.erase(it);
  }
}

void EventDispatcher::flushRemovals() {
  // A dispatch nested inside a handler leaves the removals to the outermost
  // one, whose walk is still in progress.
  if (depth_ > 0) return;
  std::vector<Removal> removals;
  // The list is taken over before it is worked through, so a removal queued meanwhile would go to
  // a fresh list and not disturb this loop.
  removals.swap(removals_);
  for (const Removal& r : removals) {
    switch (r.kind) {
      case kCustom: {
        auto it = customHandlers_.find(r.key);
        // Looking up with find avoids creating an entry for an unknown type. The inner map stays
        // even when its last handler goes.
        if (it != customHandlers_.end()) it->second.erase(r.name);
        break;
      }
      case kMessage: {
        auto it = messageHandlers_.find(r.key);
        if (it != messageHandlers_.end()) it->second.erase(r.name);
        break;
      }
      case kKeyDown: keyDownHandlers_.erase(r.name); break;
      case kKeyUp: keyUpHandlers_.erase(r.name); break;
      case kGUI: {
        auto it = guiHandlers_.find(r.eventName);
        if (it != guiHandlers_.end()) it->second.erase(r.name);
        break;
      }
      case kTimer: timers_.erase(r.name); break;
      case kAlarm: alarms_.erase(r.name); break;
      default: break;
    }
  }
  std::erase_if(timers_, [](const auto& entry) { return entry.second.removed; });
  std::erase_if(alarms_, [](const auto& entry) { return entry.second.removed; });
  // A clear() asked for inside a handler is carried out here; depth_ is 0 at this point, so it
  // does not postpone itself again.
  if (clearPending_) clear();
}

void EventDispatcher::clear() {
  // During a dispatch only the wish is recorded, since emptying the maps would pull the running
  // handler's entry from under the walk.
  if (depth_ > 0) {
    clearPending_ = true;
    return;
  }
  clearPending_ = false;
  // Moving the queued records to the free list and then destroying the free
  // list drops every record's script object; a script that kept an event
  // object keeps its own copy of the event, never freed memory.
  queue_.clear();
  free_.clear();
  customHandlers_.clear();
  messageHandlers_.clear();
  keyDownHandlers_.clear();
  keyUpHandlers_.clear();
  guiHandlers_.clear();
  timers_.clear();
  alarms_.clear();
}

// ---- custom events ----

void EventDispatcher::postCustomEvent(uint32_t type, int32_t data1, int32_t data2) {
  CustomEvent event;
  event.type = type;
  event.data1 = data1;
  event.data2 = data2;
  postCustomEvent(event);
}

void EventDispatcher::postCustomEvent(const CustomEvent& event) {
  std::unique_ptr<Record> record;
  // A recycled record brings along the script object made for an earlier event, which saves
  // wrapping a new one; only its event is overwritten.
  if (!free_.empty()) {
    record = std::move(free_.front());
    free_.pop_front();
  } else {
    record = std::make_unique<Record>();
  }
  record->event = event;
  queue_.push_back(std::move(record));
}

// Needs state_ set, and throws when the event class is not registered there. Because a record is
// reused, an object that a script kept shows the values of a later event once that event is
// dispatched through the same record; a script that needs the old values must copy them.
luabind::object EventDispatcher::eventObject(Record& record) {
  // The script object holds its own CustomEvent: the record copies each
  // posted event into it, and the object stays valid for a script that kept
  // it even after the pool is cleared.
  if (!record.script.is_valid()) record.script = luabind::object(state_, record.event);
  *luabind::object_cast<CustomEvent*>(record.script) = record.event;
  return record.script;
}

void EventDispatcher::dispatchCustomEvents() {
  {
    DispatchScope scope(depth_);
    // Handlers may post: the queue can grow while it is walked.
    for (size_t i = 0; i < queue_.size(); ++i) {
      // The queue holds pointers, so a handler that posts may grow it without moving the record in
      // use. An event posted this way is handled in this same call.
      Record* record = queue_[i].get();
      auto handlers = customHandlers_.find(record->event.type);
      if (handlers == customHandlers_.end()) continue;
      for (auto it = handlers->second.begin(); it != handlers->second.end(); ++it) {
        const EventHandler& handler = it->second;
        if (handler.native) {
          // A native handler gets a copy, so its changes do not reach the handlers after it.
          // Script handlers see the posted values too, as eventObject writes them anew for each
          // call.
          CustomEvent copy = record->event;
          reinterpret_cast<NativeCustomEventFn>(handler.native)(&copy, handler.argument);
        } else if (state_) {
          ScriptCall call(state_);
          call.push(handler.function);
          try {
            call.push(eventObject(*record));
          } catch (const std::exception& failure) {
            // The state has no "CustomEvent" class to wrap the event in.
            logHandlerError(handler.name, failure.what());
            // Goes on to the next handler; leaving the block destroys call, which takes the
            // already pushed function off the stack.
            continue;
          }
          call.run(handler.name, 0);
        }
      }
    }
    // Records are recycled only after the walk, which addresses them by index. Events without a
    // handler end up here as well.
    while (!queue_.empty()) {
      free_.push_back(std::move(queue_.front()));
      queue_.pop_front();
    }
  }
  // Must stay outside the block above: while the scope lives, depth_ is above 0 and the flush
  // would return without doing anything.
  flushRemovals();
}

// ---- messages, keys, GUI events ----
// The walks below hold handlers by reference: removals and clear() wait until
// the outermost walk ends, a handler registered under the same name only
// replaces the entry's value, and the maps never move their entries.

bool EventDispatcher::onNetMsg(const uint8_t* message, uint32_t length) {
  if (!message || length < 2) {
    LogError("[EventDispatcher] message of %u bytes has no id\r\n", length);
    return false;
  }
  uint16_t id;
  // The id is the first two bytes in the machine's byte order, so 34 12 (hexadecimal) reads as
  // 0x1234 on a little-endian machine. memcpy is used because the buffer need not be aligned.
  // Handlers receive the message with the id still in front.
  std::memcpy(&id, message, sizeof id);
  auto handlers = messageHandlers_.find(id);
  if (handlers == messageHandlers_.end() || handlers->second.empty()) return false;
  bool taken = false;
  {
    DispatchScope scope(depth_);
    for (auto it = handlers->second.begin(); it != handlers->second.end(); ++it) {
      const EventHandler& handler = it->second;
      if (handler.native) {
        // With |= every handler runs, even after an earlier one has taken the message.
        taken |=
            reinterpret_cast<NativeNetMsgFn>(handler.native)(message, length, handler.argument);
      } else if (state_) {
        ScriptCall call(state_);
        call.push(handler.function);
        luabind::object view = lender_.lend(state_, message, length);
        call.push(view);
        bool result = false;
        if (call.runForBoolean(handler.name, result)) taken |= result;
        // The bytes are only lent for the call.
        lender_.detach(view);
      }
    }
  }
  flushRemovals();
  return taken;
}

bool EventDispatcher::onKeyDown(uint32_t key) { return dispatchKey(keyDownHandlers_, key); }

bool EventDispatcher::onKeyUp(uint32_t key) { return dispatchKey(keyUpHandlers_, key); }

// The result is true whether or not a handler exists or succeeds, so it does not tell if the key
// was used.
bool EventDispatcher::dispatchKey(HandlerMap& handlers, uint32_t key) {
  {
    DispatchScope scope(depth_);
    for (auto it = handlers.begin(); it != handlers.end(); ++it) {
      const EventHandler& handler = it->second;
      if (handler.native) {
        reinterpret_cast<NativeKeyFn>(handler.native)(key, handler.argument);
      } else if (state_) {
        ScriptCall call(state_);
        call.push(handler.function);
        call.push(static_cast<lua_Number>(key));
        call.run(handler.name, 0);
      }
    }
  }
  flushRemovals();
  return true;
}

bool EventDispatcher::onGUIEvent(const char* eventName, void* event) {
  bool handled = false;
  // A null name is treated like an event without handlers: only the flush runs and the result is
  // false.
  auto handlers = eventName ? guiHandlers_.find(eventName) : guiHandlers_.end();
  if (handlers != guiHandlers_.end()) {
    DispatchScope scope(depth_);
    for (auto it = handlers->second.begin(); it != handlers->second.end(); ++it) {
      const EventHandler& handler = it->second;
      if (handler.native) {
        // Only a return value of exactly 2 counts as handled; any other value, 1 included, does
        // not.
        handled |= reinterpret_cast<NativeGUIEventFn>(handler.native)(event, handler.argument) == 2;
      } else if (guiCaller_) {
        handled |= guiCaller_(handler.function, event);
      }
    }
  }
  flushRemovals();
  return handled;
}

// ---- timers and alarms ----

bool EventDispatcher::updateTimers(float elapsedSeconds) {
  {
    DispatchScope scope(depth_);
    walkingTimers_ = true;
    for (auto it = timers_.begin(); it != timers_.end();) {
      ScriptTimer& timer = it->second;
      if (timer.removed) {
        ++it;
        continue;
      }
      timer.elapsed += elapsedSeconds;
      if (timer.elapsed < timer.interval) {
        ++it;
        continue;
      }
      bool finished = true;
      // Works on a copy, because the handler may register a timer under its own name and so
      // replace the entry, function and data included, while it runs.
      EventHandler handler = timer.handler;
      if (handler.native) {
        finished = reinterpret_cast<NativeTimerFn>(handler.native)(handler.argument);
      } else if (state_) {
        ScriptCall call(state_);
        call.push(handler.function);
        call.push(handler.data);
        bool result = true;
        // True ends the timer and false keeps it running. finished starts as true, so a handler
        // that fails or returns something other than a boolean is dropped after its one logged
        // error instead of failing at every interval.
        if (call.runForBoolean(handler.name, result)) finished = result;
      }
      // The handler may have removed its timer; the walk leaves that to the end.
      if (timer.removed) {
        ++it;
      } else if (finished) {
        it = timers_.erase(it);
      } else {
        // Restarts from zero and drops the overshoot: with an interval of 1.0 and 1.25 elapsed,
        // the next call comes after a further full 1.0, not 0.75. A long frame also gives one
        // call, not several.
        timer.elapsed = 0.0f;
        ++it;
      }
    }
    walkingTimers_ = false;
  }
  flushRemovals();
  return true;
}

void EventDispatcher::updateAlarms(float elapsedSeconds) {
  alarmAccumulator_ += elapsedSeconds;
  // The clock is read about once a second at most, however often this is called.
  if (alarmAccumulator_ < 1.0f) return;
  alarmAccumulator_ = 0.0f;
  std::tm now{};
  // When the clock fails, lastTime_ is left alone, so the next successful check covers the longer
  // gap.
  if (!localTime_(now)) return;
  // The first reading only sets the starting point, since IsAlarmDue needs two times to compare.
  if (!haveLastTime_) {
    lastTime_ = now;
    haveLastTime_ = true;
    return;
  }
  {
    DispatchScope scope(depth_);
    walkingAlarms_ = true;
    for (auto it = alarms_.begin(); it != alarms_.end(); ++it) {
      // An alarm stays registered after it fires and can come due again, unlike a timer that
      // reports it is finished.
      if (it->second.removed || !IsAlarmDue(it->second.time, lastTime_, now)) continue;
      EventHandler handler = it->second.handler;
      if (handler.native) {
        reinterpret_cast<NativeAlarmFn>(handler.native)(handler.argument);
      } else if (state_) {
        ScriptCall call(state_);
        call.push(handler.function);
        call.push(handler.data);
        call.run(handler.name, 0);
      }
    }
    walkingAlarms_ = false;
  }
  // Moves on only after the walk, so all alarms of this check are tested against the same interval
  // and the next one begins where it ended.
  lastTime_ = now;
  flushRemovals();
}

EventDispatcher& getScriptListenerRegistry() {
  // Never destroyed: its script objects must not outlive the state they
  // belong to, so the owner empties it with clear() before closing the state.
  static EventDispatcher* instance = new EventDispatcher;
  return *instance;
}

}  // namespace orvix::kernel
