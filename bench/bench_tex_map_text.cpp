// Reading 10,000 texture-map texts into maps on a device that draws
// nothing, against the floor of tokenising the same texts: splitting them
// into words with std::istringstream and converting the numbers with
// strtof, in the same run. Prints the ratio (target at most 4).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "orvix/glrender/render_config.h"
#include "orvix/glrender/shader_registries.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/glrender/tex_map_text.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "quiet_log.h"
#include "support/tex_map_device.h"
#include "timing_reporter.h"
#include "tokenise_floor.h"

namespace {

using namespace orvix::glrender;

using MapDevice = orvix::test::TexMapDevice;

// The texts of a level's maps: mostly one texture with its settings, some
// animated, some with a scrolling transform, some cube and light maps.
std::string MapText(int index) {
  // The index makes every map name distinct. The default kind also derives its texture from the
  // name, so index 10 reads "map10.dds".
  const std::string name = "map" + std::to_string(index);
  std::string settings =
      "\t{\n\t\tupdate = FRAME\n\t\tinterval = 1\n\t\tcoordsrc = IDENTITY\n"
      "\t\taddress = (REPEAT, REPEAT, REPEAT)\n\t\tfilter = (LINEAR_MIPMAP_LINEAR, LINEAR)\n"
      "\t\tmipmap = TRUE\n\t\tanisotropic = TRUE\n";
  // Remainders 1 and 5 of eight land here, so half of the transforms go to plain maps and half to
  // cube maps; animated and light maps get none.
  if (index % 4 == 1)
    settings +=
        "\t\ttransform = {\n\t\t\ttranslation {\n"
        "\t\t\t\t{ type = LINEAR repeat = LOOPED keypoints = ((0, 0), (10, 1)) }\n"
        "\t\t\t\t{ type = LINEAR repeat = LOOPED keypoints = ((0, 0), (5, 0.5)) }\n"
        "\t\t\t\t{ type = STEP repeat = CLAMPED keypoints = ((0, 0)) }\n\t\t\t}\n\t\t}\n";
  settings += "\t}\n";
  std::string kind;
  // Of every eight texts five are plain (remainders 0, 1, 2, 4 and 6) and one is of each other
  // kind: 6,250 plain and 1,250 of each other among 10,000.
  switch (index % 8) {
    case 3:
      kind =
          "\t\ttype = ANIMATED\n\t\ttextures = (\n\t\t\t(\"w0.dds\", 100),\n"
          "\t\t\t(\"w1.dds\", 100),\n\t\t\t(\"w2.dds\", 100)\n\t\t)\n";
      break;
    case 5: kind = "\t\ttype = NCUBEMAP\n\t\tsize = 128\n"; break;
    case 7: kind = "\t\ttype = LIGHTMAP\n"; break;
    default: kind = "\t\ttype = NORMAL\n\t\ttexture = \"" + name + ".dds\"\n"; break;
  }
  return "!!Q5TM\nTexMap \"" + name + "\" {\n" + settings + "\t{\n" + kind + "\t}\n}\n";
}

// The heading and the ratio's label in main spell this number out, so they have to change with it.
constexpr int kTexts = 10000;

// Built on the first call and kept. Both benchmarks call this before their timed loops, so they
// read the same strings and neither pays for building them.
const std::vector<std::string>& MapTexts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> out;
    for (int i = 0; i < kTexts; ++i) out.push_back(MapText(i));
    return out;
  }();
  return texts;
}

orvix::kernel::q5Object* makeDevice() { return new MapDevice; }
// An object of another type casts to null, and deleting null does nothing.
void dropDevice(orvix::kernel::q5Object* object) { delete dynamic_cast<MapDevice*>(object); }

// The static's initialiser runs once, however often the library calls the benchmark function. Its
// order matters: the type must be registered before the object is created by that type's name.
MapDevice* Device() {
  static AutoRef<MapDevice> device = [] {
    q5Kernel_GetKernelServer()->Initialize();
    q5Kernel_RegisterObjectType("BenchMapDevice", &makeDevice, &dropDevice,
                                &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance());
    RegisterTexMapClasses();
    GetRenderConfig()->maxCubeMapSize = 2048;
    return AutoRef<MapDevice>(q5Kernel_CreateObject("BenchMapDevice", "$RenderDevice"));
  }();
  return device.get();
}

void BM_ParseTexMaps(benchmark::State& state) {
  MapDevice* device = Device();
  const std::vector<std::string>& texts = MapTexts();
  for (auto _ : state) {
    // A text that fails to parse ends the run, since a ratio taken over rejected texts would mean
    // nothing.
    for (const std::string& text : texts)
      if (!ParseTexMapScript(device, text.c_str(), nullptr)) std::abort();
    // Each iteration parses into a fresh manager. Swapping it with the clock stopped keeps the
    // release of the old one out of the figure.
    state.PauseTiming();
    device->maps = std::make_unique<ITexMapManager>(device);
    state.ResumeTiming();
  }
}

void BM_TokeniseFloor(benchmark::State& state) {
  const std::vector<std::string>& texts = MapTexts();
  for (auto _ : state) {
    double sum = 0;
    size_t count = 0;
    for (const std::string& text : texts) orvix::bench::TokeniseFloor(text, sum, count);
    // Without a use of the results the compiler could drop the work being timed.
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(count);
  }
}

BENCHMARK(BM_ParseTexMaps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TokeniseFloor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  orvix::bench::SilenceConsoleLog();
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf(
      "\nParseTexMapScript of 10,000 texts against istringstream/strtof tokenising (target at "
      "most 4)\n");
  // The names must match the registered functions, and the reporter has timings only after the run
  // above.
  reporter.printRatio("10,000 texts", "BM_ParseTexMaps", "BM_TokeniseFloor");
  benchmark::Shutdown();
  return 0;
}
