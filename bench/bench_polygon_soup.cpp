// A polygon soup's collision build: the static model's triangle mesh of a
// 20,000-triangle grid rebuilt and the soup's geometry around it made again
// (wrapped, placed, tagged and put into the scene's space, as when the model
// arrives), against building the same triangle-mesh data and geometry
// straight through ODE from the same vertices and indices. Prints the time
// ratio (soup / ODE); the target is at most 1.5.
#include <benchmark/benchmark.h>
#include <ode/ode.h>

#include <fstream>
#include <string>
#include <vector>

#include "orvix/engine/character/character_startup.h"
#include "orvix/engine/collision_library.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/environment/npolygonsoup.h"
#include "orvix/engine/group.h"
#include "orvix/engine/landscape/height_field.h"
#include "orvix/engine/render_datas.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "quiet_log.h"
#include "support/model_file_writer.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"

namespace {

using orvix::engine::Npolygonsoup;

// 100 x 100 cells of two triangles.
constexpr uint32_t kCells = 100;

struct SoupSetup {
  SoupSetup() {
    orvix::bench::KeepKernelLogPrivate();
    q5Kernel_GetKernelServer()->Initialize();
    orvix::engine::InstallCharacterStartHooks();
    orvix::engine::registerWorldClasses();
    orvix::engine::registerEngineObjectTypes();
    orvix::engine::startCollisionLibrary();
    orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    const std::string bytes = orvix::test::model_files::SimpleModelFile(
        orvix::test::model_files::GridModel(kCells, kCells, false));
    std::ofstream(folder.path() / "grid.sm", std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    q5Kernel_CreateDirectory("/bench");
    q5Kernel_MountVFS("/bench", orvix::kernel::VFS_TYPE_PHYSICS, folder.path().c_str());
    root = orvix::utils::AutoRef<orvix::engine::Group>(q5Kernel_CreateObject("Group"));
    root->createODESpace();
    soup = orvix::utils::AutoRef<Npolygonsoup>(q5Kernel_CreateObject("Npolygonsoup"));
    root->append(orvix::utils::AutoRef<orvix::engine::Node>(soup.get()));
    soup->setAttribFile("/bench/grid.sm");
    soup->load(nullptr, nullptr);
    if (soup->model() == nullptr || soup->model()->renderData(0) == nullptr) return;
    // Held here too, so that naming the file again finds it shared.
    model = soup->model();
    const orvix::engine::RenderDatas& mesh = *soup->model()->renderData(0);
    positions = mesh._positions;
    indices.assign(mesh._indices.begin(), mesh._indices.end());
  }
  orvix::test::TempDir folder;
  orvix::utils::AutoRef<orvix::engine::Group> root;
  orvix::utils::AutoRef<Npolygonsoup> soup;
  orvix::utils::AutoRef<orvix::engine::CoreDrawableModel> model;
  std::vector<orvix::math::Vector3f> positions;
  std::vector<dTriIndex> indices;
};

SoupSetup& setup() {
  static SoupSetup all;
  return all;
}

void BM_SoupCollisionBuild(benchmark::State& state) {
  SoupSetup& s = setup();
  if (s.indices.size() != size_t{kCells} * kCells * 6 || s.soup->geometry(0) == nullptr) {
    state.SkipWithError("the soup has no collision");
    return;
  }
  for (auto _ : state) {
    s.soup->model()->buildCollisionMeshes();
    // Naming the file again makes the soup take its model afresh.
    s.soup->setAttribFile("/bench/grid.sm");
    s.soup->load(nullptr, nullptr);
    benchmark::DoNotOptimize(s.soup->geometry(0));
  }
  if (s.soup->model() != s.model.get() || s.soup->geometry(0) == nullptr)
    state.SkipWithError("the model was not shared");
}

void BM_OdeTriMeshBuild(benchmark::State& state) {
  SoupSetup& s = setup();
  dSpaceID space = static_cast<dSpaceID>(s.root->getCollisionSpace()->space);
  for (auto _ : state) {
    dTriMeshDataID data = dGeomTriMeshDataCreate();
    dGeomTriMeshDataBuildSingle(data, s.positions.data(), sizeof(orvix::math::Vector3f),
                                static_cast<int>(s.positions.size()), s.indices.data(),
                                static_cast<int>(s.indices.size()), 3 * sizeof(dTriIndex));
    dGeomID mesh = dCreateTriMesh(space, data, nullptr, nullptr, nullptr);
    benchmark::DoNotOptimize(mesh);
    dGeomDestroy(mesh);
    dGeomTriMeshDataDestroy(data);
  }
}

BENCHMARK(BM_SoupCollisionBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OdeTriMeshBuild)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("20,000-triangle soup collision (target <= 1.5)", "BM_SoupCollisionBuild",
                      "BM_OdeTriMeshBuild");
  benchmark::Shutdown();
  setup().soup = nullptr;
  setup().model = nullptr;
  setup().root = nullptr;
  orvix::kernel::q5Resource::clearCache();
  return 0;
}
