#pragma once
// Checks of what is typed into the debugger's windows and of the files it
// is asked to open.
#include <string>
#include <string_view>

namespace orvix::script::debugger::ui {

// text cut to at most limit bytes, never inside a UTF-8 sequence.
std::string BoundedText(std::string_view text, size_t limit);

// ASCII letters lower-cased, every other byte as it is.
std::string AsciiLower(std::string_view text);

// A watch name as the watch list looks it up: 1 to 259 bytes without
// control characters. Anything else logs an Error line and is refused.
bool CheckWatchName(std::string_view name);

// A file the debugger opens: a virtual path ("/" first) whose disk folder,
// if any, lies inside the installation folder, or a disk path inside it.
// A refused path logs an Error line naming it, tagged with caller.
bool CheckSourcePath(const std::string& path, const char* caller = "ScriptDebugger");

}  // namespace orvix::script::debugger::ui
