/*
 * Declares one keyword list and expands it into an enum, while the source file expands the same
 * list into spellings, so the two cannot drift apart. Value sets then give some of those words a
 * number, each set for one kind of setting. A lookup starts from a set and a number, yields a
 * WordValue, and passes its word to Text for the spelling. The sets are views of constant tables,
 * and the pointer FindValue returns points into the table searched, so nothing has to be freed.
 */
#pragma once
// The words of the shader text and the values they stand for. The reader
// and the writer share them.
#include <cstdint>
#include <span>
#include <string_view>

namespace orvix::glrender::shader_text {

// clang-format off
// Every keyword, in the scanner table's order.
#define ORVIX_SHADER_WORDS(X)                                                                   \
  X(MAGIC, "!!Q5CS") X(SHADER, "Shader") X(PASS, "Pass") X(STREAMSTATIC, "StreamStatic")          \
  X(STREAMDYNAMIC, "StreamDynamic") X(STREAMMASK, "StreamMask") X(STATES, "States")                \
  X(STAGES, "Stages") X(TRUE, "TRUE") X(FALSE, "FALSE") X(NAME, "name") X(STATIC, "STATIC")        \
  X(DYNAMIC, "DYNAMIC") X(POSITION, "POSITION") X(POSITIONBLEND, "POSITIONBLEND")                 \
  X(NORMAL, "NORMAL") X(COLOR0, "COLOR0") X(COLOR1, "COLOR1") X(FOGCOORD, "FOGCOORD")             \
  X(WEIGHT, "WEIGHT") X(U0, "U0") X(U1, "U1") X(U2, "U2") X(U3, "U3") X(U4, "U4") X(U5, "U5")      \
  X(U6, "U6") X(U7, "U7") X(UV0, "UV0") X(UV1, "UV1") X(UV2, "UV2") X(UV3, "UV3") X(UV4, "UV4")    \
  X(UV5, "UV5") X(UV6, "UV6") X(UV7, "UV7") X(UVW0, "UVW0") X(UVW1, "UVW1") X(UVW2, "UVW2")        \
  X(UVW3, "UVW3") X(UVW4, "UVW4") X(UVW5, "UVW5") X(UVW6, "UVW6") X(UVW7, "UVW7")                 \
  X(LIGHTING, "lighting") X(CULL, "cull") X(ALPHABLEND, "alphablend") X(BLENDSRC, "blendsrc")     \
  X(BLENDDST, "blenddst") X(BLENDCOLOR, "blendcolor") X(DIFFUSECOLOR, "diffusecolor")             \
  X(TYPE, "type") X(REPEAT, "repeat") X(KEYPOINTS, "keypoints") X(NORMALIZE, "normalize")         \
  X(ALPHATEST, "alphatest") X(ALPHAFUNC, "alphafunc") X(ALPHAREF, "alpharef") X(ZTEST, "ztest")   \
  X(ZFUNC, "zfunc") X(ZWRITE, "zwrite") X(NOFOG, "nofog") X(COLORMATERIAL, "colormaterial")       \
  X(MATERIALITEM, "material") X(COLORMASK, "colormask") X(POLYGONMODE, "polygonmode")             \
  X(LINEWIDTH, "linewidth") X(VERTEXPROGRAM, "vertexprogram")                                     \
  X(USEVERTEXPROGRAM, "usevertexprogram") X(FRAGMENTPROGRAM, "fragmentprogram")                   \
  X(USEFRAGMENTPROGRAM, "usefragmentprogram") X(REGISTERCOMBINERS, "registercombiners")           \
  X(USEREGISTERCOMBINERS, "useregistercombiners") X(EFFECT, "effect") X(USEEFFECT, "useeffect")   \
  X(TECHNIQUE, "technique") X(STENCILTEST, "stenciltest") X(STENCILTWOSIDE, "stenciltwoside")     \
  X(STENCILCLEAR, "stencilclear") X(STENCILCLEARVALUE, "stencilclearvalue")                       \
  X(STENCILOP, "stencilop") X(STENCILOPFRONT, "stencilopfront") X(STENCILOPBACK, "stencilopback") \
  X(FUNC, "func") X(OP, "op") X(REFERENCE, "reference") X(WRITEMASK, "writemask")                 \
  X(COMPAREMASK, "comparemask") X(COLOROP, "colorop") X(ALPHAOP, "alphaop")                       \
  X(CONSTANTITEM, "constant") X(FRONT, "FRONT") X(BACK, "BACK") X(NONE, "NONE") X(ZERO, "ZERO")    \
  X(ONE, "ONE") X(SRCALPHA, "SRCALPHA") X(SRCCOLOR, "SRCCOLOR") X(DSTALPHA, "DSTALPHA")           \
  X(DSTCOLOR, "DSTCOLOR") X(CONSTALPHA, "CONSTALPHA") X(CONSTCOLOR, "CONSTCOLOR")                 \
  X(INVSRCALPHA, "INVSRCALPHA") X(INVSRCCOLOR, "INVSRCCOLOR") X(INVDSTALPHA, "INVDSTALPHA")       \
  X(INVDSTCOLOR, "INVDSTCOLOR") X(INVCONSTALPHA, "INVCONSTALPHA")                                 \
  X(INVCONSTCOLOR, "INVCONSTCOLOR") X(GE, "GE") X(LE, "LE") X(GT, "GT") X(LT, "LT") X(EQ, "EQ")    \
  X(NE, "NE") X(ALWAYS, "ALWAYS") X(NEVER, "NEVER") X(MATERIAL, "MATERIAL")                       \
  X(EMISSION, "EMISSION") X(AMBIENT, "AMBIENT") X(DIFFUSE, "DIFFUSE") X(SOLID, "SOLID")           \
  X(LINE, "LINE") X(POINT, "POINT") X(STEP, "STEP") X(LINEAR, "LINEAR") X(SPLINE, "SPLINE")       \
  X(LOOPED, "LOOPED") X(CLAMPED, "CLAMPED") X(IDENTITY, "IDENTITY") X(MODULATE, "MODULATE")       \
  X(REPLACE, "REPLACE") X(ADD, "ADD") X(ADDS, "ADDS") X(DOT3, "DOT3") X(LERP, "LERP")              \
  X(PREV, "PREV") X(TEXTURE, "TEXTURE") X(CONSTANT, "CONSTANT") X(ALPHAONLY, "ALPHAONLY")         \
  X(INVERT, "INVERT") X(KEEP, "KEEP") X(INCWRAP, "INCWRAP") X(DECWRAP, "DECWRAP") X(INC, "INC")    \
  X(DEC, "DEC")
// clang-format on

#define ORVIX_SHADER_WORD_ENUM(name, text) W_##name,
// Numbering starts at 0 with W_MAGIC and follows the list, so inserting a word renumbers those
// after it. The numbers are positions, not meanings: W_TRUE is 8 and W_FALSE is 9. The name is
// pasted to W_ before macro expansion, so TRUE gives W_TRUE even where TRUE is itself a macro.
// W_COUNT comes last and equals the number of words.
enum Word : int32_t { ORVIX_SHADER_WORDS(ORVIX_SHADER_WORD_ENUM) W_COUNT };
#undef ORVIX_SHADER_WORD_ENUM

// Position i holds the spelling of Word i, so the index of a match in this span converts directly
// to a Word.
std::span<const std::string_view> Keywords();
// Needs a word below W_COUNT. The view refers to a string literal and stays valid for the whole
// run.
std::string_view Text(Word word);

// A word and the value it gives.
struct WordValue {
  // An identifier of the vocabulary, not text. Lower-case item names are separate words:
  // W_MATERIALITEM is "material" and W_MATERIAL is "MATERIAL".
  Word word;
  // Signed, so a stream mask with its top bit set, such as UV0, is negative here; cast an unsigned
  // mask before comparing.
  int32_t value;
};

// The value sets, in the order the writer prefers a word for a value.
extern const std::span<const WordValue> kCullModes;
// Covers 0 to 13 without gaps; the inverted factors start at 8.
extern const std::span<const WordValue> kBlendFactors;
// LE is 0, so a zeroed compare function reads as LE, not as NEVER or ALWAYS.
extern const std::span<const WordValue> kCompareFuncs;
extern const std::span<const WordValue> kColorMaterials;
extern const std::span<const WordValue> kPolygonModes;
extern const std::span<const WordValue> kInterpolations;
extern const std::span<const WordValue> kRepeatModes;
// Not a dense range, so a number from this set cannot serve as an array index without a check.
extern const std::span<const WordValue> kTexOps;
// NONE is 0 here but 2 among the cull modes; searching the wrong set gives a wrong word without an
// error.
extern const std::span<const WordValue> kTexSources;
// Flags to combine with a source, unlike the other texture sets, whose values exclude one another.
extern const std::span<const WordValue> kTexModifiers;
// INVERT is 5 here and 0x4000 among the modifiers.
extern const std::span<const WordValue> kStencilOps;
// Stream names and their mask bits ("WEIGHT" shares the fog bit).
extern const std::span<const WordValue> kStreams;

// The word of a value in a set, or null.
const WordValue* FindValue(std::span<const WordValue> set, int32_t value);

}  // namespace orvix::glrender::shader_text
