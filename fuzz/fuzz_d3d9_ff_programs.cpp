// The Direct3D 9 layer's fixed-function program generator on random state
// keys: both halves of every key must pass glslang's GLSL front end, as the
// GL driver would have to compile them.
#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "ff_program.h"
#include "platform/d3d9/d3d9_states.h"

namespace {

using platform::d3d9::gl::FixedFunctionKey;

// Reads the bytes in turn, 0 once they run out.
class Bytes {
 public:
  // Keeps a pointer to the input without copying it. Pass the reader by reference, since a copy
  // would have its own offset and hand out the same bytes again.
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t next() { return offset_ < size_ ? data_[offset_++] : 0; }
  // Spends a whole byte on one bit.
  bool flag() { return (next() & 1) != 0; }
  // A value of first..last.
  uint8_t range(uint8_t first, uint8_t last) {
    // Needs first <= last. For range(0, 3) a byte of 7 gives 7 % 4 = 3, and an exhausted input
    // gives first.
    return static_cast<uint8_t>(first + next() % (last - first + 1));
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t offset_ = 0;
};

uint8_t stageArgument(Bytes& bytes) {
  const uint8_t source = bytes.range(D3DTA_DIFFUSE, D3DTA_CONSTANT);
  // The mask keeps just the two modifier bits, so an argument has none, either or both.
  const uint8_t modifiers = bytes.next() & (D3DTA_COMPLEMENT | D3DTA_ALPHAREPLICATE);
  return static_cast<uint8_t>(source | modifiers);
}

// The order of the reads fixes which input byte sets which field. Adding or moving a read changes
// what stored inputs mean from that point on.
FixedFunctionKey keyFrom(Bytes& bytes) {
  FixedFunctionKey key;
  key.pretransformed = bytes.flag();
  key.color0 = bytes.flag();
  key.color1 = bytes.flag();
  key.normal = bytes.flag();
  key.lighting = bytes.flag();
  key.specular = bytes.flag();
  key.localViewer = bytes.flag();
  key.normalize = bytes.flag();
  key.flat = bytes.flag();
  key.diffuseSource = bytes.range(0, 2);
  key.specularSource = bytes.range(0, 2);
  key.ambientSource = bytes.range(0, 2);
  key.emissiveSource = bytes.range(0, 2);
  // Keeps the low six bits, giving 0 to 63.
  key.texcoordSets = bytes.next() & 0x3F;
  for (uint8_t& type : key.lightTypes) type = bytes.range(0, D3DLIGHT_DIRECTIONAL);
  for (uint8_t& components : key.texcoordSizes) components = bytes.range(0, 4);
  key.clipPlanes = bytes.next();
  key.fogSource = bytes.range(0, 3);
  key.fogFormula = bytes.range(D3DFOG_NONE, D3DFOG_LINEAR);
  key.rangeFog = bytes.flag();
  key.fogAttribute = bytes.flag();
  for (auto& stage : key.stages) {
    stage.colorOp = bytes.range(D3DTOP_DISABLE, D3DTOP_LERP);
    for (uint8_t& argument : stage.colorArg) argument = stageArgument(bytes);
    stage.alphaOp = bytes.range(D3DTOP_DISABLE, D3DTOP_LERP);
    for (uint8_t& argument : stage.alphaArg) argument = stageArgument(bytes);
    // The result goes to one of two registers, so a flag chooses instead of a range.
    stage.resultArg = bytes.flag() ? D3DTA_TEMP : D3DTA_CURRENT;
    stage.texcoord = bytes.range(0, 7);
    stage.texture = bytes.range(0, 2);
    stage.texgen = bytes.range(0, 4);
    stage.transformCount = bytes.range(0, 4);
    stage.projected = bytes.flag();
  }
  key.alphaFunc = bytes.range(D3DCMP_NEVER, D3DCMP_ALWAYS);
  return key;
}

// An empty string means the source was accepted; otherwise the result is the front end's log.
std::string glslFaults(EShLanguage language, const std::string& source) {
  static std::once_flag once;
  // glslang needs its process-wide setup before the first shader is parsed, and once is enough for
  // all later inputs.
  std::call_once(once, [] { glslang::InitializeProcess(); });
  glslang::TShader shader(language);
  // setStrings keeps the pointer it is given, so text and source must stay alive until parse has
  // run.
  const char* text = source.c_str();
  shader.setStrings(&text, 1);
  // 410 is the default version, used when the source names none itself.
  if (shader.parse(GetDefaultResources(), 410, false, EShMsgDefault)) return "";
  return shader.getInfoLog();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes bytes(data, size);
  const FixedFunctionKey key = keyFrom(bytes);
  const std::string vertex = platform::d3d9::gl::FixedFunctionVertexSource(key);
  const std::string pixel = platform::d3d9::gl::FixedFunctionPixelSource(key);
  // Each half is parsed on its own, without a link step.
  for (const auto& [language, source] :
       {std::pair{EShLangVertex, vertex}, std::pair{EShLangFragment, pixel}}) {
    const std::string faults = glslFaults(language, source);
    if (!faults.empty()) {
      // Prints the log with the whole source, so a refusal can be read without rebuilding the key.
      std::fprintf(stderr, "generated program refused:\n%s\n%s\n", faults.c_str(), source.c_str());
      std::abort();
    }
  }
  return 0;
}
