/*
 * Keeps one process-wide table from a core animation to the action record it was loaded for, with
 * every access under a single mutex. The table owns neither side, so an entry must be removed
 * before either pointer goes stale. Records are removed by value and animations by key;
 * CoreCharacter files its records here and withdraws them in its destructor.
 */
#include "orvix/engine/character/core_animation_actions.h"

#include <mutex>
#include <unordered_map>

namespace orvix::engine {
namespace {

// Built on first use, so the lock is ready even for a caller that runs during static
// initialisation.
std::mutex& actionsLock() {
  static std::mutex lock;
  return lock;
}
std::unordered_map<const CalCoreAnimation*, Action*>& actions() {
  static std::unordered_map<const CalCoreAnimation*, Action*> table;
  return table;
}

}  // namespace

void SetCoreAnimationAction(const CalCoreAnimation* animation, Action* action) {
  if (animation == nullptr) return;
  std::lock_guard<std::mutex> guard(actionsLock());
  if (action == nullptr)
    actions().erase(animation);
  else
    actions()[animation] = action;
}

Action* GetCoreAnimationAction(const CalCoreAnimation* animation) {
  std::lock_guard<std::mutex> guard(actionsLock());
  auto found = actions().find(animation);
  return found == actions().end() ? nullptr : found->second;
}

void ForgetActionRecord(const Action* action) {
  std::lock_guard<std::mutex> guard(actionsLock());
  // Searches the values, since one record may be filed under several animations.
  std::erase_if(actions(), [action](const auto& entry) { return entry.second == action; });
}

void ForgetCoreAnimationAction(const CalCoreAnimation* animation) {
  std::lock_guard<std::mutex> guard(actionsLock());
  actions().erase(animation);
}

}  // namespace orvix::engine
