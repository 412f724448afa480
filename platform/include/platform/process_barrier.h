#pragma once
// A memory barrier that every running thread of the process passes at once.
// It lets a hot path publish with a plain store and no fence of its own,
// when the rare path that must see that store calls processBarrier() before
// it reads.
namespace platform {

// True once the process is registered for the barrier; false when the
// system offers none (then both sides must use ordinary fences). Asked
// once, the answer kept.
bool processBarrierAvailable();

// Returns after every thread of the process has passed a full memory
// barrier. Only when processBarrierAvailable() said true.
void processBarrier();

// Makes processBarrierAvailable() answer false, as on a system without the
// barrier, so that tests can run the ordinary-fence way. Takes effect only
// before the first processBarrierAvailable() call of the process; answers
// whether the barrier is now unavailable.
bool refuseProcessBarrier();

}  // namespace platform
