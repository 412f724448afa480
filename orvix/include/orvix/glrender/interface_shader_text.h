#pragma once
// The four shaders of the interface toolkit as "!!Q5CS" texts for the
// device's LoadShader, in load order: "GUI", "GUILine", "GUI_ZTest" and
// "GUILine_ZTest". One pass with one stage each; back faces culled, no
// light, no depth writes, depth function LE.
#include <string>

namespace orvix::glrender {

namespace interface_shader_parts {

// The text of a one-pass, one-stage interface shader with the given streams,
// extra states and stage operations.
inline std::string InterfaceShaderPass(const char* name, const char* streams,
                                       const std::string& states, const char* stage) {
  return std::string("!!Q5CS\n\nShader \"") + name + "\"{\n\n\tStreamDynamic = (" + streams +
         ")\n\n\tPass \"\" {\n\t\tStreamMask = (" + streams +
         ")\n\t\tStates {\n\t\t\tcull = BACK\n\t\t\tlighting = FALSE\n\t\t\tzwrite = FALSE\n"
         "\t\t\tzfunc = LE\n" +
         states + "\t\t}\n\t\tStages {\n\t\t\t{\n" + stage + "\t\t\t}\n\t\t}\n\t}\n}\n";
}

inline constexpr const char* kStencilAndMasks =
    "\t\t\tstenciltest = FALSE\n\t\t\tstenciltwoside = FALSE\n\t\t\tstencilclear = FALSE\n"
    "\t\t\tstencilclearvalue = 0\n"
    "\t\t\tstencilop {\n\t\t\t\top = (KEEP, KEEP, KEEP)\n\t\t\t\tfunc = ALWAYS\n"
    "\t\t\t\treference = 0\n\t\t\t\twritemask = 0xFFFFFFFF\n\t\t\t\tcomparemask = 0xFFFFFFFF\n"
    "\t\t\t}\n"
    "\t\t\tcolormask = (TRUE, TRUE, TRUE, TRUE)\n\t\t\tusevertexprogram = FALSE\n"
    "\t\t\tusefragmentprogram = FALSE\n\t\t\tuseregistercombiners = FALSE\n"
    "\t\t\tnormalize = FALSE\n";
inline constexpr const char* kBlend =
    "\t\t\talphablend = TRUE\n\t\t\tblendsrc = SRCALPHA\n\t\t\tblenddst = INVSRCALPHA\n";
inline constexpr const char* kAlphaTest = "\t\t\talphatest = TRUE\n\t\t\talpharef = 0.5\n";
inline constexpr const char* kSolid = "\t\t\tpolygonmode = SOLID\n\t\t\tlinewidth = 1\n";
inline constexpr const char* kLine = "\t\t\tpolygonmode = LINE\n\t\t\tlinewidth = 2\n";
inline constexpr const char* kTextureTimesDiffuse =
    "\t\t\t\tcolorop = (MODULATE, TEXTURE, DIFFUSE, NONE, 1)\n"
    "\t\t\t\talphaop = (MODULATE, TEXTURE, DIFFUSE, NONE, 1)\n";

}  // namespace interface_shader_parts

// Index 0 to 3; empty for any other.
inline std::string InterfaceShaderText(int index) {
  using namespace interface_shader_parts;
  const std::string blendTest = std::string(kBlend) + kAlphaTest;
  switch (index) {
    case 0:
      return InterfaceShaderPass("GUI", "POSITION, COLOR0, UV0",
                                 kSolid + blendTest + "\t\t\tztest = FALSE\n" + kStencilAndMasks,
                                 kTextureTimesDiffuse);
    case 1:
      return InterfaceShaderPass("GUILine", "POSITION, COLOR0, UV0",
                                 std::string(kLine) + "\t\t\tztest = FALSE\n" + kStencilAndMasks,
                                 "\t\t\t\tcolorop = (MODULATE, DIFFUSE, PREV, NONE, 1)\n"
                                 "\t\t\t\talphaop = (MODULATE, DIFFUSE, PREV, NONE, 1)\n");
    case 2:
      return InterfaceShaderPass("GUI_ZTest", "POSITION, COLOR0, UV0",
                                 blendTest + "\t\t\tztest = TRUE\n", kTextureTimesDiffuse);
    case 3:
      return InterfaceShaderPass("GUILine_ZTest", "POSITION, UV0",
                                 kLine + blendTest + "\t\t\tztest = TRUE\n",
                                 "\t\t\t\tcolorop = (MODULATE, PREV, TEXTURE, NONE, 1)\n"
                                 "\t\t\t\talphaop = (MODULATE, PREV, TEXTURE, NONE, 1)\n");
    default: return {};
  }
}

}  // namespace orvix::glrender
