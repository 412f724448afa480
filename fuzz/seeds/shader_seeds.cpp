// Seeds of the GPU program targets: the tests' assembly programs of every
// model and stage as text, and as the bytecode they assemble to, so that
// the bytecode target starts from well-formed instruction streams.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/d3d9/d3dx9_shader.h"
#include "platform/shader/shader_program.h"
#include "provider_bytes.h"
#include "seed_output.h"
#include "support/hlsl_bound_fixtures.h"
#include "support/shader_fixtures.h"

namespace orvix::seeds {
namespace {

namespace fixtures = orvix::test::shader_fixtures;

// A program beyond the tests' set: model 3 loops with breaks and repeats.
constexpr const char* kPs3Loops =
    "ps_3_0\n"
    "defi i0, 4, 0, 1, 0\n"
    "def c1, 0, 0, 0, 0\n"
    "dcl_texcoord0 v0\n"
    "mov r0, c1\n"
    "loop aL, i0\n"
    "add r0, r0, v0\n"
    "break_gt r0.x, c0.x\n"
    "endloop\n"
    "rep i0\n"
    "add r0, r0, c1\n"
    "endrep\n"
    "mov oC0, r0\n";

// The HLSL targets' input after its first number (the stage for the
// preprocessor, the profile for the compile): no macros, one include, then
// the source.
std::string HlslInput(ProviderBytes head, const std::string& source) {
  return head.number(0, 3)
      .number(1, 3)
      .text("common.fxh")
      .text("#define FACTOR 0.5\n")
      .bytes(source)
      .str();
}

void HlslSeed(const std::string& name, const std::string& source, bool pixel) {
  WriteSeed("fuzz_shader_hlsl_preprocess", name + ".hlsl",
            HlslInput(ProviderBytes().flag(pixel), source));
  WriteSeed("fuzz_shader_hlsl_compile", name + ".hlsl",
            HlslInput(ProviderBytes().number(pixel ? 5 : 2, 5), source));
}

void HlslSeeds() {
  const std::pair<const char*, const char*> vertex[] = {
      {"hlsl_skinned", fixtures::kHlslSkinned},
      {"hlsl_out_parameters", fixtures::kHlslVsOutParameters},
      {"hlsl_pass_vertex", fixtures::kHlslPassVertex},
  };
  for (const auto& [name, text] : vertex) HlslSeed(name, text, false);
  const std::pair<const char*, const char*> pixel[] = {
      {"hlsl_ps_lerp", fixtures::kHlslPsLerp},
      {"hlsl_mixed_registers", fixtures::kHlslMixedRegisters},
      {"hlsl_int_bool_pixel", fixtures::kHlslIntBoolPixel},
      {"hlsl_intrinsics", fixtures::kHlslIntrinsics},
  };
  for (const auto& [name, text] : pixel) HlslSeed(name, text, true);
  HlslSeed("parentheses_200",
           fixtures::PixelMainAround("  r = " + fixtures::Repeated("(", 200) + "c" +
                                     fixtures::Repeated(")", 200) + ";"),
           true);
  HlslSeed("chained_ifs_200",
           fixtures::PixelMainAround("  " + fixtures::Repeated("if (c.x > 0.5) ", 200) + "r = c;"),
           true);
  HlslSeed("sum_of_1000_terms",
           fixtures::PixelMainAround("  r = c" + fixtures::Repeated(" + c", 1000) + ";"), true);
  HlslSeed("doubling_macros_9", fixtures::DoublingMacros(9), true);
  HlslSeed("doubling_calls_8", fixtures::DoublingCalls(8), true);
}

}  // namespace

void ShaderSeeds() {
  HlslSeeds();
  const std::pair<const char*, const char*> programs[] = {
      {"vs_lighting", fixtures::kVsLighting},
      {"vs_texldl", fixtures::kVsTexldl},
      {"ps_lerp", fixtures::kPsLerp},
      {"ps11_lerp", fixtures::kPs11Lerp},
      {"ps11_cnd", fixtures::kPs11Cnd},
      {"ps13_texbem", fixtures::kPs13Texbem},
      {"ps13_texm3x2", fixtures::kPs13Texm3x2},
      {"ps_texkill_cmp", fixtures::kPsTexkillCmp},
      {"ps2x_gradients", fixtures::kPs2xGradients},
      {"ps3_if_else", fixtures::kPs3IfElse},
      {"vs_mova_relative", fixtures::kVsMovaRelative},
      {"vs_loop_relative", fixtures::kVsLoopRelative},
      {"vs11_skinning", fixtures::kVs11Skinning},
      {"ps3_loops", kPs3Loops},
  };
  for (const auto& [name, text] : programs) {
    WriteSeed("fuzz_shader_assembly", std::string(name) + ".asm", text);
    const platform::shader::Result result =
        platform::shader::TranslateAssembly(name, text, {}, nullptr);
    if (result.program.bytecode.empty()) {
      std::fprintf(stderr, "seed program %s does not assemble: %s\n", name,
                   result.errors.empty() ? "" : result.errors[0].c_str());
      std::exit(1);
    }
    WriteSeed("fuzz_shader_bytecode", std::string(name) + ".bin", result.program.bytecode);
    WriteSeed("fuzz_d3dx_shader_table", std::string(name) + ".bin", result.program.bytecode);
  }
  // A compiled program's container, which carries its table.
  ID3DXBuffer* container = nullptr;
  if (FAILED(D3DXCompileShader(fixtures::kHlslPsLerp, 0, nullptr, nullptr, "main", "ps_2_0", 0,
                               &container, nullptr, nullptr))) {
    std::fprintf(stderr, "seed program hlsl_ps_lerp does not compile\n");
    std::exit(1);
  }
  const auto* bytes = static_cast<const uint8_t*>(container->GetBufferPointer());
  WriteSeed("fuzz_d3dx_shader_table", "hlsl_ps_lerp.bin",
            std::vector<uint8_t>(bytes, bytes + container->GetBufferSize()));
  container->Release();
}

}  // namespace orvix::seeds
