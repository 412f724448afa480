#pragma once
// glslang's HLSL front end reads through a null pointer when it builds the
// entry point's wrapper for a parameter without a name ("float4
// main(float4) : COLOR0"), which other functions may have. The entry's
// parameters are checked before glslang reads the text.
#include <string>

namespace platform::shader {

// "" when every parameter of every top-level declaration of `entry` in the
// preprocessed text has a name (or the list is empty or "void"), else the
// error text.
std::string EntryParameterFault(const std::string& text, const std::string& entry);

}  // namespace platform::shader
