#pragma once
// Compiles, and runs when asked, a source text inside the running game: in
// the break engine's debug thread of the main state, with the script
// access held (the game's script thread waits in the call gate meanwhile),
// the file's virtual folder current and the collector held back. The
// chunk shares the main state's globals, so a run redefines the file's
// functions in the game. Load and run errors are logged; one that names a
// line calls showLine with its 0-based index.
#include <functional>
#include <string>

namespace orvix::script::debugger::ui {

void RunSourceText(const std::string& file, const std::string& text, bool execute,
                   const std::function<void(int)>& showLine);

}  // namespace orvix::script::debugger::ui
