// The shader-text writer: a shader's passes back into "!!Q5CS" text.
#include <string>

#include "orvix/glrender/shader_text.h"
#include "shader_words.h"
#include "text_numbers.h"

namespace orvix::glrender {

namespace {

using namespace shader_text;

// The two bits Argument tests, 0x8000 and 0x4000, together.
constexpr int32_t kModifierBits = 0xC000;

// The word of a value; nothing for a value without one.
std::string WordOf(std::span<const WordValue> set, int32_t value) {
  const WordValue* entry = FindValue(set, value);
  return entry ? std::string(Text(entry->word)) : std::string();
}

const char* Truth(bool value) { return value ? "TRUE" : "FALSE"; }

// Low bits name single streams, and the upper sixteen hold a component count of 0 to 3 for each of
// eight texture sets, two bits each from the top down. Mask 0x80000001 has the position bit and
// count 2 for set 0, giving "POSITION,UV0".
std::string StreamList(uint32_t mask) {
  std::string out;
  static constexpr std::pair<uint32_t, const char*> kFixed[] = {{0x1, "POSITION,"},
                                                                {0x2, "NORMAL,"},
                                                                {0x4, "COLOR0,"},
                                                                {0x8, "COLOR1,"},
                                                                {0x10, "FOGCOORD,WEIGHT,"}};
  for (const auto& [bit, names] : kFixed)
    if (mask & bit) out += names;
  for (int set = 0; set < 8; ++set) {
    // Set 0 sits in bits 30 and 31, set 7 in bits 16 and 17.
    const uint32_t components = (mask >> (30 - 2 * set)) & 3;
    static constexpr const char* kPrefix[] = {"", "U", "UV", "UVW"};
    if (components != 0) out += kPrefix[components] + std::to_string(set) + ",";
  }
  // Every entry ends in a comma, so the last one is cut. The constant covers the bits that can
  // write an entry; bits 5 to 15 write none.
  if ((mask & 0xFFFF001Fu) != 0 && !out.empty()) out.pop_back();
  return out;
}

// Keeps references to the output and the indent, so both have to outlive the writer; a temporary
// string as indent would dangle.
class PassWriter {
 public:
  PassWriter(std::string& out, const std::string& indent) : out_(out), indent_(indent) {}

  void line(const std::string& text) { out_ += indent_ + text + "\n"; }

  void tracks(const char* item, const DynamicVector& colour) {
    // One channel without keys drops the whole item, because the reader needs all four channels.
    for (int c = 0; c < 4; ++c)
      if (colour[c].GetKeyCount() == 0) return;
    line(std::string("\t") + item + " = {");
    for (int c = 0; c < 4; ++c) {
      const DynamicFloat& channel = colour[c];
      line("\t\t{");
      line("\t\t\ttype = " + WordOf(kInterpolations, channel.GetInterpType()));
      line("\t\t\trepeat = " + WordOf(kRepeatModes, channel.GetRepeatMode()));
      line("\t\t\tkeypoints = (");
      for (int k = 0; k < channel.GetKeyCount(); ++k) {
        const auto& key = channel.GetKey(k);
        // The stored time is divided by 1000 for the text, so a key at 1500 is written as 1.5.
        // Every key but the last gets a comma.
        line("\t\t\t\t(" + FormatFloat(static_cast<float>(key.time) / 1000.0f) + ", " +
             FormatFloat(key.value) + ")" + (k + 1 < channel.GetKeyCount() ? "," : ""));
      }
      line("\t\t\t)");
      line("\t\t}");
    }
    line("\t}");
  }

  // The name is written only for an enabled program, so the name of a disabled one does not
  // survive writing and reading back.
  void program(const char* useItem, bool enabled, const char* item, const char* name) {
    line(std::string("\t") + useItem + " = " + Truth(enabled));
    if (enabled) line(std::string("\t") + item + " = \"" + (name ? name : "") + "\"");
  }

  // Removes the modifier bits before looking up the source word. For 0xC002 the word of value 2 is
  // written, followed by "(ALPHAONLY, INVERT)".
  static std::string Argument(int32_t argument) {
    std::string text = WordOf(kTexSources, argument & ~kModifierBits);
    const bool alphaOnly = argument & 0x8000, invert = argument & 0x4000;
    if (alphaOnly && invert)
      text += "(ALPHAONLY, INVERT)";
    else if (alphaOnly)
      text += "(ALPHAONLY)";
    else if (invert)
      text += "(INVERT)";
    return text;
  }

  // Same order as the reader's combiner: operation, three arguments, scale.
  void combiner(const char* item, const ShaderOpInfo& op) {
    std::string text = std::string("\t\t") + item + " = (" + WordOf(kTexOps, op.op) + ",";
    for (int32_t argument : {op.arg1, op.arg2, op.arg3}) text += Argument(argument) + ",";
    line(text + std::to_string(op.scale) + ")");
  }

 private:
  std::string& out_;
  const std::string& indent_;
};

// Ends with a comma because the shininess still follows the last of the four colours in the
// material.
std::string Quad(const float* v) {
  return "(" + FormatFloat(v[0]) + "," + FormatFloat(v[1]) + "," + FormatFloat(v[2]) + "," +
         FormatFloat(v[3]) + "),";
}

void WritePass(std::string& out, const ShaderPassDesc& p, const std::string& indent) {
  PassWriter w(out, indent);
  w.line("# Vertex stream declaration");
  w.line("StreamMask = (" + StreamList(p.GetStreamMask()) + ")");
  w.line("");
  w.line("# Render states declaration");
  w.line("States {");
  w.line("\tpolygonmode = " + WordOf(kPolygonModes, p.GetPolygonMode()));
  w.line("\tlinewidth = " + FormatFloat(p.GetLineWidth()));
  w.line(std::string("\talphablend = ") + Truth(p.GetAlphaEnable()));
  // The factors are left out when blending is off, and reading the text back then gives the
  // reader's defaults, 4 and 10.
  if (p.GetAlphaEnable()) {
    w.line("\tblendsrc = " + WordOf(kBlendFactors, p.GetAlphaSrcBlend()));
    w.line("\tblenddst = " + WordOf(kBlendFactors, p.GetAlphaDestBlend()));
  }
  w.tracks("blendcolor", p.BlendColor());
  w.tracks("diffusecolor", p.DiffuseColor());
  w.line(std::string("\talphatest = ") + Truth(p.GetAlphaTestEnable()));
  // Likewise, with the test off the function and reference return as the reader's 7 and 1.0.
  if (p.GetAlphaTestEnable()) {
    w.line("\talphafunc = " + WordOf(kCompareFuncs, p.GetAlphaFunc()));
    w.line("\talpharef = " + FormatFloat(p.GetAlphaRef()));
  }
  w.line(std::string("\tcolormask = (") + Truth(p.GetColorMaskR()) + ", " +
         Truth(p.GetColorMaskG()) + ", " + Truth(p.GetColorMaskB()) + ", " +
         Truth(p.GetColorMaskA()) + ")");
  w.program("usevertexprogram", p.GetVertexProgramEnable(), "vertexprogram", p.GetVertexProgram());
  w.program("usefragmentprogram", p.GetFragmentProgramEnable(), "fragmentprogram",
            p.GetFragmentProgram());
  w.program("useregistercombiners", p.GetRegisterCombinersEnable(), "registercombiners",
            p.GetRegisterCombiners());
  w.line(std::string("\tztest = ") + Truth(p.GetZTestEnable()));
  w.line("\tzfunc = " + WordOf(kCompareFuncs, p.GetZFunc()));
  w.line(std::string("\tzwrite = ") + Truth(p.GetZWriteEnable()));
  w.line(std::string("\tnormalize = ") + Truth(p.GetNormalizeNormals()));
  w.line("\tcull = " + WordOf(kCullModes, p.GetCullMode()));
  w.line(std::string("\tlighting = ") + Truth(p.GetLightEnable()));
  // Material values of an unlit pass are not written; the reader fills in a default Material for
  // it.
  if (p.GetLightEnable()) {
    const Material& m = p.GetMaterial();
    w.line("\tcolormaterial = " + WordOf(kColorMaterials, p.GetColorMaterial()));
    w.line("\tmaterial = (");
    for (const float* part : {m.diffuse, m.specular, m.ambient, m.emission})
      w.line("\t\t" + Quad(part));
    w.line("\t\t" + FormatFloat(m.shininess));
    w.line("\t)");
  }
  w.line("}");
  w.line("# Stage declaration");
  w.line("Stages {");
  // Bounded by the record's capacity as well as the count, which also keeps the text within what
  // the reader's stage() accepts.
  for (int s = 0; s < p.GetNumberStages() && s < ShaderPassDesc::kMaxStages; ++s) {
    w.line("\t{");
    w.combiner("colorop", p.TexUnit(s).GetColorOp());
    w.combiner("alphaop", p.TexUnit(s).GetAlphaOp());
    w.line("\t}");
  }
  w.line("}");
}

}  // namespace

// Builds the whole text in memory first, then hands it to PutText with the caller's buffer and
// size.
uint32_t WriteShaderText(const ShaderTextSource& shader, char* buffer, uint32_t size) {
  uint32_t allStreams = 0;
  // The header lists the union of the passes' streams: masks 0x1 and 0x2 give "POSITION,NORMAL".
  for (int i = 0; i < shader.passCount; ++i) allStreams |= shader.passes[i].GetStreamMask();
  std::string out = "!!Q5CS\n\nShader \"";
  out += shader.name ? shader.name : "";
  out += "\"{\n\n\t";
  out += shader.dynamicStreams ? "StreamDynamic = (" : "StreamStatic = (";
  out += StreamList(allStreams) + ")\n\n";
  const std::string indent = "\t\t";
  for (int i = 0; i < shader.passCount; ++i) {
    const char* name = shader.passes[i].GetName();
    out += std::string("\tPass \"") + (name ? name : "") + "\" {\n";
    WritePass(out, shader.passes[i], indent);
    out += "\t}\n";
  }
  out += "}\n";
  return PutText(out, buffer, size);
}

// Registers the writer as a function pointer, so it has to run before text is requested through
// that hook.
void InstallShaderTextWriter() { SetShaderTextWriter(&WriteShaderText); }

}  // namespace orvix::glrender
