// The script runtime's registration points.
#include "client/shell/script_runtime_wiring.h"

#include "debugger_ui.h"
#include "script/script_hooks.h"

namespace client::shell {

void WireScriptRuntime() {
  orvix::script::InstallKernelScriptHooks();
  orvix::script::debugger::ui::InstallDebuggerWindows();
}

}  // namespace client::shell
