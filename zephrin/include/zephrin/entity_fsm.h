#pragma once
// The state-transition table of characters. The table is script data,
// STATE.EntityFSM[action][state] = next state; the native side finds it once
// and answers which state follows a state when an action happens.
#include <cstdint>

#include <luabind/object.hpp>

namespace zephrin {

class EntityFSM {
 public:
  // The process-wide table; the first call loads it, later calls never load
  // again, whatever the first load found.
  static EntityFSM& getInstance();

  // Finds and keeps STATE.EntityFSM when it is not loaded yet. Type-check
  // lines name what is missing; a script error is logged and leaves it
  // unloaded.
  void loadStateFSM();
  // The next state, or 1 when there is none: not loaded, no table for the
  // action, or an entry that is not a number (or not a finite number in the
  // i32 range).
  int32_t getNextState(uint32_t state, uint32_t action);

  bool loaded() const { return loaded_; }

  // A table of its own, unloaded; the process-wide one is getInstance's.
  EntityFSM() = default;
  EntityFSM(const EntityFSM&) = delete;
  EntityFSM& operator=(const EntityFSM&) = delete;

 private:
  bool loaded_ = false;
  luabind::object table_;
};

}  // namespace zephrin
