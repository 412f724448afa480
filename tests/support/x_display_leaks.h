#pragma once
// Leaks that the system libraries under the window system keep until exit,
// named by library so that a leak of our own is still reported. Included by
// exactly one file of a test program that opens windows.

// D-Bus keeps the connection SDL opens to ask for the screen saver state.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
