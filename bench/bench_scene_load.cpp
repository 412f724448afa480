// Loading a generated scene file of 10,000 nodes (groups, plain and test
// nodes, with attributes) through SceneIO::loadScene, against parsing the
// same bytes with TinyXML alone. Target: at most 4 times the parse.
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "orvix/engine/scene_io.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/file_system.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/recording_device.h"
#include "support/scene_test_nodes.h"
#include "support/scene_xml_writer.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"

namespace {

using orvix::test::SceneXmlNode;

// 100 groups of 99 leaves each, the leaves alternating plain and test
// nodes with a few attributes each: 10,000 nodes.
std::string generatedScene() {
  std::vector<SceneXmlNode> roots;
  // 100 groups plus 100 * 99 leaves make the 10,000 nodes. BM_LoadScene checks for the 100 groups,
  // so the two numbers have to change together.
  for (int g = 0; g < 100; ++g) {
    SceneXmlNode group("Group");
    group.attr("Priority", orvix::kernel::AttribValue(int32_t(g)));
    for (int n = 0; n < 99; ++n) {
      // Even leaves are the test class, which gives 50 of them and 49 plain nodes in a group. Show
      // is 0 on every third leaf, from leaf 0 on.
      SceneXmlNode leaf(n % 2 ? "Node" : "TestDrawable");
      leaf.attr("CullDistance", orvix::kernel::AttribValue(float(n)))
          .attr("ExInfo", orvix::kernel::AttribValue("leaf" + std::to_string(n)))
          .attr("Show", orvix::kernel::AttribValue(int32_t(n % 3 ? 1 : 0)));
      group.child(leaf);
    }
    roots.push_back(group);
  }
  return orvix::test::writeSceneXml(roots);
}

struct SceneFile {
  SceneFile() {
    // The classes are registered before any load, since the scene file refers to them by name.
    orvix::test::registerSceneTestClasses();
    // With asynchronous loading off, resource work is not put off beyond the call that is being
    // timed.
    orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    text = generatedScene();
    // The temporary stream is flushed and closed at the end of this statement, before anything
    // reads the file. Binary mode keeps its bytes equal to text, which the TinyXML anchor parses
    // from memory.
    std::ofstream(folder.root() + "/scene.xml", std::ios::binary) << text;
    orvix::kernel::q5FileSystem* root = q5Kernel_GetKernelServer()->GetRootFileSystem();
    root->ForceCreateDir("/benchscene");
    root->MountVFS("/benchscene", orvix::kernel::VFS_TYPE_PHYSICS, folder.root().c_str());
  }
  orvix::test::TempDir folder;
  std::string text;
};

SceneFile& sceneFile() {
  static SceneFile file;
  return file;
}

void BM_LoadScene(benchmark::State& state) {
  sceneFile();  // written and mounted once
  orvix::test::RecordingDevice device;
  for (auto _ : state) {
    // Each iteration loads into a new, empty group, so the count of children below belongs to this
    // load alone.
    orvix::utils::AutoRef<orvix::engine::Group> root(q5Kernel_CreateObject("Group"));
    if (!orvix::engine::SceneIO::instance().loadScene(&device, "/benchscene/scene.xml",
                                                      root.get()) ||
        root->children().size() != 100)
      state.SkipWithError("the scene did not load");
    // Taking the tree down is kept off the clock. The reference is dropped by hand because its
    // destructor would otherwise run after timing resumes.
    state.PauseTiming();
    root->clear();
    root.reset();
    state.ResumeTiming();
  }
}

void BM_TinyXmlParse(benchmark::State& state) {
  // Fetched before the loop, so that generating the scene is not timed even when this benchmark
  // runs without the other.
  SceneFile& file = sceneFile();
  for (auto _ : state) {
    // The document is created and destroyed inside the loop, so the parse time includes freeing
    // its tree.
    TiXmlDocument document;
    document.Parse(file.text.c_str());
    benchmark::DoNotOptimize(document.FirstChildElement());
  }
}

BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TinyXmlParse)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nloadScene of 10,000 nodes against the TinyXML parse alone (target at most 4)\n");
  reporter.printRatio("scene", "BM_LoadScene", "BM_TinyXmlParse");
  benchmark::Shutdown();
  return 0;
}
