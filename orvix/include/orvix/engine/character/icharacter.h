#pragma once
// The action interface of every animated node: requests to play looping
// animations (cycles) and one-shot animations (actions), named by action
// id, are queued and carried out once per frame through the operations the
// node class implements; attribute-driven lists start actions and cycles on
// their own and repeat the actions at random intervals; what happens is
// reported to one script callback. Everything runs on the owner thread,
// the main thread recorded when the kernel starts.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <luabind/object_fwd.hpp>

#include "orvix/engine/character/action.h"

struct lua_State;

namespace orvix::kernel {
class RandomGenerator;
}

namespace orvix::engine {

// The actions of a node by id.
using ActionTable = std::map<int32_t, Action>;

// Action event types.
enum : uint32_t {
  kActionPlaying = 1,
  kActionEnded = 3,
  kCyclePlaying = 4,
};

class ICharacter {
 public:
  ICharacter();
  virtual ~ICharacter();

  // Queued: a request already queued for the id takes the new values in
  // its place. Always true.
  virtual bool doCycle(int32_t id, float weight, float delay, int32_t group);
  // A queued request for the id is dropped with event 3; otherwise the
  // playing one is cleared. Always true.
  virtual bool clearCycle(int32_t id, float delay, int32_t group);
  virtual bool clearAllCycle(float delay);
  virtual bool doAction(int32_t id, float delayIn, float delayOut, bool autoLock, int32_t group);
  virtual bool removeAction(int32_t id, int32_t group);
  virtual bool removeAllAction();
  // The record of the id in the table (null table: the class decides).
  virtual Action* findAction(int32_t id, ActionTable* table) = 0;
  virtual bool imDoCycle(Action* action, float weight, float delay) = 0;
  virtual bool imClearCycle(Action* action, float delay) = 0;
  virtual bool imClearAllCycle(float delay) = 0;
  virtual bool imDoAction(Action* action, float delayIn, float delayOut, bool autoLock) = 0;
  virtual bool imRemoveAction(Action* action) = 0;
  virtual bool imRemoveAllAction() = 0;
  virtual ActionTable* getActions() { return primaryTable_; }

  // Keeps the script value as the event callback, replacing an earlier one.
  void setActionEventCallback(const luabind::object& callback);
  // Calls the callback in protected mode with (type, id, time, duration);
  // a failing call is the Error line "ICharacter::onActionEvent".
  void onActionEvent(uint32_t type, int32_t id, float time, float duration);
  // The per-frame work with the frame time in seconds.
  void updateActions(float dt);
  // After the animation model was (re)built: the cycle list, unless a
  // cycle request is queued.
  void startDefaultCycles();

  // The attributes "action", "cycle", "CycleRandomTime",
  // "ActionRandomTimeFrom" and "ActionRandomTimeTo".
  void setActionList(const std::string& list);
  void setCycleList(const std::string& list);
  const std::string& getActionList() const { return actionList_; }
  const std::string& getCycleList() const { return cycleList_; }
  void setCycleRandomTime(float value) { cycleRandomTime_ = value; }
  float getCycleRandomTime() const { return cycleRandomTime_; }
  void setActionRandomTimeFrom(float value) { actionRandomFrom_ = value; }
  float getActionRandomTimeFrom() const { return actionRandomFrom_; }
  void setActionRandomTimeTo(float value) { actionRandomTo_ = value; }
  float getActionRandomTimeTo() const { return actionRandomTo_; }
  float getRepeatCountdown() const { return repeatCountdown_; }

  // The generator of the random repeat; null: the process-wide one.
  void setRandomGenerator(kernel::RandomGenerator* generator) { random_ = generator; }

  struct Request {
    bool isCycle = false;
    int32_t id = 0;
    int32_t group = 0;
    float first = 0.0f;   // weight of a cycle, delay in of an action
    float second = 0.0f;  // delay of a cycle, delay out of an action
    bool autoLock = false;
  };
  const std::list<Request>& queuedRequests() const { return queue_; }

  // The owner-thread rule: the main thread once the kernel has started,
  // else the first thread that calls; any other thread gets the Fatal line
  // "thread", which throws.
  static void checkOwnerThread();
  // The ids of a list: the decimal number at its start, then one after
  // every comma (atoi's rules); none for an empty text.
  static std::vector<int32_t> ParseIdList(const std::string& list);

 protected:
  void setActionTables(ActionTable* primary, ActionTable* secondary) {
    primaryTable_ = primary;
    secondaryTable_ = secondary;
  }
  ActionTable* groupTable(int32_t group) const;

 private:
  void applyActionList();
  void applyCycleList();
  float randomUnit();
  // Takes the queued requests of the kind (all, or those of the id: first
  // only) out of the queue, in queue order.
  std::vector<int32_t> takeQueued(bool cycles, const int32_t* id);

  float cycleRandomTime_ = 0.0f;
  float actionRandomFrom_ = 0.0f;
  float actionRandomTo_ = 0.0f;
  float repeatCountdown_ = 0.0f;
  std::string actionList_;
  std::string cycleList_;
  bool actionListChanged_ = false;
  bool cycleListChanged_ = false;
  std::list<Request> queue_;
  std::unique_ptr<luabind::object> callback_;
  ActionTable* primaryTable_ = nullptr;
  ActionTable* secondaryTable_ = nullptr;
  kernel::RandomGenerator* random_ = nullptr;
};

// "OVICharacter" and "AutorefObject2ICharacter" in the state.
void RegisterCharacterScripts(lua_State* L);
// Has the scene's script registration run RegisterCharacterScripts after
// the node classes.
void InstallCharacterScripts();

}  // namespace orvix::engine
