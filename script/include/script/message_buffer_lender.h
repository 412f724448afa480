#pragma once
// Lends network messages to script handlers as read-only "luaBuffer"
// objects that borrow the message bytes; when the handler returns, the
// borrow ends, so a script that kept the buffer reads an empty one instead
// of freed memory.
namespace orvix::kernel {

class EventDispatcher;

// Installs the lender on the dispatcher. The dispatcher's state must have
// "luaBuffer" registered (regLuaBuffer).
void installMessageBufferLender(EventDispatcher& dispatcher);

}  // namespace orvix::kernel
