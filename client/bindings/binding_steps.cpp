// The master registration's step table and its run.
#include "client/bindings/binding_steps.h"

#include <lua.h>

#include <algorithm>
#include <exception>
#include <luabind/error.hpp>
#include <string>

#include "client/bindings/client_functions.h"
#include "client/data/maps/client_region.h"
#include "orvix/kernel/logger.h"
#include "script/kernel_script.h"
#include "script/lua_manager.h"
#include "zephrin/game_logic_script.h"

namespace cvbind {
namespace {

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

// Step n has its name at index n - 1, and the position is also the running order. Keep it in line
// with kStepFeatures in binding_points.cpp, which is indexed the same way. A list shorter than the
// count would still compile and leave null names at its end.
constexpr const char* kStepNames[kBindingStepCount] = {"kernel",
                                                       "engine",
                                                       "game logic",
                                                       "GUI_dot",
                                                       "ActorLua",
                                                       "characters",
                                                       "skills and bars",
                                                       "ClientHome",
                                                       "teams",
                                                       "CGame",
                                                       "NPCs",
                                                       "pets",
                                                       "client functions",
                                                       "item classes",
                                                       "COnePeriod",
                                                       "CSmsPeriod",
                                                       "SMSPersonalInfo",
                                                       "CSmsTemplate",
                                                       "CSmsInfoToFriend",
                                                       "CSmsSetup",
                                                       "CDlgMap",
                                                       "CDlgSmallMap",
                                                       "SetSelectCamera",
                                                       "BuffInfoClient",
                                                       "WebBrowser",
                                                       "dialogs",
                                                       "free building",
                                                       "effects",
                                                       "DlgResurrentSelect",
                                                       "vehicles",
                                                       "client regions",
                                                       "ActionBar"};

// Gives the table a function of its own to point to. BindingTable::add compares addresses, so this
// wrapper and the function it calls would count as two different fillers.
void regKernelStep() { orvix::script::regKernelScript(); }
void regGameLogicStep() { zephrin::regGameLogicLua(); }

// The text of a step's failure; a failed script call leaves its message on
// top of the state's stack.
std::string failureText(std::exception_ptr failure) {
  // Throwing the stored exception again lets the catch clauses sort it by type. luabind::error
  // derives from std::exception, so it has to be caught first, or the Lua message would be lost.
  try {
    std::rethrow_exception(failure);
  } catch (const luabind::error& error) {
    lua_State* L = error.state();
    // The stack is checked before reading, and lua_tostring gives null for a value that is neither
    // a string nor a number. The message is not popped here; runStep trims the stack afterwards.
    const char* top = L != nullptr && lua_gettop(L) > 0 ? lua_tostring(L, -1) : nullptr;
    return top != nullptr ? top : "(error object is not a string)";
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "unknown exception";
  }
}

// Runs one filler and keeps its failure to itself: the exception ends here, so the next filler and
// the later steps still run. Whatever the filler registered before it threw stays registered.
void runStep(int step, BindingStep fill) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  const int top = L != nullptr ? lua_gettop(L) : 0;
  try {
    fill();
  } catch (...) {
    // Log before the stack is trimmed, because the text of a Lua failure still lies on top of it.
    LogError("[regAllLua] step %d (%s) failed: %s\r\n", step, bindingStepName(step),
             failureText(std::current_exception()).c_str());
  }
  // Drops only what the filler left behind: with 2 values before and 5 after, the stack goes back
  // to 2. A stack that became shorter is not padded with nils.
  if (L != nullptr && lua_gettop(L) > top) lua_settop(L, top);
}

// One flag for the whole program, not one for each Lua state; nothing here sets it back to false.
bool registered = false;

}  // namespace

// Steps count from 1, so 1 gives "kernel" and 0 gives an empty string, never null, which lets the
// log calls print it directly.
const char* bindingStepName(int step) {
  return step >= 1 && step <= kBindingStepCount ? kStepNames[step - 1] : "";
}

BindingTable::BindingTable(BuiltIns builtIns) {
  if (builtIns == BuiltIns::Left) return;
  // The built-in fillers go in first, so they run ahead of any filler added later to the same
  // step. Step 13, for example, is stored at index 12.
  for (auto [step, fill] : {std::pair<int, BindingStep>{1, &regKernelStep},
                            std::pair<int, BindingStep>{3, &regGameLogicStep},
                            std::pair<int, BindingStep>{13, &regClientLua},
                            std::pair<int, BindingStep>{31, &zephrin::regClientRegionLua}})
    steps_[step - 1].push_back(fill);
}

// Appends a filler, and fillers of one step run in the order they were added. A refusal is logged
// and leaves the table as it was.
bool BindingTable::add(int step, BindingStep fill) {
  if (step < 1 || step > kBindingStepCount || fill == nullptr) {
    LogError("[setBindingStep] no step %d, or no filler\r\n", step);
    return false;
  }
  std::vector<BindingStep>& fillers = steps_[step - 1];
  // Only this step is searched, so the same function may still be added to another step.
  if (std::find(fillers.begin(), fillers.end(), fill) != fillers.end()) {
    LogError("[setBindingStep] step %d (%s) holds this filler already\r\n", step,
             bindingStepName(step));
    return false;
  }
  fillers.push_back(fill);
  return true;
}

// A step number out of range counts as empty, so callers need no check of their own.
bool BindingTable::empty(int step) const {
  return step < 1 || step > kBindingStepCount || steps_[step - 1].empty();
}

void BindingTable::run() const {
  for (int step = 1; step <= kBindingStepCount; ++step) {
    const std::vector<BindingStep>& fillers = steps_[step - 1];
    if (fillers.empty()) {
      LogInfo("[regAllLua] step %d (%s) is empty\r\n", step, bindingStepName(step));
      continue;
    }
    for (BindingStep fill : fillers) runStep(step, fill);
  }
}

// Built at the first call, so code that adds a step during static initialisation finds a finished
// table.
BindingTable& masterBindingTable() {
  static BindingTable table;
  return table;
}

// A filler added after regAllLua has run is stored, but regAllLua will not run it any more.
bool setBindingStep(int step, BindingStep fill) { return masterBindingTable().add(step, fill); }

void regAllLua() {
  if (registered) {
    LogInfo("[regAllLua] the bindings are in place already; nothing is registered again\r\n");
    return;
  }
  // Set before the run, so a filler that calls regAllLua again returns at once instead of starting
  // a second pass. Failed steps are not tried again either.
  registered = true;
  masterBindingTable().run();
}

// True from the start of the run, so a filler that asks during its own step already gets true.
bool bindingsRegistered() { return registered; }

}  // namespace cvbind
