// The tiled terrain. Load: a ".landscape" of 1024 tiles over a 1025 x 1025
// 8-bit grey height PNG read to ready, synchronously, on the recording
// device (the description, the height field's decode and grid, 1024 tiles
// with their vertices, boxes, switching distances and collision geometry;
// a tile builds its triangle mesh when a query first reaches it),
// against libpng's decode of the same PNG from memory plus TinyXML's parse
// of the same description; the target is at most 4. Frame: collecting the
// 32 x 32 tiles along a camera path (the octree cull, each seen tile's
// level and its index list from the warm cache), against std::sort of 1024
// squared distances plus 1024 std::map::find on a 1024-entry map; the
// target is at most 5. Prints both ratios.
#include <benchmark/benchmark.h>

// Before the image libraries' headers, whose FAR and NEAR macros would
// break the frustum's plane names.
#include "orvix/engine/frustum.h"
// clang-format off
#include <png.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "orvix/basic/library_fixtures.h"
#include "orvix/basic/q5_image.h"
#include "orvix/engine/collision_library.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/landscape/height_field.h"
#include "orvix/engine/landscape/octree.h"
#include "orvix/engine/landscape/patch_ex.h"
#include "orvix/engine/landscape/terrain.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "quiet_log.h"
#include "support/landscape_writer.h"
#include "support/recording_device.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"
// clang-format on

namespace {

using orvix::engine::landscape::Octree;
using orvix::engine::landscape::PatchEx;
using orvix::engine::landscape::Terrain;
using orvix::math::Vector3f;
using orvix::test::Bytes;

constexpr uint32_t kSide = 1025;
constexpr int kFrames = 64;

Bytes hills() {
  Bytes samples(size_t{kSide} * kSide);
  for (uint32_t r = 0; r < kSide; ++r)
    for (uint32_t c = 0; c < kSide; ++c) {
      const double h = 0.5 + 0.3 * std::sin(c * 0.013) * std::cos(r * 0.017) +
                       0.1 * std::sin((c + 2 * r) * 0.071);
      samples[size_t{r} * kSide + c] = static_cast<uint8_t>(std::lround(std::fmin(h, 1.0) * 255));
    }
  return samples;
}

struct LandscapeSetup {
  LandscapeSetup() {
    orvix::bench::KeepKernelLogPrivate();
    q5Kernel_GetKernelServer()->Initialize();
    orvix::basic::RegisterImageClasses();
    orvix::engine::registerWorldClasses();
    for (const char* name : {"HeightField", "landscape::Terrain", "landscape::PatchEx"}) {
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
    deviceObject = q5Kernel_CreateObject("BenchDevice", "$RenderDevice");
    device = dynamic_cast<orvix::test::RecordingDevice*>(deviceObject.get());
    orvix::engine::startCollisionLibrary();
    orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    // Every load decodes its height field again: nothing waits in the cache.
    orvix::kernel::q5Resource::setCacheSize(0);
    png = orvix::test::WritePng(kSide, kSide, PNG_COLOR_TYPE_GRAY, 8, hills());
    std::ofstream(folder.path() / "height.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    orvix::test::LandscapeText text;
    text.heightFile = "/bench/height.png";
    text.lightFile = "/bench/light.dds";
    text.withTiles(1024, {{"grass.dds", "", 8, -1}});
    description = text.text();
    std::ofstream(folder.path() / "big.landscape", std::ios::binary) << description;
    // The frames' terrain has files of its own: a height field is shared by
    // name while a terrain holds it, and the loads must decode theirs.
    std::filesystem::copy_file(folder.path() / "height.png", folder.path() / "frame-height.png");
    text.heightFile = "/bench/frame-height.png";
    std::ofstream(folder.path() / "frame.landscape", std::ios::binary) << text.text();
    q5Kernel_CreateDirectory("/bench");
    q5Kernel_MountVFS("/bench", orvix::kernel::VFS_TYPE_PHYSICS, folder.path().c_str());
  }
  orvix::utils::AutoRef<Terrain> load(const char* file = "/bench/big.landscape") {
    orvix::utils::AutoRef<Terrain> terrain(
        dynamic_cast<Terrain*>(q5Kernel_CreateObject("landscape::Terrain").get()));
    terrain->setFileName(file);
    orvix::kernel::ResLoader::instance().load(terrain.get(), true);
    if (!terrain->checkLoaded() || terrain->patchCount() != 1024) std::abort();
    return terrain;
  }
  orvix::test::TempDir folder;
  Bytes png;
  std::string description;
  orvix::kernel::AutorefObject deviceObject;
  orvix::test::RecordingDevice* device = nullptr;
};

LandscapeSetup& setup() {
  static LandscapeSetup* all = new LandscapeSetup();  // lives for the run
  return *all;
}

void BM_LandscapeLoad(benchmark::State& state) {
  LandscapeSetup& s = setup();
  for (auto _ : state) {
    orvix::utils::AutoRef<Terrain> terrain = s.load();
    benchmark::DoNotOptimize(terrain.get());
  }
}

// libpng's decode of the height PNG from memory, then TinyXML's parse of
// the description.
void BM_PngDecodeAndXmlParse(benchmark::State& state) {
  LandscapeSetup& s = setup();
  std::vector<uint8_t> rows(size_t{kSide} * kSide);
  for (auto _ : state) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, s.png.data(), s.png.size())) std::abort();
    image.format = PNG_FORMAT_GRAY;
    if (!png_image_finish_read(&image, nullptr, rows.data(), 0, nullptr)) std::abort();
    TiXmlDocument document;
    document.Parse(s.description.c_str());
    benchmark::DoNotOptimize(rows.data());
    benchmark::DoNotOptimize(document.RootElement());
  }
}

struct FrameSetup {
  FrameSetup() {
    LandscapeSetup& s = setup();
    terrain = s.load("/bench/frame.landscape");
    const float* scale = terrain->getHeightField()->scale;
    const float half = static_cast<float>(terrain->width) / 2;
    octree = Octree::createRoot(terrain->width, terrain->tileSize, scale[0], scale[1], scale[2],
                                half * scale[0], 0, half * scale[2]);
    terrain->initStaticObjects(octree);
    // A path round the middle at a slant, with the far tiles in view.
    for (int i = 0; i < kFrames; ++i) {
      const float angle = static_cast<float>(i) * 6.2831853f / kFrames;
      orvix::engine::PassCamera camera;
      camera.setViewport(0, 0, 1024, 768);
      camera.setPerspective(1.0f, 1024.0f / 768.0f, 0.5f, 2000.0f);
      camera.setLookAt(Vector3f(512 + 300 * std::cos(angle), 80, 512 + 300 * std::sin(angle)),
                       Vector3f(512 - 200 * std::cos(angle), 0, 512 - 200 * std::sin(angle)),
                       Vector3f(0, 1, 0));
      cameras.push_back(camera);
    }
    for (auto& camera : cameras) frame(camera);  // the index cache warm
  }
  size_t frame(orvix::engine::PassCamera& camera) {
    octree->Cull(camera.getFrustum(), seen);
    for (orvix::engine::Node* node : seen) static_cast<PatchEx*>(node)->updateLod(camera);
    for (orvix::engine::Node* node : seen)
      static_cast<PatchEx*>(node)->selectIndexBuffer(setup().device);
    return seen.size();
  }
  orvix::utils::AutoRef<Terrain> terrain;
  Octree* octree = nullptr;
  std::vector<orvix::engine::PassCamera> cameras;
  std::unordered_set<orvix::engine::Node*> seen;
};

FrameSetup& frames() {
  static FrameSetup* all = new FrameSetup();  // lives for the run
  return *all;
}

void BM_LandscapeFrame(benchmark::State& state) {
  FrameSetup& f = frames();
  size_t tiles = 0;
  for (auto _ : state)
    for (auto& camera : f.cameras) tiles += f.frame(camera);
  state.counters["tiles a frame"] =
      static_cast<double>(tiles) / static_cast<double>(state.iterations() * kFrames);
}

// Per frame: sort 1024 squared distances, then 1024 finds on a map of 1024.
void BM_SortAndMapFind(benchmark::State& state) {
  std::mt19937 random(1219);
  std::uniform_real_distribution<float> spread(0, 1000);
  std::vector<std::vector<float>> distances(kFrames, std::vector<float>(1024));
  for (auto& list : distances)
    for (float& d : list) d = spread(random) * spread(random);
  std::map<uint32_t, int> table;
  for (uint32_t i = 0; i < 1024; ++i) table[i * 2654435761u] = static_cast<int>(i);
  std::vector<float> work(1024);
  for (auto _ : state) {
    int64_t sum = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
      std::copy(distances[static_cast<size_t>(frame)].begin(),
                distances[static_cast<size_t>(frame)].end(), work.begin());
      std::sort(work.begin(), work.end());
      for (uint32_t i = 0; i < 1024; ++i) {
        auto found = table.find((i ^ static_cast<uint32_t>(frame)) * 2654435761u);
        sum += found != table.end() ? found->second : 0;
      }
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(work.data());
  }
}

BENCHMARK(BM_LandscapeLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngDecodeAndXmlParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LandscapeFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortAndMapFind)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("terrain load (target <= 4)", "BM_LandscapeLoad", "BM_PngDecodeAndXmlParse");
  reporter.printRatio("terrain frame (target <= 5)", "BM_LandscapeFrame", "BM_SortAndMapFind");
  benchmark::Shutdown();
  return 0;
}
