#pragma once
// The playback side of a character: the action interface's implementation
// operations carried out on the model's pose mixer. Requests whose
// animation still loads wait as pending entries until a load step finds it
// loaded; active entries record what was handed to the mixer. Pending and
// active entries are walked in action-id order, so runs repeat exactly.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

class CalModel;

namespace orvix::engine {

struct Action;
class CalMixerPose;
class CoreCharacter;
class ICharacter;

class CharacterPlayback {
 public:
  // The owner receives the events and runs the per-record clear and remove
  // through its own (possibly overridden) operations.
  explicit CharacterPlayback(ICharacter& owner) : owner_(owner) {}

  // The model with its pose mixer and the core that registers animations;
  // null model: no model (every operation answers false).
  void attach(CalModel* model, CalMixerPose* mixer, CoreCharacter* core);
  // The owner's accumulated animation time, set to 0 when an action starts.
  void setAccumulatedTime(float* time) { accumulatedTime_ = time; }

  bool doCycle(Action* record, float weight, float delay);
  bool clearCycle(Action* record, float delay);
  bool clearAllCycle(float delay);
  bool doAction(Action* record, float delayIn, float delayOut, bool autoLock);
  bool removeAction(Action* record);
  bool removeAllAction();
  // Hands the pending requests whose animation has loaded to the mixer.
  void resolvePending();
  // The time of the most recently started action the mixer still holds.
  float getActionTime() const;
  // Moves each pending cycle whose record the function replaces (a record
  // other than the one given, or null to keep it) to the new record,
  // keeping its weight and delay; an entry whose new record already has a
  // pending cycle is dropped.
  void rekeyPendingCycles(const std::function<Action*(Action*)>& replacement);

  // Action records in id order (then by file, then by address).
  struct ByActionId {
    bool operator()(const Action* a, const Action* b) const;
  };
  struct CycleValues {
    float weight = 0.0f;
    float delay = 0.0f;
  };
  struct ActionValues {
    float delayIn = 0.0f;
    float delayOut = 0.0f;
    bool autoLock = false;
  };
  struct ActiveCycle {
    Action* record = nullptr;
    float weight = 0.0f;
  };
  const std::map<Action*, CycleValues, ByActionId>& pendingCycles() const { return pendingCycles_; }
  const std::map<Action*, ActionValues, ByActionId>& pendingActions() const {
    return pendingActions_;
  }
  const std::multimap<int32_t, ActiveCycle>& activeCycles() const { return activeCycles_; }
  const std::multimap<int32_t, Action*>& activeActions() const { return activeActions_; }

 private:
  int32_t animationId(Action* record) const;
  void startCycle(int32_t id, Action* record, float weight, float delay);
  void startAction(int32_t id, Action* record, const ActionValues& values);

  ICharacter& owner_;
  CalModel* model_ = nullptr;
  CalMixerPose* mixer_ = nullptr;
  CoreCharacter* core_ = nullptr;
  float* accumulatedTime_ = nullptr;
  std::multimap<int32_t, ActiveCycle> activeCycles_;
  std::multimap<int32_t, Action*> activeActions_;
  std::map<Action*, ActionValues, ByActionId> pendingActions_;
  std::map<Action*, CycleValues, ByActionId> pendingCycles_;
};

}  // namespace orvix::engine
