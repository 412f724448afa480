#pragma once
// Script views of engine objects: creation through the factory, counted
// references and attribute reads and writes by name.
#include "orvix/kernel/object.h"

struct lua_State;

namespace orvix::script {

// Sets the object's attribute from a text, converted by the attribute's type
// code (integer, float, text, wide text in its hexadecimal form, three or
// four floats separated by commas). Codes without a text conversion log an
// Error and leave the attribute unchanged. False when nothing was set.
bool luaSetAttribute(orvix::kernel::q5Object* object, const char* attribName, const char* text);

// Registers "CreateObject", "AutorefObject" and "ovOjbect"; once per state,
// later calls do nothing.
void regObjectScript(lua_State* L);

}  // namespace orvix::script
