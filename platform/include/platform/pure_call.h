#pragma once
// The C++ runtime's pure virtual call: a call through an object whose class
// leaves the function abstract (an object under construction or
// destruction, or one already destroyed). The runtime's own answer writes
// "pure virtual method called" and terminates; a handler installed here
// runs first.
namespace platform {

using PureCallHandler = void (*)();

// Installs the handler for the whole process; null goes back to the
// runtime's answer alone. The handler may throw out of the virtual call;
// when it returns, the runtime's answer follows.
void setPureCallHandler(PureCallHandler handler);

}  // namespace platform
