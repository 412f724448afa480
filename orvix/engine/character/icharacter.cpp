/*
 * Collects requests to start cycles and actions in a queue and hands them to the im... functions
 * when updateActions() runs. The stop calls for one id first look for a queued request, which they
 * drop and report as ended; only when there is none do they turn to a running action. Id lists set
 * as text become the same kind of requests at the next update, and the action list can be replayed
 * after random waits. Ended requests are reported to a Lua callback. The queue has no lock: the
 * calls that fill or empty it check for one owner thread instead.
 */
#include "orvix/engine/character/icharacter.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <luabind/luabind.hpp>
#include <luabind/object.hpp>

#include "orvix/engine/character/model/nkeyframe.h"
#include "orvix/engine/character/model/nluamodel.h"
#include "orvix/engine/character/ncharsimple.h"
#include "orvix/engine/node_script.h"
#include "orvix/kernel/autoref.h"
#include "orvix/kernel/kernel_start.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/object.h"
#include "orvix/kernel/random.h"
#include "script/registration_once.h"
#include "script/script_call.h"

namespace orvix::engine {
namespace {

// The first caller's thread, for processes that never started the kernel.
std::atomic<std::thread::id>& firstCaller() {
  static std::atomic<std::thread::id> id{};
  return id;
}

}  // namespace

ICharacter::ICharacter() = default;

// Defined where luabind/object.hpp is included, because the unique_ptr in callback_ needs the
// complete type to destroy it.
ICharacter::~ICharacter() = default;

void ICharacter::checkOwnerThread() {
  const std::thread::id self = std::this_thread::get_id();
  std::thread::id owner = kernel::MainThreadId();
  // A default id means that the kernel names no main thread. The first caller then stores its own
  // id and becomes the owner; for later callers the exchange fails and writes the stored id into
  // none, which is what gets compared below.
  if (owner == std::thread::id()) {
    std::thread::id none{};
    if (firstCaller().compare_exchange_strong(none, self)) return;
    owner = none;
  }
  if (owner != self) kernel::LogFatal("thread\r\n");
}

// Reads one number at the start and one after each comma. "3,7,12" gives 3, 7 and 12; an entry
// that is empty or no number gives 0, so "5," gives 5 and 0. Only an empty list gives no ids.
std::vector<int32_t> ICharacter::ParseIdList(const std::string& list) {
  std::vector<int32_t> ids;
  if (list.empty()) return ids;
  const char* text = list.c_str();
  ids.push_back(static_cast<int32_t>(std::atoi(text)));
  for (const char* comma = std::strchr(text, ','); comma != nullptr;
       comma = std::strchr(comma + 1, ','))
    ids.push_back(static_cast<int32_t>(std::atoi(comma + 1)));
  return ids;
}

ActionTable* ICharacter::groupTable(int32_t group) const {
  if (group == 0) return primaryTable_;
  if (group == 1) return secondaryTable_;
  return nullptr;
}

// Removes and returns the queued ids of one kind, in queue order. With an id given, the search
// ends at the first match, which is enough because doCycle() and doAction() keep at most one
// request per kind and id.
std::vector<int32_t> ICharacter::takeQueued(bool cycles, const int32_t* id) {
  std::vector<int32_t> taken;
  for (auto request = queue_.begin(); request != queue_.end();) {
    if (request->isCycle != cycles || (id != nullptr && request->id != *id)) {
      ++request;
      continue;
    }
    taken.push_back(request->id);
    request = queue_.erase(request);
    if (id != nullptr) break;
  }
  return taken;
}

bool ICharacter::doCycle(int32_t id, float weight, float delay, int32_t group) {
  checkOwnerThread();
  // A repeated request updates the queued one, which keeps its place and its group, so the latest
  // weight and delay win. True means queued; whether the cycle can start shows in updateActions().
  for (Request& request : queue_) {
    if (request.isCycle && request.id == id) {
      request.first = weight;
      request.second = delay;
      return true;
    }
  }
  queue_.push_back(Request{true, id, group, weight, delay, false});
  return true;
}

bool ICharacter::doAction(int32_t id, float delayIn, float delayOut, bool autoLock, int32_t group) {
  checkOwnerThread();
  for (Request& request : queue_) {
    if (!request.isCycle && request.id == id) {
      request.first = delayIn;
      request.second = delayOut;
      request.autoLock = autoLock;
      return true;
    }
  }
  queue_.push_back(Request{false, id, group, delayIn, delayOut, autoLock});
  return true;
}

bool ICharacter::clearCycle(int32_t id, float delay, int32_t group) {
  checkOwnerThread();
  // The queued request has not reached imDoCycle() yet, so dropping it is enough, and its end is
  // reported here. The result is true even when neither a request nor an action matches.
  if (!takeQueued(true, &id).empty()) {
    onActionEvent(kActionEnded, id, 0.0f, 0.0f);
    return true;
  }
  if (Action* action = findAction(id, groupTable(group))) imClearCycle(action, delay);
  return true;
}

bool ICharacter::removeAction(int32_t id, int32_t group) {
  checkOwnerThread();
  if (!takeQueued(false, &id).empty()) {
    onActionEvent(kActionEnded, id, 0.0f, 0.0f);
    return true;
  }
  if (Action* action = findAction(id, groupTable(group))) imRemoveAction(action);
  return true;
}

bool ICharacter::clearAllCycle(float delay) {
  checkOwnerThread();
  // The cycles are out of the queue before the first event goes out, so a callback may queue new
  // requests without disturbing this loop.
  for (int32_t id : takeQueued(true, nullptr)) onActionEvent(kActionEnded, id, 0.0f, 0.0f);
  return imClearAllCycle(delay);
}

bool ICharacter::removeAllAction() {
  checkOwnerThread();
  for (int32_t id : takeQueued(false, nullptr)) onActionEvent(kActionEnded, id, 0.0f, 0.0f);
  return imRemoveAllAction();
}

void ICharacter::setActionEventCallback(const luabind::object& callback) {
  callback_ = std::make_unique<luabind::object>(callback);
}

void ICharacter::onActionEvent(uint32_t type, int32_t id, float time, float duration) {
  if (!callback_ || !callback_->is_valid()) return;
  const luabind::object& callback = *callback_;
  const bool called = script::ScriptCall("ICharacter::onActionEvent", [&](lua_State*) {
    luabind::object result = luabind::call_function<luabind::object>(
        callback, static_cast<double>(type), id, static_cast<double>(time),
        static_cast<double>(duration));
  });
  if (!called) kernel::LogError("ICharacter::onActionEvent\r\n");
}

void ICharacter::setActionList(const std::string& list) {
  actionList_ = list;
  // Only marks the list. Several changes between two updates therefore count as one, and the last
  // text is applied.
  actionListChanged_ = true;
}

void ICharacter::setCycleList(const std::string& list) {
  cycleList_ = list;
  cycleListChanged_ = true;
}

void ICharacter::applyActionList() {
  removeAllAction();
  for (int32_t id : ParseIdList(actionList_)) doAction(id, 0.25f, 0.5f, false, 0);
}

void ICharacter::applyCycleList() {
  clearAllCycle(0.25f);
  const std::vector<int32_t> ids = ParseIdList(cycleList_);
  if (ids.empty()) {
    doCycle(0, 1.0f, 0.25f, 0);  // the default cycle
    return;
  }
  for (int32_t id : ids) doCycle(id, 1.0f, 0.25f, 0);
}

float ICharacter::randomUnit() {
  kernel::RandomGenerator& generator =
      random_ != nullptr ? *random_ : kernel::ProcessRandomGenerator();
  // Dividing by 255 makes both ends reachable: a draw of 0 gives 0.0 and a draw of 255 gives 1.0.
  return static_cast<float>(generator.next(256)) / 255.0f;
}

void ICharacter::updateActions(float dt) {
  checkOwnerThread();
  if (actionListChanged_) {
    applyActionList();
    actionListChanged_ = false;
  }
  if (cycleListChanged_) {
    applyCycleList();
    cycleListChanged_ = false;
  }
  // Replays the action list at random intervals. With from 2, to 5 and a random value of 0.5, a
  // countdown of 0 is first filled with 0.5 * 3 = 1.5 and nothing starts; when it runs out, the
  // list is replayed and the next wait is 2 + 1.5 = 3.5.
  if (actionRandomFrom_ > 0.001f && !actionList_.empty()) {
    const float span = actionRandomTo_ - actionRandomFrom_;
    if (repeatCountdown_ <= 0.0001f) {
      repeatCountdown_ += randomUnit() * span;
    } else {
      repeatCountdown_ -= dt;
      if (repeatCountdown_ <= 0.0001f) {
        repeatCountdown_ = actionRandomFrom_ + randomUnit() * span;
        applyActionList();
      }
    }
  }

  // Failures are reported after the loop, because a callback may ask for the same missing id
  // again. Reported inside, that would refill the queue being drained, perhaps without end; this
  // way the new request waits for the next update.
  std::vector<int32_t> failed;
  while (!queue_.empty()) {
    const Request request = queue_.front();
    queue_.pop_front();
    Action* action = findAction(request.id, groupTable(request.group));
    bool done = false;
    if (action != nullptr) {
      done = request.isCycle ? imDoCycle(action, request.first, request.second)
                             : imDoAction(action, request.first, request.second, request.autoLock);
    }
    if (!done) failed.push_back(request.id);
  }
  for (int32_t id : failed) onActionEvent(kActionEnded, id, 0.0f, 0.0f);
}

// A cycle that is already queued takes the place of the lists, and both pending list changes are
// dropped. Otherwise the cycle list, or cycle 0 when it is empty, is queued now.
void ICharacter::startDefaultCycles() {
  for (const Request& request : queue_) {
    if (request.isCycle) {
      actionListChanged_ = false;
      cycleListChanged_ = false;
      return;
    }
  }
  applyCycleList();
}

namespace {

// The short script names use group 0; the names ending in Ex, registered below, take the group
// from the script.
bool scriptDoCycle(ICharacter& c, int32_t id, float weight, float delay) {
  return c.doCycle(id, weight, delay, 0);
}
bool scriptClearCycle(ICharacter& c, int32_t id, float delay) { return c.clearCycle(id, delay, 0); }
bool scriptDoAction(ICharacter& c, int32_t id, float in, float out, bool autoLock) {
  return c.doAction(id, in, out, autoLock, 0);
}
bool scriptRemoveAction(ICharacter& c, int32_t id) { return c.removeAction(id, 0); }
ICharacter* autorefToICharacter(const kernel::AutorefObject& object) {
  return dynamic_cast<ICharacter*>(object.get());
}

}  // namespace

void RegisterCharacterScripts(lua_State* L) {
  if (!orvix::script::beginScriptRegistration(L, "engine characters")) return;
  using luabind::class_;
  using luabind::def;
  luabind::module(L)[class_<ICharacter>("OVICharacter")
                         .def("doCycle", &scriptDoCycle)
                         .def("clearCycle", &scriptClearCycle)
                         .def("clearAllCycle", &ICharacter::clearAllCycle)
                         .def("doAction", &scriptDoAction)
                         .def("removeAction", &scriptRemoveAction)
                         .def("removeAllAction", &ICharacter::removeAllAction)
                         .def("doCycleEx", &ICharacter::doCycle)
                         .def("clearCycleEx", &ICharacter::clearCycle)
                         .def("doActionEx", &ICharacter::doAction)
                         .def("removeActionEx", &ICharacter::removeAction)
                         .def("setActionEventCallback", &ICharacter::setActionEventCallback),
                     def("AutorefObject2ICharacter", &autorefToICharacter)];
}

void InstallCharacterScripts() {
  addNodeScriptRegistration(&RegisterCharacterScripts);
  addNodeScriptRegistration(&RegisterKeyframeNodeScripts);
  addNodeScriptRegistration(&RegisterSimpleCharacterScripts);
  addNodeScriptRegistration(&RegisterScriptModelNodeScripts);
}

}  // namespace orvix::engine
