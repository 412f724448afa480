// Translating GPU programs to GLSL with their constant tables, against the
// translators alone in the same run: each HLSL fixture against glslang
// compiling it to SPIR-V with its validator's options (-D -V
// --hlsl-dx9-compatible -fhlsl_functionality1) in process, each assembly
// fixture against libmojoshader assembling it and writing GLSL. Targets: at
// most 2 for HLSL, at most 3 for assembly. The translation cache is emptied
// before every translation. The steps of the path that the anchors do not
// take are timed alone as well, on each fixture's translated module: the
// validator and the GLSL emitter, and for assembly libmojoshader's SPIR-V
// from the same text; their shares of the anchors show what floor they put
// under the ratios.
#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>
#include <mojoshader.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "glsl_emitter.h"
#include "platform/shader/shader_program.h"
#include "spirv_validation.h"
#include "support/shader_fixtures.h"
#include "timing_reporter.h"

namespace {

namespace fx = orvix::test::shader_fixtures;

// One fixture and how to translate it. The profile also decides the language: Translate, the
// choice of anchor and the totals in main all take a null profile to mean assembly.
struct BenchProgram {
  const char* label;
  const char* source;
  const char* profile;  // nullptr: assembly
  std::vector<platform::shader::Macro> macros;
};

// clang-format off
const BenchProgram kBenchPrograms[] = {
    {"hlsl_skinned", fx::kHlslSkinned, "vs_2_0", {{"BONES", "2"}}},
    {"hlsl_ps_lerp", fx::kHlslPsLerp, "ps_2_0", {}},
    {"hlsl_out_parameters", fx::kHlslVsOutParameters, "vs_1_1", {}},
    {"hlsl_position_return", fx::kHlslPositionReturn, "vs_3_0", {}},
    {"hlsl_mrt", fx::kHlslMrt, "ps_2_0", {}},
    {"hlsl_mixed_registers", fx::kHlslMixedRegisters, "ps_2_0", {}},
    {"hlsl_intrinsics", fx::kHlslIntrinsics, "ps_3_0", {}},
    {"asm_vs_lighting", fx::kVsLighting, nullptr, {}},
    {"asm_vs_texldl", fx::kVsTexldl, nullptr, {}},
    {"asm_ps_lerp", fx::kPsLerp, nullptr, {}},
    {"asm_ps11_lerp", fx::kPs11Lerp, nullptr, {}},
    {"asm_ps11_cnd", fx::kPs11Cnd, nullptr, {}},
    {"asm_ps_texkill_cmp", fx::kPsTexkillCmp, nullptr, {}},
    {"asm_ps2x_gradients", fx::kPs2xGradients, nullptr, {}},
    {"asm_ps3_if_else", fx::kPs3IfElse, nullptr, {}},
};
// clang-format on

platform::shader::Result Translate(const BenchProgram& program) {
  return program.profile == nullptr
             ? platform::shader::TranslateAssembly(program.label, program.source, program.macros,
                                                   nullptr)
             : platform::shader::TranslateHlsl(program.label, program.source, program.profile,
                                               "main", program.macros, nullptr);
}

void Ours(benchmark::State& state, const BenchProgram* program) {
  for (auto _ : state) {
    // Without this, iterations after the first could be answered from the cache and would time a
    // lookup. Emptying the cache is itself part of the measured time.
    platform::shader::ClearTranslationCache();
    const platform::shader::Result result = Translate(*program);
    if (!result.ok) state.SkipWithError("translation failed");
    benchmark::DoNotOptimize(result.program.glsl.data());
  }
}

// glslang alone, as its validator runs with -D -V --hlsl-dx9-compatible
// -fhlsl_functionality1.
void GlslangAlone(benchmark::State& state, const BenchProgram* program) {
  // The first letter of the profile gives the stage: "vs_2_0" is a vertex program, "ps_2_0" a
  // fragment program. The profile must not be null here, which main ensures by registering this
  // function for HLSL fixtures only.
  const bool vertex = program->profile[0] == 'v';
  const EShLanguage language = vertex ? EShLangVertex : EShLangFragment;
  std::string preamble;
  // Macros become lines in front of the source, such as "#define BONES 2" for hlsl_skinned. The
  // string is built outside the loop and has to outlive the parse, because glslang keeps only the
  // pointer.
  for (const auto& macro : program->macros)
    preamble += "#define " + macro.name + " " + macro.definition + "\n";
  const auto messages = static_cast<EShMessages>(EShMsgSpvRules | EShMsgVulkanRules |
                                                 EShMsgReadHlsl | EShMsgHlslDX9Compatible);
  for (auto _ : state) {
    // A TShader takes one parse, so each iteration makes its own. It is declared before the
    // TProgram and therefore destroyed after it, as glslang requires of a shader added to a
    // program.
    glslang::TShader shader(language);
    const char* text = program->source;
    shader.setStrings(&text, 1);
    shader.setPreamble(preamble.c_str());
    shader.setEntryPoint("main");
    shader.setEnvInput(glslang::EShSourceHlsl, language, glslang::EShClientVulkan, 100);
    shader.setEnvClient(glslang::EShClientVulkan, glslang::EShTargetVulkan_1_0);
    shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
    shader.setEnvTargetHlslFunctionality1();
    if (!shader.parse(GetDefaultResources(), 100, false, messages))
      state.SkipWithError("not compiled");
    glslang::TProgram linked;
    linked.addShader(&shader);
    // Even a single stage has to be linked before its intermediate form can be fetched from the
    // program and turned into SPIR-V.
    if (!linked.link(messages)) state.SkipWithError("not linked");
    std::vector<unsigned int> spirv;
    glslang::GlslangToSpv(*linked.getIntermediate(language), spirv);
    benchmark::DoNotOptimize(spirv.data());
  }
}

// libmojoshader alone: assemble, then parse the bytecode to a profile's
// output (GLSL for the anchor, SPIR-V for the step of our path).
void AssembleAndParse(benchmark::State& state, const BenchProgram* program, const char* profile) {
  for (auto _ : state) {
    // No defines are passed, which suits the present assembly fixtures because their macro lists
    // are empty. A fixture with macros would be assembled here without them, while Translate would
    // apply them.
    const MOJOSHADER_parseData* assembled = MOJOSHADER_assemble(
        program->label, program->source, static_cast<unsigned int>(std::strlen(program->source)),
        nullptr, 0, nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
    // The bytecode parsed here belongs to the assembled result, so that result may be freed only
    // after this call.
    const MOJOSHADER_parseData* parsed =
        MOJOSHADER_parse(profile, "main", reinterpret_cast<const unsigned char*>(assembled->output),
                         static_cast<unsigned int>(assembled->output_len), nullptr, 0, nullptr, 0,
                         nullptr, nullptr, nullptr);
    if (parsed->error_count > 0) state.SkipWithError("not translated");
    benchmark::DoNotOptimize(parsed->output);
    MOJOSHADER_freeParseData(parsed);
    MOJOSHADER_freeParseData(assembled);
  }
}

void MojoshaderAlone(benchmark::State& state, const BenchProgram* program) {
  AssembleAndParse(state, program, MOJOSHADER_PROFILE_GLSL);
}

// The steps alone, on the module that the translation made.
void Validator(benchmark::State& state, const platform::shader::Program* program) {
  for (auto _ : state) {
    // An empty string means that the module is valid; otherwise it holds the fault.
    const std::string fault = platform::shader::SpirvFault(program->spirv);
    if (!fault.empty()) state.SkipWithError("not valid");
    benchmark::DoNotOptimize(fault.data());
  }
}

void Emitter(benchmark::State& state, const platform::shader::Program* program) {
  platform::shader::EmitRequest request;
  request.stage = program->stage;
  // Only assembly leaves bytecode in the translated program, so an empty one marks HLSL. The
  // request has to suit the module's origin for the emitter to be timed on the work it does in a
  // translation.
  request.flattenRegisterBlock = program->bytecode.empty();  // HLSL
  for (auto _ : state) {
    const platform::shader::EmitResult emitted =
        platform::shader::EmitGlsl(program->spirv, request);
    if (!emitted.ok) state.SkipWithError("not emitted");
    benchmark::DoNotOptimize(emitted.glsl.data());
  }
}

// libmojoshader's SPIR-V from the text.
void MojoshaderSpirv(benchmark::State& state, const BenchProgram* program) {
  AssembleAndParse(state, program, MOJOSHADER_PROFILE_GLSPIRV);
}

// A part of the translation path that is timed alone. The prefix followed by a fixture's label is
// the benchmark's name, both when main registers it and when it looks up the time.
struct Step {
  const char* prefix;
  const char* label;
  bool assemblyOnly;
};
// Main registers these by index, with a fixed function for each place, so the order here must stay
// in step with the registrations. A new step needs a registration of its own as well.
const Step kSteps[] = {
    {"BM_StepSpirv/", "libmojoshader's SPIR-V", true},
    {"BM_StepValidator/", "validator", true},
    {"BM_StepEmitter/", "GLSL emitter", false},
};

}  // namespace

int main(int argc, char** argv) {
  // Has to come before the first use of glslang in the process; the matching FinalizeProcess
  // stands at the end of main.
  glslang::InitializeProcess();
  std::vector<platform::shader::Program> translated;
  // The whole vector is filled before the next loop takes addresses of its elements. Adding one
  // later could move them and leave the registered benchmarks with dangling pointers. Entry p
  // belongs to kBenchPrograms[p].
  for (const BenchProgram& program : kBenchPrograms)
    translated.push_back(Translate(program).program);
  for (size_t p = 0; p < std::size(kBenchPrograms); ++p) {
    const BenchProgram& program = kBenchPrograms[p];
    const bool assembly = program.profile == nullptr;
    // The reference names an element of the static array, so its address stays good after this
    // loop, when the benchmarks run.
    benchmark::RegisterBenchmark((std::string("BM_Ours/") + program.label).c_str(), Ours, &program);
    // Both anchors have the same signature, so one registration serves either language.
    benchmark::RegisterBenchmark((std::string("BM_Alone/") + program.label).c_str(),
                                 assembly ? MojoshaderAlone : GlslangAlone, &program);
    if (assembly) {
      benchmark::RegisterBenchmark((kSteps[0].prefix + std::string(program.label)).c_str(),
                                   MojoshaderSpirv, &program);
      benchmark::RegisterBenchmark((kSteps[1].prefix + std::string(program.label)).c_str(),
                                   Validator, &translated[p]);
    }
    benchmark::RegisterBenchmark((kSteps[2].prefix + std::string(program.label)).c_str(), Emitter,
                                 &translated[p]);
  }
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Index 0 collects HLSL and index 1 assembly, here and in the loops over kind below.
  double ours[2] = {0, 0}, alone[2] = {0, 0};
  std::printf(
      "\nTranslation to GLSL with constant tables against the translators alone\n"
      "(targets: HLSL at most 2, assembly at most 3)\n");
  for (const BenchProgram& program : kBenchPrograms) {
    const std::string mine = std::string("BM_Ours/") + program.label;
    const std::string anchor = std::string("BM_Alone/") + program.label;
    reporter.printRatio(program.label, mine, anchor);
    const int kind = program.profile != nullptr ? 0 : 1;
    // The overall figure divides summed times, so slow fixtures weigh more than quick ones.
    // Fixtures of 100 against 50 and 10 against 10 give 110 / 60 = 1.83, where the mean of their
    // ratios would be 1.5.
    ours[kind] += reporter.time(mine);
    alone[kind] += reporter.time(anchor);
  }
  // A kind without times on both sides is left out, which also avoids a division by zero.
  for (int kind = 0; kind < 2; ++kind)
    if (ours[kind] > 0 && alone[kind] > 0)
      std::printf("%-28s ratio %.2f\n", kind == 0 ? "HLSL overall" : "assembly overall",
                  ours[kind] / alone[kind]);
  std::printf("\nSteps alone against the anchors (overall)\n");
  for (int kind = 0; kind < 2; ++kind) {
    // The same anchor total serves each step of this kind, so the shares can be added up.
    double anchor = 0, sum = 0;
    for (const BenchProgram& program : kBenchPrograms)
      if ((program.profile == nullptr) == (kind == 1))
        anchor += reporter.time(std::string("BM_Alone/") + program.label);
    for (const Step& step : kSteps) {
      // These steps are not registered for HLSL fixtures, so there are no times to look up.
      if (step.assemblyOnly && kind == 0) continue;
      // This hides the array of the same name above; within this loop it is the step's total over
      // the fixtures of one kind.
      double alone = 0;
      for (const BenchProgram& program : kBenchPrograms)
        if ((program.profile == nullptr) == (kind == 1))
          alone += reporter.time(step.prefix + std::string(program.label));
      // Leaving before the addition keeps the sum to the steps that are printed. A step of 30
      // against an anchor of 60 is shown as a share of 0.50.
      if (alone <= 0 || anchor <= 0) continue;
      sum += alone;
      std::printf("%-10s %-24s share %.2f\n", kind == 0 ? "HLSL" : "assembly", step.label,
                  alone / anchor);
    }
    // For HLSL the emitter is the only step, so this line repeats its share; for assembly it adds
    // up to three.
    if (sum > 0 && anchor > 0)
      std::printf("%-10s %-24s share %.2f\n", kind == 0 ? "HLSL" : "assembly",
                  "these steps together", sum / anchor);
  }
  benchmark::Shutdown();
  glslang::FinalizeProcess();
  return 0;
}
