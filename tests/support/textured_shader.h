#pragma once
// The shader text that the device tests draw textures with.
namespace orvix::test {

// A shader "textured" of one pass and one stage that shows its texture as
// it is.
inline constexpr const char* kTexturedShader =
    "!!Q5CS\n"
    "Shader \"textured\" {\n"
    " StreamStatic = (POSITION, UV0)\n"
    " Pass \"P\" {\n"
    "  StreamMask = (POSITION, UV0)\n"
    "  States { lighting = FALSE nofog = TRUE ztest = FALSE cull = NONE alphablend = FALSE }\n"
    "  Stages { { colorop = (REPLACE, TEXTURE, NONE, NONE, 1)\n"
    "             alphaop = (REPLACE, TEXTURE, NONE, NONE, 1) } }\n"
    " }\n"
    "}\n";

}  // namespace orvix::test
