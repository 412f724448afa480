// Reading a shader text of 500 passes into a shader on a device that draws
// nothing, against the floor of tokenising the same text: splitting it into
// words with std::istringstream and converting the numbers with strtof, in
// the same run. Prints the ratio (target at most 4).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "orvix/glrender/shader_registries.h"
#include "orvix/glrender/shader_text.h"
#include "orvix/kernel/logger.h"
#include "quiet_log.h"
#include "support/recording_device.h"
#include "timing_reporter.h"
#include "tokenise_floor.h"

namespace {

using namespace orvix::glrender;

// The shader calls go to a real IShaderManager, so reading a text builds real shaders and passes,
// while the rest of the device stays the recording one.
class ShaderDevice : public orvix::test::RecordingDevice {
 public:
  // The manager is given this device while the device is still being constructed. The base part is
  // complete by then, and on destruction the manager goes first, before that base.
  std::unique_ptr<IShaderManager> shaders = std::make_unique<IShaderManager>(this);
  IShader* AllocShader(const char* name) override { return shaders->AllocShader(name); }
  IShader* LookupShader(const char* name) override { return shaders->LookupShader(name); }
  void FreeShader(IShader* shader) override { shaders->FreeShader(shader); }
  IShaderPass* AllocShaderPass() override { return CreateShaderPass(this); }
  // The counterpart of AllocShaderPass: passes come from CreateShaderPass and do not go through
  // the manager.
  void FreeShaderPass(IShaderPass* pass) override { delete pass; }
};

// A pass with the items a material's pass usually carries: states, a
// material, a blend-colour track and two stages.
std::string PassText(int index) {
  // Only the number in the name differs from pass to pass, so each one asks for the same work and
  // the total grows evenly with the count.
  return "\tPass \"pass" + std::to_string(index) +
         "\" {\n"
         "\t\tStreamMask = (POSITION, NORMAL, UV0)\n"
         "\t\tStates {\n"
         "\t\t\tpolygonmode = SOLID\n\t\t\tlinewidth = 1\n\t\t\talphablend = TRUE\n"
         "\t\t\tblendsrc = SRCALPHA\n\t\t\tblenddst = INVSRCALPHA\n"
         "\t\t\tblendcolor = {\n"
         "\t\t\t\t{ type = LINEAR repeat = LOOPED keypoints = ((0, 1), (0.5, 0.25), (1.5, 1)) }\n"
         "\t\t\t\t{ type = STEP repeat = CLAMPED keypoints = ((0, 1)) }\n"
         "\t\t\t\t{ type = STEP repeat = CLAMPED keypoints = ((0, 1)) }\n"
         "\t\t\t\t{ type = SPLINE repeat = LOOPED keypoints = ((0, 0.5), (2, 0.75)) }\n"
         "\t\t\t}\n"
         "\t\t\talphatest = TRUE\n\t\t\talphafunc = GE\n\t\t\talpharef = 0.5\n"
         "\t\t\tcolormask = (TRUE, TRUE, TRUE, FALSE)\n"
         "\t\t\tztest = TRUE\n\t\t\tzfunc = LE\n\t\t\tzwrite = FALSE\n\t\t\tcull = BACK\n"
         "\t\t\tlighting = TRUE\n\t\t\tcolormaterial = DIFFUSE\n"
         "\t\t\tmaterial = ((1, 1, 1, 1), (0.2, 0.2, 0.2, 1), (0.5, 0.5, 0.5, 1), (0, 0, 0, 0), "
         "16)\n"
         "\t\t}\n"
         "\t\tStages {\n"
         "\t\t\t{ colorop = (MODULATE, TEXTURE, DIFFUSE, NONE, 1)\n"
         "\t\t\t  alphaop = (MODULATE, TEXTURE(ALPHAONLY), DIFFUSE, NONE, 1) }\n"
         "\t\t\t{ colorop = (ADD, PREV, CONSTANT(INVERT), NONE, 2) constant = (0.1, 0.2, 0.3, 1) "
         "}\n"
         "\t\t}\n"
         "\t}\n";
}

const std::string& ShaderText() {
  // The text is put together on the first call and then shared, so both benchmarks read the very
  // same characters. It is one shader block that holds pass0 to pass499, closed by the last brace.
  static const std::string text = [] {
    std::string out = "!!Q5CS\nShader \"bench\" {\n\tStreamStatic = (POSITION, NORMAL, UV0)\n";
    for (int i = 0; i < 500; ++i) out += PassText(i);
    return out + "}\n";
  }();
  return text;
}

void BM_LoadShader(benchmark::State& state) {
  ShaderDevice device;
  const std::string& text = ShaderText();
  for (auto _ : state) {
    IShader* shader = ReadShaderText(&device, text.c_str(), nullptr);
    // A text that was refused or only partly read would look fast, so the run ends here instead of
    // reporting a time. The 500 has to match the loop in ShaderText.
    if (shader == nullptr || shader->GetNumPasses() != 500) std::abort();
    // Freed inside the timed loop: the figure covers reading the shader and releasing it, and
    // shaders do not pile up on the device over the iterations.
    device.FreeShader(shader);
  }
}

void BM_TokeniseFloor(benchmark::State& state) {
  const std::string& text = ShaderText();
  for (auto _ : state) {
    // Both totals start at zero in each iteration and are handed to DoNotOptimize afterwards, so
    // the compiler cannot drop the conversions whose results nobody else reads.
    double sum = 0;
    size_t count = 0;
    orvix::bench::TokeniseFloor(text, sum, count);
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(count);
  }
}

BENCHMARK(BM_LoadShader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TokeniseFloor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Done before any benchmark runs, so that writing log lines to the console does not count
  // towards the load time.
  orvix::bench::SilenceConsoleLog();
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf(
      "\nLoadShader on 500 passes against istringstream/strtof tokenising (target at most 4)\n");
  // The two names have to match the registered functions, since the reporter finds the times by
  // them.
  reporter.printRatio("500 passes", "BM_LoadShader", "BM_TokeniseFloor");
  benchmark::Shutdown();
  return 0;
}
