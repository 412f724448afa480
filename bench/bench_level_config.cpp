// The level configuration element: a level of 200 environment regions
// (each with every item) and 500 sound sources read through the node's
// loadAttribute, against TinyXML parsing the same text into a document.
// Prints the time ratio (loadAttribute / parse); the target is at most 3.
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <cstdio>
#include <string>

#include "orvix/engine/engine_classes.h"
#include "orvix/engine/environment/nlevelconfig.h"
#include "orvix/engine/landscape/height_field.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "quiet_log.h"
#include "timing_reporter.h"

namespace {

using orvix::engine::Nlevelconfig;

constexpr int kRegions = 200;
constexpr int kSounds = 500;

// Builds the text both benchmarks share, so the ratio compares work on the same bytes.
std::string levelText() {
  std::string text = "<node class=\"Nlevelconfig\" CamerEye=\"1, 2, 3\">";
  char item[1024];
  // The index varies the values: region 43 gets a rangebox starting "860,0,1" and fog near "3.5".
  // As i % 40 stops at 39, near stays below the fixed far of 150.
  for (int i = 0; i < kRegions; ++i) {
    std::snprintf(
        item, sizeof item,
        "<env rangebox=\"%d,0,%d,10,20,10\" skybox=\"/sky/s%d.xml\" texenv=\"/tex/e%d.dds\">"
        "<fog near=\"%d.5\" far=\"150\" color=\"0.1,0.2,0.3\"/>"
        "<wind strength=\"0.5\" frequency=\"1.5\" direction=\"1,0,0\"/>"
        "<light dir=\"0,-1,0\" diffuse=\"1,0.9,0.8\" specular=\"0.5,0.5,0.5\""
        " ambient=\"0.3,0.3,0.3\"/>"
        "<water fog_near=\"1.5\" fog_far=\"25\" fog_color=\"0.2,0.7,0.8\"/></env>",
        i * 20, i % 7, i, i, i % 40);
    text += item;
  }
  // Every third sound, from 0 on, carries the three random-play attributes, 167 of the 500, so
  // both attribute sets are read.
  for (int i = 0; i < kSounds; ++i) {
    std::snprintf(item, sizeof item,
                  "<soundsource position=\"%d,1.5,%d\" gain=\"0.8\" pitch=\"1\" dismax=\"30\""
                  " disref=\"5\" factor=\"2\" file=\"/sound/ambient%d.wav\"%s/>",
                  i, i % 13, i % 17,
                  i % 3 == 0 ? " randplay=\"1\" randfrom=\"3\" randto=\"9\"" : "");
    text += item;
  }
  return text + "</node>";
}

// The steps depend on their order: the kernel is initialized and the classes registered before an
// object is created by class name.
struct LevelSetup {
  LevelSetup() {
    orvix::bench::KeepKernelLogPrivate();
    q5Kernel_GetKernelServer()->Initialize();
    orvix::engine::registerWorldClasses();
    orvix::engine::registerEngineObjectTypes();
    orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    text = levelText();
    // Parsed once here, so BM_LevelConfigLoad times the reading of a finished document without the
    // parsing.
    document.Parse(text.c_str());
    // The cast gives null if the object is of another class; BM_LevelConfigLoad checks for that
    // before its loop.
    level = orvix::utils::AutoRef<Nlevelconfig>(
        dynamic_cast<Nlevelconfig*>(q5Kernel_CreateObject("Nlevelconfig").get()));
  }
  std::string text;
  TiXmlDocument document;
  orvix::utils::AutoRef<Nlevelconfig> level;
};

// Built on the first call and kept, because the library may call a benchmark function several
// times while it settles the iteration count. Both benchmarks call it before their loops, which
// keeps the setup out of the times.
LevelSetup& setup() {
  static LevelSetup all;
  return all;
}

void BM_LevelConfigLoad(benchmark::State& state) {
  LevelSetup& s = setup();
  if (!s.level || s.document.RootElement() == nullptr) {
    state.SkipWithError("no level configuration");
    return;
  }
  for (auto _ : state) {
    s.level->identity();  // the sound sources are appended otherwise
    s.level->loadAttribute(s.document.RootElement());
    benchmark::DoNotOptimize(s.level->soundSources().data());
  }
  // Checks what the last iteration left. Without the reset in the loop, two iterations would
  // already give 1000 sounds and fail here.
  if (s.level->regionManager().regions().size() != kRegions ||
      s.level->soundSources().size() != kSounds)
    state.SkipWithError("the level was not read whole");
}

void BM_TinyXmlParse(benchmark::State& state) {
  const std::string& text = setup().text;
  for (auto _ : state) {
    // A new document each time, so its construction and destruction count towards the parse time.
    TiXmlDocument document;
    document.Parse(text.c_str());
    benchmark::DoNotOptimize(document.RootElement());
  }
}

// The registered names are the function names, and main passes the same strings to printRatio;
// rename them together.
BENCHMARK(BM_LevelConfigLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TinyXmlParse)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("200 regions, 500 sounds (target <= 3)", "BM_LevelConfigLoad",
                      "BM_TinyXmlParse");
  benchmark::Shutdown();
  // Lets go of the level while main still runs, instead of during the destruction of statics.
  setup().level = nullptr;
  return 0;
}
