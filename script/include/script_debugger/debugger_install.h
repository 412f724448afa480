#pragma once
// Connects the debugger to the script runtime and the script core: the
// core's call gate and error report, the runtime's hooks (the debugger's
// switch, its list of loaded files, the snapshot library, the script
// functions "EnableDebug", "PrintVar" and "PrintRegistryVar"). Call it at
// start-up, before the script manager's first use; the runtime's other
// hooks stay as they were.
#include <string>
#include <vector>

namespace orvix::script::debugger {

void InstallScriptDebugger();

// The chunk names of the scripts loaded so far, in the order of their first
// load, each once.
std::vector<std::string> LoadedFiles();

}  // namespace orvix::script::debugger
