#pragma once
// The master script registration: 32 steps run in a fixed order, each
// complete before the next, into the globals of the manager's main state.
// Steps 1 (the kernel), 3 (the game-logic library), 13 (the client's
// constants, tables and functions) and 31 (the maps' client regions) are
// built in, their owners lying below this library; every other step is a
// slot that the subsystem owning it fills with setBindingStep before
// regAllLua runs, in any order. Main thread only.
#include <array>
#include <vector>

namespace cvbind {

inline constexpr int kBindingStepCount = 32;

// A registration step's filler: no arguments, no result.
using BindingStep = void (*)();

// The name of a step for log lines and tests ("kernel", "GUI_dot", ...);
// "" outside 1..32.
const char* bindingStepName(int step);

// The fillers of the 32 steps. A step holds its fillers in the order they
// were added; the built-in steps run their own registration first.
class BindingTable {
 public:
  enum class BuiltIns { Included, Left };

  // The table of the master registration has the built-in steps; tests
  // make tables without them.
  explicit BindingTable(BuiltIns builtIns = BuiltIns::Included);

  // Adds a filler to a step. False with an Error line for a step outside
  // 1..32 or a null filler; the same filler added twice to one step is kept
  // once, with an Error line.
  bool add(int step, BindingStep fill);
  // Runs steps 1 to 32. An empty slot writes one Info line; a step that
  // throws writes "[regAllLua] step %d (%s) failed: %s\r\n" and the next
  // step still runs.
  void run() const;

  bool empty(int step) const;

 private:
  std::array<std::vector<BindingStep>, kBindingStepCount> steps_;
};

// The table that regAllLua runs.
BindingTable& masterBindingTable();
// masterBindingTable().add(step, fill).
bool setBindingStep(int step, BindingStep fill);

// Runs the master table once per process; a later call writes an Info line
// and registers nothing (a script reload keeps the bindings it has).
void regAllLua();
// True once regAllLua has run.
bool bindingsRegistered();

}  // namespace cvbind
