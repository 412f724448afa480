#pragma once
// Script classes of the engine's math value types.
struct lua_State;

namespace orvix::script {

// Registers "Matrix44f", "Matrix33f", "Quaternionf", "Vector4f", "Vector3f",
// "Vector2f", "Vector4i" and "Vector3i" into the global namespace of the state.
// Element indices from scripts are range-checked: an index outside the value
// raises a script error instead of being read or written.
void regMathTypes(lua_State* L);

}  // namespace orvix::script
