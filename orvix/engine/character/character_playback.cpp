/*
 * Starts and stops cycles and actions on a character's mixer and bridges the time in which their
 * animations are still loading. A request whose animation reports kLoadNotYet is parked in a
 * pending map with its blend values, and resolvePending starts it later; started records go into
 * the active maps. Stopping looks at the pending map first and reports the end of a parked request
 * to the owner itself. Nothing starts until attach has supplied a model and a mixer. The calls
 * that stop everything go through the owner's im methods, so its overrides take part.
 */
#include "orvix/engine/character/character_playback.h"

#include <tuple>
#include <vector>

#include "orvix/engine/character/action.h"
#include "orvix/engine/character/core_character.h"
#include "orvix/engine/character/icharacter.h"
#include "orvix/engine/character/mixer_pose.h"

namespace orvix::engine {

// Orders by id, then animation, then address, so two records with equal contents remain separate
// keys. The order reads through the pointers: a record's id and animation must not change while it
// is a key.
bool CharacterPlayback::ByActionId::operator()(const Action* a, const Action* b) const {
  return std::tie(a->id, a->animation) < std::tie(b->id, b->animation) ||
         (std::tie(a->id, a->animation) == std::tie(b->id, b->animation) && a < b);
}

// A mixer is accepted only together with a model. Losing the model empties the active maps but
// leaves parked requests waiting for the next one.
void CharacterPlayback::attach(CalModel* model, CalMixerPose* mixer, CoreCharacter* core) {
  model_ = model;
  mixer_ = model != nullptr ? mixer : nullptr;
  core_ = core;
  if (model_ == nullptr) {
    activeCycles_.clear();
    activeActions_.clear();
  }
}

int32_t CharacterPlayback::animationId(Action* record) const {
  return core_ != nullptr ? core_->loadAction(*record) : kLoadNoSkeleton;
}

void CharacterPlayback::startCycle(int32_t id, Action* record, float weight, float delay) {
  mixer_->blendCycle(id, weight, delay, record);
  activeCycles_.emplace(record->id, ActiveCycle{record, weight});
}

void CharacterPlayback::startAction(int32_t id, Action* record, const ActionValues& values) {
  if (accumulatedTime_ != nullptr) *accumulatedTime_ = 0.0f;
  mixer_->executeAction(id, values.delayIn, values.delayOut, 1.0f, values.autoLock, record);
  activeActions_.emplace(record->id, record);
}

bool CharacterPlayback::doCycle(Action* record, float weight, float delay) {
  if (record == nullptr || record->animation.empty() || mixer_ == nullptr) return false;
  const int32_t id = animationId(record);
  // Parking counts as success: the caller gets true although nothing plays yet. A repeated request
  // for the same record overwrites the parked weight and delay.
  if (id == kLoadNotYet) {
    pendingCycles_[record] = CycleValues{weight, delay};
    return true;
  }
  if (id < 0) return false;
  if (!mixer_->blendCycle(id, weight, delay, record)) return false;
  activeCycles_.emplace(record->id, ActiveCycle{record, weight});
  return true;
}

bool CharacterPlayback::clearCycle(Action* record, float delay) {
  if (record == nullptr || mixer_ == nullptr) return false;
  auto pending = pendingCycles_.find(record);
  // The mixer has never seen a parked cycle, so the end event has to be sent from here.
  if (pending != pendingCycles_.end()) {
    pendingCycles_.erase(pending);
    owner_.onActionEvent(kActionEnded, record->id, 0.0f, record->time);
    return true;
  }
  const int32_t id = animationId(record);
  if (id == kLoadNotYet) return false;
  if (!mixer_->clearCycle(id, delay)) return false;
  activeCycles_.erase(record->id);
  return true;
}

bool CharacterPlayback::clearAllCycle(float delay) {
  std::map<Action*, CycleValues, ByActionId> pending;
  // The map is emptied before any event goes out, so a handler that parks a new cycle does not
  // disturb this loop and its request is kept.
  pending.swap(pendingCycles_);
  for (const auto& [record, values] : pending)
    owner_.onActionEvent(kActionEnded, record->id, 0.0f, record->time);
  // The records are copied out because clearCycle erases from activeCycles_, which would
  // invalidate an iterator of a loop over the map itself.
  std::vector<Action*> playing;
  for (const auto& [id, cycle] : activeCycles_) playing.push_back(cycle.record);
  for (Action* record : playing) owner_.imClearCycle(record, delay);
  return true;
}

bool CharacterPlayback::doAction(Action* record, float delayIn, float delayOut, bool autoLock) {
  if (record == nullptr || record->animation.empty() || mixer_ == nullptr) return false;
  const int32_t id = animationId(record);
  const ActionValues values{delayIn, delayOut, autoLock};
  if (id == kLoadNotYet) {
    pendingActions_[record] = values;
    return true;
  }
  if (id < 0) return false;
  startAction(id, record, values);
  return true;
}

bool CharacterPlayback::removeAction(Action* record) {
  if (record == nullptr || record->animation.empty() || mixer_ == nullptr) return false;
  auto pending = pendingActions_.find(record);
  if (pending != pendingActions_.end()) {
    pendingActions_.erase(pending);
    owner_.onActionEvent(kActionEnded, record->id, 0.0f, record->time);
    return true;
  }
  const int32_t id = animationId(record);
  if (id < 0) return false;
  return mixer_->removeAction(id);
}

bool CharacterPlayback::removeAllAction() {
  if (mixer_ == nullptr) return false;
  std::map<Action*, ActionValues, ByActionId> pending;
  pending.swap(pendingActions_);
  for (const auto& [record, values] : pending)
    owner_.onActionEvent(kActionEnded, record->id, 0.0f, record->time);
  std::vector<Action*> playing;
  for (const auto& [id, record] : activeActions_) playing.push_back(record);
  for (Action* record : playing) owner_.imRemoveAction(record);
  activeActions_.clear();
  return true;
}

void CharacterPlayback::resolvePending() {
  if (mixer_ == nullptr) return;
  for (auto it = pendingCycles_.begin(); it != pendingCycles_.end();) {
    const int32_t id = animationId(it->first);
    if (id == kLoadNotYet) {
      ++it;
      continue;
    }
    // A cycle whose animation failed is dropped without event.
    if (id >= 0) startCycle(id, it->first, it->second.weight, it->second.delay);
    it = pendingCycles_.erase(it);
  }
  for (auto it = pendingActions_.begin(); it != pendingActions_.end();) {
    const int32_t id = animationId(it->first);
    if (id < 0) {
      ++it;
      continue;
    }
    startAction(id, it->first, it->second);
    it = pendingActions_.erase(it);
  }
}

float CharacterPlayback::getActionTime() const {
  return mixer_ != nullptr ? mixer_->getActionTime() : 0.0f;
}

void CharacterPlayback::rekeyPendingCycles(const std::function<Action*(Action*)>& replacement) {
  // Moved entries are gathered apart so that the loop cannot meet one again under its new key. The
  // final insert does not overwrite: if the new record is already parked, its own values win.
  std::map<Action*, CycleValues, ByActionId> moved;
  for (auto it = pendingCycles_.begin(); it != pendingCycles_.end();) {
    Action* next = replacement(it->first);
    if (next == nullptr || next == it->first) {
      ++it;
      continue;
    }
    moved.emplace(next, it->second);
    it = pendingCycles_.erase(it);
  }
  for (const auto& entry : moved) pendingCycles_.insert(entry);
}

}  // namespace orvix::engine
