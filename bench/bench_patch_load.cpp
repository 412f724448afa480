// Loading 256 packed large-format patches (the loader's three steps at
// once, on the recording device) against the outside work they hold:
// reading the same bytes, TinyXML's parse of the embedded texts and ODE's
// single-precision triangle-mesh build on the same arrays. Target: at most
// 2 times the anchor.
#include <benchmark/benchmark.h>
#include <ode/ode.h>
#include <tinyxml.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "orvix/basic/q5_image.h"
#include "orvix/engine/collision_library.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/landscape/height_field.h"
#include "orvix/engine/landscape/patch_ex.h"
#include "orvix/engine/large_terrain/patch_lg.h"
#include "orvix/engine/large_terrain/terrain_lg.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "quiet_log.h"
#include "sample_kit/patch_lg_writer.h"
#include "support/recording_device.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"

#pragma clang diagnostic ignored "-Wdeprecated-declarations"
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

using orvix::engine::landscape::PatchLg;
using orvix::engine::landscape::TerrainLg;

// Both benchmarks work on one set of files, written once on the first call of setup(), so neither
// times the writing. One goes through the engine's virtual directory and loader; the other opens
// the same files by their real paths and takes them apart at fixed byte offsets. Each pass handles
// all 256 files and frees its patches or mesh data with the clock stopped. The reporter compares
// the two times after the run.
constexpr int32_t kSide = 16;  // 256 patches

struct LoadSetup {
  LoadSetup() {
    orvix::bench::KeepKernelLogPrivate();
    q5Kernel_GetKernelServer()->Initialize();
    orvix::basic::RegisterImageClasses();
    orvix::engine::registerWorldClasses();
    for (const char* name : {"landscape::TerrainLg", "landscape::PatchLg"}) {
      const auto entry = orvix::engine::engineClassEntry(orvix::engine::engineClassIndex(name));
      q5Kernel_RegisterObjectType(name, entry.create, entry.destroy, entry.typeId);
    }
    q5Kernel_RegisterObjectType(
        "BenchDevice",
        [] { return static_cast<orvix::kernel::q5Object*>(new orvix::test::RecordingDevice()); },
        [](orvix::kernel::q5Object* object) {
          delete dynamic_cast<orvix::test::RecordingDevice*>(object);
        },
        &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance());
    device = q5Kernel_CreateObject("BenchDevice", "$RenderDevice");
    orvix::engine::startCollisionLibrary();
    // BM_PatchLoad reads a patch's state as soon as load() returns, so loading must not be left to
    // run in the background.
    orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    orvix::kernel::q5Resource::setCacheSize(0);
    q5Kernel_CreateDirectory("/bench");
    q5Kernel_MountVFS("/bench", orvix::kernel::VFS_TYPE_PHYSICS, folder.path().c_str());
    for (int32_t r = 0; r < kSide; ++r)
      for (int32_t c = 0; c < kSide; ++c) {
        orvix::sample::writePackedPatch(folder.path(), orvix::sample::PatchLgData::bumpy(c, r, 4));
        // The name is put together again here, column before row, as in t3.0.p for c = 3 and r =
        // 0; it has to match the file writePackedPatch() made.
        files.push_back(folder.path() / ("t" + std::to_string(c) + "." + std::to_string(r) + ".p"));
      }
    terrain = orvix::utils::AutoRef<TerrainLg>(
        dynamic_cast<TerrainLg*>(q5Kernel_CreateObject("landscape::TerrainLg").get()));
    terrain->Load("dir=/bench/;version=1;size=512;scale=1,1,1;");
  }
  // Members are destroyed in reverse order, so the terrain and the device are released before the
  // folder, which is declared first.
  orvix::test::TempDir folder;
  orvix::kernel::AutorefObject device;
  std::vector<std::filesystem::path> files;
  orvix::utils::AutoRef<TerrainLg> terrain;
};

LoadSetup& setup() {
  static LoadSetup instance;
  return instance;
}

void BM_PatchLoad(benchmark::State& state) {
  LoadSetup& world = setup();
  for (auto _ : state) {
    // Holding every patch until the pass ends keeps its release out of the timed part.
    std::vector<orvix::utils::AutoRef<PatchLg>> patches;
    for (int32_t r = 0; r < kSide; ++r)
      for (int32_t c = 0; c < kSide; ++c) {
        orvix::utils::AutoRef<PatchLg> patch(
            dynamic_cast<PatchLg*>(q5Kernel_CreateObject("landscape::PatchLg").get()));
        patch->setup(c, r, world.terrain.get(), false);
        orvix::kernel::ResLoader::instance().load(patch.get(), true);
        // A patch that stopped at an earlier step would have done less work and flattered the
        // ratio, so the run is reported as an error.
        if (patch->getState() != orvix::kernel::RES_STATE_ON_DEVICE)
          state.SkipWithError("a patch did not load");
        patches.push_back(patch);
      }
    benchmark::DoNotOptimize(patches.size());
    state.PauseTiming();
    patches.clear();
    state.ResumeTiming();
  }
}

void BM_ReadParseBuild(benchmark::State& state) {
  LoadSetup& world = setup();
  // One index list serves all the meshes: 32 cells a side need 33 x 33 = 1089 vertices, the count
  // used below.
  const std::vector<uint32_t>& triangles = orvix::engine::landscape::cellTriangles(32);
  orvix::engine::prepareCollisionThread();
  for (auto _ : state) {
    std::vector<dTriMeshDataID> meshes;
    // ODE keeps pointers to the vertices and normals instead of copying them, so these arrays must
    // outlive the mesh data. When the outer vector grows it moves the inner ones, which leaves
    // their buffers where they are.
    std::vector<std::vector<float>> arrays;
    for (const auto& file : world.files) {
      std::ifstream in(file, std::ios::binary);
      std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
      uint32_t length = 0;
      std::memcpy(&length, bytes.data() + 8, 4);
      TiXmlDocument document;
      // Parse() wants a terminated string but the file gives only a length, so the text is copied
      // into a std::string first.
      document.Parse(std::string(bytes.data() + 26188, length).c_str());
      benchmark::DoNotOptimize(document.FirstChildElement());
      arrays.emplace_back(1089 * 6);
      // 1089 positions and then 1089 normals, three floats each: 6534 floats or 26136 bytes, taken
      // from bytes 28 to 26163 of the file.
      std::memcpy(arrays.back().data(), bytes.data() + 28, 1089 * 24);
      dTriMeshDataID data = dGeomTriMeshDataCreate();
      // Strides are in bytes, 12 for three floats and 12 for three 32-bit indices; the count is of
      // indices, not triangles.
      dGeomTriMeshDataBuildSingle1(data, arrays.back().data(), 12, 1089, triangles.data(),
                                   static_cast<int>(triangles.size()), 12,
                                   arrays.back().data() + 1089 * 3);
      meshes.push_back(data);
    }
    state.PauseTiming();
    for (dTriMeshDataID data : meshes) dGeomTriMeshDataDestroy(data);
    state.ResumeTiming();
  }
}

BENCHMARK(BM_PatchLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadParseBuild)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("256 patches (target <= 2)", "BM_PatchLoad", "BM_ReadParseBuild");
  benchmark::Shutdown();
  return 0;
}
