#pragma once
// The script class "luaBuffer": constructors luaBuffer(), luaBuffer(size)
// and luaBuffer(other) (a second handle on the same bytes), the property
// "Size" (writing it grows the buffer), "CopyFrom", and the readers and
// writers "GetUint8" ... "SetString" (see lua_buffer.h for their checks).
// "GetMPID" gives an MPID, whose class the kernel's script set-up registers.
struct lua_State;

namespace orvix::kernel {

// Registers the class into the state's global namespace (luabind must be
// open in the state).
void regLuaBuffer(lua_State* L);

}  // namespace orvix::kernel
