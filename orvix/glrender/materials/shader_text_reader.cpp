// The shader-text reader: the grammar over the shared scanner, the pass
// states with their text defaults (the first occurrence of an item wins)
// and the creation of the shader on the device.
#include <array>
#include <cmath>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "orvix/glrender/render_device.h"
#include "orvix/glrender/shader_text.h"
#include "orvix/kernel/logger.h"
#include "shader_words.h"
#include "text_parser_steps.h"

namespace orvix::glrender {

namespace {

using namespace shader_text;

constexpr const char* kErrorFormat = "Shader parser: Error parsing script at line %d(%s).\n";
// Made on first use, as the keyword table it holds.
const text::ScannerRules& scannerRules() {
  static const text::ScannerRules rules{Keywords(), "(),{}=", kErrorFormat, true};
  return rules;
}

constexpr size_t kMaxStages = ShaderPassDesc::kMaxStages;
// Used for a pass without a StreamMask item; the stream list in the shader's header does not take
// its place.
constexpr uint32_t kAllStreams = 0xFFFFFFFF;

using Track4 = std::array<DynamicFloat, 4>;

// Fills a slot once: later occurrences of an item leave it as it is.
template <class T>
void First(std::optional<T>& slot, T value) {
  // With "cull" given twice, the second value is still parsed and checked, then dropped here.
  if (!slot) slot = std::move(value);
}

struct StageStates {
  std::optional<ShaderOpInfo> colorOp;
  std::optional<ShaderOpInfo> alphaOp;
  std::optional<std::array<float, 4>> constant;
};

// An empty optional means the item was not in the text, which differs from an item that spells out
// the default. Fill turns the empty ones into defaults, so a new item needs a slot here, a case in
// stateItem and a line in Fill.
struct PassStates {
  std::string name;
  std::optional<uint32_t> streamMask;
  std::vector<StageStates> stages;
  std::optional<bool> lighting, alphaBlend, normalize, alphaTest, zTest, zWrite, noFog;
  std::optional<bool> useVertexProgram, useFragmentProgram, useRegisterCombiners, useEffect;
  std::optional<int> cull, blendSrc, blendDst, alphaFunc, zFunc, colorMaterial, polygonMode;
  std::optional<float> alphaRef, lineWidth;
  std::optional<Material> material;
  std::optional<std::array<bool, 4>> colorMask;
  std::optional<std::string> vertexProgram, fragmentProgram, registerCombiners, effect, technique;
  std::optional<Track4> blendColor, diffuseColor;
};

// The pointer belongs to the string in the optional and is good only while that string lives
// unchanged. Null stands for an item that was not given, unlike an empty string.
const char* TextOrNull(const std::optional<std::string>& text) {
  return text ? text->c_str() : nullptr;
}

// The order of v is the order in which combiner reads the text: operation, three arguments, scale.
void SetOp(ShaderOpInfo& info, const std::array<int, 5>& v) {
  info.op = v[0];
  info.arg1 = v[1];
  info.arg2 = v[2];
  info.arg3 = v[3];
  info.scale = v[4];
}

// A pass description from its states; the text's defaults where an item
// was not given.
void Fill(ShaderPassDesc& desc, const PassStates& s) {
  desc.SetStreamMask(s.streamMask.value_or(kAllStreams));
  desc.SetNumberStages(static_cast<int>(s.stages.size()));
  for (size_t i = 0; i < s.stages.size(); ++i) {
    TextureUnit& unit = desc.TexUnit(static_cast<int>(i));
    // Resets the unit first, so an operation or constant missing from the text falls back to a
    // fresh unit's value instead of what the description held before.
    unit.CopyFrom(TextureUnit());
    if (s.stages[i].colorOp) unit.SetColorOp(*s.stages[i].colorOp);
    if (s.stages[i].alphaOp) unit.SetAlphaOp(*s.stages[i].alphaOp);
    if (const auto& c = s.stages[i].constant) unit.SetConst((*c)[0], (*c)[1], (*c)[2], (*c)[3]);
  }
  desc.SetLightEnable(s.lighting.value_or(true));
  desc.SetCullMode(s.cull.value_or(1));
  desc.SetAlphaEnable(s.alphaBlend.value_or(false));
  desc.SetAlphaSrcBlend(s.blendSrc.value_or(4));
  desc.SetAlphaDestBlend(s.blendDst.value_or(10));
  desc.SetNormalizeNormals(s.normalize.value_or(false));
  desc.SetAlphaTestEnable(s.alphaTest.value_or(false));
  desc.SetAlphaFunc(s.alphaFunc.value_or(7));
  desc.SetAlphaRef(s.alphaRef.value_or(1.0f));
  desc.SetZTestEnable(s.zTest.value_or(true));
  desc.SetZFunc(s.zFunc.value_or(0));
  desc.SetPolygonMode(s.polygonMode.value_or(0));
  desc.SetLineWidth(s.lineWidth.value_or(1.0f));
  desc.SetZWriteEnable(s.zWrite.value_or(true));
  desc.SetNoFog(s.noFog.value_or(false));
  desc.SetColorMaterial(s.colorMaterial.value_or(0));
  const std::array<bool, 4> mask =
      s.colorMask.value_or(std::array<bool, 4>{true, true, true, true});
  desc.SetColorMask(mask[0], mask[1], mask[2], mask[3]);
  desc.SetVertexProgram(TextOrNull(s.vertexProgram));
  desc.SetFragmentProgram(TextOrNull(s.fragmentProgram));
  desc.SetRegisterCombiners(TextOrNull(s.registerCombiners));
  desc.SetEffect(TextOrNull(s.effect));
  desc.SetTechnique(TextOrNull(s.technique));
  desc.SetVertexProgramEnable(s.useVertexProgram.value_or(false));
  desc.SetFragmentProgramEnable(s.useFragmentProgram.value_or(false));
  desc.SetRegisterCombinersEnable(s.useRegisterCombiners.value_or(false));
  desc.SetEffectEnable(s.useEffect.value_or(false));
  // The two colours differ when absent: a blend colour channel gets one key of value 1 at time 0,
  // while a diffuse channel gets no key at all. The writer leaves out a colour that has a channel
  // without keys, so only the diffuse default vanishes from written text.
  for (int c = 0; c < 4; ++c) {
    if (s.blendColor) {
      desc.BlendColor()[c] = (*s.blendColor)[c];
    } else {
      desc.BlendColor()[c] = DynamicFloat();
      desc.BlendColor()[c].InsertKey(0, 1.0f);
    }
    desc.DiffuseColor()[c] = s.diffuseColor ? (*s.diffuseColor)[c] : DynamicFloat();
  }
  desc.SetMaterial(s.material.value_or(Material()));
  desc.SetStateDirty(true);
  desc.SetConstChanged(true);
  desc.SetLightingChanged(true);
}

// A recursive-descent parser with one token of look-ahead in look_. Each rule's method consumes
// its own tokens and returns false once an error has been logged, so callers just pass the false
// on. stack_ mirrors the symbols of the rules being read, and reduce folds the symbols of a
// finished rule; a grammar change has to adjust these counts too.
class ShaderTextParser : public TextParserSteps<WordValue> {
 public:
  ShaderTextParser(IRenderDevice* device, const char* text)
      : TextParserSteps(text, scannerRules()), device_(device) {}

  // False when the text failed (logged); the shader may still be made when
  // only text after its closing brace failed.
  bool parse();
  // Can be null even after parse() returned true: the name was already taken, or the device gave
  // no shader.
  IShader* shader() const { return shader_; }

 private:
  // Always returns false, so that a rule can log and leave in one statement.
  bool fail(const char* reason) {
    orvix::kernel::LogInfo(kErrorFormat, scanner_.line(), reason);
    return false;
  }
  bool error() override { return fail("parse error"); }
  bool overflow() override { return fail("parser stack overflow"); }
  bool is(Word word) const { return isKeyword(word); }
  bool word(Word w) { return keyword(w); }
  bool boolean(bool& out) {
    if (!is(W_TRUE) && !is(W_FALSE)) return error();
    // Read before shift(), which moves the look-ahead to the next token.
    out = is(W_TRUE);
    return shift();
  }
  bool track(DynamicFloat& out) {
    return TextParserSteps::track(
        out, {W_TYPE, W_REPEAT, -1, W_KEYPOINTS, kInterpolations, kRepeatModes});
  }

  bool streamList(uint32_t& mask, size_t& symbols);
  bool pass();
  bool stateItem(PassStates& s);
  bool stage(PassStates& s);
  bool combiner(std::optional<ShaderOpInfo>& slot);
  bool argument(int32_t& out);
  bool vector(std::array<float, 4>& out);
  bool material(Material& out);
  bool tracks(Track4& out);
  bool stencilBlock();
  bool create();

  IRenderDevice* device_;
  std::string name_;
  bool dynamicStreams_ = false;
  std::vector<PassStates> passes_;
  IShader* shader_ = nullptr;
};

bool ShaderTextParser::parse() {
  // Loads the first token; every test below looks at look_ and needs it filled.
  advance();
  if (!stack_.push()) return overflow();
  if (!word(W_MAGIC) || !word(W_SHADER) || !string(name_) || !punct('{')) return false;
  if (!is(W_STREAMSTATIC) && !is(W_STREAMDYNAMIC)) return error();
  // Has to be noted before the shift() below consumes the word.
  dynamicStreams_ = is(W_STREAMDYNAMIC);
  uint32_t shaderStreams = 0;
  size_t listSymbols = 0;
  if (!shift() || !punct('=') || !punct('(') || !streamList(shaderStreams, listSymbols) ||
      !punct(')') || !reduce(5))
    return false;
  // The body runs before the test, so a shader without a pass is an error.
  do {
    if (!pass()) return false;
  } while (is(W_PASS));
  // The shader is complete at its "}": it is made before the text is read
  // on.
  if (!isPunct('}')) return error();
  if (!stack_.push()) return overflow();
  if (!create()) return false;
  advance();
  return look_.type == text::TOKEN_END || error();
}

bool ShaderTextParser::streamList(uint32_t& mask, size_t& symbols) {
  for (;;) {
    int32_t bits = 0;
    if (!value(kStreams, bits)) return false;
    // The bits are merged, so naming a stream twice changes nothing.
    mask |= static_cast<uint32_t>(bits);
    if (!isPunct(',')) break;
    if (!shift() || !reduce(3)) return false;
  }
  symbols = 1;
  return true;
}

bool ShaderTextParser::pass() {
  // Collected locally and added to passes_ only after the closing brace, so a pass that fails
  // midway is never among them.
  PassStates s;
  if (!word(W_PASS) || !string(s.name) || !punct('{')) return false;
  // The order inside a pass is fixed: an optional StreamMask, the required States block, then an
  // optional Stages block.
  if (is(W_STREAMMASK)) {
    uint32_t mask = 0;
    size_t symbols = 0;
    if (!assign() || !punct('(') || !streamList(mask, symbols) || !punct(')') || !reduce(5))
      return false;
    s.streamMask = mask;
  }
  if (!word(W_STATES) || !punct('{')) return false;
  // Items stay on the stack until their block closes: the list is
  // reduced from its last item back to its first.
  size_t items = 0;
  while (!isPunct('}')) {
    if (!stateItem(s)) return false;
    ++items;
  }
  if (!punct('}')) return false;
  stack_.pop(items);
  if (!reduce(3)) return false;
  if (is(W_STAGES)) {
    if (!shift() || !punct('{')) return false;
    // Each "{" opens one more stage, and an empty Stages block is accepted.
    while (isPunct('{'))
      if (!stage(s)) return false;
    if (!punct('}') || !reduce(3)) return false;
  }
  if (!punct('}') || !reduce(6)) return false;
  passes_.push_back(std::move(s));
  return true;
}

bool ShaderTextParser::stateItem(PassStates& s) {
  // The cast below is meaningful only for a keyword token, so names, numbers and punctuation are
  // turned away first.
  if (look_.type != text::TOKEN_KEYWORD) return error();
  // Kept as a copy, since assign() in the chosen case moves the look-ahead on.
  const auto item = static_cast<Word>(look_.keyword);
  // Scratch values shared by the cases and the lambdas, which capture them by reference. Only one
  // case runs per call, so they never mix.
  bool flag = false;
  int32_t v = 0;
  float f = 0.0f;
  std::string text;
  // The item lambdas share one pattern: consume the word and "=", read the value, keep it if it is
  // the first, then fold the three symbols word, "=" and value.
  auto boolItem = [&](std::optional<bool>& slot) {
    if (!assign() || !boolean(flag)) return false;
    First(slot, flag);
    return reduce(3);
  };
  // The set passed in decides which words are legal, so a blend factor after "cull" is an error
  // unless kCullModes holds it too.
  auto valueItem = [&](std::span<const WordValue> set, std::optional<int>& slot) {
    if (!assign() || !value(set, v)) return false;
    First(slot, static_cast<int>(v));
    return reduce(3);
  };
  auto textItem = [&](std::optional<std::string>& slot) {
    if (!assign() || !string(text)) return false;
    First(slot, text);
    return reduce(3);
  };
  auto trackItem = [&](std::optional<Track4>& slot) {
    Track4 tracks4;
    if (!assign() || !tracks(tracks4)) return false;
    First(slot, tracks4);
    return reduce(3);
  };
  switch (item) {
    case W_LIGHTING: return boolItem(s.lighting);
    case W_ALPHABLEND: return boolItem(s.alphaBlend);
    case W_NORMALIZE: return boolItem(s.normalize);
    case W_ALPHATEST: return boolItem(s.alphaTest);
    case W_ZTEST: return boolItem(s.zTest);
    case W_ZWRITE: return boolItem(s.zWrite);
    case W_NOFOG: return boolItem(s.noFog);
    case W_USEVERTEXPROGRAM: return boolItem(s.useVertexProgram);
    case W_USEFRAGMENTPROGRAM: return boolItem(s.useFragmentProgram);
    case W_USEREGISTERCOMBINERS: return boolItem(s.useRegisterCombiners);
    case W_USEEFFECT: return boolItem(s.useEffect);
    case W_CULL: return valueItem(kCullModes, s.cull);
    case W_BLENDSRC: return valueItem(kBlendFactors, s.blendSrc);
    case W_BLENDDST: return valueItem(kBlendFactors, s.blendDst);
    case W_ALPHAFUNC: return valueItem(kCompareFuncs, s.alphaFunc);
    case W_ZFUNC: return valueItem(kCompareFuncs, s.zFunc);
    case W_COLORMATERIAL: return valueItem(kColorMaterials, s.colorMaterial);
    case W_POLYGONMODE: return valueItem(kPolygonModes, s.polygonMode);
    case W_VERTEXPROGRAM: return textItem(s.vertexProgram);
    case W_FRAGMENTPROGRAM: return textItem(s.fragmentProgram);
    case W_REGISTERCOMBINERS: return textItem(s.registerCombiners);
    case W_EFFECT: return textItem(s.effect);
    case W_TECHNIQUE: return textItem(s.technique);
    case W_BLENDCOLOR: return trackItem(s.blendColor);
    case W_DIFFUSECOLOR: return trackItem(s.diffuseColor);
    case W_ALPHAREF:
      if (!assign() || !number(f)) return false;
      First(s.alphaRef, f);
      return reduce(3);
    case W_LINEWIDTH:
      if (!assign() || !number(f)) return false;
      // Drops the fraction toward zero: 2.7 is kept as 2 and 0.5 as 0.
      First(s.lineWidth, std::trunc(f));
      return reduce(3);
    case W_MATERIALITEM: {
      Material m;
      if (!assign() || !material(m)) return false;
      First(s.material, m);
      return reduce(3);
    }
    case W_COLORMASK: {
      std::array<bool, 4> mask{};
      if (!assign() || !punct('(')) return false;
      // A comma is required before every entry but the first, and exactly four entries are read.
      for (size_t i = 0; i < 4; ++i)
        if ((i > 0 && !punct(',')) || !boolean(flag))
          return false;
        else
          mask[i] = flag;
      if (!punct(')')) return false;
      First(s.colorMask, mask);
      // Eleven symbols: the word, "=", "(", four values, three commas and ")".
      return reduce(11);
    }
    // Stencil items are read and have no effect on the pass.
    case W_STENCILTEST:
    case W_STENCILTWOSIDE:
    case W_STENCILCLEAR: return assign() && boolean(flag) && reduce(3);
    case W_STENCILCLEARVALUE: return assign() && integer(v) && reduce(3);
    case W_STENCILOP:
    case W_STENCILOPFRONT:
    case W_STENCILOPBACK: return shift() && stencilBlock() && reduce(2);
    // Also reached by words that are valid elsewhere, such as a stage's colorop inside States.
    default: return error();
  }
}

// Checks the syntax only: every value lands in v and is overwritten or dropped. Items may come in
// any order, repeat or be missing.
bool ShaderTextParser::stencilBlock() {
  if (!punct('{')) return false;
  size_t items = 0;
  int32_t v = 0;
  while (!isPunct('}')) {
    if (is(W_FUNC)) {
      if (!assign() || !value(kCompareFuncs, v) || !reduce(3)) return false;
    } else if (is(W_OP)) {
      if (!assign() || !punct('(')) return false;
      for (int i = 0; i < 3; ++i)
        if ((i > 0 && !punct(',')) || !value(kStencilOps, v)) return false;
      if (!punct(')') || !reduce(9)) return false;
    } else if (is(W_REFERENCE) || is(W_WRITEMASK) || is(W_COMPAREMASK)) {
      if (!assign() || !integer(v) || !reduce(3)) return false;
    } else {
      return error();
    }
    ++items;
  }
  stack_.pop(items);
  return punct('}') && reduce(2);
}

bool ShaderTextParser::stage(PassStates& s) {
  // The record holds eight stages: a ninth is refused.
  if (s.stages.size() == kMaxStages) return error();
  // Added to the pass once its block has closed. An empty "{}" still counts as a stage, and Fill
  // gives it a fresh unit's values.
  StageStates st;
  if (!punct('{')) return false;
  size_t items = 0;
  while (!isPunct('}')) {
    if (is(W_COLOROP)) {
      if (!assign() || !combiner(st.colorOp)) return false;
    } else if (is(W_ALPHAOP)) {
      if (!assign() || !combiner(st.alphaOp)) return false;
    } else if (is(W_CONSTANTITEM)) {
      std::array<float, 4> c{};
      if (!assign() || !vector(c)) return false;
      First(st.constant, c);
    } else {
      return error();
    }
    // Shared by the three item kinds: the word, "=" and the value, which combiner or vector has
    // already folded into one symbol.
    if (!reduce(3)) return false;
    ++items;
  }
  stack_.pop(items);
  if (!punct('}') || !reduce(2)) return false;
  s.stages.push_back(st);
  return true;
}

// Reads "(op,arg,arg,arg,scale)". All three arguments are required, and the scale has to be an
// integer.
bool ShaderTextParser::combiner(std::optional<ShaderOpInfo>& slot) {
  std::array<int, 5> v{};
  if (!punct('(') || !value(kTexOps, v[0])) return false;
  for (int i = 1; i <= 3; ++i)
    if (!punct(',') || !argument(v[i])) return false;
  if (!punct(',') || !integer(v[4]) || !punct(')') || !reduce(11)) return false;
  ShaderOpInfo info;
  SetOp(info, v);
  First(slot, info);
  return true;
}

// A source word, optionally followed by one or two modifiers in brackets, whose bits are merged
// into the source value. Argument in the writer takes them apart again.
bool ShaderTextParser::argument(int32_t& out) {
  // Noted before value() moves on. After this word a "(" is left unread, so the caller, which
  // wants a comma, reports the error.
  const bool none = is(W_NONE);
  if (!value(kTexSources, out)) return false;
  if (none || !isPunct('(')) return true;
  int32_t modifier = 0;
  if (!shift() || !value(kTexModifiers, modifier)) return false;
  out |= modifier;
  // Source, "(" and one modifier make three; a comma and a second modifier make five. The ")" adds
  // one, so four or six symbols are folded.
  size_t symbols = 3;
  if (isPunct(',')) {
    if (!shift() || !value(kTexModifiers, modifier)) return false;
    out |= modifier;
    symbols += 2;
  }
  return punct(')') && reduce(symbols + 1);
}

bool ShaderTextParser::vector(std::array<float, 4>& out) {
  if (!punct('(')) return false;
  for (size_t i = 0; i < 4; ++i)
    if ((i > 0 && !punct(',')) || !number(out[i])) return false;
  // Nine symbols: two brackets, four numbers and three commas.
  return punct(')') && reduce(9);
}

bool ShaderTextParser::material(Material& out) {
  std::array<float, 4> parts[4];
  if (!punct('(')) return false;
  for (int i = 0; i < 4; ++i)
    if ((i > 0 && !punct(',')) || !vector(parts[i])) return false;
  if (!punct(',') || !number(out.shininess) || !punct(')') || !reduce(11)) return false;
  // The text order is diffuse, specular, ambient, emission, then shininess. WritePass writes the
  // same order, so both have to change together.
  float* fields[4] = {out.diffuse, out.specular, out.ambient, out.emission};
  for (int i = 0; i < 4; ++i)
    for (int c = 0; c < 4; ++c) fields[i][c] = parts[i][static_cast<size_t>(c)];
  return true;
}

bool ShaderTextParser::tracks(Track4& out) {
  if (!punct('{')) return false;
  // Each of the four channels stands in its own braces, and none may be left out.
  for (DynamicFloat& channel : out)
    if (!punct('{') || !track(channel) || !punct('}') || !reduce(3)) return false;
  return punct('}') && reduce(6);
}

// Returns true even when no shader results, so that parse() still checks the text after the
// closing brace.
bool ShaderTextParser::create() {
  if (device_->LookupShader(name_.c_str()) != nullptr) {
    // A shader of that name is left untouched and is not returned; shader_ stays null.
    fail("Shader already exists.\n");
    return true;
  }
  shader_ = device_->AllocShader(name_.c_str());
  if (shader_ == nullptr) return true;
  shader_->SetDynamicStreams(dynamicStreams_);
  for (size_t i = 0; i < passes_.size(); ++i) {
    shader_->AddPass();
    // Pairs the pass just added with the parsed pass of the same index, which counts on a new
    // shader starting without passes.
    IShaderPass* pass = shader_->GetPass(static_cast<int>(i));
    if (pass == nullptr) continue;
    pass->SetName(passes_[i].name.c_str());
    Fill(pass->Desc(), passes_[i]);
  }
  return true;
}

}  // namespace

// The result and the error line are independent. Text after the closing brace can set the line and
// still return a shader, while a name already taken returns null and leaves the line alone. Since
// errorLine is written only on failure, the caller should set it beforehand.
IShader* ReadShaderText(IRenderDevice* device, const char* text, int* errorLine) {
  if (device == nullptr || text == nullptr) return nullptr;
  // Declared outside the try block so that the handler can still ask for the line and the shader.
  std::unique_ptr<ShaderTextParser> parser;
  try {
    parser = std::make_unique<ShaderTextParser>(device, text);
    if (!parser->parse() && errorLine != nullptr) *errorLine = parser->line();
    return parser->shader();
  } catch (const std::bad_alloc&) {
    // A text too large to hold ends its parse, not the process.
    orvix::kernel::LogInfo(kErrorFormat, parser ? parser->line() : 1, "parse error");
    if (errorLine != nullptr) *errorLine = parser ? parser->line() : 1;
    // Memory may have run out while passes were being filled, so the shader is given back, unlike
    // one that was finished before a later syntax error.
    if (parser && parser->shader() != nullptr) device->FreeShader(parser->shader());
    return nullptr;
  }
}

}  // namespace orvix::glrender
