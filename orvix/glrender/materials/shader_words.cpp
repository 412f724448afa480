/*
 * Stores the spellings of the shader vocabulary and the small tables that pair a word with a
 * number. The spellings come from the list in the header, so a Word doubles as an index into them.
 * To turn a number back into text, FindValue searches one table for its entry and Text spells that
 * entry's word. The tables are constant and private to this unit; other code sees them through the
 * spans defined near the end.
 */
#include "shader_words.h"

namespace orvix::glrender::shader_text {

namespace {

#define ORVIX_SHADER_WORD_TEXT(name, text) text,
// Expanding the list that also numbers the enum keeps index and word in step: kWords[W_SHADER] is
// "Shader".
constexpr std::string_view kWords[] = {ORVIX_SHADER_WORDS(ORVIX_SHADER_WORD_TEXT)};
#undef ORVIX_SHADER_WORD_TEXT

constexpr WordValue kCull[] = {{W_FRONT, 0}, {W_BACK, 1}, {W_NONE, 2}};
// A word's number holds only within its own table: ZERO is 0 here but 1 in kStencil.
constexpr WordValue kBlend[] = {{W_ZERO, 0},           {W_ONE, 1},           {W_SRCCOLOR, 2},
                                {W_DSTCOLOR, 3},       {W_SRCALPHA, 4},      {W_DSTALPHA, 5},
                                {W_CONSTCOLOR, 6},     {W_CONSTALPHA, 7},    {W_INVSRCCOLOR, 8},
                                {W_INVDSTCOLOR, 9},    {W_INVSRCALPHA, 10},  {W_INVDSTALPHA, 11},
                                {W_INVCONSTCOLOR, 12}, {W_INVCONSTALPHA, 13}};
constexpr WordValue kCompare[] = {{W_LE, 0}, {W_LT, 1}, {W_GE, 2},    {W_GT, 3},
                                  {W_EQ, 4}, {W_NE, 5}, {W_NEVER, 6}, {W_ALWAYS, 7}};
constexpr WordValue kColorMaterial[] = {
    {W_MATERIAL, 0}, {W_DIFFUSE, 1}, {W_EMISSION, 2}, {W_AMBIENT, 3}};
constexpr WordValue kPolygon[] = {{W_SOLID, 0}, {W_LINE, 1}, {W_POINT, 2}};
constexpr WordValue kInterp[] = {{W_STEP, 0}, {W_LINEAR, 1}, {W_SPLINE, 2}};
constexpr WordValue kRepeat[] = {{W_LOOPED, 0}, {W_CLAMPED, 1}, {W_IDENTITY, 2}};
// The numbers have gaps: 0, 3 and 4 have no word, so a search for them finds nothing.
constexpr WordValue kOps[] = {{W_REPLACE, 1}, {W_MODULATE, 2}, {W_ADD, 5},
                              {W_ADDS, 6},    {W_DOT3, 7},     {W_LERP, 8}};
constexpr WordValue kSources[] = {
    {W_NONE, 0}, {W_PREV, 1}, {W_DIFFUSE, 2}, {W_TEXTURE, 3}, {W_CONSTANT, 4}};
// These are single bits above the source numbers 0 to 4, so one integer can hold a source and its
// modifiers. TEXTURE with INVERT is 0x4003, and the bits must be split off before either table is
// searched.
constexpr WordValue kModifiers[] = {{W_ALPHAONLY, 0x8000}, {W_INVERT, 0x4000}};
constexpr WordValue kStencil[] = {{W_KEEP, 0},    {W_ZERO, 1},   {W_REPLACE, 2}, {W_INCWRAP, 3},
                                  {W_DECWRAP, 4}, {W_INVERT, 5}, {W_INC, 6},     {W_DEC, 7}};
// Texture unit n owns the two bits from 30 - 2n up: 1 is U, 2 is UV, 3 is UVW. UV1 is therefore 2
// << 28, or 0x20000000. UVW contains the bits of both other forms, so compare the whole two-bit
// field rather than test one bit.
constexpr WordValue kStreamBits[] = {{W_POSITION, 0x1},
                                     {W_NORMAL, 0x2},
                                     {W_COLOR0, 0x4},
                                     {W_COLOR1, 0x8},
                                     {W_FOGCOORD, 0x10},
                                     {W_WEIGHT, 0x10},
                                     {W_POSITIONBLEND, 0x20},
                                     {W_U0, 0x40000000},
                                     {W_UV0, int32_t(0x80000000)},
                                     {W_UVW0, int32_t(0xC0000000)},
                                     {W_U1, 0x10000000},
                                     {W_UV1, 0x20000000},
                                     {W_UVW1, 0x30000000},
                                     {W_U2, 0x04000000},
                                     {W_UV2, 0x08000000},
                                     {W_UVW2, 0x0C000000},
                                     {W_U3, 0x01000000},
                                     {W_UV3, 0x02000000},
                                     {W_UVW3, 0x03000000},
                                     {W_U4, 0x00400000},
                                     {W_UV4, 0x00800000},
                                     {W_UVW4, 0x00C00000},
                                     {W_U5, 0x00100000},
                                     {W_UV5, 0x00200000},
                                     {W_UVW5, 0x00300000},
                                     {W_U6, 0x00040000},
                                     {W_UV6, 0x00080000},
                                     {W_UVW6, 0x000C0000},
                                     {W_U7, 0x00010000},
                                     {W_UV7, 0x00020000},
                                     {W_UVW7, 0x00030000}};

}  // namespace

std::span<const std::string_view> Keywords() { return kWords; }
// The index is not checked: W_COUNT is one past the last spelling and must not be passed.
std::string_view Text(Word word) { return kWords[word]; }

const std::span<const WordValue> kCullModes = kCull;
const std::span<const WordValue> kBlendFactors = kBlend;
const std::span<const WordValue> kCompareFuncs = kCompare;
const std::span<const WordValue> kColorMaterials = kColorMaterial;
const std::span<const WordValue> kPolygonModes = kPolygon;
const std::span<const WordValue> kInterpolations = kInterp;
const std::span<const WordValue> kRepeatModes = kRepeat;
const std::span<const WordValue> kTexOps = kOps;
const std::span<const WordValue> kTexSources = kSources;
const std::span<const WordValue> kTexModifiers = kModifiers;
const std::span<const WordValue> kStencilOps = kStencil;
const std::span<const WordValue> kStreams = kStreamBits;

// The first match wins, so 0x10 in kStreams gives FOGCOORD, not WEIGHT. The comparison is exact,
// so a mask of several streams has to be taken apart first.
const WordValue* FindValue(std::span<const WordValue> set, int32_t value) {
  for (const WordValue& entry : set)
    if (entry.value == value) return &entry;
  return nullptr;
}

}  // namespace orvix::glrender::shader_text
