// spirv-cross's C interface: the GLSL and the register block's reflection.
#include "glsl_emitter.h"

#include <spirv_cross_c.h>

#include <memory>
#include <string>

#include "interface_pass.h"

namespace platform::shader {

namespace {

struct ContextDeleter {
  void operator()(spvc_context_s* context) const { spvc_context_destroy(context); }
};
using ContextPtr = std::unique_ptr<spvc_context_s, ContextDeleter>;

void KeepError(void* user, const char* text) { *static_cast<std::string*>(user) = text; }

// Class, type, rows and columns of a block member's type.
void DescribeMember(spvc_compiler compiler, spvc_type_id typeId, Constant& constant) {
  spvc_type type = spvc_compiler_get_type_handle(compiler, typeId);
  const unsigned vector = spvc_type_get_vector_size(type);
  const unsigned columns = spvc_type_get_columns(type);
  switch (spvc_type_get_basetype(type)) {
    case SPVC_BASETYPE_BOOLEAN: constant.type = ConstantType::Boolean; break;
    case SPVC_BASETYPE_INT32:
    case SPVC_BASETYPE_UINT32: constant.type = ConstantType::Int; break;
    case SPVC_BASETYPE_STRUCT:
      constant.type = ConstantType::Void;
      constant.constantClass = ConstantClass::Struct;
      break;
    default: constant.type = ConstantType::Float; break;
  }
  if (spvc_type_get_num_array_dimensions(type) > 0)
    constant.elements = static_cast<int>(spvc_type_get_array_dimension(type, 0));
  if (constant.constantClass == ConstantClass::Struct) return;
  if (columns > 1) {
    // SPIR-V's matrices are column vectors; HLSL's column-major matrices
    // put one column in a register.
    constant.constantClass = ConstantClass::MatrixColumns;
    constant.rows = static_cast<int>(vector);
    constant.columns = static_cast<int>(columns);
  } else {
    constant.constantClass = vector > 1 ? ConstantClass::Vector : ConstantClass::Scalar;
    constant.rows = 1;
    constant.columns = static_cast<int>(vector);
  }
}

// The register block's members as float4 constants, for the used ranges.
void ReflectBlock(spvc_compiler compiler, const spvc_reflected_resource& block,
                  EmitResult& result) {
  spvc_type type = spvc_compiler_get_type_handle(compiler, block.base_type_id);
  size_t blockSize = 0;
  spvc_compiler_get_declared_struct_size(compiler, type, &blockSize);
  result.floatRegisters = static_cast<int>((blockSize + 15) / 16);
  const spvc_buffer_range* ranges = nullptr;
  size_t rangeCount = 0;
  spvc_compiler_get_active_buffer_ranges(compiler, block.id, &ranges, &rangeCount);
  for (size_t r = 0; r < rangeCount; ++r) {
    const unsigned member = ranges[r].index;
    unsigned offset = 0;
    size_t size = 0;
    spvc_compiler_type_struct_member_offset(compiler, type, member, &offset);
    spvc_compiler_get_declared_struct_member_size(compiler, type, member, &size);
    Constant constant;
    const char* name = spvc_compiler_get_member_name(compiler, block.base_type_id, member);
    constant.name = name != nullptr ? name : "";
    constant.set = RegisterSet::Float4;
    constant.registerIndex = static_cast<int>(offset / 16);
    constant.registerCount = static_cast<int>((offset % 16 + size + 15) / 16);
    DescribeMember(compiler, spvc_type_get_member_type(type, member), constant);
    result.constants.push_back(constant);
  }
}

// Whether the module asks for Direct3D 9's pixel origin (the interface
// pass sets it on pixel programs that read their position).
bool WantsPixelCenterInteger(const std::vector<uint32_t>& spirv) {
  constexpr uint32_t kOpExecutionMode = 16;
  constexpr uint32_t kPixelCenterInteger = 6;
  for (size_t at = 5; at < spirv.size();) {
    const uint32_t count = spirv[at] >> 16;
    if (count == 0 || at + count > spirv.size()) return false;
    if ((spirv[at] & 0xFFFF) == kOpExecutionMode && count >= 3 &&
        spirv[at + 2] == kPixelCenterInteger)
      return true;
    at += count;
  }
  return false;
}

// spirv-cross does not write the fragment coordinate's origin for GLSL:
// the redeclaration goes in after the header's version and extensions.
void DeclarePixelOrigin(std::string& glsl) {
  if (glsl.find("gl_FragCoord") == std::string::npos) return;
  size_t at = 0;
  while (at < glsl.size() && glsl[at] == '#') {
    const size_t end = glsl.find('\n', at);
    if (end == std::string::npos) return;
    at = end + 1;
  }
  glsl.insert(at, "layout(origin_upper_left, pixel_center_integer) in vec4 gl_FragCoord;\n");
}

// A redeclared output block lists the built-ins the program may write: the
// clip distances join it, last.
void DeclareClipDistances(std::string& glsl) {
  const size_t block = glsl.find("out gl_PerVertex\n{\n");
  const size_t end = block == std::string::npos ? block : glsl.find("};", block);
  if (end == std::string::npos) return;
  glsl.insert(end, "    float gl_ClipDistance[" + std::to_string(kClipPlaneCount) + "];\n");
}

// The program's own main is renamed and called from a main that adds what
// the device needs of every position:
// - one distance per user clip plane, the plane given in the program's clip
//   space; the planes are 0 until the device sets those it enables, and a
//   disabled plane's distance is not used;
// - the flip: the device draws into a texture render target with clip-space
//   y negated, so that the target's top row lands at v = 0 as programs
//   expect (OpenGL puts y = +1 at a framebuffer's last row); the uniform is
//   0, no flip, until the device sets it. The distances are taken before it.
// A program that writes no position has nothing to clip or flip; one that
// writes its own clip distances keeps them.
bool WrapVertexMain(std::string& glsl) {
  if (glsl.find("gl_Position") == std::string::npos) return true;
  static constexpr char kMain[] = "\nvoid main()\n";
  const size_t at = glsl.find(kMain);
  if (at == std::string::npos || glsl.find(kMain, at + 1) != std::string::npos) return false;
  glsl.replace(at, sizeof kMain - 1, "\nvoid TranslatedVertexMain()\n");
  const bool ownDistances = glsl.find("gl_ClipDistance") != std::string::npos;
  const std::string count = std::to_string(kClipPlaneCount);
  std::string distances;
  if (!ownDistances) {
    DeclareClipDistances(glsl);
    glsl += std::string("uniform vec4 ") + ClipPlanesName() + "[" + count + "];\n";
    distances = "    for (int i = 0; i < " + count + "; ++i)\n        gl_ClipDistance[i] = dot(" +
                ClipPlanesName() + "[i], gl_Position);\n";
  }
  glsl += std::string("\nuniform int ") + RenderTargetFlipName() +
          ";\n\nvoid main()\n{\n    TranslatedVertexMain();\n" + distances + "    if (" +
          RenderTargetFlipName() + " != 0)\n        gl_Position.y = -gl_Position.y;\n}\n";
  return true;
}

}  // namespace

EmitResult EmitGlsl(const std::vector<uint32_t>& spirv, const EmitRequest& request) {
  EmitResult result;
  spvc_context raw = nullptr;
  if (spvc_context_create(&raw) != SPVC_SUCCESS) {
    result.error = "cannot create the GLSL emitter";
    return result;
  }
  ContextPtr context(raw);
  spvc_context_set_error_callback(raw, KeepError, &result.error);
  spvc_parsed_ir ir = nullptr;
  spvc_compiler compiler = nullptr;
  spvc_compiler_options options = nullptr;
  if (spvc_context_parse_spirv(raw, spirv.data(), spirv.size(), &ir) != SPVC_SUCCESS ||
      spvc_context_create_compiler(raw, SPVC_BACKEND_GLSL, ir, SPVC_CAPTURE_MODE_TAKE_OWNERSHIP,
                                   &compiler) != SPVC_SUCCESS ||
      spvc_compiler_create_compiler_options(compiler, &options) != SPVC_SUCCESS)
    return result;
  spvc_compiler_options_set_uint(options, SPVC_COMPILER_OPTION_GLSL_VERSION, 410);
  spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ES, SPVC_FALSE);
  spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_SEPARATE_SHADER_OBJECTS,
                                 SPVC_TRUE);
  spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ENABLE_420PACK_EXTENSION,
                                 SPVC_TRUE);
  spvc_compiler_install_compiler_options(compiler, options);

  if (request.flattenRegisterBlock) {
    spvc_resources resources = nullptr;
    const spvc_reflected_resource* blocks = nullptr;
    size_t blockCount = 0;
    spvc_compiler_create_shader_resources(compiler, &resources);
    spvc_resources_get_resource_list_for_type(resources, SPVC_RESOURCE_TYPE_UNIFORM_BUFFER, &blocks,
                                              &blockCount);
    for (size_t b = 0; b < blockCount; ++b) {
      ReflectBlock(compiler, blocks[b], result);
      // The flattened array takes the block type's name.
      spvc_compiler_set_name(compiler, blocks[b].id, FloatRegistersName(request.stage));
      spvc_compiler_set_name(compiler, blocks[b].base_type_id, FloatRegistersName(request.stage));
      spvc_compiler_unset_decoration(compiler, blocks[b].id, SpvDecorationBinding);
      spvc_compiler_unset_decoration(compiler, blocks[b].id, SpvDecorationDescriptorSet);
      if (spvc_compiler_flatten_buffer_block(compiler, blocks[b].id) != SPVC_SUCCESS) return result;
    }
  }
  const char* source = nullptr;
  if (spvc_compiler_compile(compiler, &source) != SPVC_SUCCESS || source == nullptr) return result;
  result.glsl = source;
  if (request.stage == Stage::Pixel && WantsPixelCenterInteger(spirv))
    DeclarePixelOrigin(result.glsl);
  if (request.stage == Stage::Vertex && !WrapVertexMain(result.glsl)) {
    result.error = "the vertex program's main or position was not found";
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace platform::shader
