// Loading a 100,000-face SimpleModel and welding its corners into indexed
// vertices, against meshoptimizer's vertex remap and index remap over the
// same corner stream (position, normal and two texture coordinates per
// corner, already in memory).
#include <benchmark/benchmark.h>
#include <meshoptimizer.h>

#include <cstdio>
#include <string>
#include <vector>

#include "orvix/engine/character/model/core_drawable_model.h"
#include "orvix/engine/character/model/simple_model.h"
#include "orvix/engine/render_datas.h"
#include "orvix/kernel/vfs/stream_buffer.h"
#include "quiet_log.h"
#include "support/model_file_writer.h"
#include "timing_reporter.h"

namespace {

using namespace orvix::test::model_files;

// 250 by 200 squares of two faces, every face with corners of its own:
// 100,000 faces and 300,000 corners that weld to 251 x 201 vertices.
const std::string& ModelBytes() {
  // Built on the first call and kept until exit, so both benchmarks share one model, and a caller
  // may hold a pointer into the bytes.
  static const std::string bytes = [] {
    ModelPlan plan = GridModel(250, 200, false);
    // The second texture set repeats the first, values and face indices alike. It makes each
    // corner's key longer without splitting any vertex, because two corners that agree in the
    // first set also agree in the second.
    plan.meshes[0].texCoords2 = plan.meshes[0].texCoords1;
    for (FacePlan& face : plan.meshes[0].faces) face.texCoord2 = face.texCoord1;
    return SimpleModelFile(plan);
  }();
  return bytes;
}

// The corners as ten floats each, as the welding keys them.
const std::vector<float>& CornerStream() {
  static const std::vector<float> corners = [] {
    // The corners come from the loaded model rather than from the plan, so the anchor welds the
    // same values that the engine reads from the file.
    orvix::kernel::MemoryStreamBuffer buffer(ModelBytes().data(),
                                             static_cast<uint32_t>(ModelBytes().size()));
    orvix::engine::SimpleModel model;
    model.load(&buffer);
    const auto& mesh = model.meshes[0];
    std::vector<float> out;
    // Three corners of ten floats make 30 per face, so 100,000 faces reserve 3,000,000 floats.
    out.reserve(mesh.faces.size() * 30);
    for (const auto& face : mesh.faces)
      for (int k = 0; k < 3; ++k) {
        // Position and normal share one index, while each texture set has its own index per
        // corner.
        const auto& p = mesh.positions[face.vertex[k]];
        const auto& n = mesh.normals[face.vertex[k]];
        const auto& t1 = mesh.texCoords1[face.texCoord1[k]];
        const auto& t2 = mesh.texCoords2[face.texCoord2[k]];
        out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t1.x, t1.y, t2.x, t2.y});
      }
    return out;
  }();
  return corners;
}

void BM_LoadAndWeld(benchmark::State& state) {
  // Fetched before the timed loop, so the first call's model building is not measured.
  const std::string& bytes = ModelBytes();
  size_t vertices = 0;
  for (auto _ : state) {
    // Buffer, model and output are new in each iteration, so every load starts at the first byte
    // and every weld with empty output. Their allocation and release count towards the time.
    orvix::kernel::MemoryStreamBuffer buffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
    orvix::engine::SimpleModel model;
    model.load(&buffer);
    orvix::engine::RenderDatas data;
    orvix::engine::BuildIndexedSubMesh(model.meshes, 0, data);
    vertices = data._positions.size();
    benchmark::DoNotOptimize(data._indices.data());
  }
  state.counters["vertices"] = static_cast<double>(vertices);
}

void BM_MeshoptRemap(benchmark::State& state) {
  const std::vector<float>& corners = CornerStream();
  const size_t count = corners.size() / 10;
  // Both arrays are allocated once outside the loop, so the anchor's time holds only the two remap
  // calls.
  std::vector<unsigned int> remap(count);
  std::vector<unsigned int> indices(count);
  size_t vertices = 0;
  for (auto _ : state) {
    // A null index array means an unindexed stream, so index count and vertex count are both the
    // corner count. The result is the number of distinct 40-byte corners.
    vertices = meshopt_generateVertexRemap(remap.data(), nullptr, count, corners.data(), count,
                                           10 * sizeof(float));
    meshopt_remapIndexBuffer(indices.data(), nullptr, count, remap.data());
    benchmark::DoNotOptimize(indices.data());
  }
  state.counters["vertices"] = static_cast<double>(vertices);
}

BENCHMARK(BM_LoadAndWeld)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshoptRemap)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  orvix::bench::SilenceConsoleLog();
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nratio engine / anchor (target: load and weld 2)\n");
  // The names must match the registered functions, as the reporter finds the measured times by
  // them.
  reporter.printRatio("load and weld 100k faces", "BM_LoadAndWeld", "BM_MeshoptRemap");
  benchmark::Shutdown();
  return 0;
}
