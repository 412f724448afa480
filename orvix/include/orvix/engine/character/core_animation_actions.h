#pragma once
// The action record a core animation was registered for, kept beside the
// library's core animation, which has no room for it. The character core
// files it when an animation joins a core model; the animation callbacks
// read it back as the fallback for animations started without a record of
// their own. Safe from any thread.
class CalCoreAnimation;

namespace orvix::engine {

struct Action;

void SetCoreAnimationAction(const CalCoreAnimation* animation, Action* action);
// Null for an animation without a record.
Action* GetCoreAnimationAction(const CalCoreAnimation* animation);
// Drops every entry that points to the record (its owner is going).
void ForgetActionRecord(const Action* action);
void ForgetCoreAnimationAction(const CalCoreAnimation* animation);

}  // namespace orvix::engine
