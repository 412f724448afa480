#pragma once
// glslang's HLSL grammar with this project's patches, linked in place of the
// installed library's own (see platform/shader/CMakeLists.txt).

namespace platform::shader {

// Does nothing; a call keeps the patched grammar in every program that
// translates HLSL.
void LinkPatchedHlslGrammar();

}  // namespace platform::shader
