// The NPC state table against the plain parse of its file, measured in the
// same run: loadObjectStateConfig of a generated objectState.xml of 2,000
// NPCs with 4 states of 2 effects each (the file read through the virtual
// file system, parsed, every number checked and every effect kept) against
// TinyXML's LoadFile of the same file with a walk of its DOM that counts
// the same NPC, state and effect elements. Google Benchmark measures each
// way; then ten alternating rounds give medians and their ratio. Aim: at
// most 1.5 times the anchor.
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "alternating_rounds.h"
#include "client/characters/object_state_table.h"
#include "quiet_log.h"
#include "support/data_config_mount.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"

namespace {

constexpr int kNpcs = 2000;
constexpr int kStates = 4;
constexpr int kEffects = 2;

std::string manyNpcs() {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n";
  for (int npc = 0; npc < kNpcs; ++npc) {
    text += "  <NPC id=\"" + std::to_string(10000 + npc) + "\">\n";
    for (int state = 0; state < kStates; ++state) {
      text += "    <state id=\"" + std::to_string(state + 1) + "\">\n";
      for (int effect = 0; effect < kEffects; ++effect)
        text += "      <effect effectname=\"npc_state_effect_" + std::to_string(effect) +
                "\" effectpos=\"" + std::to_string(effect + 1) + "\"/>\n";
      text += "    </state>\n";
    }
    text += "  </NPC>\n";
  }
  text += "</root>\n";
  return text;
}

struct Folder {
  Folder() {
    path = (disk.path() / "objectState.xml").string();
    std::ofstream(path, std::ios::binary) << manyNpcs();
  }
  // The kernel's log stays private before the mount starts the kernel.
  bool quiet = (orvix::bench::KeepKernelLogPrivate(), true);
  orvix::test::TempDir disk;
  orvix::test::DataConfigMount mount{disk.root()};
  std::string path;
};

Folder& folder() {
  static Folder instance;
  return instance;
}

size_t stateTableLoad() {
  client::characters::resetObjectStateConfig();
  client::characters::loadObjectStateConfig();
  size_t effects = 0;
  for (const auto& [npc, states] : client::characters::objectStateTable().npcs())
    for (const auto& [state, list] : states) effects += list.size();
  return effects;
}

size_t tinyXmlLoad() {
  TiXmlDocument document;
  document.LoadFile(folder().path.c_str());
  size_t effects = 0;
  const TiXmlElement* root = document.FirstChildElement("root");
  if (root == nullptr) return 0;
  for (const TiXmlElement* npc = root->FirstChildElement("NPC"); npc != nullptr;
       npc = npc->NextSiblingElement("NPC"))
    for (const TiXmlElement* state = npc->FirstChildElement("state"); state != nullptr;
         state = state->NextSiblingElement("state"))
      for (const TiXmlElement* effect = state->FirstChildElement("effect"); effect != nullptr;
           effect = effect->NextSiblingElement("effect"))
        ++effects;
  return effects;
}

void run(benchmark::State& state, size_t (*work)()) {
  folder();
  for (auto _ : state) benchmark::DoNotOptimize(work());
}

BENCHMARK_CAPTURE(run, LoadObjectStateConfig, stateTableLoad)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, TinyXmlLoadFileAndWalk, tinyXmlLoad)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  folder();
  constexpr size_t kAll = static_cast<size_t>(kNpcs) * kStates * kEffects;
  if (stateTableLoad() != kAll || tinyXmlLoad() != kAll) {
    std::fprintf(stderr, "the generated state table did not load whole\n");
    return 1;
  }
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nGoogle Benchmark, best times (ms):\n");
  reporter.printRatio("loadObjectStateConfig / LoadFile and walk", "run/LoadObjectStateConfig",
                      "run/TinyXmlLoadFileAndWalk");
  std::printf("\nTen alternating rounds, %d NPCs:\n", kNpcs);
  orvix::bench::AlternatingRounds("loadObjectStateConfig / TinyXML LoadFile and walk",
                                  stateTableLoad, tinyXmlLoad);
  benchmark::Shutdown();
  return 0;
}
