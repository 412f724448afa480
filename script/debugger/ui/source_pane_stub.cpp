// No source window is built into this library: the debugger runs without
// one, and the operations on it do nothing.
#include "debugger_ui.h"

namespace orvix::script::debugger::ui {

std::unique_ptr<SourcePane> CreateSourcePane(DebuggerUi&) { return nullptr; }

}  // namespace orvix::script::debugger::ui
