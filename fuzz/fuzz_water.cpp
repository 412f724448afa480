// ".water" files through the water drawable's load. The first byte picks
// the form: odd, the rest are the file's bytes; even, the rest describe a
// file for the tests' writer (rows, columns, depth, cell size and a shore
// line), which must load back to the counts it was written with. Every load
// ends (one true answer) and either builds nothing at all, or a mesh of at
// most 65,536 vertices whose every index lies below the vertex count, with
// a finite box, a collision mesh exactly when there are triangles, and at
// most the foam cap of particles.
#include <ode/ode.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "orvix/engine/environment/water_render_datas.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "quiet_log.h"
#include "support/temp_dir.h"
#include "support/water_file_writer.h"

namespace {

using orvix::engine::WaterRenderDatas;

struct World {
  World() {
    keepKernelLogPrivate();
    q5Kernel_GetKernelServer()->Initialize();
    // Streams read at once: a run is one file.
    orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    q5Kernel_CreateDirectory("/fz");
    if (!q5Kernel_MountVFS("/fz", orvix::kernel::VFS_TYPE_PHYSICS, disk.path().c_str()))
      std::abort();
  }
  orvix::test::TempDir disk;
};

void check(bool condition) {
  if (!condition) std::abort();
}

void load(WaterRenderDatas& data, const std::string& bytes) {
  static World world;
  std::ofstream(world.disk.path() / "f.water", std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  data.fileName = "/fz/f.water";
  data.reloadRequested = true;
  bool answer = data.checkLoaded();
  for (int i = 0; i < 1000000 && data.isLoading(); ++i) answer = data.checkLoaded();
  check(!data.isLoading() && answer);
}

void checkBuilt(WaterRenderDatas& data) {
  const size_t vertices = data._positions.size();
  check(vertices <= WaterRenderDatas::kMaxVertices);
  check(data._colors.size() == vertices);
  for (uint16_t index : data._indices) check(index < vertices);
  check(data._indices.size() % 3 == 0);
  check(data._primitiveCount == data._indices.size() / 3);
  check((data.collisionGeometry() != nullptr) == !data._indices.empty());
  check(data.spindriftParticles().size() <= WaterRenderDatas::kMaxSpindriftParticles);
  orvix::math::Vector3f centre, half;
  data.getBoundingBox(centre, half);
  for (float v : {centre.x, centre.y, centre.z, half.x, half.y, half.z}) check(std::isfinite(v));
  for (const auto& p : data._positions) check(std::isfinite(p.x) && std::isfinite(p.z));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  WaterRenderDatas water;
  if (data[0] & 1) {
    load(water, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    const bool nothing = water._positions.empty() && water._indices.empty() &&
                         water.collisionGeometry() == nullptr && !water.hasSpindrift();
    if (!nothing) checkBuilt(water);
    return 0;
  }
  if (size < 6) return 0;
  const int32_t rows = 1 + data[1] % 40;
  const int32_t columns = 1 + data[2] % 40;
  const float cell = 0.25f + static_cast<float>(data[3] % 16);
  orvix::test::WaterFileLayout layout =
      orvix::test::waterRectangle(rows, columns, static_cast<float>(data[4] % 8), cell);
  orvix::test::WaterShoreLine line;
  for (size_t i = 5; i + 2 < size && line.points.size() < 64; i += 3)
    line.points.push_back({static_cast<int8_t>(data[i]), static_cast<int8_t>(data[i + 1]),
                           static_cast<uint8_t>(data[i + 2] & 15)});
  if (!line.points.empty()) layout.shoreLines.push_back(line);
  load(water, orvix::test::writeWaterFile(layout));
  checkBuilt(water);
  check(water._positions.size() == static_cast<size_t>(rows) * static_cast<size_t>(columns));
  check(water._primitiveCount == static_cast<uint32_t>(2 * (rows - 1) * (columns - 1)));
  check(water.hasSpindrift() == !line.points.empty());
  return 0;
}
